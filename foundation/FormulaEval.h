#pragma once
// Evaluation of compiled formulas: operator precedence over the token code with one
// accumulator and at most 20 pending operators, no allocation.
//
// Variables are bound by position: variable i of the compile's name table reads values[i - 1].
// A block keeps one array of long double slots per formula (or one shared by several), writes
// the current values into it and evaluates; nothing is looked up by name at run time.
#include "foundation/FormulaCode.h"

#include <cstdint>
#include <span>

namespace velix {

// Evaluates `code` and returns the error code (0 = success); the shared error state is not
// touched. `result` is 0 unless the evaluation succeeds. Code whose compile failed, or that was
// never compiled, is empty: every evaluation of it fails with its own compile error (401 when it
// was never compiled). A variable index beyond `values` fails with 403. A result outside the extended range (overflow, or an invalid operation) fails with
// 205.
int32_t EvaluateFormulaCode(const TFormulaCode& code, std::span<const long double> values,
                            long double& result) noexcept;

// EvaluateFormulaCode, then the shared error state is set; with `showError` a failure shows
// its message. Returns true on success.
bool EvaluateFormula(const TFormulaCode& code, std::span<const long double> values,
                     long double& result, bool showError);

}  // namespace velix
