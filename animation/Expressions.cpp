/*
 * Runs the foundation's formula compiler and evaluator in the plug-in's dialect and records each
 * result code in one shared error variable that callers read afterwards. The function registry is
 * built on first use with five built-ins. Each registration appends an entry and bumps a counter,
 * so caches can tell when their compiled code may be stale. The shared pseudo-random generator
 * used by "Random" lives here too.
 */
#include "animation/Expressions.h"

#include "foundation/FormulaCompiler.h"
#include "foundation/FormulaEval.h"

#include <cmath>

namespace velix::anx {

namespace {

int32_t gExpressionError = 0;
uint32_t gFunctionsVersion = 0;

TFormulaRegistry& Registry() {
  static TFormulaRegistry registry = [] {
    TFormulaRegistry r;
    r.Add("Step", &FormulaStep);
    r.Add("Deg", &FormulaDeg);
    r.Add("Rad", &FormulaRad);
    r.Add("Round", &FormulaRound);
    r.Add("Random", &ExpressionRandom);
    return r;
  }();
  return registry;
}

}  // namespace

const TFormulaRegistry& ExpressionFunctions() { return Registry(); }

const TFormulaDialect& ExpressionDialect() {
  // The dialect points at the live registry, so functions registered later are seen by later
  // compiles.
  static const TFormulaDialect dialect{.VariableIndexBytes = 2,
                                       .MaxNames = 65535,
                                       .LeadingPlusKeepsSign = false,
                                       .AcosTakesBothEnds = true,
                                       .MaxLiteralChars = 0,
                                       .Registry = &Registry()};
  return dialect;
}

int32_t ExpressionError() { return gExpressionError; }
void SetExpressionError(int32_t code) { gExpressionError = code; }

bool CompileExpression(std::string_view text, TExpressionCode& code,
                       std::span<const std::string> names, uint8_t nameLength) {
  gExpressionError = TranslateFormula(text, code, names, nameLength, ExpressionDialect());
  return gExpressionError == formula_error::Ok;
}

bool EvaluateExpressionCode(const TExpressionCode& code, std::span<const long double> values,
                            long double& result) {
  result = 0;
  if (code.Empty()) return gExpressionError == formula_error::Ok;
  gExpressionError = EvaluateFormulaCode(code, values, result);
  return gExpressionError == formula_error::Ok;
}

void RegisterExpressionFunction(std::string_view name, TFormulaFunction function) {
  // Every registration is a new entry; an expression calls the first entry of its name.
  Registry().Add(name, function);
  ++gFunctionsVersion;
}

uint32_t ExpressionFunctionsVersion() { return gFunctionsVersion; }

int32_t TAnxRandom::Next(int32_t n) {
  Seed = Seed * 134775813u + 1u;
  // The high 32 bits of n times the seed give floor(n·seed/2^32), which is below n: with n = 10
  // and seed 2^31 the result is 5.
  const uint64_t product = static_cast<uint64_t>(static_cast<uint32_t>(n)) * Seed;
  return static_cast<int32_t>(static_cast<uint32_t>(product >> 32));
}

long double TAnxRandom::NextUniform() {
  Seed = Seed * 134775813u + 1u;
  // The seed is at most 2^32-1, so the quotient stays below 1.
  return static_cast<long double>(Seed) / 4294967296.0L;
}

TAnxRandom& AnxRandom() {
  static TAnxRandom generator;
  return generator;
}

long double ExpressionRandom(long double x) {
  const long double n = FormulaRound(x);
  // A not-a-number from rounding is passed on before the cast to int32.
  if (std::isnan(n)) return n;
  return AnxRandom().Next(static_cast<int32_t>(n));
}

}  // namespace velix::anx
