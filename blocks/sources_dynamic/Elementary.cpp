#include "blocks/sources_dynamic/Elementary.h"

#include <cmath>

#include "blocks/sources_dynamic/BlockSupport.h"
#include "blocks/sources_dynamic/ParameterDialog.h"
#include "foundation/FloatText.h"
#include "foundation/RtfPieces.h"
#include "model/DynamicIntegration.h"
#include "platform/rtl/RealText.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"

namespace velix::blocks {

// ---- P -----------------------------------------------------------------------------------

TP::TP(TMainForm* owner, bool passive, int32_t parentIndex)
    : TBlock(owner, "P", kTypeId, 1, 1, owner ? owner->GridPitchX : 0, owner ? owner->GridPitchY : 0, 72, 52, passive, parentIndex) {}

void TP::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  // The Exported flag follows KR on the same line; ReadFromFile takes it as optional.
  file.Write(KR).Write("  ").WriteLn(static_cast<int>(Exported));
}

void TP::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  file.Read(KR);
  ReadOptionalFlag(file, Exported);
  file.ReadLn();
}

void TP::WriteParToDocFile(rtl::TTextWriter& file) {
  file.Write(RtfText("KR\\~=\\~" + FloatToStrCfg(KR)));
}

void TP::InitSimulation() {
  // KRRun keeps the run-start value. Simulate reads KR itself, so an exported change takes effect
  // at once.
  KRRun = KR;
  TBlock::InitSimulation();
}

void TP::Simulate(long double time, long double stepSize) {
  TBlock::Simulate(time, stepSize);
  Outputs[1] = GetInputValue(1, 0) * KR;
}

void TP::AfterSimulation() {
  TBlock::AfterSimulation();
  if (Exported) KR = KRRun;
}

std::unique_ptr<model::TExportPar> TP::GetExportPar(int i) {
  if (i == 1) return RealExportPar(*this, 1, "K", -1e30L, 1e30L, KR);
  return TBlock::GetExportPar(i);
}

void TP::SetExportPar(int i, const model::TExportPar& par) {
  (void)i;
  // The index is not checked: any index sets KR.
  KR = ExportValue(par);
}

// ---- I -----------------------------------------------------------------------------------

TInt::TInt(TMainForm* owner, bool passive, int32_t parentIndex)
    : TInt(owner, "I", kTypeId, 1, passive, parentIndex) {}

TInt::TInt(TMainForm* owner, std::string typeName, int32_t typeId, int inputs, bool passive,
           int32_t parentIndex)
    : TDynamicBlock(owner, std::move(typeName), typeId, inputs, 1, owner ? owner->GridPitchX : 0, owner ? owner->GridPitchY : 0, 72, 52, passive,
                    parentIndex) {}

void TInt::WriteToFile(rtl::TTextWriter& file) {
  TDynamicBlock::WriteToFile(file);
  for (long double v : {TI, Y0, YMin, YMax}) WriteRealItem(file, v);
  file.WriteLn(static_cast<int>(Exported));
}

void TInt::ReadFromFile(rtl::TTextReader& file) {
  TDynamicBlock::ReadFromFile(file);
  file.Read(TI), file.Read(Y0), file.Read(YMin), file.Read(YMax);
  ReadOptionalFlag(file, Exported);
  file.ReadLn();
}

void TInt::WriteParToDocFile(rtl::TTextWriter& file) {
  WriteDocReal(file, "TI\\~=\\~", TI);
  WriteDocReal(file, "  y(t=0)\\~=\\~", Y0);
  WriteDocReal(file, "  ymin\\~=\\~", YMin);
  WriteDocReal(file, "  ymax\\~=\\~", YMax);
}

void TInt::StateToFile(std::vector<std::string>& list, bool withOutputs) {
  TDynamicBlock::StateToFile(list, withOutputs);
  list.push_back("y0= " + rtl::GeneralRealText(Outputs[1]));
}

bool TInt::FileToState(const model::TIniLookup& ini) {
  if (!TDynamicBlock::FileToState(ini)) return false;
  // The restored value becomes both the state and the output, with Y0 passed as the fallback.
  Outputs[1] = YState = IniReal(ini, *this, "y0", Y0);
  return true;
}

bool TInt::CanSimulate() {
  // A negative TI integrates with the opposite sign; only 0 would divide by zero. A TI that is
  // no number gives outputs that are none, as any parameter that is no number does.
  if (TI == 0) return RefuseParameter(*this, "Integrierzeit TI darf nicht 0 sein.");
  return true;
}

void TInt::InitSimulation() {
  TIRun = TI;
  Y0Run = Y0;
  YMinRun = YMin;
  YMaxRun = YMax;
  TDynamicBlock::InitSimulation();
  Outputs[1] = Y0;
  YState = Y0;
}

void TInt::Simulate(long double time, long double stepSize) {
  (void)time;
  const long double h = stepSize, u = U;
  // delta has the sign of the Euler step and only picks the direction for the limit test.
  const long double delta = h / TI * u;
  // At or past a limit, a step that would push further out is skipped entirely and the output
  // keeps its last value. For example, YState = YMax = 1 with u > 0 and TI > 0 returns here.
  if ((YState <= YMin && delta < 0) || (YState >= YMax && delta > 0)) return;
  const long double yOld = YState;
  if (Owner()->IntegrationMethod == model::imRungeKutta) {
    if (UPrev == model::kUPrevUnset) UPrev = u;
    // (9u − 3UPrev)/6 is 1.5u − 0.5UPrev, the two-step Adams-Bashforth formula. While UPrev is
    // kUPrevUnset it is first set to u, so that step is h/TI·u.
    YState = YState + h / TI * (9 * u - 3 * UPrev) * (1.0L / 6.0L);
    UPrev = u;
  } else {
    YState = YState + h / TI * u;
  }
  // A value that starts outside the limits is not pulled in.
  if (yOld > YMin && YState < YMin) YState = YMin;
  // Example with YMax = 1: from 0.9, a step to 1.2 is cut to 1, while a state that started above 1
  // is not cut.
  if (yOld < YMax && YState > YMax) YState = YMax;
  Outputs[1] = YState;
}

void TInt::AfterSimulation() {
  TDynamicBlock::AfterSimulation();
  if (!Exported) return;
  TI = TIRun;
  Y0 = Y0Run;
  YMin = YMinRun;
  YMax = YMaxRun;
}

std::unique_ptr<model::TExportPar> TInt::GetExportPar(int i) {
  switch (i) {
    case 1: return RealExportPar(*this, 1, "TI", 1e-30L, 1e30L, TI);
    case 2: return RealExportPar(*this, 2, "y0", -1e30L, 1e30L, Y0);
    case 3: return RealExportPar(*this, 3, "yMin", -1e30L, 1e30L, YMin);
    case 4: return RealExportPar(*this, 4, "yMax", -1e30L, 1e30L, YMax);
    default: return TDynamicBlock::GetExportPar(i);
  }
}

void TInt::SetExportPar(int i, const model::TExportPar& par) {
  const long double v = ExportValue(par);
  // TI gets 1e-30 as the bound passed to SetExportedAtLeast, the same lower bound its export
  // offers.
  if (i == 1) SetExportedAtLeast(TI, v, 1e-30L);
  if (i == 2) Y0 = v;
  if (i == 3) YMin = v;
  if (i == 4) YMax = v;
  // While parameters are modified during a run, a changed limit pulls the state inside at once and
  // shows it on the output.
  if (!ParModActive) return;
  if (YState < YMin) YState = YMin;
  if (YState > YMax) YState = YMax;
  Outputs[1] = YState;
}

// ---- resettable I ------------------------------------------------------------------------

TResInt::TResInt(TMainForm* owner, bool passive, int32_t parentIndex)
    : TInt(owner, "RESI", kTypeId, 2, passive, parentIndex) {}

void TResInt::Paint(TCanvas& canvas, bool headerOnly) {
  TInt::Paint(canvas, headerOnly);
  if (!headerOnly) DrawInputPinLabels(canvas, "ER", 0);
}

void TResInt::PaintTo(TCanvas& canvas, int frameWidth, long double scale, int lineWidth, int offsetX,
              int offsetY, bool whiteFill) {
  TInt::PaintTo(canvas, frameWidth, scale, lineWidth, offsetX, offsetY, whiteFill);
  PaintInputPinLabelsTo(canvas, "ER", offsetX, offsetY, scale);
}

void TResInt::InitSimulation() {
  TInt::InitSimulation();
  // Cleared so that a reset input already high at the first step still counts as a rising edge.
  ResetWasHigh = false;
}

void TResInt::Simulate(long double time, long double stepSize) {
  TInt::Simulate(time, stepSize);
  const long double r = GetInputValue(2, 0);
  const long double threshold = Owner()->LogicThreshold;
  // Only a rising edge resets, and it comes after this step's integration, so that step's
  // increment is discarded. A reset input held high does not keep resetting; the state integrates
  // from Y0 again.
  if (!ResetWasHigh && r > threshold) Outputs[1] = YState = Y0;
  ResetWasHigh = r > threshold;
}

// ---- D -----------------------------------------------------------------------------------

TD::TD(TMainForm* owner, bool passive, int32_t parentIndex)
    : TDynamicBlock(owner, "D", kTypeId, 1, 1, owner ? owner->GridPitchX : 0, owner ? owner->GridPitchY : 0, 72, 52, passive, parentIndex) {}

void TD::WriteToFile(rtl::TTextWriter& file) {
  TDynamicBlock::WriteToFile(file);
  WriteRealItem(file, TV);
  WriteRealItem(file, Y0, true);
  file.WriteLn();
}

void TD::ReadFromFile(rtl::TTextReader& file) {
  TDynamicBlock::ReadFromFile(file);
  file.Read(TV);
  file.ReadLn(Y0);
}

void TD::WriteParToDocFile(rtl::TTextWriter& file) {
  WriteDocReal(file, "TV\\~=\\~", TV);
  WriteDocReal(file, "  y(t=0)\\~=\\~", Y0);
}

void TD::StateToFile(std::vector<std::string>& list, bool withOutputs) {
  TDynamicBlock::StateToFile(list, withOutputs);
  list.push_back("y0= " + rtl::GeneralRealText(Outputs[1]));
}

bool TD::FileToState(const model::TIniLookup& ini) {
  if (!TDynamicBlock::FileToState(ini)) return false;
  Outputs[1] = IniReal(ini, *this, "y0", Y0);
  return true;
}

void TD::Simulate(long double time, long double stepSize) {
  (void)time;
  // Without a source the output is 0. Otherwise it is the input now minus the latched U, times
  // TV/h: TV = 2, h = 0.1 and a rise of 0.05 give 1.
  if (Inputs[1].Source == nullptr) {
    Outputs[1] = 0;
    return;
  }
  Outputs[1] = (GetInputValue(1, U) - U) * TV / stepSize;
}

void TP::GetParameter() {
  ShowParameterDialog(*this);
  model::TBlock::GetParameter();
}

void TInt::GetParameter() {
  ShowParameterDialog(*this);
  model::TDynamicBlock::GetParameter();
}

void TD::GetParameter() {
  ShowParameterDialog(*this);
  model::TDynamicBlock::GetParameter();
}

}  // namespace velix::blocks
