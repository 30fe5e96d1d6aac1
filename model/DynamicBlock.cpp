#include "model/DynamicBlock.h"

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
}

void TDynamicBlock::Simulate(long double time, long double stepSize) {
  TBlock::Simulate(time, stepSize);
  const int n = Order, m = NumDegree;
  for (int i = m + 1; i <= kMaxOrder; ++i) B[i] = 0;
  for (int i = n + 1; i <= kMaxOrder; ++i) A[i] = 0;
  TVector xNew = X;
  switch (Owner()->IntegrationMethod) {
    case imEuler: EulerStep(n, A, X, U, stepSize, xNew); break;
    case imRungeKutta:
      if (UPrev == kUPrevUnset) UPrev = U;
      RungeKuttaStep(n, A, X, U, UPrev, stepSize, xNew);
      UPrev = U;
      break;
    default: MatrixExpStep(n, Phi, H, X, U, xNew); break;
  }
  // The feed-through uses the input present now, not the value latched at the step start.
  const long double v = GetInputValue(1, 0);
  Outputs[1] = CanonicalOutput(n, A, B, xNew, v);
  for (int i = 1; i <= n; ++i) At(X, i) = At(xNew, i);
}

void TDynamicBlock::BuildDiscreteModel() {
  TMatrix ac{}, g{}, w{};
  TVector bv{}, d{};
  TransferFunctionToStateSpace(Order, NumDegree, A, B, ac, bv, C, D);
  DiscretiseStateSpace(ac, Phi, bv, d, g, w, 20, 1e-10L, Order, Owner()->StepSize, H);
}

}  // namespace velix::model
