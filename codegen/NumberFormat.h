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
// bytes as octal escapes, so any name is safe inside "..." (it is passed to printf as "%s"). The
// literal holds the Windows-1252 bytes the generated program writes: a character the code page
// lacks is "?", and is added to `lacking` when it is given.
std::string CStringText(const std::string& text, std::string* lacking = nullptr);
// A path the generated program opens, as the content of a C string literal: the bytes of its
// name on this disk (UTF-8), escaped as CStringText escapes, so fopen finds the file even though
// the C file itself is written in Windows-1252.
std::string CPathText(const std::string& path);
// A line part that the C file's Windows-1252 writer turns back into the path's own bytes: an
// #include names the header as it is named on this disk, where no escape is possible.
std::string DiskBytesLine(const std::string& path);
// Text as the content of a C character literal, escaped the same way; an empty text is the
// character 0.
std::string CCharText(const std::string& text, std::string* lacking = nullptr);

}  // namespace velix::codegen
