#pragma once
// Property expressions of the animation plug-in: the formula machinery of the foundation in the
// plug-in's dialect (two-byte variable indexes over up to 65535 names, the plug-in's own function
// registry with "Random", a leading "+-" refused, 0 to any power 0), with one unit-wide error
// state that callers read after each operation. Nothing here shows a message.
#include "foundation/FormulaCode.h"
#include "foundation/FormulaFunctions.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace velix::anx {

using TExpressionCode = TFormulaCode;

// The code of the last compile or evaluation: 0 success, else 200..450 (FormulaCode.h).
int32_t ExpressionError();
// For a cache that stands in for a compile: the state that compile would leave.
void SetExpressionError(int32_t code);

// Compiles `text` over `names` (compared without regard to case; at most `nameLength` letters
// before the digits). On failure `code` is empty and ExpressionError() holds the reason.
bool CompileExpression(std::string_view text, TExpressionCode& code,
                       std::span<const std::string> names, uint8_t nameLength);

// Evaluates `code` over `values` (entry k-1 is name k of the compile). An empty code gives 0
// and leaves the error state as it was; the result then says whether that state is 0. A
// failure gives 0 and sets the error state.
bool EvaluateExpressionCode(const TExpressionCode& code, std::span<const long double> values,
                            long double& result);

// Adds a function the expressions may call by name (cut to 80 characters, upper-cased) as a
// new entry of the list; a name already in the list keeps calling its first function.
void RegisterExpressionFunction(std::string_view name, TFormulaFunction function);
// Counts registrations, so that a cache of compiled texts knows when to forget them.
uint32_t ExpressionFunctionsVersion();

// Compiles like CompileExpression over the picture variables, from a cache of recent texts: the
// same code and the same error state as a fresh compile.
bool CompileExpressionCached(std::string_view text, const TExpressionCode*& code);

// The plug-in's registry ("Step", "Deg", "Rad", "Round", "Random", then registrations) and
// dialect.
const TFormulaRegistry& ExpressionFunctions();
const TFormulaDialect& ExpressionDialect();

// The plug-in's one pseudo-random generator, shared by "Random" and the elements. Its 32-bit
// seed is 0 when the plug-in is loaded and is never taken from the clock.
class TAnxRandom {
 public:
  // An integer from 0 to n-1 for n >= 1, 0 for n = 0 (n is read as unsigned 32-bit for the
  // product, the result back as signed 32-bit).
  int32_t Next(int32_t n);
  // A real uniform in [0, 1): the next seed over 2^32.
  long double NextUniform();
  uint32_t Seed = 0;
};
TAnxRandom& AnxRandom();

// "Random" of an expression: x rounded like "Round", then AnxRandom().Next; outside the 32-bit
// range not-a-number (reported by the evaluator as a failure).
long double ExpressionRandom(long double x);

}  // namespace velix::anx
