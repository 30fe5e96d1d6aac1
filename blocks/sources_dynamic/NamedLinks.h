#pragma once
// Named signal links: a drain ("SENKE") takes the signal at its input and every source
// ("QUELLE") of the same name outputs it, without a drawn connection and also across superblock
// levels. The block name is the signal name; names match without regard to case. A global link
// works across all levels, a local one only within the same enclosing superblock.
//
// The hidden link: the drain has no output pin but keeps its input value in output 1; the
// source has no input pin but its run check points input 1 at the drain's output 1. The link is
// rebuilt at every run check and is neither drawn nor stored.
#include <cstdint>

#include "model/Block.h"

namespace velix::blocks {

class TSenke : public model::TBlock {
 public:
  static constexpr int32_t kTypeId = 376;
  TSenke(TMainForm* owner, int x, int y, bool passive, int32_t parentIndex);
  // The parameter dialog, then the base (system changed).
  void GetParameter() override;

  bool Global = true;

  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  // Refuses a second drain of exactly the same name (case counts: "A" and "a" are two drains)
  // unless both are local in different superblocks.
  bool CanSimulate() override;
  void Simulate(long double time, long double stepSize) override;
};

class TQuelle : public model::TBlock {
 public:
  static constexpr int32_t kTypeId = 310;
  TQuelle(TMainForm* owner, int x, int y, bool passive, int32_t parentIndex);
  // The parameter dialog, then the base (system changed).
  void GetParameter() override;

  bool Global = true;

  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  // Binds input 1 to the matching drain; false, with a message, when there is none.
  bool CanSimulate() override;
  // The binding alone: input 1 to the last drain of the same name (case ignored) in scope, or
  // unbound; false when no drain serves the source. Shows nothing.
  bool BindDrain();
  void Simulate(long double time, long double stepSize) override;
};

// Whether a source and a drain of these scopes and parents can be linked: both global, or the
// same enclosing superblock (or both at top level).
bool LinkScopesMatch(bool sourceGlobal, int32_t sourceParent, bool drainGlobal, int32_t drainParent);

}  // namespace velix::blocks
