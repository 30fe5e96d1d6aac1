/*
 * Checks a format text for a single conversion of the wanted kind before handing one value to
 * rtl::Format, turning any mismatch or formatting exception into an empty result.
 */
#include "animation/elements/display/ValueFormat.h"

#include "platform/rtl/Format.h"

#include <cctype>

namespace velix::anx {

namespace {

enum class TKind { None, Integer, Real, Invalid };

// The kind of the format's one conversion ("%%" is a literal percent sign).
TKind ConversionKind(std::string_view f) {
  TKind kind = TKind::None;
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (f[i] != '%') continue;
    if (i + 1 < f.size() && f[i + 1] == '%') {
      ++i;
      continue;
    }
    if (kind != TKind::None) return TKind::Invalid;  // a second conversion
    // From the percent sign, an optional '-', a digit run, and an optional '.' with digits are
    // skipped, then the letter decides; e.g. "%-8.2f" reaches 'f' and gives Real, while a format
    // ending in "%5" gives Invalid.
    std::size_t j = i + 1;
    if (j < f.size() && f[j] == '-') ++j;  // left-justified in its width
    while (j < f.size() && std::isdigit(static_cast<unsigned char>(f[j]))) ++j;
    if (j < f.size() && f[j] == '.') {
      ++j;
      while (j < f.size() && std::isdigit(static_cast<unsigned char>(f[j]))) ++j;
    }
    if (j >= f.size()) return TKind::Invalid;
    switch (std::tolower(static_cast<unsigned char>(f[j]))) {
      case 'd':
      case 'x': kind = TKind::Integer; break;
      case 'f':
      case 'e':
      case 'g': kind = TKind::Real; break;
      default: return TKind::Invalid;  // "%s", "*", flags other than "-", unknown letters
    }
    i = j;
  }
  return kind;
}

template <class T>
std::optional<std::string> FormatOne(std::string_view format, TKind wanted, T value) {
  const TKind kind = ConversionKind(format);
  if (kind == TKind::Invalid || (kind != TKind::None && kind != wanted)) return std::nullopt;
  try {
    // A format with no conversion is formatted with no argument at all.
    if (kind == TKind::None) return rtl::Format(format, {});
    return rtl::Format(format, {value});
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

std::string ConversionPart(std::string_view format) {
  const std::size_t pct = format.find('%');
  std::string_view part = pct == std::string_view::npos ? format : format.substr(pct);
  // E.g. "Temp: %6.1f C" gives "%6.1f", and "abc def" gives "abc".
  return std::string(part.substr(0, part.find(' ')));
}

std::optional<std::string> FormatInteger(std::string_view format, int64_t value) {
  if (value >= INT32_MIN && value <= INT32_MAX)
    return FormatOne(format, TKind::Integer, static_cast<int32_t>(value));
  // Outside 32 bits the 64-bit value itself is formatted.
  return FormatOne(format, TKind::Integer, value);
}

std::optional<std::string> FormatReal(std::string_view format, long double value) {
  return FormatOne(format, TKind::Real, value);
}

}  // namespace velix::anx
