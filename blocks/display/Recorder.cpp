#include "blocks/display/Recorder.h"

#include <cmath>

#include "blocks/display/SinkEnvironment.h"
#include "blocks/display/StepSequence.h"
#include "foundation/RtfWriter.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/RealText.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"

namespace velix::display {

TRecorderSampling ComputeRecorderSampling(long double timePerDiv, long double stepSize) {
  TRecorderSampling s;
  s.SampleInterval = static_cast<float>(stepSize);
  if (!PositiveFinite(timePerDiv) || !PositiveFinite(stepSize)) return s;
  // Counted in double: adding h in single precision stalls long before a large time base.
  const double k = std::floor(10.0 * static_cast<double>(timePerDiv) / (kMaxScreenSamples * static_cast<double>(stepSize))) + 1;
  s.SampleInterval = static_cast<float>(k * static_cast<double>(stepSize));
  const long double samples = 10 * timePerDiv / s.SampleInterval;
  s.MaxSamples = static_cast<int32_t>(std::min<long double>(rtl::Round(samples), kMaxScreenSamples)) + 1;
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
  LineWidth = ReadRecordByte(file, *this, "Liniendicke");
  Grid = ReadRecordByte(file, *this, "Raster");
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

void TRecorder::ComputeSampling() { Sampling = ComputeRecorderSampling(TimePerDiv, Owner()->StepSize); }

bool TRecorder::TimeBaseUsable() const { return PositiveFinite(TimePerDiv); }

bool TRecorder::ChannelDrawable(int k) const { return ChannelWired(k) && PositiveFinite(AmplPerDiv[k]); }

void TRecorder::InitSimulation() {
  for (int k = 1; k <= 3; ++k) Channels[k].assign(1, static_cast<float>(GetInputValue(k, 0)));
  ComputeSampling();
  InvalidateView();
  SampleClock = 0, PixelRemainder = 0, PendingScroll = 0;
}

void TRecorder::Simulate(long double, long double stepSize) {
  SampleClock += static_cast<float>(stepSize);
  if (SampleClock < Sampling.SampleInterval || !TimeBaseUsable()) return;
  SampleClock = 0;
  // The newest sample goes in front; once the screen width is full the oldest falls off.
  const bool grow = SampleCount() < Sampling.MaxSamples;
  for (int k = 1; k <= 3; ++k) {
    if (!grow) Channels[k].pop_back();
    Channels[k].push_front(static_cast<float>(GetInputValue(k, 0)));
  }
  if (View() && !Window.Minimized) View()->StepDone();
}

float TRecorder::AdvanceScroll(double pixelsPerSecond) {
  const double total = pixelsPerSecond * Sampling.SampleInterval + PendingScroll + PixelRemainder;
  const double whole = std::floor(total);
  PixelRemainder = static_cast<float>(total - whole);
  PendingScroll = static_cast<float>(whole);
  return PendingScroll;
}

}  // namespace velix::display
