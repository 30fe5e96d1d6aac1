#pragma once
// The controlled driving curve: from its start (the run start or a rising trigger edge) it runs
// up from 0 to its input x along an S-shaped ramp in TH, dwells for TW, and brakes back to 0
// in TB along a second S-shaped ramp; TV1 and TV2 are the parabolic roundings at the ramps'
// ends. Output 2 is the profile's change per step divided by the step size.
#include <cstdint>

#include "model/Block.h"

namespace velix::blocks {

class TCtrlDrivingCurve : public model::TBlock {
 public:
  static constexpr int32_t kTypeId = 410;
  TCtrlDrivingCurve(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  long double Tau = 0;
  long double TriggerPrev = 0;
  long double YPrev = 0;
  long double TV1 = 1, TV2 = 1, TH = 10, TW = 1, TB = 5;

  void Paint(TCanvas& canvas, bool headerOnly) override;
  void PaintTo(TCanvas& canvas, int frameWidth, long double scale, int lineWidth, int offsetX,
               int offsetY, bool whiteFill) override;
  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  // A record whose step would divide by zero (see TimesRunnable) is refused with 1115.
  bool CanSimulate() override;
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;

  // Whether the ramps fit their roundings: TH > 2 TV1 and TB > 2 TV2 (NaN fails).
  static bool TimesUsable(long double tv1, long double th, long double tv2, long double tb);
  // What a run needs (a record may hold what the dialog does not take): a step that never
  // divides by zero. The first rounding divides by TH - TV1 (TB - TV2) and is reached while
  // T < TV1 (T' < TV2), so TH = TV1 > 0 or TB = TV2 > 0 cannot run; shorter ramps than the
  // dialog takes only give a profile with a jump. A time that is not a number is refused too.
  static bool TimesRunnable(long double tv1, long double th, long double tv2, long double tb);
  // The profile for target x at time T since its start.
  long double Profile(long double x, long double T) const;
};

}  // namespace velix::blocks
