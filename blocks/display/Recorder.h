#pragma once
// The y-t recorder: up to three channels as traces that move to the right like a paper chart,
// the newest sample at the left edge. The block keeps the samples (newest first, at most one
// screen width of them), the sampling interval and the scrolling bookkeeping of its window.
#include <array>
#include <cstdint>
#include <deque>
#include <string>

#include "blocks/display/OutputBlock.h"

namespace velix::display {

inline constexpr int32_t kMaxScreenSamples = 32000;

struct TRecorderSampling {
  float SampleInterval = 0;  // a whole multiple of the step size
  int32_t MaxSamples = 1;
  // 0: a sample is due when the sample clock reaches the interval. Otherwise the single
  // sums stop growing before they reach it, and a sample is due every Steps steps.
  long double Steps = 0;
};

// One step added to a sum of steps in single precision: the sample clock and the interval
// are both built this way, so the clock reaches an interval of k steps after exactly k steps.
inline float AddStep(float sum, long double stepSize) { return static_cast<float>(sum + stepSize); }

// The smallest multiple k h of the step size with 10 T / (k h) < 32000, summed step by step in
// single precision, and how many samples ten divisions of T then hold. A time base that is not
// a positive finite number stores nothing beyond the first sample.
TRecorderSampling ComputeRecorderSampling(long double timePerDiv, long double stepSize);

class TRecorder : public TOutputBlock {
 public:
  static constexpr int32_t kTypeId = 365;
  TRecorder(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  long double TimePerDiv = 1;
  std::array<long double, 4> AmplPerDiv{1, 1, 1, 1};  // [1..3]
  std::array<long double, 4> OffsetDiv{};
  uint8_t Grid = 0, LineWidth = 1;
  // Newest first; the age of sample i is i x SampleInterval.
  std::array<std::deque<float>, 4> Channels;
  TRecorderSampling Sampling;
  float SampleClock = 0;
  int64_t StepsSinceSample = 0;  // counts the steps where the interval is counted in steps
  float PixelRemainder = 0;
  // Whole pixels the plot interior is to move right at the next paint, and the strip uncovered.
  float PendingScroll = 0;

  void ConnectionChanged() override;
  model::TBlock* SourceChanged() override;
  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteToDocFile(rtl::TTextWriter& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;

  void ComputeSampling();
  int32_t SampleCount() const { return static_cast<int32_t>(Channels[1].size()); }
  float SampleAge(int32_t i) const { return i == 0 ? 0.0f : i * Sampling.SampleInterval; }
  // Adds the pixels one sample interval spans (pixelsPerSecond from the last paint) to the
  // pending scroll, keeping the fraction for the next sample; returns the whole pixels.
  float AdvanceScroll(double pixelsPerSecond);
  bool ChannelWired(int k) const { return Inputs[k].Source != nullptr; }
  // A channel whose sensitivity is not a positive finite number draws no trace.
  bool ChannelDrawable(int k) const;
  bool TimeBaseUsable() const;
  // Pen colours of the channels: maroon, green, blue.
  static TColor ChannelColour(int k) { return k == 1 ? RGB(128, 0, 0) : k == 2 ? RGB(0, 128, 0) : RGB(0, 0, 255); }

 private:
  // The time base and step the sampling was last computed for: every paint asks again.
  long double sampledTimePerDiv_ = -1, sampledStepSize_ = -1;
};

}  // namespace velix::display
