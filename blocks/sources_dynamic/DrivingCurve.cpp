#include "blocks/sources_dynamic/DrivingCurve.h"

#include <cmath>

#include "blocks/sources_dynamic/ParameterDialog.h"
#include "blocks/sources_dynamic/SourceSupport.h"
#include "platform/UiServices.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"

namespace velix::blocks {

TDrivingCurve::TDrivingCurve(TMainForm* owner, int x, int y, bool passive, int32_t parentIndex)
    : TBlock(owner, "FAHRKURVE", kTypeId, 0, 1, x, y, 72, 52, passive, parentIndex) {}

void TDrivingCurve::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  WriteRealLine(file, {Amplitude, TSmooth, TRunUp});
}

void TDrivingCurve::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  file.Read(Amplitude), file.Read(TSmooth), file.ReadLn(TRunUp);
}

void TDrivingCurve::WriteParToDocFile(rtl::TTextWriter& file) {
  WriteDocReal(file, "Amplitude\\~=\\~", Amplitude);
  WriteDocReal(file, "  Verschliffzeit\\~=\\~", TSmooth);
  WriteDocReal(file, "  Hochlaufzeit\\~=\\~", TRunUp);
}

bool TDrivingCurve::ParametersUsable() const {
  // Written so that NaN fails. TH <= 2 TV makes the pieces overlap and TH = TV divides by
  // D = 0. Any other record is run by the table, also a negative TV or an infinite TH, which
  // give odd but finite curves, and TV = 0: the pieces that divide by TV then cover no time of
  // a run (t < 0 and TH <= t < TH), so the curve is the ramp A t / TH.
  return TRunUp > 2 * TSmooth && TRunUp != TSmooth;
}

bool TDrivingCurve::CanSimulate() {
  if (ParametersUsable()) return true;
  Owner()->MessageBox(BlockName + ": " + SourceText(*this, 1115), SourceText(*this, 1116),
                   MB_OK | MB_ICONERROR);
  return false;
}

long double TDrivingCurve::ValueAt(long double t) const {
  const long double a = Amplitude, tv = TSmooth, th = TRunUp;
  // Unusable parameters are refused before a run; a step at TH keeps the output finite anyway.
  if (!ParametersUsable()) return t >= th ? a : 0;
  const long double d = th - tv;
  const long double half = a * tv * 0.5L / d;
  // Before the start (no run asks for it) a curve without smoothing has not begun.
  if (t < tv) return tv == 0 ? 0 : t * (t * a) * 0.5L / d / tv;
  if (t < th - tv) return half + (t - tv) * a / d;
  if (t < th) {
    const long double r = t - th;
    return (1 - r * r / (tv * tv)) * half + (half + (th - 2 * tv) * a / d);
  }
  return a;
}

void TDrivingCurve::Simulate(long double time, long double) { Outputs[1] = ValueAt(time); }

void TDrivingCurve::GetParameter() {
  ShowParameterDialog(*this);
  model::TBlock::GetParameter();
}

}  // namespace velix::blocks
