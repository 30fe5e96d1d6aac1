#include "animation/elements/operator/ControlValues.h"

#include "animation/Graph.h"
#include "animation/Variables.h"
#include "animation/elements/display/ValueFormat.h"
#include "foundation/Split.h"

#include <algorithm>
#include <cmath>

namespace velix::anx {

TEditValue EditTextValue(std::string_view text, long double minValue, long double maxValue) {
  TEditValue r;
  if (!TryParseFloat(text, r.Value)) {
    r.Value = 0;
    r.Colour = clRed;
    return r;
  }
  if (minValue != 0 || maxValue != 0) {
    if (r.Value < minValue) {
      r.Value = minValue;
      r.Colour = clFuchsia;
    } else if (r.Value > maxValue) {
      r.Value = maxValue;
      r.Colour = clFuchsia;
    }
  }
  return r;
}

std::optional<std::string> FormatSpinText(std::string_view format, long double v, bool noBlanks) {
  const std::string part = ConversionPart(format);
  const bool integer = part.find('%') != std::string::npos && part.find('d') != std::string::npos;
  std::optional<std::string> text;
  if (integer) {
    try {
      text = FormatInteger(format, NInt(v));
    } catch (const std::exception&) {
      return std::nullopt;  // a number beyond the integer range cannot be formatted so
    }
  } else {
    text = FormatReal(format, v);
  }
  if (text && noBlanks) {
    const std::size_t first = text->find_first_not_of(' ');
    const std::size_t last = text->find_last_not_of(' ');
    *text = first == std::string::npos ? std::string() : text->substr(first, last - first + 1);
  }
  return text;
}

std::vector<std::string> SplitItems(std::string_view text) {
  TStringList list;
  SplitStringNoEmptyAnimation(text, list, "#");
  return list;
}

long double ItemValue(std::string_view values, int32_t index) {
  const std::vector<std::string> list = SplitItems(values);
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return 0;
  long double v = 0;
  return TryParseFloat(list[static_cast<std::size_t>(index)], v) ? v : 0;
}

long double TrackbarValue(int32_t position, long double m, long double maxValue, bool upright) {
  // 100 - position in long double: a stored position near the bottom of the 32-bit range
  if (upright) return m + (maxValue - m) * ((100.0L - position) * 0.01L);
  return m + position * 0.01L * (maxValue - m);
}

int RadioGroupRows(int items, int32_t columns) {
  // bounded by the item count first, so the rounding-up sum cannot leave the int range
  const int c = std::clamp<int32_t>(columns, 1, std::max(items, 1));
  return std::max(1, (items + c - 1) / c);
}

int16_t UpDownLimit(long double limit, long double increment) {
  if (increment == 0 || !std::isfinite(increment) || !std::isfinite(limit)) return 1;
  const long double q = limit / increment;
  int32_t rounded = 0;
  try {
    rounded = NInt(q);
  } catch (const EElementError&) {
    return 1;  // a quotient that cannot be rounded to an integer
  }
  // the control holds 16 bits: a rounded quotient beyond them is brought to the nearest end
  return static_cast<int16_t>(std::clamp<int32_t>(rounded, INT16_MIN, INT16_MAX));
}

}  // namespace velix::anx
