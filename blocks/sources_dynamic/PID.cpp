/*
 * Implements the PID and adaptive PID controllers on top of the dynamic block.
 * ComputeTransferFunction turns the gains, TVz and the step size into the factors Alpha, CI and
 * CD. InitSimulation and Simulate then update YP, YI and YD from input 1, and CombineParts merges
 * them through CombinePidParts, which may also rewrite YI for anti-windup. The Run copies hold the
 * gains at run start, so AfterSimulation can restore them for exported blocks. The adaptive
 * variant takes its effective gains from inputs 2 to 4 and scales its limits by input 5.
 */
#include "blocks/sources_dynamic/PID.h"

#include <algorithm>
#include <cmath>

#include "blocks/sources_dynamic/BlockSupport.h"
#include "blocks/sources_dynamic/ParameterDialog.h"
#include "platform/rtl/RealText.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"
#include "shell/RunChecks.h"

namespace velix::blocks {

long double CombinePidParts(long double yp, long double& yi, long double yd, bool limit, bool iOn,
                            uint8_t awMode, long double lower, long double upper) {
  // Without limitation, yi is left untouched.
  if (!limit) return yp + yi + yd;
  auto clamp = [lower, upper](long double v) { return std::min(upper, std::max(lower, v)); };
  // Example: lower −1, upper 1, yp 0.8, yi 0.5, yd 0.1 gives y = 1. Halt keeps yi at 0.5, reset
  // sets it to 0.2, and the result is clamp(1.1) = 1 either way.
  const long double y = clamp(yp + yi);
  // Halt (0) clamps the integral part, reset (1) sets it back; another stored mode leaves it.
  if (iOn && awMode == 0) yi = clamp(yi);
  else if (iOn && awMode == 1) yi = y - yp;
  // The derivative part is added to the already clamped P + I, so it can still move the output
  // inside the limits.
  return clamp(y + yd);
}

bool SwitchPidParts(model::TBlock& block, bool& pOn, bool& iOn, bool& dOn, bool p, bool i, bool d) {
  iOn = i;
  const bool wasDirect = pOn || dOn, oldP = pOn, oldD = dOn;
  pOn = p;
  dOn = d;
  if (wasDirect || !(p || d) || shell::OrderWithBlockMadeDirect(*block.Owner())) return true;
  pOn = oldP;
  dOn = oldD;
  block.Owner()->Beep();
  return false;
}

long double DerivativeLagFactor(long double h, long double tvz) {
  // ln(1.7e38) is about 87.9. For h 0.01 and TVz 0.001, h/TVz is 10 and Alpha is e^−10, about
  // 4.5e−5. For TVz 0 or below, the factor is 0.
  static const long double kLimit = std::log(1.7e38L);
  return tvz > h / kLimit ? std::exp(-h / tvz) : 0;
}

// ---- PID ---------------------------------------------------------------------------------

TPID::TPID(TMainForm* owner, bool passive, int32_t parentIndex)
    : TPID(owner, "PID", kTypeId, 1, 52, passive, parentIndex) {}

// The block is placed at one grid pitch in x and y, or at 0, 0 without an owner.
TPID::TPID(TMainForm* owner, std::string typeName, int32_t typeId, int inputs, int baseHeight,
           bool passive, int32_t parentIndex)
    : TDynamicBlock(owner, std::move(typeName), typeId, inputs, 1, owner ? owner->GridPitchX : 0, owner ? owner->GridPitchY : 0, 72, baseHeight, passive,
                    parentIndex) {}

// Any other combination, all parts off included, shows the full PID symbol.
std::string TPID::SymbolName() const {
  if (POn && !IOn && !DOn) return "P_BITMAP";
  if (!POn && IOn && !DOn) return "I_BITMAP";
  if (!POn && !IOn && DOn) return "D_BITMAP";
  if (POn && IOn && !DOn) return "PI_BITMAP";
  if (POn && !IOn && DOn) return "PD_BITMAP";
  return "PID_BITMAP";
}

TBitmap TPID::GetSymbolBitmap() {
  const TBitmapLibrary* lib = Owner()->ScreenBitmapLib;
  return lib != nullptr ? lib->Find(SymbolName()) : TBitmap();
}

TBitmap TPID::GetPrintSymbolBitmap() {
  const TBitmapLibrary* lib = Owner()->PrintBitmapLib;
  return lib != nullptr ? lib->Find(SymbolName()) : TBitmap();
}

void TPID::ComputeTransferFunction() {
  const long double h = Owner()->StepSize;
  Alpha = DerivativeLagFactor(h, TVz);
  // Example: KR 2, h 0.01, TN 0.5 gives CI 0.04. With |TN| up to 1e−20, the factor 1e20 takes the
  // place of 1/TN.
  CI = std::fabs(TN) > 1e-20L ? KR * h / TN : KR * h * 1e20L;
  // Example: KR 2, TV 1, h 0.01 gives CD = 200·(1 − Alpha).
  CD = KR * TV / h * (1 - Alpha);
}

void TPID::CombineParts() {
  Outputs[1] = CombinePidParts(YP, YI, YD, Limit, IOn, AWMode, YMin, YMax);
}

void TPID::GetParameter() {
  ShowParameterDialog(*this);
  CalculateParameters();
  TDynamicBlock::GetParameter();
}

// After the base record come three lines: the gains with TVz; the start value with both limits;
// then the four switches, the anti-windup mode and Exported. ReadFromFile reads them in the same
// order.
void TPID::WriteToFile(rtl::TTextWriter& file) {
  TDynamicBlock::WriteToFile(file);
  for (long double v : {KR, TN, TV}) WriteRealItem(file, v);
  file.WriteLn(TVz);
  WriteRealItem(file, Y0);
  WriteRealItem(file, YMin);
  file.WriteLn(YMax);
  for (bool f : {POn, IOn, DOn, Limit}) file.Write(static_cast<int>(f)).Write("   ");
  file.Write(static_cast<int>(AWMode)).Write("   ").WriteLn(static_cast<int>(Exported));
}

void TPID::ReadFromFile(rtl::TTextReader& file) {
  TDynamicBlock::ReadFromFile(file);
  file.Read(KR), file.Read(TN), file.Read(TV);
  file.ReadLn(TVz);
  file.Read(Y0), file.Read(YMin);
  file.ReadLn(YMax);
  ReadFlag(file, POn), ReadFlag(file, IOn), ReadFlag(file, DOn), ReadFlag(file, Limit);
  ReadOptionalByte(file, AWMode);
  ReadOptionalFlag(file, Exported);
  // The closing ReadLn moves past whatever is left of the switch line.
  file.ReadLn();
}

void WritePidDocRows(rtl::TTextWriter& file, const TPidDocValues& v) {
  WriteDocReal(file, "KR\\~=\\~", v.KR);
  WriteDocReal(file, "  TN\\~=\\~", v.TN);
  WriteDocReal(file, "  TV\\~=\\~", v.TV);
  WriteDocReal(file, "  TVz\\~=\\~", v.TVz);
  WriteDocReal(file, "  Anfangswert\\~=\\~", v.Y0);
  WriteDocReal(file, "  ymin\\~=\\~", v.YMin);
  WriteDocReal(file, "  ymax\\~=\\~", v.YMax);
  auto onOff = [](bool on) { return on ? "EIN" : "AUS"; };
  WriteDocText(file, std::string("  P-Anteil\\~:\\~") + onOff(v.POn));
  WriteDocText(file, std::string("  I-Anteil\\~:\\~") + onOff(v.IOn));
  WriteDocText(file, std::string("  D-Anteil\\~:\\~") + onOff(v.DOn));
  // The label names AWR for mode 1 and AWH for any other mode, followed by the state of the Limit
  // switch.
  WriteDocText(file, std::string(v.AWMode == 1 ? "  Begrenzung (AWR)\\~:\\~"
                                             : "  Begrenzung (AWH)\\~:\\~") +
                         onOff(v.Limit));
}

void TPID::WritePidDoc(rtl::TTextWriter& file) {
  WritePidDocRows(file, {KR, TN, TV, TVz, Y0, YMin, YMax, POn, IOn, DOn, Limit, AWMode});
}

void TPID::WriteParToDocFile(rtl::TTextWriter& file) { WritePidDoc(file); }

void TPID::StateToInitialValues() {
  if (IOn) Y0 = YI;
}

void TPID::StateToFile(std::vector<std::string>& list, bool withOutputs) {
  TDynamicBlock::StateToFile(list, withOutputs);
  // The integral part is stored under "y0", the key FileToState reads back into YI.
  list.push_back("y0= " + rtl::GeneralRealText(YI));
}

bool TPID::FileToState(const model::TIniLookup& ini) {
  if (!TDynamicBlock::FileToState(ini)) return false;
  YI = IniReal(ini, *this, "y0", Y0);
  // The output is rebuilt from the restored YI together with the YP and YD the block already
  // holds.
  CombineParts();
  return true;
}

void TPID::InitSimulation() {
  // The gains at run start are saved before anything else, for AfterSimulation.
  KRRun = KR;
  TNRun = TN;
  TVRun = TV;
  const long double e = GetInputValue(1, 0);
  CalculateParameters();
  YP = POn ? KR * e : 0;
  YI = IOn ? Y0 : 0;
  // The derivative part starts as after a jump of the error from 0 to e.
  YD = DOn ? e * CD : 0;
  CombineParts();
}

void TPID::Simulate(long double time, long double stepSize) {
  (void)time;
  (void)stepSize;
  const long double e = GetInputValue(1, 0), u = U;
  // A part switched off during the run adds nothing from then on.
  YP = POn ? KR * e : 0;
  YI = IOn ? YI + CI * u : 0;
  YD = DOn ? YD * Alpha + (e - u) * CD : 0;
  CombineParts();
}

// For an exported block, gains changed through export parameters during the run go back to their
// run-start values.
void TPID::AfterSimulation() {
  TDynamicBlock::AfterSimulation();
  if (!Exported) return;
  KR = KRRun;
  TN = TNRun;
  TV = TVRun;
}

std::unique_ptr<model::TExportPar> TPID::GetExportPar(int i) {
  switch (i) {
    // The ranges allow any KR within ±1e30, a TN of at least 1e−30 and a TV not below 0. Other
    // indices go to the base class.
    case 1: return RealExportPar(*this, 1, "KR", -1e30L, 1e30L, KR);
    case 2: return RealExportPar(*this, 2, "TN", 1e-30L, 1e30L, TN);
    case 3: return RealExportPar(*this, 3, "TV", 0, 1e30L, TV);
    default: return TDynamicBlock::GetExportPar(i);
  }
}

void TPID::SetExportPar(int i, const model::TExportPar& par) {
  const long double v = ExportValue(par);
  if (i == 1) KR = v;
  if (i == 2) SetExportedAtLeast(TN, v, 1e-30L);
  if (i == 3) TV = v;
  // Without ParModActive, the new value is stored but CI and CD stay as they were.
  if (ParModActive) CalculateParameters();
}

// ---- adaptive PID ------------------------------------------------------------------------

TAdaPID::TAdaPID(TMainForm* owner, bool passive, int32_t parentIndex)
    : TPID(owner, "ADAPID", kTypeId, 5, 86, passive, parentIndex) {
  // The effective gains start equal to the base gains, since ComputeTransferFunction updates them
  // only while a run is on.
  KREff = KR;
  TNEff = TN;
  TVEff = TV;
}

void TAdaPID::Paint(TCanvas& canvas, bool headerOnly) {
  TPID::Paint(canvas, headerOnly);
  if (!headerOnly) DrawInputPinLabels(canvas, "EPIDS", 0);
}

void TAdaPID::PaintTo(TCanvas& canvas, int frameWidth, long double scale, int lineWidth, int offsetX,
              int offsetY, bool whiteFill) {
  TPID::PaintTo(canvas, frameWidth, scale, lineWidth, offsetX, offsetY, whiteFill);
  PaintInputPinLabelsTo(canvas, "EPIDS", offsetX, offsetY, scale);
}

void TAdaPID::ComputeTransferFunction() {
  const long double h = Owner()->StepSize;
  Alpha = DerivativeLagFactor(h, TVz);
  if (Owner()->Running) {
    if (Variation == 0) {
      // Example: KR 2 with input 2 at 0.5 gives KREff 1 in the multiplicative mode. In the
      // additive mode, reached by any nonzero Variation, it gives 2.5.
      KREff = GetInputValue(2, 1) * KR;
      TNEff = GetInputValue(3, 1) * TN;
      TVEff = GetInputValue(4, 1) * TV;
    } else {
      KREff = GetInputValue(2, 0) + KR;
      TNEff = GetInputValue(3, 0) + TN;
      TVEff = GetInputValue(4, 0) + TV;
    }
  }
  // Any TNEff of magnitude below 1e−20 becomes +1e−20, so CI stays finite; −1e−25, for instance,
  // becomes 1e−20.
  if (std::fabs(TNEff) < 1e-20L) TNEff = 1e-20L;
  CI = KREff * h / TNEff;
  CD = KREff * TVEff / h * (1 - Alpha);
}

void TAdaPID::CombineParts() {
  // Example: YMin −1, YMax 1 and input 5 at 2 give the limits −2 and 2.
  const long double s = GetInputValue(5, 1);
  Outputs[1] = CombinePidParts(YP, YI, YD, Limit, IOn, AWMode, s * YMin, s * YMax);
}

void TAdaPID::InitSimulation() {
  KRRun = KR;
  TNRun = TN;
  TVRun = TV;
  const long double e = GetInputValue(1, 0);
  CalculateParameters();
  // Unlike the plain PID, the start of YP uses the effective gain KREff.
  YP = POn ? e * KREff : 0;
  YI = IOn ? Y0 : 0;
  YD = DOn ? e * CD : 0;
  CombineParts();
}

void TAdaPID::Simulate(long double time, long double stepSize) {
  (void)time;
  (void)stepSize;
  const long double e = GetInputValue(1, 0), u = U;
  // The factors are recomputed every step, so the scheduling inputs act at once.
  CalculateParameters();
  YP = POn ? KREff * e : 0;
  YI = IOn ? YI + CI * u : 0;
  YD = DOn ? YD * Alpha + (e - u) * CD : 0;
  CombineParts();
}

void TAdaPID::WriteToFile(rtl::TTextWriter& file) {
  TPID::WriteToFile(file);
  file.WriteLn(static_cast<int>(Variation));
}

void TAdaPID::ReadFromFile(rtl::TTextReader& file) {
  TPID::ReadFromFile(file);
  int v = Variation;
  file.ReadLn(v);
  // Only the low byte of the stored integer is kept.
  Variation = static_cast<uint8_t>(v & 0xFF);
}

void TAdaPID::WriteParToDocFile(rtl::TTextWriter& file) {
  WritePidDoc(file);
  // As the step and the dialog read the byte: 0 multiplies, any other value adds.
  WriteDocText(file, Variation == 0 ? "  Parametervariation: multiplikativ"
                                    : "  Parametervariation: additiv");
}

}  // namespace velix::blocks
