#pragma once
// Translation of a formula text (e.g. -x1+u1*SIN(2*PI*x2)) into token code.
//
// Grammar, as users know it: blanks are ignored and case does not matter; numbers, the
// variables the caller names, PI, the built-in functions and the registered functions; binary
// + - * / ^, all left-associative (2^3^2 = 64); a minus at the start or right after "(" is a
// unary minus, and one directly in front of a number belongs to the number, so -2^2 = 4 while
// -X^2 = -(X^2); an operator may not follow another operator, so 2^-1 must be written 2^(-1).
#include "foundation/FormulaCode.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace velix {

// Translates `formula` into `code` and returns the error code (0 = success); neither the
// shared error state nor a message is touched. On failure the code is left empty and keeps
// the error. Variable i (1-based) is names[i - 1]; names match without regard to case. A
// name in the formula whose letters exceed `nameLen` is refused, digits may follow them.
// Only the first 255 names can be addressed. Formulas longer than 255 characters fail with 404.
int32_t TranslateFormula(std::string_view formula, TFormulaCode& code,
                         std::span<const std::string> names, uint8_t nameLen);
// The same in another dialect (variable index width, addressable names, leading "+-",
// the function registry).
int32_t TranslateFormula(std::string_view formula, TFormulaCode& code,
                         std::span<const std::string> names, uint8_t nameLen,
                         const TFormulaDialect& dialect);

// TranslateFormula, then the shared error state is set and a failure shows its message
// (ShowFormulaError). Returns true on success.
bool CompileFormula(std::string_view formula, TFormulaCode& code,
                    std::span<const std::string> names, uint8_t nameLen);

}  // namespace velix
