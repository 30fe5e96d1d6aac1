#pragma once
// The number text forms of the system: the 23-character real text of records, the general
// real text, the general/scientific/fixed conversions behind the format texts, and the number
// parser of number fields and data files. All of them use "." as the decimal separator and
// never consult the C library's locale.
#include <cstddef>
#include <string>
#include <string_view>

namespace velix::rtl {

// Record form of an 80-bit real, always 23 characters: a blank or "-", one digit, ".",
// 14 digits, "E", the exponent's sign and four exponent digits (" 1.00000000000000E+0000").
// The 15 digits are those of the exact binary value, the last one rounded half away from
// zero. Zero (also -0) gives " 0.00000000000000E+0000". Not-a-number and the infinities give
// "NAN", "INF" and "-INF", right-aligned in the 23 characters (ParseRealItem reads them back).
std::string RealToText23(long double x);

// The text of a real written with a field width and no decimals: the record form's layout
// with width - 8 significant digits (at least 2, at most 18), right-aligned in `width`
// characters (StrReal(1.5, 12) == " 1.500E+0000"); zero has exponent "+0000".
std::string StrReal(long double x, int width);

// The general real text: GeneralText(x, 15) ("1", "0.5", "1E30", "1E-5", "0.0001").
std::string GeneralRealText(long double x);

// General conversion with `precision` significant digits (taken as 15 when above 18, 2 when
// below 2), the last rounded half away from zero. With the value 0.d1d2... * 10^e, the fixed
// form is used for -3 <= e <= precision (no trailing zeros, "." only when a fraction remains,
// "0." before fractions below 1), else the scientific form d1[.rest]E[-]exp with the shortest
// exponent. Zero gives "0"; "NAN", "INF", "-INF" for the special values.
std::string GeneralText(long double x, int precision);

// The shortest text of x that ParseReal reads back as x itself: the fewest significant digits
// (at most 21) that do, in the layout of GeneralText with a precision of 15 or that count where
// it is larger ("0.1", "1234.5678", "-0" for negative zero).
// "NAN", "INF" and "-INF" for the special values, which ParseRealItem reads.
std::string ExactRealText(long double x);
// The same for a double read back as a long double and then converted to double: 0.1 gives
// "0.1", not the digits of its long double value.
std::string ExactRealText(double x);

// Scientific conversion with `precision` significant digits (15 when above 18, 2 when below
// 2): one digit, ".", precision - 1 digits, "E", always a sign, at least three exponent
// digits. ScientificText(1.5, 6) == "1.50000E+000"; zero gives exponent "+000".
std::string ScientificText(long double x, int precision);

// Fixed conversion with `decimals` digits after the point (2 when below 0 or above 18), the
// last rounded half away from zero, at least "0" before the point, no "." for 0 decimals.
// Values of 10^18 and above in magnitude are written as GeneralText(x, 18).
std::string FixedText(long double x, int decimals);

// The number parser: optional leading blanks, an optional "+" or "-", decimal digits with an
// optional "." and fraction (at least one digit in all), an optional exponent ("E" or "e",
// optional sign, at least one digit). The whole text must be consumed; trailing blanks fail.
// The result is the long double nearest to the decimal value (ties to even). On failure `out`
// is unchanged and *errorPos (when given) receives the 0-based index of the first character
// that does not fit (s.size() when the text ends too early). A value beyond the long double
// range fails with the index where the number starts behind its sign; a value too small for
// it reads as zero (with its sign).
bool ParseReal(std::string_view s, long double& out, size_t* errorPos = nullptr);

// Integer parser: optional leading blanks, an optional sign, then decimal digits or "$"
// followed by hexadecimal digits (either case). Hexadecimal texts of up to 16 digits give the
// 64-bit pattern ("$FFFFFFFFFFFFFFFF" is -1); decimal values outside the 64-bit range fail.
// Failure as ParseReal.
bool ParseInteger(std::string_view s, long long& out, size_t* errorPos = nullptr);

// One real item of a record, as cut out by the text reader (no surrounding blanks): the
// number parser's syntax, plus the texts RealToText23 writes for the special values ("NAN",
// "INF", "+INF", "-INF", any letter case), so that every value written can be read back.
bool ParseRealItem(std::string_view item, long double& out, size_t* errorPos = nullptr);

}  // namespace velix::rtl
