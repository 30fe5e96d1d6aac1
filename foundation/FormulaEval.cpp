#include "foundation/FormulaEval.h"

#include "foundation/FormulaErrors.h"
#include "foundation/FormulaFunctions.h"

#include <cmath>
#include <limits>

namespace velix {

namespace {

using namespace formula_error;

constexpr long double kMaxExtended = std::numeric_limits<long double>::max();

// Runs the decoded steps. The accumulator and the saved left operands stay local.
int32_t Run(const TFormulaCode& code, std::span<const long double> values,
            long double& result) {
  const TFormulaDialect& dialect = code.Dialect();
  const TFormulaRegistry& registry =
      dialect.Registry != nullptr ? *dialect.Registry : FoundationFormulaRegistry();
  long double left[kMaxPendingOperators];
  int saved = 0;
  long double acc = 0;
  for (const TFormulaStep& s : code.Steps()) {
    int32_t error = Ok;
    switch (s.Op) {
      case TFormulaOp::Load: acc = s.Value; continue;
      case TFormulaOp::LoadVariable:
        if (s.Index >= values.size()) return UnknownName;
        acc = values[s.Index];
        continue;
      case TFormulaOp::Save: left[saved++] = acc; continue;
      case TFormulaOp::Add: acc = left[--saved] + acc; break;
      case TFormulaOp::Subtract: acc = left[--saved] - acc; break;
      case TFormulaOp::Multiply: acc = left[--saved] * acc; break;
      case TFormulaOp::Divide:
        if (acc == 0) return DivisionByZero;
        acc = left[--saved] / acc;
        break;
      case TFormulaOp::Power:
        error = ApplyFormulaPower(left[--saved], acc, acc);
        break;
      case TFormulaOp::Negate: acc = -acc; continue;
      case TFormulaOp::Builtin: error = ApplyBuiltinFunction(s.Code, acc, acc, dialect.AcosTakesBothEnds); break;
      case TFormulaOp::Registered: {
        const TFormulaFunction f = registry.Function(s.Index);
        if (f == nullptr) return Syntax;
        acc = f(acc);
        break;
      }
      case TFormulaOp::Fail: return static_cast<int32_t>(s.Index);
    }
    if (error != Ok) return error;
    // What the arithmetic cannot represent is reported instead of flowing on as inf or NaN.
    if (!(std::fabs(acc) <= kMaxExtended)) return ArgumentTooLarge;
  }
  // A value taken from the table as it stands (an infinite or undefined input included) is the
  // result; only what the arithmetic computes is checked above.
  result = acc;
  return Ok;
}

}  // namespace

int32_t EvaluateFormulaCode(const TFormulaCode& code, std::span<const long double> values,
                            long double& result) noexcept {
  result = 0;
  // Code whose compile failed reports that compile's error at every evaluation, whatever other
  // formulas did in between: a broken formula must never pass as a valid 0.
  if (!code.Compiled()) return code.CompileError();
  return Run(code, values, result);
}

bool EvaluateFormula(const TFormulaCode& code, std::span<const long double> values,
                     long double& result, bool showError) {
  const int32_t error = EvaluateFormulaCode(code, values, result);
  SetFormulaErrorState(error);
  if (error != Ok && showError) ShowFormulaError();
  return error == Ok;
}

}  // namespace velix
