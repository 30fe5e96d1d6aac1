/*
 * Implements the time-plot block, whose recorded lists and settings TTimePlotPainter and
 * TTimePlotMeasuring read. InitSimulation copies the previous run into the frozen lists when
 * freezing is on, clears the recording through ResetData and repaints. Simulate then appends at
 * most one sample per step and restarts the recording on a rising edge of input 4. Connection,
 * source and parameter changes refresh InputNames, switch measuring off and notify the window.
 * WriteToFile and ReadFromFile must keep the same fields in the same order, because the reader
 * takes the record by position.
 */
#include "blocks/display/TimePlot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "blocks/display/SinkEnvironment.h"
#include "blocks/sources_dynamic/SourceSupport.h"
#include "foundation/RtfWriter.h"
#include "foundation/StringLibrary.h"
#include "platform/UiServices.h"
#include "platform/rtl/RealText.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"

namespace velix::display {

float SingleTime(long double t) { return StoredSample(t); }

TZeitverlauf::TZeitverlauf(TMainForm* owner, bool passive, int32_t parentIndex)
    : TOutputBlock(owner, "ZEITVERLAUF", kTypeId, 4, 0, owner ? owner->GridPitchX : 0, owner ? owner->GridPitchY : 0, 72, 102, passive, parentIndex) {
  // A new block's manual and automatic time ranges both start at the owner's end time, so the
  // whole run is shown.
  const float end = SingleTime(owner->EndTime);
  Plot.TMax = end;
  Plot.AutoTMax = end;
  CreateWindow("ZEITVERLAUF", 525, 336, 368, 286, false);
}

void TZeitverlauf::Paint(TCanvas& canvas, bool headerOnly) {
  TBlock::Paint(canvas, headerOnly);
  if (!headerOnly) DrawInputPinLabels(canvas, "123R", 0);
}

void TZeitverlauf::PaintTo(TCanvas& canvas, int frameWidth, long double scale, int lineWidth,
                           int offsetX, int offsetY, bool whiteFill) {
  TBlock::PaintTo(canvas, frameWidth, scale, lineWidth, offsetX, offsetY, whiteFill);
  PaintInputPinLabelsTo(canvas, "123R", offsetX, offsetY, scale);
}

void TZeitverlauf::UpdateInputNames() {
  // Only the three signal inputs get names; index 0 and the trigger input 4 are left out.
  for (int i = 1; i <= 3; ++i) InputNames[i] = GetInputSourceName(i, "");
}

int TZeitverlauf::ConnectedCount() const {
  int n = 0;
  for (int i = 1; i <= 3; ++i) n += InputConnected(i) ? 1 : 0;
  return n;
}

int TZeitverlauf::LowestConnected() const {
  for (int i = 1; i <= 3; ++i)
    if (InputConnected(i)) return i;
  return 0;
}

void TZeitverlauf::ResetData() {
  // Every recording starts from exactly one sample at relative time 0, holding each input's
  // present value. The time list and all three signal lists therefore always have the same length,
  // connected or not.
  Plot.TimeValues.Clear();
  for (int i = 1; i <= 3; ++i) Plot.SignalValues[i].Clear();
  Plot.TimeValues.AddValue(0);
  for (int i = 1; i <= 3; ++i) Plot.SignalValues[i].AddValue(StoredSample(GetInputValue(i, 0)));
}

void TZeitverlauf::ConnectionChanged() {
  UpdateInputNames();
  Measure.Measuring = 0;  // the window drops its measuring dialog when it follows
  InvalidateView();
  NotifyWindow();
}

model::TBlock* TZeitverlauf::SourceChanged() {
  model::TBlock* r = TBlock::SourceChanged();
  UpdateInputNames();
  InvalidateView();
  return r;
}

void TZeitverlauf::GetParameter() {
  ShowParameterDialog(*this);
  // The caption follows the block name the dialog may have changed. Measuring is switched off
  // because the cursors are held in logical positions of a layout the dialog can change.
  Window.Caption = BlockName;
  TBlock::GetParameter();
  Measure.Measuring = 0;
  InvalidateView();
  NotifyWindow();
}

void TZeitverlauf::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  // Record layout: one line with the scaling flag, one with tmin and tmax, one line per input with
  // ymin, ymax and the log flag, then one line with line width, grid, diagram mode, the window
  // group and the three tolerance triples.
  file.WriteLn(static_cast<int>(Plot.ManualScaling));
  file.Write(static_cast<long double>(Plot.TMin)).Write("   ").WriteLn(static_cast<long double>(Plot.TMax));
  for (int i = 1; i <= 3; ++i)
    file.Write(Plot.YMin[i]).Write("   ").Write(Plot.YMax[i]).Write("   ").WriteLn(static_cast<int>(Plot.LogScale[i]));
  file.Write(static_cast<int>(Plot.LineWidth)).Write("   ").Write(static_cast<int>(Plot.Grid)).Write("   ");
  file.Write(static_cast<int>(Plot.OneDiagram)).Write("   ");
  WriteWindowGroup(file, true);
  for (int i = 1; i <= 3; ++i) {
    file.Write(' ').Write(Plot.ToleranceRef[i]).Write(' ').Write(Plot.TolerancePercent[i]);
    file.Write(' ').Write(static_cast<int>(Plot.ToleranceOn[i]));
  }
  file.WriteLn();
}

void TZeitverlauf::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  Plot.ManualScaling = ReadRecordLowByte(file, *this, "Skalierung");
  // Each ReadLn matches a WriteLn in WriteToFile; dropping one would shift every later field.
  file.ReadLn();
  Plot.TMin = ReadRecordSingle(file, *this, "tmin");
  Plot.TMax = ReadRecordSingle(file, *this, "tmax");
  file.ReadLn();
  for (int i = 1; i <= 3; ++i) {
    Plot.YMin[i] = ReadRecordReal(file, *this, "ymin");
    Plot.YMax[i] = ReadRecordReal(file, *this, "ymax");
    Plot.LogScale[i] = ReadRecordLowByte(file, *this, "Skalierung");
    file.ReadLn();
  }
  Plot.LineWidth = ReadRecordLowByte(file, *this, "Linienbreite");
  Plot.Grid = ReadRecordLowByte(file, *this, "Raster");
  Plot.OneDiagram = ReadRecordLowByte(file, *this, "Diagramm");
  ReadWindowGroup(file, true);
  for (int i = 1; i <= 3; ++i) {
    Plot.ToleranceRef[i] = ReadRecordReal(file, *this, "Toleranzband");
    Plot.TolerancePercent[i] = ReadRecordInt(file, *this, "Toleranzband");
    Plot.ToleranceOn[i] = ReadRecordLowByte(file, *this, "Toleranzband");
  }
  file.ReadLn();
}

void TZeitverlauf::WriteToDocFile(rtl::TTextWriter& file) {
  // Nothing is documented unless the sink environment of the owner has DocSinks set.
  if (SinkEnvironment(Owner()).DocSinks) TBlock::WriteToDocFile(file);
}

void TZeitverlauf::WriteParToDocFile(rtl::TTextWriter& file) {
  if (!SinkEnvironment(Owner()).DocSinks) return;
  WriteRtfText(file, std::string("Skalierung: ") + (Plot.ManualScaling == 1 ? "manuell" : "auto"));
  WriteRtfText(file, "  tmin\\~=\\~" + rtl::GeneralRealText(Plot.TMin));
  WriteRtfText(file, "  tmax\\~=\\~" + rtl::GeneralRealText(Plot.TMax));
  // The per-input y ranges are documented only for manual scaling, since automatic scaling does
  // not show the stored YMin and YMax.
  if (Plot.ManualScaling != 1) return;
  for (int i = 1; i <= 3; ++i) {
    WriteRtfText(file, "  Eingang:\\~" + std::to_string(i));
    WriteRtfText(file, "  ymin\\~=\\~" + rtl::GeneralRealText(Plot.YMin[i]));
    WriteRtfText(file, "  ymax\\~=\\~" + rtl::GeneralRealText(Plot.YMax[i]));
    WriteRtfText(file, std::string("  Skalierung:\\~") + (Plot.LogScale[i] == 1 ? "logarithmisch" : "linear"));
  }
}

bool TZeitverlauf::Trigger() const {
  // Input 4 counts as high at or above the owner's LogicThreshold; LogicHigh is passed to
  // GetInputValue as its second argument.
  return GetInputValue(4, Owner()->LogicHigh) >= Owner()->LogicThreshold;
}

void TZeitverlauf::InitSimulation() {
  UpdateInputNames();
  TriggerTime = 0;
  // The starting level is taken over, so a trigger that is already high at time 0 is not seen as a
  // rising edge in the first step.
  TriggerActive = Trigger() ? 1 : 0;
  // With freezing on, the last run's lists become the frozen curves before ResetData clears them.
  // A frozen curve is valid only if its input was connected while at least one sample was recorded
  // (CurveEmpty is cleared in Simulate).
  if (Plot.FreezeCurves == 1) {
    Plot.FrozenTimeValues.Assign(Plot.TimeValues);
    for (int i = 1; i <= 3; ++i) {
      Plot.FrozenSignalValues[i].Assign(Plot.SignalValues[i]);
      Plot.FrozenValid[i] = 1 - Plot.CurveEmpty[i];
    }
  }
  const TMainForm& f = *Owner();
  Plot.AutoTMax = SingleTime(f.EndTime);
  ResetData();
  // Expected step count is EndTime / StepSize, rounded. For example, EndTime 10 and StepSize
  // 0.0001 give 100000 steps, above kMaxPlotSamples, so TooManySteps is set and the picture shows
  // the thinning mark. A step size of 0 or less counts as 0 steps.
  const long double steps = f.StepSize > 0 ? rtl::Round(f.EndTime / f.StepSize) : 0;
  Plot.TooManySteps = steps + 1 > kMaxPlotSamples ? 1 : 0;
  // For the one repaint below, an input whose frozen curve is valid skips its current curve in
  // DrawDiagram (the bitwise AND of two 0/1 bytes is 1 only if both are 1). The flags are cleared
  // right after, so later pictures draw the curve again.
  for (int i = 1; i <= 3; ++i) Plot.SkipCurrent[i] = Plot.FreezeCurves & Plot.FrozenValid[i];
  RepaintView();
  for (int i = 1; i <= 3; ++i) Plot.SkipCurrent[i] = 0;
}

void TZeitverlauf::Simulate(long double time, long double) {
  const bool trigger = Trigger();
  // Rising edge: the trigger is high now but was low at the previous step. The recording restarts,
  // and later times are measured from this moment.
  if (trigger && TriggerActive == 0) {
    TriggerTime = time;
    ResetData();
    RepaintView();
  }
  const long double t = time - TriggerTime;
  const int32_t n = Plot.TimeValues.Count();
  // Minimum spacing of EndTime / 32000. For example, EndTime 10 gives 0.0003125, so with StepSize
  // 0.0001 roughly every fourth step is kept.
  const long double minGap = Owner()->EndTime * 3.125e-5L;
  // Without a wired signal input nothing is recorded, so endless runs cannot fill the memory.
  const bool take = ConnectedCount() > 0 &&
                    ((n == 1 && t >= minGap) ||
                     (n > 1 && t - Plot.TimeValues.GetValue(n - 1) >= minGap && n < kMaxPlotSamples));
  if (take) {
    Plot.TimeValues.AddValue(SingleTime(t));
    for (int i = 1; i <= 3; ++i) {
      Plot.SignalValues[i].AddValue(StoredSample(GetInputValue(i, 0)));
      // Only connected inputs clear CurveEmpty, so an input that stayed unwired for the whole run
      // leaves no valid frozen curve.
      if (InputConnected(i)) Plot.CurveEmpty[i] = 0;
    }
    // The window is told of the new sample only when a view exists.
    if (View()) View()->StepDone();
  }
  // The level is stored on every step, recorded or not, for the next edge test.
  TriggerActive = trigger ? 1 : 0;
}

void TZeitverlauf::SimParametersChanged() {
  TBlock::SimParametersChanged();
  RepaintView();
}

bool TZeitverlauf::CheckLogBounds() {
  for (int i = 1; i <= 3; ++i) {
    // The check stops at the first input that fails, so only one message is shown.
    if (Plot.LogScale[i] == 1 && !(Plot.YMin[i] > 0 && Plot.YMax[i] > 0)) {
      Owner()->MessageBox(NumberedText(1119), NumberedText(1100), MB_ICONERROR);
      return false;
    }
  }
  return true;
}

}  // namespace velix::display
