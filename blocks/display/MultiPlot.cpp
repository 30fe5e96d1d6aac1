/*
 * Records one curve of the block's single input per simulation run and keeps the curves of all
 * runs, each with a title, for the plot window. InitSimulation opens a new curve, Simulate appends
 * each step's time and value to the newest curve, and AfterSimulation rescans all curves for the
 * axis ranges and re-enables Reset. The record holds the window group with its size, the five
 * button states and the two axis titles; the curves are not saved.
 */
#include "blocks/display/MultiPlot.h"

#include <algorithm>

#include "blocks/display/SinkEnvironment.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"

namespace velix::display {

TMultiPlot::TMultiPlot(TMainForm* owner, bool passive, int32_t parentIndex)
    : TOutputBlock(owner, "MULTIPLOT", kTypeId, 1, 0, owner ? owner->GridPitchX : 0, owner ? owner->GridPitchY : 0, 72, 52, passive, parentIndex) {
  CreateWindow("MULTIPLOT", 440, 287, 448, 359, false);
}

void TMultiPlot::GetParameter() {
  ShowParameterDialog(*this);
  Window.Caption = BlockName;
  TBlock::GetParameter();
  NotifyWindow();
}

void TMultiPlot::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  WriteWindowGroup(file, true);
  file.WriteLn();
  // The five states go out in the order ReadFromFile takes them back.
  file.Write(static_cast<int>(GridDown)).Write(' ').Write(static_cast<int>(MeasureDown)).Write(' ');
  file.Write(static_cast<int>(PenWidthDown)).Write(' ').Write(static_cast<int>(AutoRefreshDown)).Write(' ');
  file.Write(static_cast<int>(ColorDown)).WriteLn();
  file.WriteLn(XTitle);
  file.WriteLn(YTitle);
}


void TMultiPlot::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  ReadWindowGroup(file, true);
  file.ReadLn();
  GridDown = ReadRecordLowByte(file, *this, "Raster");
  MeasureDown = ReadRecordLowByte(file, *this, "Messmodus");
  PenWidthDown = ReadRecordLowByte(file, *this, "Kurvenbreite");
  AutoRefreshDown = ReadRecordLowByte(file, *this, "Auto-Refresh");
  ColorDown = ReadRecordLowByte(file, *this, "Farbe");
  // Skips the end of the states line, so the titles start on lines of their own.
  file.ReadLn();
  // The titles are whole lines; at the end of the text they read empty.
  XTitle = file.ReadLn();
  YTitle = file.ReadLn();
  NotifyWindow();
}

void TMultiPlot::InitSimulation() {
  Curves.emplace_back();
  const int n = static_cast<int>(Curves.size());
  const TMainForm& f = *Owner();
  // In a batch run the title is the batch values text; otherwise, for example, the third curve
  // gets the source name followed by " (3)".
  Curves.back().Title = f.BatchRunActive ? f.BatchValuesText
                                         : GetInputSourceName(1, "Kurve") + " (" + std::to_string(n) + ")";
  ResetEnabled = false;
  // The window shows the new title and the disabled Reset at once: without auto-refresh nothing
  // else draws it before the run ends.
  InvalidateView();
  TBlock::InitSimulation();
}

void TMultiPlot::Simulate(long double time, long double) {
  if (Curves.empty()) return;  // no curve of this run to record into
  TMultiPlotCurve& c = Curves.back();
  const float t = StoredSample(time), v = StoredSample(GetInputValue(1, 0));
  c.Times.push_back(t);
  c.Values.push_back(v);
  // Only auto-refresh mode 1 widens the ranges during the run; any other value leaves them until
  // AfterSimulation.
  if (AutoRefreshDown != 1) return;
  RangeXMax = std::max(RangeXMax, t);
  RangeYMax = std::max(RangeYMax, v);
  RangeYMin = std::min(RangeYMin, v);
  RepaintView();
}

void TMultiPlot::AfterSimulation() {
  TBlock::AfterSimulation();
  ComputeRanges();
  ResetEnabled = true;
  RepaintView();
}

void TMultiPlot::ComputeRanges() {
  if (Curves.empty()) {
    RangeXMin = 0, RangeXMax = 10, RangeYMin = 0, RangeYMax = 1;
    return;
  }
  // RangeXMin starts at 1e-30, so times from 0 give 0. When every curve is empty, these starting
  // values stay.
  RangeXMin = 1e-30f, RangeXMax = 0, RangeYMin = 1e30f, RangeYMax = -1e30f;
  for (const TMultiPlotCurve& c : Curves) {
    if (c.Times.empty()) continue;
    auto [t0, t1] = std::minmax_element(c.Times.begin(), c.Times.end());
    auto [v0, v1] = std::minmax_element(c.Values.begin(), c.Values.end());
    RangeXMin = std::min(RangeXMin, *t0), RangeXMax = std::max(RangeXMax, *t1);
    RangeYMin = std::min(RangeYMin, *v0), RangeYMax = std::max(RangeYMax, *v1);
  }
}

TColor TMultiPlot::CurveColor(int n) const {
  static constexpr TColor kCycle[12] = {RGB(255, 180, 0), RGB(0, 0, 128),   RGB(128, 0, 0),   RGB(0, 128, 0),
                                        RGB(255, 0, 0),   RGB(0, 0, 255),   RGB(0, 255, 0),   RGB(0, 128, 128),
                                        RGB(0, 255, 255), RGB(128, 0, 128), RGB(255, 0, 255), RGB(128, 128, 0)};
  if (ColorDown != 1) return RGB(0, 0, 0);
  // The double modulo keeps a negative n within the cycle: n = -1 gives index 11.
  return kCycle[((n % 12) + 12) % 12];
}

void TMultiPlot::DeleteCurve(int index) {
  // An index outside the list is ignored.
  if (index < 0 || index >= static_cast<int>(Curves.size())) return;
  Curves.erase(Curves.begin() + index);
  // The deleted curve may have held the extremes; deleting the last one gives the defaults 0..10
  // and 0..1.
  ComputeRanges();
  InvalidateView();
}

void TMultiPlot::ClearCurves() {
  Curves.clear();
  InvalidateView();
}

}  // namespace velix::display
