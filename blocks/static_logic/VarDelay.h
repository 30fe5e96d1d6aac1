#pragma once
// The variable dead time: y = K u delayed by the time at input 2, which may change during the
// run. The recent inputs are kept one per step; when the delay changes, the stored history is
// stretched or compressed to the new length. Its output does not depend on the inputs of the
// same step, so it breaks algebraic loops.
#include <cstdint>
#include <vector>

#include "model/DynamicBlock.h"

namespace velix::blocks {

class TVarDelay : public model::TDynamicBlock {
 public:
  static constexpr int32_t kTypeId = 409;
  // The longest history a run may keep, the dead-time block's bound; a delay asking for more
  // entries, or one that is not a number, ends the run.
  static constexpr long double kMaxDelaySteps = 1e7L;
  TVarDelay(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  long double K = 1;
  long double y0 = 0;
  long double LatchedInput = 0;
  long double LatchedDelay = 0;
  int32_t DelaySteps = 0;  // n; 0 before the first step of a run

  // Entry k of the history (0 the newest, DelaySteps the oldest).
  long double Entry(int32_t k) const;

  void Paint(TCanvas& canvas, bool headerOnly) override;
  void PaintTo(TCanvas& canvas, int frameWidth, long double scale, int lineWidth, int offsetX,
               int offsetY, bool whiteFill) override;
  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void StateToInitialValues() override { y0 = Outputs[1]; }
  void BeginStep() override;
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;
  void AfterSimulation() override;

 private:
  // The delay in steps for the latched delay input; throws when it cannot be kept.
  int32_t DelayStepsFor(long double stepSize);
  // Spreads the history of n + 1 entries over c + 1 entries.
  void Resample(int32_t c);

  // The history as a ring: entry k at ring_[(head_ + k) % ring_.size()]. While the delay stays
  // the same, a step only moves the head.
  std::vector<long double> ring_;
  size_t head_ = 0;
};

}  // namespace velix::blocks
