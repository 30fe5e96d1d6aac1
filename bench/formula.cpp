// Evaluation cost of a typical formula block: 21 tokens (variables, constants, two
// functions, brackets, every operator class), evaluated with fresh inputs each time.
#include "foundation/FormulaCompiler.h"
#include "foundation/FormulaEval.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace velix;

namespace {

const std::vector<std::string> kNames{"x1", "x2", "x3", "u1"};
const char* const kFormula = "x1*x2+2.5*SIN(x2*PI)-u1/(1+SQR(x3))";

void Evaluate(benchmark::State& state, const char* formula) {
  TFormulaCode code;
  if (!CompileFormula(formula, code, kNames, 3)) state.SkipWithError("compile failed");
  std::vector<long double> slots{0.5L, 1.25L, -0.75L, 2.0L};
  long double result = 0;
  for (auto _ : state) {
    slots[0] += 1e-6L;
    benchmark::DoNotOptimize(EvaluateFormula(code, slots, result, false));
    benchmark::DoNotOptimize(result);
  }
}
void BM_EvaluateFormula(benchmark::State& state) { Evaluate(state, kFormula); }
BENCHMARK(BM_EvaluateFormula);

// The same shape without the sine, whose 80-bit library routine alone takes most of the time.
void BM_EvaluateArithmetic(benchmark::State& state) {
  Evaluate(state, "x1*x2+2.5*ABS(x2*PI)-u1/(1+SQR(x3))");
}
BENCHMARK(BM_EvaluateArithmetic);

void BM_CompileFormula(benchmark::State& state) {
  TFormulaCode code;
  for (auto _ : state) benchmark::DoNotOptimize(TranslateFormula(kFormula, code, kNames, 3));
}
BENCHMARK(BM_CompileFormula);

}  // namespace

BENCHMARK_MAIN();
