#pragma once
// Formulas that a block compiles for a run. A formula that does not compile would evaluate as
// 0 in every step, so the results would be wrong without a word; instead the block's run check
// (CanSimulate) compiles each of its formulas here and the first failure refuses the run
// before its first step. Every block that compiles formulas at run start follows this rule.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "foundation/FormulaCode.h"

namespace velix::model {

class TBlock;

// Translates `formula` into `code`. On failure shows one box (caption "Formelfehler", stop
// icon) naming the block, the compiler's error and which formula it is (`label` followed by
// the formula text, e.g. "dx2/dt = "), and returns false. The shared formula error state is
// left as it was.
bool CompileRunFormula(TBlock& block, std::string_view label, std::string_view formula, TFormulaCode& code,
                       std::span<const std::string> names, uint8_t nameLen);

}  // namespace velix::model
