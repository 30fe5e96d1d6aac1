#include "model/DynamicBlock.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "model/DynamicIntegration.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"

namespace velix::model {

TDynamicBlock::TDynamicBlock(TMainForm* owner, std::string typeName, int32_t typeId,
                             int numInputs, int numOutputs, int x, int y, int width, int height,
                             bool passive, int32_t parentIndex)
    : TBlock(owner, std::move(typeName), typeId, numInputs, numOutputs, x, y, width, height,
             passive, parentIndex) {}

void TDynamicBlock::WriteInitialStates(rtl::TTextWriter& file) const {
  for (int i = 1; i <= kMaxOrder; ++i) file.Write(At(X0, i)).Write("  ");
  file.WriteLn();
}

void TDynamicBlock::ReadInitialStates(rtl::TTextReader& file) {
  if (Owner()->FileVersion < 32) return;
  for (int i = 1; i <= kMaxOrder; ++i) file.Read(At(X0, i));
  file.ReadLn();
}

void TDynamicBlock::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  WriteInitialStates(file);
}

void TDynamicBlock::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  ReadInitialStates(file);
}

void TDynamicBlock::StateToInitialValues() { X0 = X; }

void TDynamicBlock::BeginStep() { U = GetInputValue(1, 0); }

void TDynamicBlock::InitSimulation() {
  X.fill(0);
  UPrev = kUPrevUnset;
  RefreshCanonicalForm();
}

void TDynamicBlock::CalculateParameters() {
  ComputeTransferFunction();
  RefreshCanonicalForm();
}

namespace {

// The denominator with its degree in range: the coefficients above the degrees count as 0, as
// the stepping has always taken them.
bool CanonicalInputs(int n, int m, const TCoeffs& bIn, TCoeffs& b) {
  if (n < 0 || n > kMaxOrder) return false;
  b.fill(0);
  for (int i = 0; i <= m && i <= kMaxOrder; ++i) b[i] = bIn[i];
  return true;
}

// Bit for bit, so that NaN coefficients compare equal to themselves; the padding of the
// extended format is left out.
constexpr size_t kSignificantBytes = sizeof(long double) < 10 ? sizeof(long double) : 10;

bool SameBits(const TCoeffs& x, const TCoeffs& y, int count) {
  for (int i = 0; i < count; ++i)
    if (std::memcmp(&x[i], &y[i], kSignificantBytes) != 0) return false;
  return true;
}

}  // namespace

void TDynamicBlock::RefreshCanonicalForm() {
  ratio_.fill(0);
  weight_.fill(0);
  TCoeffs b;
  // Before a block has formed its transfer function (and for a leading coefficient 0, which
  // the run refuses) there is nothing to divide by: the quotients stay 0.
  if (!CanonicalInputs(Order, NumDegree, B, b) || A[Order] == 0) return;
  CanonicalRatios(Order, A, ratio_);
  CanonicalOutputWeights(Order, A, b, weight_);
}

bool TDynamicBlock::CanonicalFormCurrent() const {
  TCoeffs b, ratio{}, weight{};
  if (!CanonicalInputs(Order, NumDegree, B, b) || A[Order] == 0) return true;
  CanonicalRatios(Order, A, ratio);
  CanonicalOutputWeights(Order, A, b, weight);
  return SameBits(ratio, ratio_, Order) && SameBits(weight, weight_, Order + 1);
}

void TDynamicBlock::Simulate(long double time, long double stepSize) {
  TBlock::Simulate(time, stepSize);
  assert(CanonicalFormCurrent() && "coefficients changed without CalculateParameters");
  const int n = Order;
  // Coefficients above the degrees are no part of the transfer function: a degree lowered in
  // the dialog leaves no old coefficients behind for the code generator or a later raise.
  for (int i = std::max(NumDegree + 1, 0); i <= kMaxOrder; ++i) B[i] = 0;
  for (int i = std::max(n + 1, 0); i <= kMaxOrder; ++i) A[i] = 0;
  const int method = Owner()->IntegrationMethod;
  if (method == imRungeKutta) {
    if (UPrev == kUPrevUnset) UPrev = U;
    RungeKuttaStepWithRatios(n, ratio_, X, U, UPrev, stepSize, X);  // in place, see there
    UPrev = U;
  } else {
    TVector xNew;  // both methods write elements 1..n, the only ones read
    if (method == imEuler)
      EulerStep(n, A, X, U, stepSize, xNew);
    else
      MatrixExpStep(n, Phi, H, X, U, xNew);
    for (int i = 1; i <= n; ++i) At(X, i) = At(xNew, i);
  }
  // The feed-through uses the input present now, not the value latched at the step start.
  const long double v = GetInputValue(1, 0);
  Outputs[1] = CanonicalOutputWithWeights(n, weight_, X, v);
}

void TDynamicBlock::BuildDiscreteModel() {
  TMatrix ac{}, g{}, w{};
  TVector bv{}, d{};
  TransferFunctionToStateSpace(Order, NumDegree, A, B, ac, bv, C, D);
  DiscretiseStateSpace(ac, Phi, bv, d, g, w, 20, 1e-10L, Order, Owner()->StepSize, H);
}

}  // namespace velix::model
