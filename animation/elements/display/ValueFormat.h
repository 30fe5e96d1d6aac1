#pragma once
// One value into a printf-style format text through the run-time library's Format (never C
// printf): a format holds at most one conversion; a real goes only to a real conversion
// (f, e, g) and an integer only to an integer one (d, x). Anything else - "%s", a "*" width,
// a second conversion, an unknown letter, a width or precision of more than three digits, a
// value of the wrong kind - gives no text, which the elements show as "***". A "-" before
// the width pads the value on the right ("%-8.2f").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velix::anx {

// The conversion part of a format: everything before the first "%" removed (a text without
// one is kept), then everything from the first blank on.
std::string ConversionPart(std::string_view format);

// A value within 32 bits is formatted as a 32-bit integer ("%x" of -1 gives 8 hex digits).
std::optional<std::string> FormatInteger(std::string_view format, int64_t value);
std::optional<std::string> FormatReal(std::string_view format, long double value);

}  // namespace velix::anx
