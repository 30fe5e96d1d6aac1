#pragma once
// The token code decoded once into straight-line steps for the evaluator.
//
// Which pending operator is applied when depends only on the operators' priorities, never on
// values, so the precedence pass over the tokens (one accumulator, at most 20 pending
// operators) is done here, when the code is stored. Every step then does one thing:
// load the accumulator, save it as a left operand, or apply one operator. The steps apply the
// operators in exactly the order the precedence pass does, so the first error is the same;
// a 21st pending operator becomes a Fail step at the point where it would be pushed.
#include <cstdint>
#include <string_view>
#include <vector>

namespace velix {

enum class TFormulaOp : uint8_t {
  Load,          // accumulator := Value
  LoadVariable,  // accumulator := values[Index]
  Save,          // push the accumulator as the left operand of a pending binary operator
  Add,
  Subtract,
  Multiply,
  Divide,
  Power,
  Negate,
  Builtin,       // built-in function Code ('A'..'R') of the accumulator
  Registered,    // registered function Index of the accumulator
  Fail,          // stop with error Index
};

struct TFormulaStep {
  long double Value = 0;
  uint32_t Index = 0;
  TFormulaOp Op = TFormulaOp::Fail;
  char Code = 0;
};

// At most this many operators wait for their right operand at once.
inline constexpr int kMaxPendingOperators = 20;

// Decodes token code (see FormulaCode.h) whose variable indexes take `variableIndexBytes`
// bytes (1 or 2, little-endian). Unknown bytes are skipped; a token cut short ends the
// program with Fail 401, variable index 0 with Fail 403.
std::vector<TFormulaStep> BuildFormulaProgram(std::string_view tokens,
                                              uint8_t variableIndexBytes = 1);

}  // namespace velix
