/*
 * Turns the generator's numeric settings and values into C text: the signal type and printf/scanf
 * letters for a bit size, range limits, fixed-point conversion, and C string and character
 * literals. Strings and characters are converted from UTF-8 to Windows-1252 before escaping. Any
 * letters the conversion reports in `lost` are added to `lacking` when the caller passes one.
 */
#include "codegen/NumberFormat.h"

#include <cmath>

#include "platform/rtl/Cp1252.h"
#include "platform/rtl/Format.h"

namespace velix::codegen {

TNumberFormat::TNumberFormat(const TCCodeParameterstruct& s) : FractionPart(s.FractionPart) {
  const int32_t bits = s.SignalBitSize;
  Floating = bits > 32;
  // Example: 12 bits gives int, with long casts and %d; 32 bits gives long, with an L suffix and
  // %ld. Above 32 bits, FloatType chooses float (0), long double (2) or double (any other value).
  if (bits <= 8) {
    SignalType = "signed char", CastType = "int", PrintfLetters = "d";
  } else if (bits <= 16) {
    SignalType = "int", CastType = "long", PrintfLetters = "d";
  } else if (bits <= 32) {
    SignalType = "long", CastType = "long", Suffix = "L", PrintfLetters = "ld";
  } else if (s.FloatType == 0) {
    SignalType = CastType = "float", PrintfLetters = "g";
  } else if (s.FloatType == 2) {
    SignalType = CastType = "long double", PrintfLetters = "Lg";
  } else {
    SignalType = CastType = "double", PrintfLetters = "g";
  }
  // scanf needs the size letter printf does without for double.
  ScanfLetters = PrintfLetters;
  if (Floating && s.FloatType == 1) ScanfLetters = "lg";
  if (Floating) {
    SignalMax = 1e32L, SignalMin = -1e32L;
  } else {
    // Example: 8 integer and 8 fraction bits give n = 15 and limits of ±32767. An n of 31 or more
    // caps at 2147483647, and an n of 0 or less gives 0.
    const int64_t n = int64_t{s.IntegerPart} + s.FractionPart - 1;  // stored values: no 32-bit overflow
    const int64_t max = n >= 31 ? 2147483647LL : n <= 0 ? 0 : (int64_t{1} << n) - 1;
    SignalMax = static_cast<long double>(max);
    SignalMin = -SignalMax;
  }
}

TFixedResult FixedPointValue(long double x, int fractionBits, long double min, long double max, int mode) {
  // x is scaled by 2^fractionBits, so 1.5 with 4 bits gives 24. InRange is decided before the size
  // cutoff, so it is set even when no Value is produced.
  const long double s = std::ldexp(x, fractionBits);
  TFixedResult r;
  r.InRange = std::isfinite(s) && s >= min && s <= max;
  if (!std::isfinite(s) || std::fabs(s) > 9.2e18L) return r;  // no conversion can hold it
  switch (mode) {
    // Mode 0 rounds to nearest under the current rounding mode, so 2.5 becomes 2. Mode 1 adds 1 to
    // any truncated non-integer, so 2.25 becomes 3, and mode 2 truncates. Any other mode leaves
    // Value as TFixedResult starts it.
    case 0:
      r.Value = static_cast<long long>(std::nearbyint(s));  // default rounding: halves to even
      break;
    case 1: {
      const long double t = std::trunc(s);
      r.Value = static_cast<long long>(t) + (t == s ? 0 : 1);
      break;
    }
    case 2:
      r.Value = static_cast<long long>(std::trunc(s));
      break;
    default:
      break;
  }
  return r;
}

std::string G10(long double x) { return rtl::Format("%.10g", {x}); }

std::string VariantToCText(const TCValue& v) {
  struct Visitor {
    std::string operator()(const TCEmpty&) const { return {}; }
    std::string operator()(const TCNull&) const { return "0"; }
    std::string operator()(int32_t i) const { return std::to_string(i); }
    std::string operator()(long double d) const { return G10(d); }
    std::string operator()(bool b) const { return b ? "1" : "0"; }
    std::string operator()(const std::string& s) const { return s; }
  };
  return std::visit(Visitor{}, v);
}

namespace {

// The content of a C literal closed by `quote` holding `bytes`: the quote, backslash and "?" (no
// trigraphs) escaped, control and non-ASCII bytes as octal escapes.
std::string CLiteralText(const std::string& bytes, char quote) {
  // Each escaped byte always takes three octal digits, so a following digit cannot extend the
  // escape. For example, 0xE4 gives \344 and a line feed gives \012.
  static const char* kDigits = "01234567";
  std::string out;
  for (unsigned char c : bytes) {
    if (c == '\\' || c == static_cast<unsigned char>(quote) || c == '?') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7f) {
      out += '\\';
      out += kDigits[(c >> 6) & 7];
      out += kDigits[(c >> 3) & 7];
      out += kDigits[c & 7];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace

std::string CStringText(const std::string& text, std::string* lacking) {
  std::string lost;
  const std::string literal = CLiteralText(rtl::Utf8ToCp1252(text, lost), '"');
  if (lacking != nullptr) rtl::AddLetters(*lacking, lost);
  return literal;
}

std::string CPathText(const std::string& path) { return CLiteralText(path, '"'); }

std::string DiskBytesLine(const std::string& path) { return rtl::Cp1252ToUtf8(path); }

std::string CCharText(const std::string& text, std::string* lacking) {
  // An empty text gives the two characters \0, the content of a NUL character literal.
  if (text.empty()) return "\\0";
  std::string lost;
  const std::string literal = CLiteralText(rtl::Utf8ToCp1252(text, lost), '\'');
  if (lacking != nullptr) rtl::AddLetters(*lacking, lost);
  return literal;
}

}  // namespace velix::codegen
