#include "model/DynamicBlock.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "model/DynamicBlockStep.h"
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

void TDynamicBlock::BeginStep() { LatchInput(); }

void TDynamicBlock::InitSimulation() {
  X.fill(0);
  CopyExtended(UPrev, kUPrevUnset);  // the very bytes the step looks for
  RefreshCanonicalForm();
}

void TDynamicBlock::CalculateParameters() {
  ComputeTransferFunction();
  // Coefficients above the degrees are no part of the transfer function: a degree lowered in
  // the dialog leaves no old coefficients behind for the code generator or a later raise. The
  // degrees change only here (every run starts with this), so the steps need not clear them.
  for (int i = std::max(NumDegree + 1, 0); i <= kMaxOrder; ++i) B[i] = 0;
  for (int i = std::max(Order + 1, 0); i <= kMaxOrder; ++i) A[i] = 0;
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
  static constexpr TRungeKuttaStep kStepOfOrder[kMaxOrder + 1] = {
      &RungeKuttaStepOfOrder<0>, &RungeKuttaStepOfOrder<1>, &RungeKuttaStepOfOrder<2>,
      &RungeKuttaStepOfOrder<3>, &RungeKuttaStepOfOrder<4>, &RungeKuttaStepOfOrder<5>,
      &RungeKuttaStepOfOrder<6>, &RungeKuttaStepOfOrder<7>, &RungeKuttaStepOfOrder<8>};
  const bool orderInRange = Order >= 0 && Order <= kMaxOrder;
  rungeKuttaStep_ = orderInRange ? kStepOfOrder[Order] : &RungeKuttaStepOfAnyOrder;
  ratio_.fill(0);
  weight_.fill(0);
  noFeedThrough_ = orderInRange;
  firstOrder_ = Order == 1;
  TCoeffs b;
  // Before a block has formed its transfer function (and for a leading coefficient 0, which
  // the run refuses) there is nothing to divide by: the quotients stay 0.
  if (!CanonicalInputs(Order, NumDegree, B, b) || A[Order] == 0) return;
  CanonicalRatios(Order, A, ratio_);
  CanonicalOutputWeights(Order, A, b, weight_);
  noFeedThrough_ = weight_[Order] == 0;
}

bool TDynamicBlock::CanonicalFormCurrent() const {
  TCoeffs b, ratio{}, weight{};
  if (!CanonicalInputs(Order, NumDegree, B, b) || A[Order] == 0) return true;
  CanonicalRatios(Order, A, ratio);
  CanonicalOutputWeights(Order, A, b, weight);
  return SameBits(ratio, ratio_, Order) && SameBits(weight, weight_, Order + 1);
}

template <int N>
long double TDynamicBlock::RungeKuttaStepOfOrder(TDynamicBlock& block, const long double& stepSize) {
  assert(block.CanonicalFormCurrent() && "coefficients changed without CalculateParameters");
  if (block.Order != N) [[unlikely]]
    return RungeKuttaStepOfAnyOrder(block, stepSize);
  return block.RungeKuttaAndOutput<N>(stepSize);
}

long double TDynamicBlock::RungeKuttaStepOfAnyOrder(TDynamicBlock& block, const long double& stepSize) {
  block.StepCanonically(stepSize);
  return block.Outputs[1];
}

void TDynamicBlock::Simulate(long double time, long double stepSize) {
  TBlock::Simulate(time, stepSize);
  StepCanonically(stepSize);
}

void TDynamicBlock::StepCanonically(const long double& stepSize) {
  assert(CanonicalFormCurrent() && "coefficients changed without CalculateParameters");
  // Runge-Kutta with an order up to 8 is the step of nearly every run; it needs no frame for
  // the other methods' work arrays.
  if (Owner()->IntegrationMethod == imRungeKutta) {
    switch (Order) {
      case 0: RungeKuttaAndOutput<0>(stepSize); return;
      case 1: RungeKuttaAndOutput<1>(stepSize); return;
      case 2: RungeKuttaAndOutput<2>(stepSize); return;
      case 3: RungeKuttaAndOutput<3>(stepSize); return;
      case 4: RungeKuttaAndOutput<4>(stepSize); return;
      case 5: RungeKuttaAndOutput<5>(stepSize); return;
      case 6: RungeKuttaAndOutput<6>(stepSize); return;
      case 7: RungeKuttaAndOutput<7>(stepSize); return;
      case 8: RungeKuttaAndOutput<8>(stepSize); return;
      default: break;  // refused before a run
    }
  }
  SimulateOtherwise(stepSize);
}

void TDynamicBlock::SimulateOtherwise(long double stepSize) {
  const int n = Order;
  const int method = Owner()->IntegrationMethod;
  if (method == imRungeKutta) {
    if (UPrev == kUPrevUnset) UPrev = U;
    RungeKuttaStepWithRatios(n, ratio_, X, U, UPrev, stepSize, X);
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
