/*
 * Runs a two-channel oscilloscope block: it stores time and channel samples for the current sweep,
 * starts a new sweep when the sweep clock passes DivCount times TimePerDiv, and saves or documents
 * its settings. InitSimulation resets the sample lists and the sweep window, Simulate appends at
 * most one sample per step and rolls over to a new sweep, and Freshup restarts the sweep after a
 * settings change during a run. Index 0 of AmplPerDiv, OffsetDiv and Channels is unused; the
 * channels are 1 and 2.
 */
#include "blocks/display/Scope.h"

#include <cmath>

#include "blocks/display/SinkEnvironment.h"
#include "blocks/display/StepSequence.h"
#include "foundation/RtfWriter.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/RealText.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"

namespace velix::display {

TScope::TScope(TMainForm* owner, bool passive, int32_t parentIndex)
    : TOutputBlock(owner, "OSZILLOGRAPH", kTypeId, 2, 0, owner ? owner->GridPitchX : 0, owner ? owner->GridPitchY : 0, 72, 52, passive, parentIndex) {
  TimePerDiv = owner->EndTime * 0.1L;
  // The time base set just above is a tenth of the run's end time, so with six divisions a sweep
  // spans 0.6 of the run.
  SweepEnd = SweepLength();
  CreateWindow("OSZILLOGRAPH", 612, 242, 347, 291, false);
}

void TScope::ConnectionChanged() { InvalidateView(); }

void TScope::GetParameter() {
  ShowParameterDialog(*this);
  Window.Caption = BlockName;
  TBlock::GetParameter();
  NotifyWindow();
  Freshup();
}

void TScope::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  file.Write(TimePerDiv).WriteLn();
  // One line per channel, amplitude then offset; ReadFromFile reads the same order, so the two
  // must change together.
  for (int k = 1; k <= 2; ++k) file.Write(AmplPerDiv[k]).Write("   ").Write(OffsetDiv[k]).WriteLn();
  file.Write(static_cast<int>(LineWidth)).Write("   ").Write(static_cast<int>(Grid)).Write("   ");
  file.Write(static_cast<int>(Colored)).Write("   ");
  WriteWindowGroup(file, true);
  file.WriteLn();
}

void TScope::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  TimePerDiv = ReadRecordReal(file, *this, "Zeitablenkung");
  file.ReadLn();
  for (int k = 1; k <= 2; ++k) {
    AmplPerDiv[k] = ReadRecordReal(file, *this, "Empfindlichkeit");
    OffsetDiv[k] = ReadRecordReal(file, *this, "Offset");
    file.ReadLn();
  }
  LineWidth = ReadRecordLowByte(file, *this, "Liniendicke");
  Grid = ReadRecordLowByte(file, *this, "Raster");
  Colored = ReadRecordLowByte(file, *this, "Farbe");
  ReadWindowGroup(file, true);
  file.ReadLn();
  // SweepStart is not stored; the end is recomputed from the current start and the loaded time
  // base.
  SweepEnd = SweepStart + SweepLength();
}

void TScope::WriteToDocFile(rtl::TTextWriter& file) {
  if (SinkEnvironment(Owner()).DocSinks) TBlock::WriteToDocFile(file);
}

void TScope::WriteParToDocFile(rtl::TTextWriter& file) {
  if (!SinkEnvironment(Owner()).DocSinks) return;
  WriteRtfText(file, "Zeitablenkung:\\~" + rtl::GeneralRealText(TimePerDiv) + "\\~s/DIV");
  for (int k = 1; k <= 2; ++k) {
    WriteRtfText(file, "  Kanal:\\~" + std::to_string(k));
    WriteRtfText(file, "  Empfindlichkeit:\\~" + rtl::GeneralRealText(AmplPerDiv[k]) + "\\~/DIV");
    WriteRtfText(file, "  Offset:\\~" + rtl::GeneralRealText(OffsetDiv[k]) + "\\~DIV");
  }
}

bool TScope::ChannelDrawable(int k) const {
  // A negative sensitivity scales the axis over its two ends like any other; 0 gives no axis.
  return ChannelWired(k) && std::isfinite(AmplPerDiv[k]) && AmplPerDiv[k] != 0;
}

void TScope::InitSimulation() {
  TimeList.assign(1, 0.0f);
  for (int k = 1; k <= 2; ++k) Channels[k].assign(1, StoredSample(GetInputValue(k, 0)));
  SweepClock = 0, SweepStart = 0, SweepEnd = SweepLength();
  const long double h = Owner()->StepSize;
  // Compression is switched on when a sweep would hold more than 32000 steps, e.g. a 6 s sweep at
  // a step of 1e-4 gives 60001.
  Compressed = h > 0 && SweepLength() / h + 1 > 32000 ? 1 : 0;
  RepaintView();
}

void TScope::Simulate(long double time, long double stepSize) {
  SweepClock += stepSize;
  NewSweep = false;
  if (SweepClock > SweepLength()) {
    // The new sweep begins with the last point of the previous one.
    const float t = TimeList.back();
    TimeList.assign(1, t);
    for (int k = 1; k <= 2; ++k) Channels[k].assign(1, Channels[k].back());
    SweepStart = t, SweepEnd = SweepStart + SweepLength();
    // The step that crossed the end counts as the first step of the new sweep.
    SweepClock = stepSize;
    NewSweep = true;
    if (!Window.Minimized) RepaintView();
  }
  // A time base that is not a positive finite number stores nothing.
  if (!PositiveFinite(TimePerDiv)) return;
  // Samples are kept at least 1/32000 of the sweep apart, e.g. 1.875e-4 s for a 6 s sweep, which
  // bounds a sweep's list at about 32000 points.
  const long double threshold = SweepLength() * 3.125e-5L;
  const long double since = TimeList.size() == 1 ? time : time - TimeList.back();
  if (since < threshold) return;
  TimeList.push_back(StoredSample(time));
  for (int k = 1; k <= 2; ++k) Channels[k].push_back(StoredSample(GetInputValue(k, 0)));
  if (View() && !Window.Minimized) View()->StepDone();
}

void TScope::Freshup() {
  // Only during a run with stored samples is the sweep restarted at the last stored time;
  // otherwise only the sweep end is moved.
  if (Owner()->Running && !TimeList.empty()) {
    const float a = TimeList.back();
    TimeList.assign(1, a);
    for (int k = 1; k <= 2; ++k) Channels[k].assign(1, StoredSample(GetInputValue(k, 0)));
    SweepClock = 0;
    SweepStart = a;
    const long double h = Owner()->StepSize;
    Compressed = h > 0 && rtl::Round(SweepLength() / h) >= 32000 ? 1 : 0;
  }
  SweepEnd = SweepStart + SweepLength();
  InvalidateView();
}

}  // namespace velix::display
