// PT1T2 and PTn: first-order lags in series.
#include <algorithm>
#include <cmath>

#include "blocks/sources_dynamic/BlockSupport.h"
#include "blocks/sources_dynamic/ParameterDialog.h"
#include "blocks/sources_dynamic/Lag.h"
#include "model/DynamicIntegration.h"
#include "platform/rtl/RealText.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"

namespace velix::blocks {

using model::At;
using model::TExportPar;

namespace {

// Same floor as for PT1 and PT2, matching the 1e-30 lower limit of the time-constant descriptors.
constexpr long double kMinTime = 1e-30L;

// T^k as the block has always formed it, through the logarithm.
long double PowerOf(long double t, int k) { return std::exp(k * std::log(t)); }

// n! for n up to 8 here (8! = 40320); any n below 2 returns 1.
int64_t Factorial(int n) {
  int64_t f = 1;
  for (int i = 2; i <= n; ++i) f *= i;
  return f;
}

// C(n,d) as a quotient of factorials, rounded to the nearest integer to remove division rounding.
// For example C(8,3) = 40320/(6·120) = 56. It needs 0 ≤ d ≤ n; the only caller passes d in 0..n-1.
long double Binomial(int n, int d) {
  const long double q = static_cast<long double>(Factorial(n)) /
                        static_cast<long double>(Factorial(d) * Factorial(n - d));
  return std::nearbyint(q);
}

}  // namespace

// ---- PT1T2 -------------------------------------------------------------------------------

TPT1T2::TPT1T2(TMainForm* owner, bool passive, int32_t parentIndex)
    : TDynamicBlock(owner, "PT1T2", kTypeId, 1, 1, owner ? owner->GridPitchX : 0, owner ? owner->GridPitchY : 0, 72, 52, passive, parentIndex) {
  KeepsCanonicalStep<TPT1T2>();
}

// K/((1+T1·s)(1+T2·s)) is expanded to T1T2·s² + (T1+T2)·s + 1 and divided by T1T2. For example
// T1=1 and T2=2 give A[0]=0.5, A[1]=1.5 and B[0]=K/2. The output is the first state times
// K/(T1T2).
void TPT1T2::ComputeTransferFunction() {
  Order = 2;
  NumDegree = 0;
  B[0] = K / T1 / T2;
  A[0] = 1 / T1 / T2;
  A[1] = (T1 + T2) / T1 / T2;
  A[2] = 1;
  if (Owner()->IntegrationMethod == model::imMatrixExp) BuildDiscreteModel();
}

void TPT1T2::GetParameter() {
  ShowParameterDialog(*this);
  CalculateParameters();
  TDynamicBlock::GetParameter();
}

void TPT1T2::WriteToFile(rtl::TTextWriter& file) {
  TDynamicBlock::WriteToFile(file);
  // The gain, the two constants and the two initial values, then the export flag, in the order
  // ReadFromFile expects.
  for (long double v : {K, T1, T2, Y0, Yp0}) WriteRealItem(file, v);
  file.WriteLn(static_cast<int>(Exported));
}

void TPT1T2::ReadFromFile(rtl::TTextReader& file) {
  TDynamicBlock::ReadFromFile(file);
  file.Read(K), file.Read(T1), file.Read(T2), file.Read(Y0), file.Read(Yp0);
  ReadOptionalFlag(file, Exported);
  file.ReadLn();
}

void TPT1T2::WriteParToDocFile(rtl::TTextWriter& file) {
  WriteDocReal(file, "K\\~=\\~", K);
  WriteDocReal(file, "  T1\\~=\\~", T1);
  WriteDocReal(file, "  T2\\~=\\~", T2);
  WriteDocReal(file, "  y(t=0)\\~=\\~", Y0);
  WriteDocReal(file, "  yp(t=0)\\~=\\~", Yp0);
}

// Inverse of the state setup: both initial values come from the states scaled by K/(T1T2).
void TPT1T2::StateToInitialValues() {
  Y0 = At(X, 1) * K / T1 / T2;
  Yp0 = At(X, 2) * K / T1 / T2;
}

void TPT1T2::StateToFile(std::vector<std::string>& list, bool withOutputs) {
  TDynamicBlock::StateToFile(list, withOutputs);
  list.push_back("y0= " + rtl::GeneralRealText(At(X, 1) * K / T1 / T2));
  list.push_back("yp0= " + rtl::GeneralRealText(At(X, 2) * K / T1 / T2));
}

bool TPT1T2::FileToState(const model::TIniLookup& ini) {
  if (!TDynamicBlock::FileToState(ini)) return false;
  const long double y0 = IniReal(ini, *this, "y0", Y0);
  const long double yp0 = IniReal(ini, *this, "yp0", Yp0);
  Outputs[1] = y0;
  // Each state is its value times T1·T2/K; a zero gain leaves the states at 0 while the output
  // takes y0.
  At(X, 1) = K != 0 ? y0 / K * T1 * T2 : 0;
  At(X, 2) = K != 0 ? yp0 / K * T1 * T2 : 0;
  return true;
}

bool TPT1T2::CanSimulate() {
  // Both constants divide the coefficients; negative values are not refused.
  if (T1 == 0 || T2 == 0) return RefuseParameter(*this, "Zeitkonstanten T1 und T2 dürfen nicht 0 sein.");
  return true;
}

void TPT1T2::InitSimulation() {
  KRun = K;
  T1Run = T1;
  T2Run = T2;
  TDynamicBlock::InitSimulation();
  Outputs[1] = Y0;
  CalculateParameters();
  // A zero gain has no state that gives the initial output: the states start at zero.
  At(X, 1) = K != 0 ? Y0 / K * T1 * T2 : 0;
  At(X, 2) = K != 0 ? Yp0 / K * T1 * T2 : 0;
}

void TPT1T2::AfterSimulation() {
  TDynamicBlock::AfterSimulation();
  if (!Exported) return;
  K = KRun;
  T1 = T1Run;
  T2 = T2Run;
}

std::unique_ptr<TExportPar> TPT1T2::GetExportPar(int i) {
  switch (i) {
    case 1: return RealExportPar(*this, 1, "K", -1e30L, 1e30L, K);
    case 2: return RealExportPar(*this, 2, "T1", 1e-30L, 1e30L, T1);
    case 3: return RealExportPar(*this, 3, "T2", 1e-30L, 1e30L, T2);
    default: return TDynamicBlock::GetExportPar(i);
  }
}

void TPT1T2::SetExportPar(int i, const TExportPar& par) {
  const long double kOld = K, t1Old = T1, t2Old = T2;
  if (i == 1) K = ExportValue(par);
  if (i == 2) SetExportedAtLeast(T1, ExportValue(par), kMinTime);
  if (i == 3) SetExportedAtLeast(T2, ExportValue(par), kMinTime);
  if (!ParModActive) return;
  CalculateParameters();
  if (K == 0) return;
  // Each state is multiplied by kOld/K·T1T2/(t1Old·t2Old), so the output K/(T1T2)·x keeps its
  // value. For example T1 going from 1 to 2 with the rest fixed doubles both states.
  for (int k = 1; k <= 2; ++k) At(X, k) = kOld * At(X, k) / K * T1 / t1Old * T2 / t2Old;
}

// ---- PTn ---------------------------------------------------------------------------------

TPTN::TPTN(TMainForm* owner, bool passive, int32_t parentIndex)
    : TDynamicBlock(owner, "PTN", kTypeId, 1, 1, owner ? owner->GridPitchX : 0, owner ? owner->GridPitchY : 0, 72, 52, passive, parentIndex) {
  KeepsCanonicalStep<TPTN>();
}

// Expands (1+T·s)^N by the binomial theorem and divides by T^N: A[d] = C(N,d)/T^(N−d), B[0] =
// K/T^N and A[N] = 1. For example N=2 and T=2 give A[0]=0.25, A[1]=1 and B[0]=K/4.
void TPTN::ComputeTransferFunction() {
  // An order outside the eight states is refused before a run; never index past them.
  if (N < kMinN || N > kMaxN) return;
  Order = N;
  NumDegree = 0;
  // PowerOf takes the logarithm of T, so it needs T > 0; CanSimulate refuses anything else before
  // a run.
  B[0] = K / PowerOf(T, N);
  for (int d = 0; d < N; ++d) A[d] = Binomial(N, d) / PowerOf(T, N - d);
  A[N] = 1;
  if (Owner()->IntegrationMethod == model::imMatrixExp) BuildDiscreteModel();
}

void TPTN::GetParameter() {
  ShowParameterDialog(*this);
  CalculateParameters();
  TDynamicBlock::GetParameter();
}

void TPTN::WriteToFile(rtl::TTextWriter& file) {
  TDynamicBlock::WriteToFile(file);
  WriteRealItem(file, K);
  WriteRealItem(file, T);
  // The order and export flag follow the reals, and ReadFromFile reads them back in that order.
  file.Write(N).Write("   ").WriteLn(static_cast<int>(Exported));
}

void TPTN::ReadFromFile(rtl::TTextReader& file) {
  TDynamicBlock::ReadFromFile(file);
  // Reads into a local so that a refused order leaves N unchanged; the throw comes before the flag
  // and the rest of the line are read.
  int n = N;
  file.Read(K), file.Read(T), file.Read(n);
  if (n < kMinN || n > kMaxN)
    throw model::ERecordError("Block \"" + BlockName + "\": Ordnung n = " + std::to_string(n) +
                              " außerhalb von 1..8");
  N = n;
  ReadOptionalFlag(file, Exported);
  file.ReadLn();
}

void TPTN::WriteParToDocFile(rtl::TTextWriter& file) {
  WriteDocReal(file, "K\\~=\\~", K);
  WriteDocReal(file, "  T\\~=\\~", T);
  WriteDocReal(file, "  n\\~=\\~", N);
}

void TPTN::StateToFile(std::vector<std::string>& list, bool withOutputs) {
  TDynamicBlock::StateToFile(list, withOutputs);
  // The bound kMaxN keeps the loop inside the eight states. Each state is stored under x[i], the
  // key FileToState reads.
  for (int i = 1; i <= std::min(N, kMaxN); ++i)
    list.push_back("x[" + std::to_string(i) + "]= " + rtl::GeneralRealText(At(X, i)));
}

void TPTN::OutputFromStates() {
  // Derives the output from Order, the coefficients and the states through the shared canonical
  // form.
  Outputs[1] = model::CanonicalOutput(Order, A, B, X, 0);
}

bool TPTN::FileToState(const model::TIniLookup& ini) {
  if (!TDynamicBlock::FileToState(ini)) return false;
  // The states are loaded one by one and the output is derived afterwards, so it matches the
  // loaded states rather than a stored output.
  for (int i = 1; i <= std::min(N, kMaxN); ++i)
    At(X, i) = IniReal(ini, *this, "x[" + std::to_string(i) + "]", At(X, i));
  OutputFromStates();
  return true;
}

bool TPTN::CanSimulate() {
  // Checked first because ComputeTransferFunction returns without writing coefficients for an
  // order outside 1..8.
  if (N < kMinN || N > kMaxN)
    return RefuseParameter(*this, "Ordnung n muss zwischen 1 und 8 liegen.");
  // Written as !(T > 0) so that zero, negative and NaN are all refused, since PowerOf takes the
  // logarithm of T.
  if (!(T > 0)) return RefuseParameter(*this, "Zeitkonstante T muss größer als 0 sein.");
  return true;
}

void TPTN::InitSimulation() {
  KRun = K;
  TRun = T;
  TDynamicBlock::InitSimulation();
  CalculateParameters();
  // PTn has no initial-value fields, so the run starts from X0 for each of the Order states, and
  // the output follows from them.
  for (int i = 1; i <= Order; ++i) At(X, i) = At(X0, i);
  OutputFromStates();
}

void TPTN::AfterSimulation() {
  TDynamicBlock::AfterSimulation();
  if (!Exported) return;
  K = KRun;
  T = TRun;
}

std::unique_ptr<TExportPar> TPTN::GetExportPar(int i) {
  switch (i) {
    case 1: return RealExportPar(*this, 1, "K", -1e30L, 1e30L, K);
    case 2: return RealExportPar(*this, 2, "T", 1e-30L, 1e30L, T);
    // The order is exported as an integer descriptor bounded to 1..8.
    case 3: return IntExportPar(*this, 3, "n", kMinN, kMaxN, N);
    default: return TDynamicBlock::GetExportPar(i);
  }
}

void TPTN::SetExportPar(int i, const TExportPar& par) {
  const long double kOld = K, tOld = T;
  if (i == 1) K = ExportValue(par);
  if (i == 2) SetExportedAtLeast(T, ExportValue(par), kMinTime);
  // The order cannot change while a run holds states for the old one; an order outside the
  // states the block has is brought into 1..8. A descriptor of another kind can carry any
  // real, so the value is bounded before it becomes an integer.
  if (i == 3 && !ParModActive) {
    const long double n = ExportValue(par);
    // For example 9.7 or 8 gives 8, 3.9 is truncated to 3, and 0.3 gives 1. NaN fails both
    // comparisons and also gives 1.
    if (n != N) N = n >= kMaxN ? kMaxN : n >= kMinN ? static_cast<int32_t>(n) : kMinN;
  }
  if (!ParModActive) return;
  CalculateParameters();
  if (K == 0) return;
  // The scaling keeps the output B[0]·x = K/T^N·x: each state is multiplied by kOld/K·(T/tOld)^N.
  // For example N=2 and T going from 1 to 2 with K fixed multiply the states by 4.
  for (int k = 1; k <= Order; ++k)
    At(X, k) = PowerOf(T, N) * (kOld * At(X, k) / K) / PowerOf(tOld, N);
}

}  // namespace velix::blocks
