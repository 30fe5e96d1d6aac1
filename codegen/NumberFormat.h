#pragma once
// The number format of generated code: C types, limits and constant suffix chosen by the
// settings, conversion of reals into fixed-point integers, and the C text of parameter values.
#include <cstdint>
#include <string>
#include <variant>

#include "codegen/CCodeConfig.h"

namespace velix::codegen {

struct TCEmpty {};
struct TCNull {};
// A parameter value as emitters hand it over (the variant of the parameter writer).
using TCValue = std::variant<TCEmpty, TCNull, int32_t, long double, bool, std::string>;

struct TNumberFormat {
  explicit TNumberFormat(const TCCodeParameterstruct& s = {});
  std::string SignalType, CastType, Suffix, PrintfLetters, ScanfLetters;
  long double SignalMax = 0, SignalMin = 0;
  bool Floating = true;
  int32_t FractionPart = 6;
};

// 0 nearest with halves to even; 1 truncated towards zero plus one unless already whole (so a
// negative value also moves up by one); 2 truncated towards zero.
// NaN and infinities count as out of range.
struct TFixedResult {
  bool InRange = true;
  long long Value = 0;
};
TFixedResult FixedPointValue(long double x, int fractionBits, long double min, long double max, int mode);

// "%.10g" in the run-time library's form.
std::string G10(long double x);
std::string VariantToCText(const TCValue& v);

// Text as the content of a C string literal: backslash, quote, "%"-free control and non-ASCII
// bytes as octal escapes, so any name is safe inside "..." (it is passed to printf as "%s").
std::string CStringText(const std::string& text);
// Text as the content of a C character literal, escaped the same way; an empty text is the
// character 0.
std::string CCharText(const std::string& text);

}  // namespace velix::codegen
