// PT1 and PT2; PT1T2 and PTn are in LagSeries.cpp.
#include "blocks/sources_dynamic/Lag.h"

#include "blocks/sources_dynamic/BlockSupport.h"
#include "blocks/sources_dynamic/ParameterDialog.h"
#include "model/DynamicIntegration.h"
#include "platform/rtl/RealText.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"

namespace velix::blocks {

using model::At;
using model::TExportPar;

namespace {
// Lower bound passed to SetExportedAtLeast for exported time constants; it equals the 1e-30 lower
// limit that the T descriptor advertises.
constexpr long double kMinTime = 1e-30L;
}

// ---- PT1 ---------------------------------------------------------------------------------

TPT1::TPT1(TMainForm* owner, bool passive, int32_t parentIndex)
    : TDynamicBlock(owner, "PT1", kTypeId, 1, 1, owner ? owner->GridPitchX : 0, owner ? owner->GridPitchY : 0, 72, 52, passive, parentIndex) {
  KeepsCanonicalStep<TPT1>();
}

// K/(1+T·s) is divided through by T so the highest denominator coefficient is 1: numerator K/T,
// denominator 1/T + s. For example K=2 and T=4 give B[0]=0.5 and A[0]=0.25. The conversions below
// treat the output as K/T times the first state.
void TPT1::ComputeTransferFunction() {
  Order = 1;
  NumDegree = 0;
  B[0] = K / T;
  A[0] = 1 / T;
  A[1] = 1;
  // The discrete model is rebuilt here only under the matrix-exponential method, so it follows the
  // coefficients just written.
  if (Owner()->IntegrationMethod == model::imMatrixExp) BuildDiscreteModel();
}

void TPT1::GetParameter() {
  ShowParameterDialog(*this);
  CalculateParameters();
  TDynamicBlock::GetParameter();
}

void TPT1::WriteToFile(rtl::TTextWriter& file) {
  TDynamicBlock::WriteToFile(file);
  WriteRealItem(file, K);
  WriteRealItem(file, T);
  WriteRealItem(file, Y0);
  file.WriteLn(static_cast<int>(Exported));
}

void TPT1::ReadFromFile(rtl::TTextReader& file) {
  TDynamicBlock::ReadFromFile(file);
  file.Read(K), file.Read(T), file.Read(Y0);
  ReadOptionalFlag(file, Exported);
  file.ReadLn();
}

void TPT1::WriteParToDocFile(rtl::TTextWriter& file) {
  WriteDocReal(file, "K\\~=\\~", K);
  WriteDocReal(file, "  T\\~=\\~", T);
  WriteDocReal(file, "  y(t=0)\\~=\\~", Y0);
}

// Inverse of the state setup in InitSimulation: the output is state·K/T. For example state 2, K=1
// and T=4 give Y0=0.5.
void TPT1::StateToInitialValues() { Y0 = At(X, 1) * K / T; }

void TPT1::StateToFile(std::vector<std::string>& list, bool withOutputs) {
  TDynamicBlock::StateToFile(list, withOutputs);
  // Stores the output derived from the state under the key y0, which FileToState reads back.
  list.push_back("y0= " + rtl::GeneralRealText(At(X, 1) * K / T));
}

bool TPT1::FileToState(const model::TIniLookup& ini) {
  if (!TDynamicBlock::FileToState(ini)) return false;
  const long double y0 = IniReal(ini, *this, "y0", Y0);
  Outputs[1] = y0;
  // The output takes y0 directly and the state is derived from it as y0·T/K. A zero gain leaves
  // the state at 0, since no state would reproduce a nonzero output.
  At(X, 1) = K != 0 ? y0 * T / K : 0;
  return true;
}

bool TPT1::CanSimulate() {
  // The coefficients divide by T; a negative T gives an unstable lag and runs.
  if (T == 0) return RefuseParameter(*this, "Zeitkonstante T darf nicht 0 sein.");
  return true;
}

void TPT1::InitSimulation() {
  // Keeps the parameters as they stand at run start, so AfterSimulation can restore them after
  // exported changes during the run.
  KRun = K;
  TRun = T;
  TDynamicBlock::InitSimulation();
  // The first output is Y0 itself, not derived from the state, so it holds even with zero gain.
  Outputs[1] = Y0;
  CalculateParameters();
  // A zero gain has no state that gives the initial output: the states start at zero.
  At(X, 1) = K != 0 ? Y0 * T / K : 0;
}

void TPT1::AfterSimulation() {
  TDynamicBlock::AfterSimulation();
  // Only an exported block restores the start values; any export change made during the run is
  // discarded here.
  if (!Exported) return;
  K = KRun;
  T = TRun;
}

std::unique_ptr<TExportPar> TPT1::GetExportPar(int i) {
  // Descriptors for K and T with their ranges; the lower limit of T keeps it positive. Any other
  // index goes to the base.
  if (i == 1) return RealExportPar(*this, 1, "K", -1e30L, 1e30L, K);
  if (i == 2) return RealExportPar(*this, 2, "T", 1e-30L, 1e30L, T);
  return TDynamicBlock::GetExportPar(i);
}

void TPT1::SetExportPar(int i, const TExportPar& par) {
  // The old values are needed to rescale the state. For example K going from 2 to 4 with T fixed
  // halves the state, so the output K/T·x keeps its value.
  const long double kOld = K, tOld = T;
  if (i == 1) K = ExportValue(par);
  if (i == 2) SetExportedAtLeast(T, ExportValue(par), kMinTime);
  // Outside a parameter-modification phase only the fields change; coefficients and state are left
  // for the next run start.
  if (!ParModActive) return;
  CalculateParameters();
  // Rescale the state so that the output goes on without a jump; a zero gain has no state
  // that would give the old output, so the state stays.
  if (K != 0) At(X, 1) = kOld * At(X, 1) / K * T / tOld;
}

// ---- PT2 ---------------------------------------------------------------------------------

TPT2::TPT2(TMainForm* owner, bool passive, int32_t parentIndex)
    : TDynamicBlock(owner, "PT2", kTypeId, 1, 1, owner ? owner->GridPitchX : 0, owner ? owner->GridPitchY : 0, 72, 52, passive, parentIndex) {
  KeepsCanonicalStep<TPT2>();
}

void TPT2::ComputeTransferFunction() {
  Order = 2;
  NumDegree = 0;
  // K·w²/(s² + 2ζw·s + w²) already has a leading coefficient of 1. For example K=1, w=2 and ζ=0.5
  // give B[0]=4, A[0]=4 and A[1]=2. The conversions treat the output as K·w² times the first
  // state, and the second state as its slope.
  B[0] = K * Omega * Omega;
  A[0] = Omega * Omega;
  A[1] = 2 * Zeta * Omega;
  A[2] = 1;
  if (Owner()->IntegrationMethod == model::imMatrixExp) BuildDiscreteModel();
}

void TPT2::GetParameter() {
  ShowParameterDialog(*this);
  CalculateParameters();
  TDynamicBlock::GetParameter();
}

void TPT2::WriteToFile(rtl::TTextWriter& file) {
  TDynamicBlock::WriteToFile(file);
  // The order K, Zeta, Omega, Y0, Yp0 must match ReadFromFile.
  for (long double v : {K, Zeta, Omega, Y0, Yp0}) WriteRealItem(file, v);
  file.WriteLn(static_cast<int>(Exported));
}

void TPT2::ReadFromFile(rtl::TTextReader& file) {
  TDynamicBlock::ReadFromFile(file);
  file.Read(K), file.Read(Zeta), file.Read(Omega), file.Read(Y0), file.Read(Yp0);
  ReadOptionalFlag(file, Exported);
  file.ReadLn();
}

void TPT2::WriteParToDocFile(rtl::TTextWriter& file) {
  WriteDocReal(file, "K\\~=\\~", K);
  WriteDocReal(file, "  Zeta\\~=\\~", Zeta);
  WriteDocReal(file, "  w\\~=\\~", Omega);
  WriteDocReal(file, "  y(t=0)\\~=\\~", Y0);
  WriteDocReal(file, "  yp(t=0)\\~=\\~", Yp0);
}

void TPT2::StateToInitialValues() {
  // Both initial values come from the states scaled by K·w², the second state giving the initial
  // slope.
  Y0 = At(X, 1) * Omega * Omega * K;
  Yp0 = At(X, 2) * Omega * Omega * K;
}

void TPT2::StateToFile(std::vector<std::string>& list, bool withOutputs) {
  TDynamicBlock::StateToFile(list, withOutputs);
  list.push_back("y0= " + rtl::GeneralRealText(At(X, 1) * Omega * Omega * K));
  list.push_back("yp0= " + rtl::GeneralRealText(At(X, 2) * Omega * Omega * K));
}

bool TPT2::FileToState(const model::TIniLookup& ini) {
  if (!TDynamicBlock::FileToState(ini)) return false;
  const long double y0 = IniReal(ini, *this, "y0", Y0);
  const long double yp0 = IniReal(ini, *this, "yp0", Yp0);
  Outputs[1] = y0;
  // A zero gain or zero frequency would divide by zero, so the states start at 0 in that case
  // while the output still takes y0.
  const bool usable = K != 0 && Omega != 0;
  At(X, 1) = usable ? y0 / K / Omega / Omega : 0;
  At(X, 2) = usable ? yp0 / K / Omega / Omega : 0;
  return true;
}

bool TPT2::CanSimulate() {
  // Only a zero frequency is refused; a zero gain or any damping value runs.
  if (Omega == 0) return RefuseParameter(*this, "Frequenz w darf nicht 0 sein.");
  return true;
}

void TPT2::InitSimulation() {
  KRun = K;
  ZetaRun = Zeta;
  OmegaRun = Omega;
  TDynamicBlock::InitSimulation();
  Outputs[1] = Y0;
  CalculateParameters();
  // A zero gain has no state that gives the initial output: the states start at zero.
  At(X, 1) = K != 0 ? Y0 / K / Omega / Omega : 0;
  At(X, 2) = K != 0 ? Yp0 / K / Omega / Omega : 0;
}

void TPT2::AfterSimulation() {
  TDynamicBlock::AfterSimulation();
  if (!Exported) return;
  K = KRun;
  Zeta = ZetaRun;
  Omega = OmegaRun;
}

std::unique_ptr<TExportPar> TPT2::GetExportPar(int i) {
  switch (i) {
    case 1: return RealExportPar(*this, 1, "K", -1e30L, 1e30L, K);
    // Through export the damping may be 0 but not negative; the frequency has a floor in the same
    // way as T in PT1.
    case 2: return RealExportPar(*this, 2, "Zeta", 0, 1e30L, Zeta);
    case 3: return RealExportPar(*this, 3, "Omega", 1e-30L, 1e30L, Omega);
    default: return TDynamicBlock::GetExportPar(i);
  }
}

void TPT2::SetExportPar(int i, const TExportPar& par) {
  // The state is y/(K·w²), so keeping y means new state = old·kOld/K·(wOld/w)².
  const long double kOld = K, omegaOld = Omega;
  if (i == 1) K = ExportValue(par);
  if (i == 2) Zeta = ExportValue(par);
  if (i == 3) SetExportedAtLeast(Omega, ExportValue(par), kMinTime);
  if (!ParModActive) return;
  CalculateParameters();
  // With zero gain the coefficients are recomputed but the states stay as they are.
  if (K == 0) return;
  // For example w going from 1 to 2 with K fixed gives r=0.5, so both states are quartered. Zeta
  // does not enter B[0], so a damping change leaves the states unchanged.
  const long double r = omegaOld / Omega;
  for (int k = 1; k <= 2; ++k) At(X, k) = r * r * (kOld * At(X, k) / K);
}

}  // namespace velix::blocks
