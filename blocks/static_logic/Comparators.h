#pragma once
// Analog values to logic levels: the comparator (one of five relations between E1 and E2)
// and the window discriminator (High once the input has stayed inside, or outside, a range
// for longer than a minimum duration).
#include <cstdint>

#include "model/Block.h"

namespace velix::blocks {

class TComparator : public model::TBlock {
 public:
  static constexpr int32_t kTypeId = 362;
  enum : uint8_t { kLess = 0, kLessEqual, kEqual, kGreaterEqual, kGreater };
  TComparator(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  uint8_t Mode = kLess;

  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void Simulate(long double time, long double stepSize) override;
};

class TDiscriminator : public model::TBlock {
 public:
  static constexpr int32_t kTypeId = 361;
  enum : uint8_t { kInside = 0, kOutside = 1 };
  TDiscriminator(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  uint8_t Mode = kInside;
  long double xMin = 0, xMax = 1, TMin = 0;
  long double Elapsed = 0;  // summed step sizes while the condition held, compared exactly

  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;
};

}  // namespace velix::blocks
