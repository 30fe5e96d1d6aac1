/*
 * Implements the continuous transfer function and its sampled z variant on top of the dynamic
 * block. Degrees and coefficients sit in B and A up to kMaxOrder, with A[Order] the highest; the
 * states are in X, with start values in X0. Output 1 is the CanonicalOutput of the states plus a
 * direct term. The record holds the degrees on one line and one coefficient per line, and the z
 * variant appends its sample time and a flag. The z variant advances its own states only when a
 * sample is due.
 */
#include "blocks/sources_dynamic/TransFct.h"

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

using model::At;
using model::kMaxOrder;

// ---- s-transfer function -----------------------------------------------------------------

TTransFct::TTransFct(TMainForm* owner, bool passive, int32_t parentIndex)
    : TTransFct(owner, "ÜFKT", kTypeId, passive, parentIndex) {
  KeepsCanonicalStep<TTransFct>();
}

TTransFct::TTransFct(TMainForm* owner, std::string typeName, int32_t typeId, bool passive,
                     int32_t parentIndex)
    : TDynamicBlock(owner, std::move(typeName), typeId, 1, 1, owner ? owner->GridPitchX : 0, owner ? owner->GridPitchY : 0, 72, 52, passive,
                    parentIndex) {
  // The default is 1/(1 + s), a first-order lag.
  NumDegree = 0;
  Order = 1;
  B[0] = 1;
  A[0] = 1;
  A[1] = 1;
}

void TTransFct::ComputeTransferFunction() {
  // The discrete model is built here only for the matrix-exponential method.
  if (Owner()->IntegrationMethod == model::imMatrixExp) BuildDiscreteModel();
}

void TTransFct::GetParameter() {
  ShowParameterDialog(*this);
  CalculateParameters();
  TDynamicBlock::GetParameter();
}

// Degrees on one line, then b(0)..b(m) and a(0)..a(n), one per line.
void TTransFct::WriteDegreesAndCoefficients(rtl::TTextWriter& file) {
  file.Write(NumDegree).Write("   ").WriteLn(Order);
  for (int i = 0; i <= NumDegree; ++i) file.WriteLn(B[i]);
  for (int i = 0; i <= Order; ++i) file.WriteLn(A[i]);
}

void TTransFct::WriteToFile(rtl::TTextWriter& file) {
  TDynamicBlock::WriteToFile(file);
  WriteDegreesAndCoefficients(file);
}

void TTransFct::ReadFromFile(rtl::TTextReader& file) {
  TDynamicBlock::ReadFromFile(file);
  int m = NumDegree, n = Order;
  file.Read(m);
  file.ReadLn(n);
  // The coefficients end at degree 8, and the state-space form divides by a_n: beyond these
  // bounds the record cannot be held. Other degrees (m > n, m < 0) are read as stored; the run
  // check refuses them.
  if (m > kMaxOrder || n < 0 || n > kMaxOrder)
    throw model::ERecordError("Block \"" + BlockName + "\": Zählergrad " + std::to_string(m) +
                              ", Nennergrad " + std::to_string(n) +
                              " (zulässig Zählergrad <= 8, 0 <= Nennergrad <= 8)");
  NumDegree = m;
  Order = n;
  // All coefficients are cleared first, so none above the new degrees keeps an older value.
  for (int i = 0; i <= kMaxOrder; ++i) B[i] = A[i] = 0;
  for (int i = 0; i <= m; ++i) file.ReadLn(B[i]);
  for (int i = 0; i <= n; ++i) file.ReadLn(A[i]);
}

void TTransFct::WriteCoefficientDoc(rtl::TTextWriter& file, bool generalText) {
  auto text = [generalText](long double v) {
    // The z variant documents in the general real text, the s variant in the configured float
    // text.
    return generalText ? rtl::GeneralRealText(v) : FloatToStrCfg(v);
  };
  file.Write(RtfText("Zählergrad\\~=\\~" + std::to_string(NumDegree)));
  file.Write(RtfText("  Nennergrad\\~=\\~" + std::to_string(Order)));
  for (int i = 0; i <= NumDegree; ++i)
    file.Write(RtfText("  b(" + std::to_string(i) + ")" + "\\~=\\~" + text(B[i])));
  for (int i = 0; i <= Order; ++i)
    file.Write(RtfText("  a(" + std::to_string(i) + ")" + "\\~=\\~" + text(A[i])));
}

void TTransFct::WriteParToDocFile(rtl::TTextWriter& file) { WriteCoefficientDoc(file, false); }

void TTransFct::StateToFile(std::vector<std::string>& list, bool withOutputs) {
  TDynamicBlock::StateToFile(list, withOutputs);
  // Each state is written with the exact text, under the keys x0[1]..x0[Order] that FileToState
  // reads.
  for (int i = 1; i <= Order; ++i)
    list.push_back("x0[" + std::to_string(i) + "]= " + FloatToStrCfgExact(At(X, i)));
}

void TTransFct::OutputFromStates() {
  // The coefficients above the numerator degree are cleared before B goes to CanonicalOutput.
  for (int i = NumDegree + 1; i <= kMaxOrder; ++i) B[i] = 0;
  Outputs[1] = model::CanonicalOutput(Order, A, B, X, 0);
  if (!HasDelay()) Outputs[1] = GetInputValue(1, 0) * B[NumDegree] / A[NumDegree] + Outputs[1];
}

bool TTransFct::FileToState(const model::TIniLookup& ini) {
  if (!TDynamicBlock::FileToState(ini)) return false;
  for (int i = 1; i <= Order; ++i) {
    const std::string key = "x0[" + std::to_string(i) + "]";
    // A missing key falls back to the exact text of the start value. If the text does not parse,
    // X[i] keeps its current value.
    std::string text = ini("Block #" + std::to_string(GetIndex()), key);
    if (text.empty()) text = FloatToStrCfgExact(At(X0, i));
    long double v = At(X0, i);
    if (rtl::ParseReal(text, v)) At(X, i) = v;
  }
  OutputFromStates();
  return true;
}

// The checks run in this order: ranges, then m <= n, then a nonzero a_n. Example: m 2 with n 1
// passes the first check and fails the second.
bool TTransFct::CanSimulate() {
  if (NumDegree < 0 || Order < 0 || NumDegree > kMaxOrder || Order > kMaxOrder)
    return RefuseParameter(*this, "Zählergrad und Nennergrad außerhalb von 0..8.");
  if (NumDegree > Order) return RefuseParameter(*this, "Der Zählergrad darf nicht größer als der Nennergrad sein.");
  if (A[Order] == 0)
    return RefuseParameter(*this, "Der höchste Nennerkoeffizient darf nicht 0 sein.");
  return true;
}

void TTransFct::InitSimulation() {
  TDynamicBlock::InitSimulation();
  // The states start from X0 before the output is formed from them.
  for (int i = 1; i <= Order; ++i) At(X, i) = At(X0, i);
  OutputFromStates();
  CalculateParameters();
}

// ---- z-transfer function -----------------------------------------------------------------

TZTransFct::TZTransFct(TMainForm* owner, bool passive, int32_t parentIndex)
    : TTransFct(owner, "ZÜFKT", kTypeId, passive, parentIndex) {}

void TZTransFct::GetParameter() {
  ShowParameterDialog(*this);
  // The z variant ends with ParametersChanged in place of CalculateParameters and the base
  // GetParameter.
  ParametersChanged();
}

void TZTransFct::WriteToFile(rtl::TTextWriter& file) {
  TTransFct::WriteToFile(file);
  // The sample time and ToAll, as 0 or 1, form one more line after the coefficients.
  file.Write(T).Write("   ").WriteLn(static_cast<int>(ToAll));
}

void TZTransFct::ReadFromFile(rtl::TTextReader& file) {
  TTransFct::ReadFromFile(file);
  file.Read(T);
  ReadOptionalFlag(file, ToAll);
  file.ReadLn();
}

void TZTransFct::WriteParToDocFile(rtl::TTextWriter& file) {
  WriteCoefficientDoc(file, true);
  WriteDocReal(file, "  Abtastzeit\\~=\\~", T);
}

bool TZTransFct::CanSimulate() {
  if (!TTransFct::CanSimulate()) return false;
  return SampleTimeFits(*this, T);
}

void TZTransFct::InitSimulation() {
  TTransFct::InitSimulation();
  Tau = 0;
}

void TZTransFct::Simulate(long double time, long double stepSize) {
  (void)time;
  // The value of U is held at the first step of each sample interval and used for the whole
  // sample.
  if (Tau == 0) UHeld = U;
  Tau = Tau + stepSize;
  // Tau adds up the step sizes until SampleDue reports a sample; until then, output and states
  // stay as they were.
  if (!SampleDue(Tau, T, stepSize)) return;
  const int n = Order, m = NumDegree;
  for (int i = m + 1; i <= kMaxOrder; ++i) B[i] = 0;
  for (int i = n + 1; i <= kMaxOrder; ++i) A[i] = 0;
  model::TVector xn{};
  // The states shift down one place. With n 0 there are no states, and xn stays zero.
  for (int i = 1; i < n; ++i) At(xn, i) = At(X, i + 1);
  if (n >= 1) {
    long double last = UHeld;
    // Example: n 1, A[0] −0.5, A[1] 1, X[1] 2 and UHeld 1 give the new state 1 + 1 = 2.
    for (int i = 1; i <= n; ++i) last -= A[i - 1] / A[n] * At(X, i);
    At(xn, n) = last;
  }
  Outputs[1] = model::CanonicalOutput(n, A, B, xn, 0);
  // When the degrees match, the direct term uses the current input, not the held one.
  if (m == n) Outputs[1] = B[n] / A[n] * GetInputValue(1, 0) + Outputs[1];
  X = xn;
  // Resetting Tau makes the next step hold U again and start a new interval.
  Tau = 0;
}

}  // namespace velix::blocks
