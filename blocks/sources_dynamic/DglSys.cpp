/*
 * Runs a user-typed system of up to eight first-order equations. InitSimulation names the
 * variables x1..xn then u1..um, compiles each equation and the output formula against those names,
 * and starts the states at X0. BeginStep copies the inputs. Simulate fills a value vector whose
 * first n entries are states and the rest inputs, steps the states by Euler or fourth-order
 * Runge-Kutta through Derivatives, and evaluates the output on the new states. A formula error
 * makes Evaluate ask the user whether to abort the run.
 */
#include "blocks/sources_dynamic/DglSys.h"

#include "blocks/sources_dynamic/BlockSupport.h"
#include "blocks/sources_dynamic/ParameterDialog.h"
#include "foundation/FormulaCompiler.h"
#include "foundation/FormulaErrors.h"
#include "foundation/FormulaEval.h"
#include "foundation/RtfPieces.h"
#include "foundation/StringLibrary.h"
#include "model/DynamicIntegration.h"
#include "platform/UiServices.h"
#include "platform/rtl/RealText.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"

namespace velix::blocks {

using model::At;

TDglSys::TDglSys(TMainForm* owner, bool passive, int32_t parentIndex)
    : TDynamicBlock(owner, "DGLSYS", kTypeId, 1, 1, owner ? owner->GridPitchX : 0, owner ? owner->GridPitchY : 0, 72, 52, passive, parentIndex) {
  Order = 1;
  // The defaults -xi+u1 and the names x1, u1 fit order 1 with one input.
  for (int i = 1; i <= kMaxEquations; ++i) Equations[i] = "-x" + std::to_string(i) + "+u1";
  VariableNames = {"x1", "u1"};
}

void TDglSys::Paint(TCanvas& canvas, bool headerOnly) {
  TDynamicBlock::Paint(canvas, headerOnly);
  if (!headerOnly && StatesAsOutputs) DrawOutputPinLabels(canvas, "yx&1x&2x&3x&4x&5x&6x&7x&8", 0);
}

void TDglSys::PaintTo(TCanvas& canvas, int frameWidth, long double scale, int lineWidth, int offsetX,
              int offsetY, bool whiteFill) {
  TDynamicBlock::PaintTo(canvas, frameWidth, scale, lineWidth, offsetX, offsetY, whiteFill);
  if (StatesAsOutputs)
    PaintOutputPinLabelsTo(canvas, "yx&1x&2x&3x&4x&5x&6x&7x&8", offsetX, offsetY, scale);
}

// Layout: the order, then each equation and its initial value on lines of their own, then the
// output formula and the StatesAsOutputs flag.
void TDglSys::WriteToFile(rtl::TTextWriter& file) {
  TDynamicBlock::WriteToFile(file);
  file.WriteLn(Order);
  for (int i = 1; i <= Order; ++i) {
    file.WriteLn(Equations[i]);
    file.WriteLn(At(X0, i));
  }
  file.WriteLn(OutputFormula);
  file.WriteLn(static_cast<int>(StatesAsOutputs));
}

void TDglSys::ReadFromFile(rtl::TTextReader& file) {
  TDynamicBlock::ReadFromFile(file);
  int n = Order;
  file.ReadLn(n);
  // Eight equations at most; a negative order would index the inputs below the states. An
  // order of 0 is a block without states: only its output formula.
  if (n < 0 || n > kMaxEquations)
    throw model::ERecordError("Block \"" + BlockName + "\": Ordnung " + std::to_string(n) +
                              " außerhalb von 0..8");
  Order = n;
  for (int i = 1; i <= n; ++i) {
    Equations[i] = file.ReadLn();
    file.ReadLn(At(X0, i));
  }
  OutputFormula = file.ReadLn();
  // Older records have no flag line; StatesAsOutputs then keeps its current value.
  if (Owner()->FileVersion >= 266) {
    int flag = 0;
    file.ReadLn(flag);
    StatesAsOutputs = flag != 0;
  }
}

void TDglSys::WriteParToDocFile(rtl::TTextWriter& file) {
  file.Write(RtfText("Ordnung\\~=\\~" + std::to_string(Order)));
  for (int i = 1; i <= Order; ++i) {
    const std::string n = std::to_string(i);
    // The formulas are the user's text: braces and backslashes must not become RTF.
    file.Write(RtfText("  dx" + n + "/dt" + "\\~" + "=" + "\\~") + RtfEscape(Equations[i]));
    file.Write(RtfText("  x" + n + "(0)" + "\\~" + "=" + "\\~" + rtl::GeneralRealText(At(X0, i))));
  }
  file.Write(RtfText("  y\\~=\\~") + RtfEscape(OutputFormula));
}

void TDglSys::StateToFile(std::vector<std::string>& list, bool withOutputs) {
  TDynamicBlock::StateToFile(list, withOutputs);
  for (int i = 1; i <= Order; ++i)
    list.push_back("x0[" + std::to_string(i) + "]= " + rtl::GeneralRealText(At(X, i)));
}

bool TDglSys::FileToState(const model::TIniLookup& ini) {
  if (!TDynamicBlock::FileToState(ini)) return false;
  for (int i = 1; i <= Order; ++i)
    At(X, i) = IniReal(ini, *this, "x0[" + std::to_string(i) + "]", At(X0, i));
  // The output is recomputed from the restored states alone: the input entries of v stay 0, and a
  // failed evaluation gives 0 without asking the user.
  TValues v{};
  for (int i = 1; i <= Order; ++i) v[i - 1] = At(X, i);
  long double y = 0;
  if (EvaluateFormulaCode(OutputCode, std::span(v.data(), VariableNames.size()), y) != 0) y = 0;
  Outputs[1] = y;
  return true;
}

void TDglSys::BeginStep() {
  // Capped at kMaxInputs, so Simulate's index n + j - 1 stays inside TValues (8 + 50 entries).
  for (int j = 1; j <= NumInputs && j <= kMaxInputs; ++j) InputValues[j] = GetInputValue(j, 0);
}

bool TDglSys::CanSimulate() {
  if (Order < 0 || Order > kMaxEquations)
    return RefuseParameter(*this, "Ordnung muss zwischen 0 und 8 liegen.");
  return true;
}

// The order of the names fixes the positions formulas read. With order 2 and one input the names
// are x1, x2, u1, so u1 is v[2], where Simulate puts the first input.
void TDglSys::BuildVariableNames() {
  VariableNames.clear();
  for (int i = 1; i <= Order; ++i) VariableNames.push_back("x" + std::to_string(i));
  for (int j = 1; j <= NumInputs; ++j) VariableNames.push_back("u" + std::to_string(j));
}

bool TDglSys::Evaluate(const TFormulaCode& code, const TValues& v, long double& result) {
  // A formula that did not compile at run start (its message has been shown) fails with its
  // compile error at every evaluation, so the question comes each time until the run is ended.
  const std::span<const long double> values(v.data(), VariableNames.size());
  // On failure the result is 0. Answering Yes sets AbortRequested and returns false; answering No
  // returns true, so the step goes on with 0.
  if (EvaluateFormula(code, values, result, false)) return true;
  const int32_t error = FormulaErrorState();
  result = 0;
  TMainForm* f = Owner();
  const TBoxText text = BlockName + ": " + NumberedText(FormulaErrorStringId(error)) +
                           "\n\r" + NumberedText(1470);
  const int answer =
      Owner()->MessageBox(text, NumberedText(1206), MB_YESNO | MB_ICONQUESTION);
  f->AbortRequested = answer == IDYES;
  return !f->AbortRequested;
}

void TDglSys::InitSimulation() {
  TDynamicBlock::InitSimulation();
  BuildVariableNames();
  for (int i = 1; i <= Order; ++i) {
    At(X, i) = At(X0, i);
    CompileFormula(Equations[i], EquationCodes[i], VariableNames, 3);
  }
  CompileFormula(OutputFormula, OutputCode, VariableNames, 3);
  TValues v{};
  // The first output uses X0 with every input entry still 0, since v holds no inputs yet.
  for (int i = 1; i <= Order; ++i) v[i - 1] = At(X0, i);
  if (StatesAsOutputs)
    for (int i = 1; i <= Order; ++i) Outputs[1 + i] = At(X, i);
  long double y = 0;
  Evaluate(OutputCode, v, y);
  Outputs[1] = y;
}

bool TDglSys::Derivatives(const TStates& z, TValues& v, TStates& k) {
  // Only the state part of v is overwritten; the inputs placed by Simulate stay the same through
  // all stages.
  for (int i = 0; i < Order; ++i) v[i] = z[i];
  for (int i = 1; i <= Order; ++i)
    if (!Evaluate(EquationCodes[i], v, k[i - 1])) return false;
  return true;
}

void TDglSys::Simulate(long double time, long double stepSize) {
  (void)time;
  const int n = Order;
  const long double h = stepSize;
  // Cleared first, so a step stopped by an evaluation failure leaves output 0. The states stay
  // unchanged because they are committed only after the output succeeds.
  Outputs[1] = 0;
  TValues v{};
  for (int j = 1; j <= NumInputs && j <= kMaxInputs; ++j) v[n + j - 1] = InputValues[j];
  TStates x{}, k1{}, k2{}, k3{}, k4{}, z{}, xs{};
  for (int i = 0; i < n; ++i) x[i] = At(X, i + 1);
  if (!Derivatives(x, v, k1)) return;
  // Example for dx/dt = -x + u with x = 0, u = 1, h = 0.1: Euler gives 0.1. Runge-Kutta gets k1 =
  // 1, k2 = 0.95, k3 = 0.9525 and k4 = 0.90475, so x becomes 0.0951625.
  if (Owner()->IntegrationMethod == model::imEuler) {
    for (int i = 0; i < n; ++i) xs[i] = x[i] + h * k1[i];
  } else {
    for (int i = 0; i < n; ++i) z[i] = x[i] + h / 2 * k1[i];
    if (!Derivatives(z, v, k2)) return;
    for (int i = 0; i < n; ++i) z[i] = x[i] + h / 2 * k2[i];
    if (!Derivatives(z, v, k3)) return;
    for (int i = 0; i < n; ++i) z[i] = x[i] + h * k3[i];
    if (!Derivatives(z, v, k4)) return;
    for (int i = 0; i < n; ++i)
      xs[i] = x[i] + h * (1.0L / 6.0L) * (k1[i] + 2 * k2[i] + 2 * k3[i] + k4[i]);
  }
  // The output formula sees the new states with the same held inputs.
  for (int i = 0; i < n; ++i) v[i] = xs[i];
  long double y = 0;
  if (!Evaluate(OutputCode, v, y)) return;
  Outputs[1] = y;
  for (int i = 1; i <= n; ++i) At(X, i) = xs[i - 1];
  if (StatesAsOutputs)
    for (int i = 1; i <= n; ++i) Outputs[1 + i] = At(X, i);
}

void TDglSys::GetParameter() {
  ShowParameterDialog(*this);
  model::TDynamicBlock::GetParameter();
}

}  // namespace velix::blocks
