/*
 * Builds every real text from ExactDigits: the digits are rounded by RoundSignificant or
 * RoundFraction and then laid out in the record, general, scientific or fixed form. SpecialText
 * handles NaN and infinities before any digits. Parsing collects the digits and a decimal exponent
 * and leaves the rounding to DecimalToLongDouble. ShortestText ties both sides together by
 * rounding to ever more digits until the text reads back as the same value.
 */
#include "platform/rtl/RealText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/rtl/ExactDecimal.h"

namespace velix::rtl {
namespace {

// Text for NaN and the infinities, or empty for a finite x.
std::string SpecialText(long double x) {
  if (std::isnan(x)) return "NAN";
  if (std::isinf(x)) return x < 0 ? "-INF" : "INF";
  return {};
}

// Writes the magnitude only, since callers write the sign: (5, 4) gives "0005".
std::string ExponentDigits(long value, size_t minDigits) {
  std::string s = std::to_string(value < 0 ? -value : value);
  if (s.size() < minDigits) s.insert(0, minDigits - s.size(), '0');
  return s;
}

// 20 gives the fallback and 1 gives 2.
int ClampPrecision(int p, int fallback) { return p > 18 ? fallback : p < 2 ? 2 : p; }

// Scientific body of rounded digits r (r.digits.size() == significant digits).
std::string Scientific(const DecimalDigits& r, size_t expDigits, bool plusSign) {
  // r.digits must be nonempty; callers replace zero first. DecimalDigits means 0.d1d2... *
  // 10^exponent, so the scientific exponent is one less.
  std::string s = r.negative ? "-" : "";
  s += r.digits[0];
  s += '.';
  s.append(r.digits, 1);
  const long e = r.digits.empty() ? 0 : r.exponent - 1;
  s += 'E';
  if (e < 0) s += '-';
  else if (plusSign) s += '+';
  s += ExponentDigits(e, expDigits);
  return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool Fail(size_t pos, size_t* errorPos) {
  if (errorPos != nullptr) *errorPos = pos;
  return false;
}

}  // namespace

std::string RealToText23(long double x) {
  std::string special = SpecialText(x);
  // Special texts are right-aligned in the 23 characters.
  if (!special.empty()) return std::string(23 - special.size(), ' ') + special;
  DecimalDigits r = RoundSignificant(ExactDigits(x), 15);
  if (r.digits.empty()) return " 0.00000000000000E+0000";
  std::string s = Scientific(r, 4, true);
  // A blank for a positive sign keeps 1 + 1 + 1 + 14 + 1 + 1 + 4 = 23 characters.
  return r.negative ? s : " " + s;
}

std::string StrReal(long double x, int width) {
  std::string s = SpecialText(x);
  if (s.empty()) {
    // Width 12 gives 4 significant digits, " 1.500E+0000" (12 characters); a larger width is
    // padded below.
    const int precision = std::clamp(width - 8, 2, 18);
    DecimalDigits r = RoundSignificant(ExactDigits(x), precision);
    if (r.digits.empty()) {
      s = " 0." + std::string(precision - 1, '0') + "E+0000";
    } else {
      s = Scientific(r, 4, true);
      if (!r.negative) s = " " + s;
    }
  }
  // Padding is needed when precision hit its cap of 18 or the floor of 2.
  if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), ' ');
  return s;
}

std::string GeneralRealText(long double x) { return GeneralText(x, 15); }

namespace {

// General layout of rounded digits r: fixed for -3 <= exponent <= p, else scientific.
std::string GeneralLayout(DecimalDigits r, int p) {
  while (!r.digits.empty() && r.digits.back() == '0') r.digits.pop_back();
  // Trailing zeros were removed just before, so fixed forms end without zeros and scientific ones
  // use the fewest digits.
  if (r.digits.empty()) return "0";
  const int e = r.exponent;
  if (e < -3 || e > p) {
    std::string s = r.negative ? "-" : "";
    s += r.digits[0];
    if (r.digits.size() > 1) s += '.' + r.digits.substr(1);
    return s + 'E' + std::to_string(e - 1);
  }
  std::string s = r.negative ? "-" : "";
  // Digits "5" with exponent -3 give "0." + "000" + "5", that is 0.0005.
  if (e <= 0) return s + "0." + std::string(static_cast<size_t>(-e), '0') + r.digits;
  const auto whole = static_cast<size_t>(e);
  // Digits "12" with exponent 4 are padded to "1200".
  if (r.digits.size() <= whole) return s + r.digits + std::string(whole - r.digits.size(), '0');
  return s + r.digits.substr(0, whole) + '.' + r.digits.substr(whole);
}

}  // namespace

std::string GeneralText(long double x, int precision) {
  std::string special = SpecialText(x);
  if (!special.empty()) return special;
  const int p = ClampPrecision(precision, 15);
  return GeneralLayout(RoundSignificant(ExactDigits(x), p), p);
}

namespace {

// The fewest significant digits of x whose value `readsBack` accepts (21 always do for an
// 80-bit real), in the general layout of GeneralRealText (more than 15 digits widen the fixed
// range with them). Zero keeps its sign.
template <typename ReadsBack>
std::string ShortestText(long double x, ReadsBack readsBack) {
  std::string special = SpecialText(x);
  if (!special.empty()) return special;
  const DecimalDigits exact = ExactDigits(x);
  // Zero has empty digits, so its sign comes from x itself.
  if (exact.digits.empty()) return std::signbit(x) ? "-0" : "0";
  const int most = static_cast<int>(std::min<size_t>(exact.digits.size(), 21));
  // Tries 1 digit upward. r.exponent - n turns the n rounded digits into an integer times a power
  // of ten: for 0.1L, n = 1 gives "1" * 10^-1, which reads back equal.
  for (int n = 1; n < most; ++n) {
    const DecimalDigits r = RoundSignificant(exact, n);
    long double v = 0;
    if (DecimalToLongDouble(r.negative, r.digits, r.exponent - n, v) && readsBack(v))
      return GeneralLayout(r, std::max(n, 15));
  }
  // With no shorter match, most digits are used; when the exact expansion has at most 21 digits,
  // these are all of it.
  return GeneralLayout(RoundSignificant(exact, most), std::max(most, 15));
}

}  // namespace

std::string ExactRealText(long double x) {
  return ShortestText(x, [x](long double v) { return v == x; });
}

std::string ExactRealText(double x) {
  // Reads back as long double and compares after conversion to double, so 0.1 matches at one
  // digit.
  return ShortestText(x, [x](long double v) { return static_cast<double>(v) == x; });
}

std::string ScientificText(long double x, int precision) {
  std::string special = SpecialText(x);
  if (!special.empty()) return special;
  const int p = ClampPrecision(precision, 15);
  DecimalDigits r = RoundSignificant(ExactDigits(x), p);
  // Zero becomes p zeros with exponent 1, written with exponent "+000".
  if (r.digits.empty()) {
    r.digits.assign(static_cast<size_t>(p), '0');
    r.exponent = 1;
  }
  return Scientific(r, 3, true);
}

std::string FixedText(long double x, int decimals) {
  std::string special = SpecialText(x);
  if (!special.empty()) return special;
  const int p = decimals < 0 || decimals > 18 ? 2 : decimals;
  const DecimalDigits exact = ExactDigits(x);
  // Exponent above 18 means a magnitude of at least 10^18.
  if (!exact.digits.empty() && exact.exponent > 18) return GeneralText(x, 18);
  const DecimalDigits r = RoundFraction(exact, p);
  const auto frac = static_cast<size_t>(p);
  // All digits from the units position down to the last decimal.
  std::string all;
  if (r.digits.empty()) {
    all.assign(frac + 1, '0');
  } else if (r.exponent <= 0) {
    // Zeros are prepended so that there is one units digit: 0.05 with 2 decimals ("5", exponent
    // -1) becomes "005" and then "0.05".
    all = std::string(static_cast<size_t>(1 - r.exponent), '0') + r.digits;
  } else {
    all = r.digits;
  }
  // The sign is dropped when rounding reached zero, so no "-0.00" appears.
  std::string s = r.digits.empty() || !r.negative ? "" : "-";
  s.append(all, 0, all.size() - frac);
  if (frac > 0) s += '.' + all.substr(all.size() - frac);
  return s;
}

bool ParseReal(std::string_view s, long double& out, size_t* errorPos) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  // Overflow is reported here, behind the sign.
  const size_t firstDigit = i;
  std::string digits;
  long exp10 = 0;
  size_t count = 0;
  for (; i < s.size() && IsDigit(s[i]); ++i, ++count) digits += s[i];
  if (i < s.size() && s[i] == '.') {
    // Each fraction digit lowers exp10, so the value is digits * 10^exp10: "12.5E3" gives "125"
    // with exp10 -1 + 3 = 2.
    for (++i; i < s.size() && IsDigit(s[i]); ++i, ++count) {
      digits += s[i];
      --exp10;
    }
  }
  // "+", "." or an empty text has no digit; the error points where digits were expected.
  if (count == 0) return Fail(i, errorPos);
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
    ++i;
    bool negExp = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negExp = s[i++] == '-';
    if (i >= s.size() || !IsDigit(s[i])) return Fail(i, errorPos);
    long e = 0;
    for (; i < s.size() && IsDigit(s[i]); ++i)
      if (e < 100000000) e = e * 10 + (s[i] - '0');  // far beyond any long double exponent
    exp10 += negExp ? -e : e;
  }
  // Any leftover character, a trailing blank included, is the error position.
  if (i != s.size()) return Fail(i, errorPos);
  long double value = 0;
  // A false return means only overflow; out stays unchanged.
  if (!DecimalToLongDouble(negative, digits, exp10, value)) return Fail(firstDigit, errorPos);
  out = value;
  return true;
}

bool ParseInteger(std::string_view s, long long& out, size_t* errorPos) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  const size_t first = i;
  uint64_t value = 0;
  if (i < s.size() && s[i] == '$') {
    const size_t start = ++i;
    for (; i < s.size() && HexValue(s[i]) >= 0; ++i) {
      // A 17th hexadecimal digit fails at its own position.
      if (i - start >= 16) return Fail(i, errorPos);
      value = value << 4 | static_cast<uint64_t>(HexValue(s[i]));
    }
    // "$" without digits, or with other characters after them, fails.
    if (i == start || i != s.size()) return Fail(i, errorPos);
  } else {
    for (; i < s.size() && IsDigit(s[i]); ++i) {
      const auto digit = static_cast<uint64_t>(s[i] - '0');
      // Tested before multiplying, so value * 10 + digit cannot wrap.
      if (value > (UINT64_MAX - digit) / 10) return Fail(first, errorPos);
      value = value * 10 + digit;
    }
    if (i == first || i != s.size()) return Fail(i, errorPos);
    // A negative sign allows one more, 2^63, the magnitude of the most negative value.
    if (value > (negative ? uint64_t{1} << 63 : uint64_t{INT64_MAX})) return Fail(first, errorPos);
  }
  // Negating in unsigned arithmetic lets 2^63 become the most negative long long, and a signed
  // hexadecimal text negate its pattern.
  out = static_cast<long long>(negative ? 0 - value : value);
  return true;
}

bool ParseRealItem(std::string_view item, long double& out, size_t* errorPos) {
  // Item letters are raised to upper case and compared with upper-case words, so "inf" and "Nan"
  // match.
  auto equalsNoCase = [&](std::string_view word) {
    if (item.size() != word.size()) return false;
    for (size_t k = 0; k < word.size(); ++k) {
      const char c = item[k] >= 'a' && item[k] <= 'z' ? static_cast<char>(item[k] - 32) : item[k];
      if (c != word[k]) return false;
    }
    return true;
  };
  if (equalsNoCase("NAN")) {
    out = std::numeric_limits<long double>::quiet_NaN();
    return true;
  }
  if (equalsNoCase("INF") || equalsNoCase("+INF") || equalsNoCase("-INF")) {
    // The item matched a nonempty word, so item[0] exists.
    out = item[0] == '-' ? -HUGE_VALL : HUGE_VALL;
    return true;
  }
  return ParseReal(item, out, errorPos);
}

}  // namespace velix::rtl
