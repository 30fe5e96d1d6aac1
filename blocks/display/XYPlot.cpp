/*
 * Implements the x-y plot block. During a run it records input 1 against input 2 as float samples.
 * It also saves and restores its scaling and window settings, and writes them to the
 * documentation. InitSimulation must run before Simulate: it optionally moves the last run into
 * the frozen lists, then restarts both lists with one sample taken at the start. Simulate appends
 * pairs at most once per EndTime/32000, and AutoScale derives the automatic ranges from these
 * lists.
 */
#include "blocks/display/XYPlot.h"

#include <algorithm>

#include "blocks/display/SinkEnvironment.h"
#include "foundation/RtfWriter.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/RealText.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"

namespace velix::display {

TXYPlot::TXYPlot(TMainForm* owner, bool passive, int32_t parentIndex)
    : TOutputBlock(owner, "TRAJANZEIGE", kTypeId, 2, 0, owner ? owner->GridPitchX : 0, owner ? owner->GridPitchY : 0, 72, 52, passive, parentIndex) {
  CreateWindow("TRAJANZEIGE", 150, 100, 350, 280, false);
}

void TXYPlot::Paint(TCanvas& canvas, bool headerOnly) {
  TBlock::Paint(canvas, headerOnly);
  if (!headerOnly) DrawInputPinLabels(canvas, "xy", 0);
}

void TXYPlot::PaintTo(TCanvas& canvas, int frameWidth, long double scale, int lineWidth, int offsetX,
                      int offsetY, bool whiteFill) {
  TBlock::PaintTo(canvas, frameWidth, scale, lineWidth, offsetX, offsetY, whiteFill);
  PaintInputPinLabelsTo(canvas, "xy", offsetX, offsetY, scale);
}

void TXYPlot::UpdateSourceNames() {
  for (int i = 1; i <= 2; ++i) SourceNames[i] = GetInputSourceName(i, "");
}

// ConnectionChanged and SourceChanged both refresh the input names before redrawing, so the view
// shows the current source names.
void TXYPlot::ConnectionChanged() {
  UpdateSourceNames();
  InvalidateView();
}

model::TBlock* TXYPlot::SourceChanged() {
  model::TBlock* result = TBlock::SourceChanged();
  UpdateSourceNames();
  InvalidateView();
  return result;
}

void TXYPlot::GetParameter() {
  ShowParameterDialog(*this);
  Window.Caption = BlockName;
  TBlock::GetParameter();
  NotifyWindow();
  InvalidateView();
}

void TXYPlot::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  // ReadFromFile takes the fields in exactly this order and line grouping, so a change here needs
  // the same change there.
  file.Write(static_cast<int>(ManualScale)).WriteLn();
  file.Write(XMin).Write("   ").Write(XMax).WriteLn();
  file.Write(YMin).Write("   ").Write(YMax).WriteLn();
  file.Write(static_cast<int>(LineWidth)).Write("   ").Write(static_cast<int>(Grid)).Write("   ");
  WriteWindowGroup(file, true);
  file.WriteLn();
}


void TXYPlot::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  ManualScale = ReadRecordLowByte(file, *this, "Skalierung");
  file.ReadLn();
  XMin = ReadRecordReal(file, *this, "xMin");
  XMax = ReadRecordReal(file, *this, "xMax");
  file.ReadLn();
  YMin = ReadRecordReal(file, *this, "yMin");
  YMax = ReadRecordReal(file, *this, "yMax");
  file.ReadLn();
  LineWidth = ReadRecordLowByte(file, *this, "Liniendicke");
  Grid = ReadRecordLowByte(file, *this, "Raster");
  ReadWindowGroup(file, true);
  file.ReadLn();
}

void TXYPlot::WriteToDocFile(rtl::TTextWriter& file) {
  if (SinkEnvironment(Owner()).DocSinks) TBlock::WriteToDocFile(file);
}

void TXYPlot::WriteParToDocFile(rtl::TTextWriter& file) {
  if (!SinkEnvironment(Owner()).DocSinks) return;
  WriteRtfText(file, std::string("Skalierung: ") + (ManualScale == 1 ? "manuell" : "auto"));
  if (ManualScale != 1) return;
  // \~ is the RTF non-breaking space, which keeps each name, sign and value together.
  WriteRtfText(file, "  xMin\\~=\\~" + rtl::GeneralRealText(XMin));
  WriteRtfText(file, "  xMax\\~=\\~" + rtl::GeneralRealText(XMax));
  WriteRtfText(file, "  yMin\\~=\\~" + rtl::GeneralRealText(YMin));
  WriteRtfText(file, "  yMax\\~=\\~" + rtl::GeneralRealText(YMax));
}

void TXYPlot::InitSimulation() {
  UpdateSourceNames();
  if (Freeze == 1) {
    // These are copied before the lists are reset below, so with Freeze on the previous run stays
    // drawable; FrozenValid says whether that run stored anything.
    FrozenXList = XList, FrozenYList = YList;
    FrozenValid = Recorded;
  }
  LastSampleTime = 0;
  // Each list restarts with one sample, the inputs at this moment; Simulate treats size 1 as
  // nothing stored yet.
  XList.assign(1, StoredSample(GetInputValue(1, 0)));
  YList.assign(1, StoredSample(GetInputValue(2, 0)));
  const TMainForm& f = *Owner();
  // Round(EndTime / StepSize) + 1 > kMaxTrajectorySamples, without the addition: Round gives
  // the largest 64-bit value for any ratio beyond it, to which nothing can be added.
  Compressed = f.StepSize > 0 && rtl::Round(f.EndTime / f.StepSize) >= kMaxTrajectorySamples ? 1 : 0;
  RepaintView();
}

void TXYPlot::Simulate(long double time, long double) {
  if (!BothWired()) return;
  // threshold is EndTime/32000. With EndTime 10 it is 0.0003125, so the first stored sample needs
  // time of at least that, and each later one must come that much after LastSampleTime, until a
  // list holds kMaxTrajectorySamples.
  const long double threshold = Owner()->EndTime * 3.125e-5L;
  const bool store = YList.size() == 1 ? time >= threshold
                                       : time - LastSampleTime >= threshold && YList.size() < kMaxTrajectorySamples;
  if (!store) return;
  Recorded = 1;
  LastSampleTime = time;
  XList.push_back(StoredSample(GetInputValue(1, 0)));
  YList.push_back(StoredSample(GetInputValue(2, 0)));
  if (View()) View()->StepDone();
}

void TXYPlot::AutoScale() {
  if (YList.size() <= 2) return;
  auto widen = [](const std::vector<float>& v, long double& lo, long double& hi, bool first) {
    if (v.empty()) return;
    auto [a, b] = std::minmax_element(v.begin(), v.end());
    // With first set, the range is replaced by this list's extremes; otherwise it is only widened,
    // so the frozen run extends the current one.
    lo = first ? *a : std::min<long double>(lo, *a);
    hi = first ? *b : std::max<long double>(hi, *b);
  };
  widen(XList, AutoXMin, AutoXMax, true);
  widen(YList, AutoYMin, AutoYMax, true);
  if (Freeze == 1 && FrozenValid == 1) {
    widen(FrozenXList, AutoXMin, AutoXMax, false);
    widen(FrozenYList, AutoYMin, AutoYMax, false);
  }
}

bool XYRangesValid(long double xMin, long double xMax, long double yMin, long double yMax) {
  // The strict comparisons reject empty ranges: xMin = xMax = 1 gives false.
  return xMin < xMax && yMin < yMax;
}

}  // namespace velix::display
