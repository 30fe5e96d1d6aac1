#pragma once
// The parameter-value block outputs one export parameter of another block during a run; the
// parameter-modifier block writes its input into one while its enable input is HIGH. Both name
// their target by block name, type id and parameter name and find it at run start with
// FindTargetBlock, which the C-code generator calls as well.
#include <cstdint>
#include <string>

#include "model/Block.h"

namespace velix::blocks {

class TParameterBlock : public model::TBlock {
 public:
  std::string TargetName = "***";
  std::string TargetTypeName = "***";  // shown only
  std::string TargetParName = "***";
  std::string TargetParKind = "*";     // 'B', 'F' or 'I' as text; shown only
  int32_t TargetTypeId = -1;
  int32_t TargetIndex = -1;            // block-list index of the target in this run; -1 none
  int32_t TargetParIndex = 0;          // 1-based export index at the target
  bool RunWithInvalid = true;

  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  // Finds the target; refuses the run (text 1592 + block name) when there is none and a run
  // without target is not allowed.
  bool CanSimulate() override;

  // The block-list index of the block that exports the named parameter on this block's level
  // (the last such block in list order wins), with TargetParIndex set to its first matching
  // export index; -1 when none does. Only parameters exported at the moment are found.
  int32_t FindTargetBlock();

 protected:
  TParameterBlock(TMainForm* owner, std::string typeName, int32_t typeId, int inputs, int outputs,
                  bool passive, int32_t parentIndex);
  // The target of this run, or nullptr.
  model::TBlock* Target() const;
};

class TParVal : public TParameterBlock {
 public:
  static constexpr int32_t kTypeId = 412;
  TParVal(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);
  void Simulate(long double time, long double stepSize) override;
};

class TParMod : public TParameterBlock {
 public:
  static constexpr int32_t kTypeId = 406;
  TParMod(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);
  void Paint(TCanvas& canvas, bool headerOnly) override;
  void PaintTo(TCanvas& canvas, int frameWidth, long double scale, int lineWidth, int offsetX,
               int offsetY, bool whiteFill) override;
  void Simulate(long double time, long double stepSize) override;
};

// An integer parameter set from a real: rounded halves to even and held in the 32-bit range;
// false (nothing to set) for NaN.
bool IntegerParameterValue(long double x, int32_t& value);

}  // namespace velix::blocks
