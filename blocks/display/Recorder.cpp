/*
 * Samples up to three inputs into per-channel deques, newest first, capped at one screen width of
 * samples, and saves, loads and documents the recorder's settings. ComputeSampling caches
 * ComputeRecorderSampling's result per time base and step size. InitSimulation resets the deques
 * and clocks, and each Simulate stores a sample when the step count or the single-precision sample
 * clock says one is due. AdvanceScroll turns each sample into whole pixels of scrolling for the
 * window.
 */
#include "blocks/display/Recorder.h"

#include <cmath>
#include <limits>

#include "blocks/display/SinkEnvironment.h"
#include "blocks/display/StepSequence.h"
#include "foundation/RtfWriter.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/RealText.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"

namespace velix::display {

// Example: T = 1 s and h = 1 ms give screen = 10 and k = 1; the first sum 0.001 already gives
// 10000 < 32000, so MaxSamples = 10001. With T = 10 s the sums grow to about 0.004, where 100 /
// 0.004 = 25000.
TRecorderSampling ComputeRecorderSampling(long double timePerDiv, long double stepSize) {
  TRecorderSampling s;
  s.SampleInterval = static_cast<float>(stepSize);
  // An unusable time base or step keeps the step size as the interval, one sample and no step
  // count.
  if (!PositiveFinite(timePerDiv) || !PositiveFinite(stepSize)) return s;
  const long double screen = 10 * timePerDiv;
  // The multiple the exact arithmetic gives. A single sum grows by a step only while the step
  // is at least half a unit of its last place, so it never gets much beyond 2^25 steps: a
  // larger multiple is counted in steps at once.
  const long double k = std::floor(screen / (kMaxScreenSamples * stepSize)) + 1;
  if (k < 0x1p26L) {
    float interval = AddStep(0, stepSize);
    while (screen / interval >= kMaxScreenSamples) {
      const float next = AddStep(interval, stepSize);
      if (next == interval) break;  // the sum stalls: counted in steps below
      interval = next;
    }
    // Reached with a fitting interval only when the loop did not stall; a stalled sum falls
    // through to counting steps.
    if (screen / interval < kMaxScreenSamples) {
      s.SampleInterval = interval;
      s.MaxSamples = static_cast<int32_t>(rtl::Round(screen / interval)) + 1;
      return s;
    }
  }
  s.Steps = k;
  const long double interval = k * stepSize;
  s.SampleInterval = interval < std::numeric_limits<float>::max() ? static_cast<float>(interval)
                                                                  : std::numeric_limits<float>::max();
  // The count is capped at 32000 + 1 whatever the single-precision rounding of k h does to the
  // quotient.
  s.MaxSamples = static_cast<int32_t>(std::min<long double>(rtl::Round(screen / s.SampleInterval), kMaxScreenSamples)) + 1;
  return s;
}

TRecorder::TRecorder(TMainForm* owner, bool passive, int32_t parentIndex)
    : TOutputBlock(owner, "RECORDER", kTypeId, 3, 0, owner ? owner->GridPitchX : 0, owner ? owner->GridPitchY : 0, 72, 77, passive, parentIndex) {
  CreateWindow("RECORDER", 50, 180, 580, 300, false);
}

void TRecorder::ConnectionChanged() { InvalidateView(); }

model::TBlock* TRecorder::SourceChanged() {
  model::TBlock* result = TBlock::SourceChanged();
  InvalidateView();
  return result;
}

void TRecorder::GetParameter() {
  ShowParameterDialog(*this);
  Window.Caption = BlockName;
  TBlock::GetParameter();
  NotifyWindow();
  InvalidateView();
}

// The record is the time base, one line per channel with sensitivity and offset, then line width,
// grid and the window group on one line; ReadFromFile reads them in the same order.
void TRecorder::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  file.Write(TimePerDiv).WriteLn();
  for (int k = 1; k <= 3; ++k) file.Write(AmplPerDiv[k]).Write("   ").Write(OffsetDiv[k]).WriteLn();
  file.Write(static_cast<int>(LineWidth)).Write("   ").Write(static_cast<int>(Grid)).Write("  ");
  WriteWindowGroup(file, true);
  file.WriteLn();
}


void TRecorder::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  TimePerDiv = ReadRecordReal(file, *this, "Zeitablenkung");
  file.ReadLn();
  for (int k = 1; k <= 3; ++k) {
    AmplPerDiv[k] = ReadRecordReal(file, *this, "Empfindlichkeit");
    OffsetDiv[k] = ReadRecordReal(file, *this, "Offset");
    file.ReadLn();
  }
  LineWidth = ReadRecordLowByte(file, *this, "Liniendicke");
  Grid = ReadRecordLowByte(file, *this, "Raster");
  ReadWindowGroup(file, true);
  file.ReadLn();
}

void TRecorder::WriteToDocFile(rtl::TTextWriter& file) {
  if (SinkEnvironment(Owner()).DocSinks) TBlock::WriteToDocFile(file);
}

void TRecorder::WriteParToDocFile(rtl::TTextWriter& file) {
  if (!SinkEnvironment(Owner()).DocSinks) return;
  WriteRtfText(file, "Zeitablenkung:\\~" + rtl::GeneralRealText(TimePerDiv) + "\\~s/DIV");
  for (int k = 1; k <= 3; ++k) {
    WriteRtfText(file, "  Kanal:\\~" + std::to_string(k));
    WriteRtfText(file, "  Empfindlichkeit:\\~" + rtl::GeneralRealText(AmplPerDiv[k]) + "\\~/DIV");
    WriteRtfText(file, "  Offset:\\~" + rtl::GeneralRealText(OffsetDiv[k]) + "\\~DIV");
  }
}

void TRecorder::ComputeSampling() {
  const long double h = Owner()->StepSize;
  if (TimePerDiv == sampledTimePerDiv_ && h == sampledStepSize_) return;
  Sampling = ComputeRecorderSampling(TimePerDiv, h);
  sampledTimePerDiv_ = TimePerDiv, sampledStepSize_ = h;
}

bool TRecorder::TimeBaseUsable() const { return PositiveFinite(TimePerDiv); }

bool TRecorder::ChannelDrawable(int k) const { return ChannelWired(k) && PositiveFinite(AmplPerDiv[k]); }

void TRecorder::InitSimulation() {
  // Each channel restarts with one sample of its present input; index 0 is not used.
  for (int k = 1; k <= 3; ++k) Channels[k].assign(1, StoredSample(GetInputValue(k, 0)));
  ComputeSampling();
  InvalidateView();
  SampleClock = 0, PixelRemainder = 0, PendingScroll = 0;
  StepsSinceSample = 0;
}

void TRecorder::Simulate(long double, long double stepSize) {
  SampleClock = AddStep(SampleClock, stepSize);
  ++StepsSinceSample;
  const bool due = Sampling.Steps > 0 ? StepsSinceSample >= Sampling.Steps : SampleClock >= Sampling.SampleInterval;
  // With an unusable time base nothing is stored and the clocks are not reset.
  if (!due || !TimeBaseUsable()) return;
  SampleClock = 0;
  StepsSinceSample = 0;
  // The newest sample goes in front; once the screen width is full the oldest falls off.
  const bool grow = SampleCount() < Sampling.MaxSamples;
  for (int k = 1; k <= 3; ++k) {
    // Dropping the oldest before adding the newest keeps the size at MaxSamples.
    if (!grow) Channels[k].pop_back();
    Channels[k].push_front(StoredSample(GetInputValue(k, 0)));
  }
  // The window is told only while it exists and is not minimised.
  if (View() && !Window.Minimized) View()->StepDone();
}

// Example: 50 px/s and a 0.01 s interval add 0.5 px; with 0.7 px left from before the total is
// 1.2, so 1 px is pending and 0.2 is kept. Pending pixels not yet painted add into the total.
float TRecorder::AdvanceScroll(double pixelsPerSecond) {
  const double total = pixelsPerSecond * Sampling.SampleInterval + PendingScroll + PixelRemainder;
  const double whole = std::floor(total);
  PixelRemainder = static_cast<float>(total - whole);
  PendingScroll = static_cast<float>(whole);
  return PendingScroll;
}

}  // namespace velix::display
