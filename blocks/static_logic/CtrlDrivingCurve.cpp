/*
 * Produces the driving-curve profile and its rate. Simulate advances Tau by the step size,
 * restarts Tau at 0 on a rising edge of input 2 against the main form's logic threshold, and
 * evaluates Profile for input 1 at Tau. Output 2 is the difference from the previous step's value
 * divided by the step size. CanSimulate refuses times that TimesRunnable rejects, because those
 * would make Profile divide by zero. InitSimulation clears Tau and the stored values, so the first
 * step without a trigger evaluates the profile at one step size.
 */
#include "blocks/static_logic/CtrlDrivingCurve.h"

#include <cmath>

#include "blocks/sources_dynamic/ParameterDialog.h"
#include "blocks/sources_dynamic/SourceSupport.h"
#include "platform/UiServices.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"

namespace velix::blocks {

TCtrlDrivingCurve::TCtrlDrivingCurve(TMainForm* owner, bool passive, int32_t parentIndex)
    : TBlock(owner, "FKGEN", kTypeId, 2, 2, owner ? owner->GridPitchX : 0, owner ? owner->GridPitchY : 0, 72, 52, passive, parentIndex) {}

void TCtrlDrivingCurve::Paint(TCanvas& canvas, bool headerOnly) {
  TBlock::Paint(canvas, headerOnly);
  if (headerOnly) return;
  DrawInputPinLabels(canvas, "xR", 0);
  DrawOutputPinLabels(canvas, "yy&p", 0);
}

void TCtrlDrivingCurve::PaintTo(TCanvas& canvas, int frameWidth, long double scale, int lineWidth,
                                int offsetX, int offsetY, bool whiteFill) {
  TBlock::PaintTo(canvas, frameWidth, scale, lineWidth, offsetX, offsetY, whiteFill);
  PaintInputPinLabelsTo(canvas, "xR", offsetX, offsetY, scale);
  PaintOutputPinLabelsTo(canvas, "yy&p", offsetX, offsetY, scale);
}

void TCtrlDrivingCurve::GetParameter() {
  ShowParameterDialog(*this);
  model::TBlock::GetParameter();
}

void TCtrlDrivingCurve::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  // The stored order is TV1, TH, TW, TV2, TB, not the order the fields are declared in.
  // ReadFromFile reads the same order, and its last read ends the line.
  file.Write(TV1).Write(' ').Write(TH).Write(' ').Write(TW).Write(' ').Write(TV2).Write(' ').WriteLn(TB);
}

void TCtrlDrivingCurve::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  file.Read(TV1), file.Read(TH), file.Read(TW), file.Read(TV2), file.ReadLn(TB);
}

void TCtrlDrivingCurve::WriteParToDocFile(rtl::TTextWriter& file) {
  WriteDocReal(file, "Verschliffzeit1\\~=\\~", TV1);
  WriteDocReal(file, "  Hochlaufzeit\\~=\\~", TH);
  WriteDocReal(file, "  Verweilzeit\\~=\\~", TW);
  WriteDocReal(file, "  Verschliffzeit2\\~=\\~", TV2);
  WriteDocReal(file, "  Abbremszeit\\~=\\~", TB);
}

bool TCtrlDrivingCurve::TimesUsable(long double tv1, long double th, long double tv2, long double tb) {
  // The defaults TV1 = 1, TH = 10, TV2 = 1, TB = 5 pass, since 10 > 2 and 5 > 2.
  return th > 2 * tv1 && tb > 2 * tv2;
}

bool TCtrlDrivingCurve::TimesRunnable(long double tv1, long double th, long double tv2, long double tb) {
  for (long double v : {tv1, th, tv2, tb})
    if (std::isnan(v)) return false;
  // TH = TV1 = 0 is allowed: for T >= 0 neither T < 0 nor T < 0 holds, so the dividing rows are
  // skipped and the profile goes straight to the dwell.
  return !(th == tv1 && tv1 > 0) && !(tb == tv2 && tv2 > 0);
}

bool TCtrlDrivingCurve::CanSimulate() {
  if (TimesRunnable(TV1, TH, TV2, TB)) return true;
  // The message names the block before text 1115, under caption 1100. Returning false refuses the
  // run.
  Owner()->MessageBox(BlockName + ": " + SourceText(*this, 1115), SourceText(*this, 1100), MB_OK | MB_ICONERROR);
  return false;
}

void TCtrlDrivingCurve::InitSimulation() {
  // TriggerPrev = 0 means that, when the threshold is above 0, an input already at or above it on
  // the first step counts as a rising edge.
  Tau = TriggerPrev = YPrev = 0;
  Outputs[1] = Outputs[2] = 0;
}

// Piecewise in T: a rounding, a straight ramp and a second rounding up to TH; the value x until TH
// + TW; then the same shape with TV2 and TB subtracted from x; and 0 after that.
long double TCtrlDrivingCurve::Profile(long double x, long double T) const {
  // The auxiliary values are formed only in the rows that use them: where TH = TV1 (TB = TV2)
  // those rows are never reached, and forming them would divide by zero.
  if (T < TV1) return x * T * T / (2 * (TH - TV1) * TV1);
  // With the defaults TV1 = 1 and TH = 10: T < 1 gives x T²/18 (x/18 at T = 1). T < 9 gives a1 +
  // x(T - 1)/9 (17x/18 at T = 9). T < 10 gives the closing rounding, which starts at 17x/18 and
  // reaches a1 + a1 + b1 = x at T = 10, so the pieces join.
  if (T < TH - TV1 || T < TH) {
    const long double a1 = x * TV1 / (2 * (TH - TV1));
    if (T < TH - TV1) return a1 + x * (T - TV1) / (TH - TV1);
    const long double b1 = x * (TH - 2 * TV1) / (TH - TV1);
    const long double r = T - TH;
    return (1 - r * r / (TV1 * TV1)) * a1 + a1 + b1;
  }
  if (T < TH + TW) return x;
  // t counts from the start of braking. Each braking row subtracts from x what the matching run-up
  // row adds.
  const long double t = T - TH - TW;
  if (t < TV2) return x - x * t * t / (2 * (TB - TV2) * TV2);
  if (t < TB - TV2 || t < TB) {
    const long double a2 = x * TV2 / (2 * (TB - TV2));
    if (t < TB - TV2) return x - (a2 + x * (t - TV2) / (TB - TV2));
    const long double b2 = x * (TB - 2 * TV2) / (TB - TV2);
    const long double r = t - TB;
    return x - ((1 - r * r / (TV2 * TV2)) * a2 + a2 + b2);
  }
  // After TH + TW + TB the profile stays at 0 until a trigger restarts Tau.
  return 0;
}

void TCtrlDrivingCurve::Simulate(long double, long double stepSize) {
  const long double h = stepSize;
  const long double x = GetInputValue(1, 0), r = GetInputValue(2, 0);
  const long double threshold = Owner()->LogicThreshold;
  Tau += h;
  // An edge needs the previous value below the threshold and the current one at or above it. Tau
  // has already been advanced, so the reset makes the trigger step evaluate the profile at exactly
  // 0.
  if (TriggerPrev < threshold && r >= threshold) Tau = 0;
  const long double y = Profile(x, Tau);
  Outputs[1] = y;
  // The step size must not be 0. On the first step YPrev is 0, so output 2 is y / h.
  Outputs[2] = (y - YPrev) / h;
  TriggerPrev = r;
  YPrev = y;
}

}  // namespace velix::blocks
