#pragma once
// Exact conversions between 80-bit reals and decimal digit strings. Every real text of the
// system is built on these two functions, so that the digits written are those of the exact
// binary value and the values read are correctly rounded, independent of the C library and its
// locale.
#include <string>
#include <string_view>

namespace velix::rtl {

// A decimal value: (negative ? -1 : 1) * 0.d1d2d3... * 10^exponent.
// `digits` holds only '0'..'9'; an empty `digits` is zero.
struct DecimalDigits {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

// The complete decimal expansion of a finite x (no leading or trailing zero digits; every
// binary fraction has a finite one). Zero gives empty digits; the sign of -0 is dropped.
DecimalDigits ExactDigits(long double x);

// d reduced to `count` significant digits (count >= 1): the digit after the last one kept
// decides, so halves go away from zero. The result has exactly `count` digits (zero padded);
// a carry out of the first digit raises the exponent. Zero stays zero (empty digits).
DecimalDigits RoundSignificant(const DecimalDigits& d, int count);

// d reduced to `fraction` digits after the decimal point (fraction >= 0), halves away from
// zero. The result's digits end at that position (zero padded); a value that rounds to zero
// gives empty digits.
DecimalDigits RoundFraction(const DecimalDigits& d, int fraction);

// The long double nearest to (negative ? -1 : 1) * digits * 10^exp10, ties to even (the
// IEEE rounding of the hardware), including subnormal results. `digits` holds only '0'..'9'
// and may be empty (zero). False when the value lies beyond the largest finite long double.
bool DecimalToLongDouble(bool negative, std::string_view digits, long exp10, long double& out);

}  // namespace velix::rtl
