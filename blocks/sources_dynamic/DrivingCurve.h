#pragma once
// The driving curve: a smooth run-up from 0 to the amplitude A, as a drive's set-point ramp.
// Constant acceleration for the smoothing time TV, constant speed, constant deceleration for
// another TV, A reached at the run-up time TH and held afterwards. No inputs, one output; the
// output depends on the time alone.
#include <cstdint>

#include "model/Block.h"

namespace velix::blocks {

class TDrivingCurve : public model::TBlock {
 public:
  static constexpr int32_t kTypeId = 307;
  TDrivingCurve(TMainForm* owner, int x, int y, bool passive, int32_t parentIndex);
  // The parameter dialog, then the base (system changed).
  void GetParameter() override;

  long double Amplitude = 1;
  long double TSmooth = 1;   // TV, "Verschliffzeit"
  long double TRunUp = 10;   // TH, "Hochlaufzeit"

  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  // Refuses TH <= 2 TV and TH = TV (possible only from a record): the pieces would divide by
  // zero or overlap.
  bool CanSimulate() override;
  void Simulate(long double time, long double stepSize) override;

  // The curve at time t.
  long double ValueAt(long double t) const;
  bool ParametersUsable() const;
};

}  // namespace velix::blocks
