/*
 * Helpers for measurements on sampled curves: the value at a time by linear interpolation, its
 * text, the difference of two values, and lines at a percentage above and below a reference value.
 */
#include "blocks/display/Measuring.h"

#include "foundation/NumberEditRules.h"

namespace velix::display {

std::optional<long double> InterpolateAt(const TSingleList& time, const TSingleList& values, long double t) {
  const int32_t n = std::min(time.Count(), values.Count());
  // Fewer than two points, a time outside the first to last sample, or a NaN time yields no value.
  if (n < 2 || !(t >= time.GetValue(0)) || !(t <= time.GetValue(n - 1))) return std::nullopt;
  // The first index j >= 1 with time[j] >= t; the segment is j - 1 .. j.
  int32_t lo = 1, hi = n - 1;
  while (lo < hi) {
    const int32_t mid = lo + (hi - lo) / 2;
    // Example: times 0, 1, 2 and t = 1.5 give lo = 2, so the segment is 1 to 2.
    if (time.GetValue(mid) >= t)
      hi = mid;
    else
      lo = mid + 1;
  }
  const int32_t m = lo - 1;
  const long double t0 = time.GetValue(m), t1 = time.GetValue(m + 1);
  const long double y0 = values.GetValue(m), y1 = values.GetValue(m + 1);
  // Two equal times give the earlier value and avoid a division by zero.
  if (t1 == t0) return y0;
  return y0 + (t - t0) / (t1 - t0) * (y1 - y0);
}

std::string MeasureText(const std::optional<long double>& v) {
  // A missing value is shown as "***".
  return v ? FieldValueText(TNumberField::RealEdit, "%16.10g", *v, true) : "***";
}

std::optional<long double> Difference(const std::optional<long double>& a, const std::optional<long double>& b) {
  if (!a || !b) return std::nullopt;
  return *b - *a;
}

TToleranceLines ToleranceLines(long double ref, long double percent) {
  // Example: ref 10 and percent 5 give an upper line of 10.5 and a lower line of 9.5.
  return {ref * (1 + percent * 0.01L), ref * (1 - percent * 0.01L)};
}

}  // namespace velix::display
