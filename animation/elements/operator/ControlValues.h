#pragma once
// The numbers the windowed operator controls turn their state into: a typed edit text with its
// limits and warning colour, a spin edit's display text, the value of a chosen item, a slider
// position, and the up-down control's 16-bit range.
#include "platform/Canvas.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velix::anx {

// An edit box's text as a number: "." or the first "," as decimal separator; with limits (not
// both 0) a number outside them becomes the limit and shows fuchsia; a text that is no number
// gives 0 and shows red; otherwise the text colour stays.
struct TEditValue {
  long double Value = 0;
  std::optional<TColor> Colour;  // the warning colour, or none
};
TEditValue EditTextValue(std::string_view text, long double minValue, long double maxValue);

// A number by a display format: an integer conversion ("%" and "d" in the conversion part)
// formats the rounded number, every other one the real; trimmed with noBlanks. None when the
// format cannot take the number (such as "%s").
std::optional<std::string> FormatSpinText(std::string_view format, long double v, bool noBlanks);

// Items and Values split at "#" as the animation splits them.
std::vector<std::string> SplitItems(std::string_view text);
// The number of item `index` of the Values text; 0 when there is none or it is no number.
long double ItemValue(std::string_view values, int32_t index);

// A horizontal slider at position p (0..100) over m..M, and an upright one (M at the top).
long double TrackbarValue(int32_t position, long double m, long double maxValue, bool upright);

// The rows of a radio group of `items` buttons in `columns` columns, filled from the top: at
// least one; a count below 1 is one column, and more columns than items give one row.
int RadioGroupRows(int items, int32_t columns);

// One end of the up-down control: nint(limit / increment), 1 when the quotient cannot be formed
// (increment 0, values not finite); a quotient beyond the signed 16-bit range becomes its end.
int16_t UpDownLimit(long double limit, long double increment);

}  // namespace velix::anx
