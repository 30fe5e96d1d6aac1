#pragma once
// The ODE system block: up to eight first-order equations dx_i/dt = f_i(x, u) and an output
// y = g(x, u) typed as formulas, compiled at run start and integrated by explicit Euler or the
// classic fourth-order Runge-Kutta method. The states may be brought out as outputs 2..n+1.
#include <array>
#include <string>
#include <vector>

#include "foundation/FormulaCode.h"
#include "model/DynamicBlock.h"

namespace velix::blocks {

class TDglSys : public model::TDynamicBlock {
 public:
  static constexpr int32_t kTypeId = 329;
  static constexpr int kMaxEquations = 8;
  static constexpr int kMaxInputs = 50;
  TDglSys(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);
  // The parameter dialog, then the base (system changed).
  void GetParameter() override;

  std::array<std::string, kMaxEquations + 1> Equations;  // [1..8]
  std::string OutputFormula = "x1";
  std::array<TFormulaCode, kMaxEquations + 1> EquationCodes;  // [1..8]
  TFormulaCode OutputCode;
  std::vector<std::string> VariableNames;  // x1..xn, then u1..um
  std::array<long double, kMaxInputs + 1> InputValues{};  // [1..50]
  bool StatesAsOutputs = false;

  void Paint(TCanvas& canvas, bool headerOnly) override;
  void PaintTo(TCanvas& canvas, int frameWidth, long double scale, int lineWidth, int offsetX,
               int offsetY, bool whiteFill) override;
  void WriteToFile(rtl::TTextWriter& file) override;
  // An order outside 1..8 refuses the file (ERecordError).
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void StateToFile(std::vector<std::string>& list, bool withOutputs) override;
  bool FileToState(const model::TIniLookup& ini) override;
  void BeginStep() override;
  bool CanSimulate() override;
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;

  // x1..xn, u1..um from the current order and input count.
  void BuildVariableNames();

 private:
  using TValues = std::array<long double, kMaxEquations + kMaxInputs>;
  using TStates = std::array<long double, kMaxEquations>;
  // Evaluates one code; a failure counts as 0 and asks whether to stop the run. False when
  // the run is to stop.
  bool Evaluate(const TFormulaCode& code, const TValues& v, long double& result);
  // k := f(z) with the step's inputs in v; false when the run is to stop.
  bool Derivatives(const TStates& z, TValues& v, TStates& k);
};

}  // namespace velix::blocks
