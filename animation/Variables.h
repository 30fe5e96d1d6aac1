#pragma once
// The 326 picture variables of a picture window, their names, and the rules by which a property
// text becomes a value: a plain number, a signal number, or an expression over the variables.
#include "animation/Expressions.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace velix::anx {

inline constexpr int kVariableCount = 326;
inline constexpr uint8_t kVariableNameLength = 4;
// An expression text is compiled from its first 255 characters.
inline constexpr std::size_t kExpressionTextLength = 255;

// Entry numbers (1-based) of the groups.
inline constexpr int kFirstInput = 1;       // i1..i50 block inputs, i51..i53 counters, i54 time
inline constexpr int kTimeVariable = 54;
inline constexpr int kClientWidthVariable = 55;   // CW
inline constexpr int kClientHeightVariable = 56;  // CH
inline constexpr int kFirstOutput = 57;     // o1..o50
inline constexpr int kFirstConstant = 107;  // c1..c20
inline constexpr int kFirstExternal = 127;  // e1..e200

// The values of one picture window; entry k (1-based) at index k-1. All 0 at creation.
struct TVariableValues {
  std::array<long double, kVariableCount> Values{};

  long double& operator[](int number) { return Values[static_cast<std::size_t>(number - 1)]; }
  long double operator[](int number) const { return Values[static_cast<std::size_t>(number - 1)]; }
  std::span<const long double> Span() const { return Values; }
};

// i1..i54, CW, CH, o1..o50, c1..c20, e1..e200.
const std::array<std::string, kVariableCount>& VariableNames();

// Number to text with "." as decimal separator; on failure the first "," becomes "." and the
// text is tried again. Leading blanks are allowed, trailing ones are not. Raises EConvertError
// when the text is still no number. TryParseFloat is the same without raising.
long double ParseFloat(std::string_view text);
bool TryParseFloat(std::string_view text, long double& value);

// A decimal (or "$" hexadecimal) 32-bit integer text, as the integer conversion reads it
// (leading blanks allowed, trailing ones not).
bool TryParseInt32(std::string_view text, int32_t& value);

// A plain number by ParseFloat, else the expression's value over `values`; 0 when the text does
// not compile or its evaluation fails. Texts over 255 characters fail (404), never cut.
long double EvaluateExpression(std::string_view text, const TVariableValues& values);
// The same, but false (value 0) when the text is neither a number nor an evaluable
// expression; ExpressionError() then holds the reason. For elements whose properties are
// "not drawn when they cannot be evaluated".
bool TryEvaluateExpression(std::string_view text, const TVariableValues& values,
                           long double& value);
// Whether the text compiles as an expression over the picture variables (upper-cased first).
bool CompilesAsExpression(std::string_view text);

// Signal numbers: 1..56 address entries 1..56, 100..150 the entry at 0-based position n-45
// (100 is CH, 101..150 are o1..o50). The entry number, or 0 for any other number.
int SignalVariable(int32_t signal);
inline constexpr long double kNoSignal = -99999.0L;
// The value of signal n, 0 outside both ranges.
long double SignalValue(int32_t signal, const TVariableValues& values);
// An integer text reads its signal (kNoSignal outside the ranges); any other text is
// evaluated as an expression. So "1" reads i1 while "1.0" and "1+0" are the constant 1.
long double SignalOrExpressionValue(std::string_view text, const TVariableValues& values);

// Cuts the text before the first TAB (and the TAB) off `line` and returns it; without a TAB the
// whole line is returned and `line` is left unchanged.
std::string NextTabField(std::string& line);

// Letters a..z upper-cased, everything else kept.
std::string UpperCaseText(std::string_view text);

}  // namespace velix::anx
