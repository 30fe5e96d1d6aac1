#include "blocks/sources_dynamic/InduPID.h"

#include <algorithm>
#include <cmath>

#include "blocks/sources_dynamic/BlockSupport.h"
#include "blocks/sources_dynamic/ParameterDialog.h"
#include "blocks/sources_dynamic/PID.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"

namespace velix::blocks {

TInduPID::TInduPID(TMainForm* owner, bool passive, int32_t parentIndex)
    : TDynamicBlock(owner, "INDUPID", kTypeId, 2, 2, owner ? owner->GridPitchX : 0, owner ? owner->GridPitchY : 0, 72, 52, passive, parentIndex) {
  Outputs[1] = Outputs[2] = 0;
}

long double TInduPID::SetPoint() const {
  return WInternal ? SliderW * WMax : GetInputValue(1, 0);
}

void TInduPID::Paint(TCanvas& canvas, bool headerOnly) {
  TDynamicBlock::Paint(canvas, headerOnly);
  if (headerOnly) return;
  DrawInputPinLabels(canvas, "wx", 0);
  DrawOutputPinLabels(canvas, "yw", 0);
}

void TInduPID::PaintTo(TCanvas& canvas, int frameWidth, long double scale, int lineWidth, int offsetX,
              int offsetY, bool whiteFill) {
  TDynamicBlock::PaintTo(canvas, frameWidth, scale, lineWidth, offsetX, offsetY, whiteFill);
  PaintInputPinLabelsTo(canvas, "wx", offsetX, offsetY, scale);
  PaintOutputPinLabelsTo(canvas, "yw", offsetX, offsetY, scale);
}

void TInduPID::ComputeTransferFunction() {
  const long double h = Owner()->StepSize;
  KREff = KR * SliderKR;
  // The scaled TN is kept at 0.001 or more, so CI stays finite; with KR=2, TN=4, both sliders at 1
  // and h=0.01, CI = 2*0.01/4 = 0.005.
  TNEff = std::max(0.001L, TN * SliderTN);
  TVEff = TV * SliderTV;
  Alpha = DerivativeLagFactor(h, TVz);
  CI = std::fabs(TNEff) > 1e-20L ? KREff * h / TNEff : KREff * h * 1e20L;
  // CD is reduced by (1 - Alpha) because YD also keeps Alpha of its previous value on every step.
  CD = KREff * TVEff / h * (1 - Alpha);
}

TInduPID::~TInduPID() { BlockWindowEvent(*this, TBlockWindowEvent::Destroyed); }

void TInduPID::PlaceOnDiagram(bool findFreePlace) {
  TDynamicBlock::PlaceOnDiagram(findFreePlace);
  BlockWindowEvent(*this, TBlockWindowEvent::Placed);
  // Show and hide requests made before this point are dropped, so the faceplate only appears after
  // it has been placed.
  WindowReady = true;
}

void TInduPID::AfterLoad() {
  TDynamicBlock::AfterLoad();
  BlockWindowEvent(*this, TBlockWindowEvent::Loaded);
}

void TInduPID::ShowDisplayWindow() {
  if (WindowReady) BlockWindowEvent(*this, TBlockWindowEvent::Show);
}

void TInduPID::HideDisplayWindow() {
  if (WindowReady) BlockWindowEvent(*this, TBlockWindowEvent::Hide);
}

void TInduPID::GetParameter() {
  ShowParameterDialog(*this);
  // The effective gains are recomputed before the base call and the full redraw, so both see the
  // dialog's new values.
  CalculateParameters();
  TDynamicBlock::GetParameter();
  if (RedrawFaceplate) RedrawFaceplate(true);
}

void TInduPID::CombineAndOutput(long double w) {
  Outputs[1] = CombinePidParts(YP, YI, YD, Limit, IOn, AWMode, YMin, YMax);
  // In manual mode the parts run on, so the change back to automatic takes them as they are.
  if (Manual) Outputs[1] = SliderW * YManMax;
  Outputs[2] = w;
}

void TInduPID::StateToInitialValues() {
  if (IOn) Y0 = YI;
}

void TInduPID::BeginStep() {
  // These latched values become ePrev in the following Simulate.
  WLatched = SetPoint();
  XLatched = GetInputValue(2, 0);
}

void TInduPID::InitSimulation() {
  const long double w = SetPoint();
  const long double e = w - GetInputValue(2, 0);
  CalculateParameters();
  YP = POn ? KREff * e : 0;
  YI = IOn ? Y0 : 0;
  YD = DOn ? CD * e : 0;
  CombineAndOutput(w);
  if (RedrawFaceplate) RedrawFaceplate(false);
}

void TInduPID::Simulate(long double time, long double stepSize) {
  (void)time;
  (void)stepSize;
  CalculateParameters();
  const long double w = SetPoint();
  const long double e = w - GetInputValue(2, 0);
  const long double ePrev = WLatched - XLatched;
  // A part switched off during the run (dialog or faceplate) adds nothing from then on.
  YP = POn ? e * KREff : 0;
  // A rectangular step on the latched error: YI=1, ePrev=2 and CI=0.005 give 1.01; YD decays by
  // Alpha and adds the error change.
  YI = IOn ? YI + ePrev * CI : 0;
  YD = DOn ? YD * Alpha + (e - ePrev) * CD : 0;
  CombineAndOutput(w);
  if (RedrawFaceplate) RedrawFaceplate(false);
}

void TInduPID::WriteToFile(rtl::TTextWriter& file) {
  TDynamicBlock::WriteToFile(file);
  // An open faceplate's current state takes precedence over the stored flag.
  const bool minimised = FaceplateMinimised ? FaceplateMinimised() : WindowMinimised;
  file.Write(static_cast<int>(minimised)).Write(" ").Write(WindowLeft).Write(" ");
  file.WriteLn(WindowTop);
  for (long double v : {KR, TN, TV}) WriteRealItem(file, v);
  file.WriteLn(TVz);
  WriteRealItem(file, Y0);
  WriteRealItem(file, YMin);
  file.WriteLn(YMax);
  for (bool f : {POn, IOn, DOn, Limit}) file.Write(static_cast<int>(f)).Write("   ");
  file.WriteLn(static_cast<int>(AWMode));
  for (long double v : {SliderKR, SliderTN, SliderTV, SliderW, WMax}) WriteRealItem(file, v);
  file.Write(static_cast<int>(WInternal)).Write("   ");
  file.WriteLn(static_cast<int>(ShowParameters));
  file.Write(static_cast<int>(Manual)).Write("   ").WriteLn(YManMax);
}

void TInduPID::ReadFromFile(rtl::TTextReader& file) {
  TDynamicBlock::ReadFromFile(file);
  ReadFlag(file, WindowMinimised);
  int left = WindowLeft, top = WindowTop;
  file.Read(left);
  file.ReadLn(top);
  // Taken as stored: a place off the screen is moved back when the faceplate is shown.
  if (!file.Failed()) {
    WindowLeft = left;
    WindowTop = top;
  }
  file.Read(KR), file.Read(TN), file.Read(TV);
  file.ReadLn(TVz);
  file.Read(Y0), file.Read(YMin);
  file.ReadLn(YMax);
  ReadFlag(file, POn), ReadFlag(file, IOn), ReadFlag(file, DOn), ReadFlag(file, Limit);
  int aw = AWMode;
  file.ReadLn(aw);
  // Only the low byte of the stored anti-windup mode is kept.
  AWMode = static_cast<uint8_t>(aw & 0xFF);
  file.Read(SliderKR), file.Read(SliderTN), file.Read(SliderTV), file.Read(SliderW);
  file.Read(WMax);
  ReadFlag(file, WInternal);
  ReadFlag(file, ShowParameters);
  // Ends the line of flags before the manual-mode line.
  file.ReadLn();
  // Records older than version 53 have no manual-mode line, so Manual and YManMax keep their
  // current values.
  if (Owner()->FileVersion >= 53) {
    ReadFlag(file, Manual);
    file.ReadLn(YManMax);
  }
}

void TInduPID::WriteParToDocFile(rtl::TTextWriter& file) {
  WritePidDocRows(file, {KR, TN, TV, TVz, Y0, YMin, YMax, POn, IOn, DOn, Limit, AWMode});
  WriteDocReal(file, "  Kr-Schieber:\\~", SliderKR);
  WriteDocReal(file, "  Tn-Schieber:\\~", SliderTN);
  WriteDocReal(file, "  Tv-Schieber:\\~", SliderTV);
  WriteDocReal(file, "  w-Schieber:\\~", SliderW);
  if (WInternal) WriteDocReal(file, "  Sollwert intern:", WMax);
  if (Manual) WriteDocReal(file, "  Stellgröße Handbetrieb:", YManMax);
  WriteDocText(file, ShowParameters ? "  Anzeige: Reglerparameter" : "  Anzeige: Stellgröße");
}

}  // namespace velix::blocks
