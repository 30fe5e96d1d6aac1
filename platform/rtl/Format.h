#pragma once
// Format texts: "%" ["-"] [width] ["." precision] type, as the run-time library's Format ("-"
// pads on the right).
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/rtl/Rounding.h"
#include "platform/rtl/TextCase.h"

namespace velix::rtl {

// Thrown for a format text that cannot be applied to its arguments: an unknown type letter,
// a "%" without type, too few arguments, or an argument of the wrong kind.
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One argument of Format: an integer, a real or a (UTF-8) string. A string argument is
// referred to, not copied: it must live until Format returns (as temporaries in the call do).
class FormatArg {
 public:
  enum class Kind { Integer, Real, Text };

  template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
  FormatArg(T v)  // NOLINT(google-explicit-constructor)
      : kind_(Kind::Integer), int_(static_cast<long long>(v)), narrow_(sizeof(T) <= 4) {}
  FormatArg(double v) : kind_(Kind::Real), real_(v) {}       // NOLINT
  FormatArg(long double v) : kind_(Kind::Real), real_(v) {}  // NOLINT
  FormatArg(std::string_view v) : kind_(Kind::Text), text_(v) {}  // NOLINT
  FormatArg(const std::string& v) : kind_(Kind::Text), text_(v) {}  // NOLINT
  FormatArg(const char* v) : kind_(Kind::Text), text_(v) {}  // NOLINT

  Kind kind() const { return kind_; }
  long long integer() const { return int_; }
  long double real() const { return real_; }
  std::string_view text() const { return text_; }
  // True for arguments of 32 bits or less: "%x" writes a negative one as 8 hex digits.
  bool narrow() const { return narrow_; }

 private:
  Kind kind_;
  long long int_ = 0;
  long double real_ = 0;
  std::string_view text_;
  bool narrow_ = false;
};

// Copies `fmt`, replacing each conversion specification "%" [width] ["." precision] type by
// the next argument; "*" as width or precision takes an integer argument first (a negative
// one counts as absent). Width is a minimum, padded with blanks on the left (counted in
// characters). "%%" gives "%". Types (either letter case):
//   d  integer in decimal; a precision is the minimum digit count (zeros in front)
//   x  integer in upper-case hexadecimal (a negative 32-bit argument as its 32-bit pattern)
//   g  GeneralText(x, precision), e  ScientificText(x, precision), f  FixedText(x, precision)
//      (an integer argument is taken as a real)
//   s  string; a precision cuts it to that many characters
// A format text without specifications yields itself. Throws FormatError as described there.
std::string Format(std::string_view fmt, std::initializer_list<FormatArg> args);

}  // namespace velix::rtl
