#pragma once
// Read-outs of the time plot's measuring cursors and the lines of its tolerance band.
#include <optional>
#include <string>

#include "foundation/NumberLists.h"

namespace velix::display {

// The curve value at time T, linear between the samples of the first segment with
// time[m] <= T <= time[m + 1] (a zero-length segment gives its left value); none outside the
// recorded range or with fewer than two samples. The time list rises, so the segment is found
// by bisection and a refresh per recorded step stays cheap.
std::optional<long double> InterpolateAt(const TSingleList& time, const TSingleList& values, long double t);

// The read-out of one value in the number edit's default form, or "***" when there is none.
std::string MeasureText(const std::optional<long double>& v);

// dY, only when both values exist.
std::optional<long double> Difference(const std::optional<long double>& a, const std::optional<long double>& b);

// Upper and lower line of a tolerance band: ref (1 +- percent / 100).
struct TToleranceLines {
  long double Upper, Lower;
};
TToleranceLines ToleranceLines(long double ref, long double percent);

}  // namespace velix::display
