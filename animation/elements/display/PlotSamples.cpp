/*
 * Arithmetic on single-precision samples for the plots: reading axis limits, widening a range,
 * moving the recorder window, and dropping samples from time and value lists together.
 * SamplesBefore marks positions by time, and DropSamples deletes the marked positions from both
 * lists at once, so times and values stay paired.
 */
#include "animation/elements/display/PlotSamples.h"

#include "animation/elements/display/PlotGraph.h"

#include <algorithm>
#include <cmath>

namespace velix::anx {

TSingleRange AxisSettings(const TGraph& g, const std::string& minText, const std::string& maxText) {
  TSingleRange r;
  if (!ToSingle(g.Value(minText), r.Min) || !ToSingle(g.Value(maxText), r.Max))
    throw EElementError("Achsenbereich außerhalb des Zahlenbereichs");
  // Equal limits such as 5 and 5 become 5 and 6.
  if (!(r.Max > r.Min)) r.Max = r.Min + 1;
  return r;
}

void Widen(TSingleRange& range, const TSingleList& values) {
  if (values.Count() == 0) return;
  range.Min = std::min(range.Min, values.MinimumValue());
  range.Max = std::max(range.Max, values.MaximumValue());
}

bool MoveRecorderStart(float& start, float newest, float width) {
  // The comparison is made in long double, so a huge gap cannot overflow a float. With start 0 and
  // width 10, newest 12 moves the start to 5, and so does newest 25.
  if (!(static_cast<long double>(newest) - start > width)) return false;
  float moved = 0;
  if (!ToSingle(static_cast<long double>(start) + width / 2.0L, moved))
    throw EElementError("Fensteranfang außerhalb des Zahlenbereichs");
  start = moved;
  return true;
}

std::vector<bool> SamplesBefore(const TSingleList& times, float start) {
  std::vector<bool> drop(static_cast<size_t>(times.Count()));
  for (int32_t i = 0; i < times.Count(); ++i) drop[static_cast<size_t>(i)] = times.GetItem(i)->Value < start;
  return drop;
}

void DropSamples(TSingleList& times, TSingleList& values, const std::vector<bool>& drop) {
  // Once anything is dropped, both lists are rebuilt from the first n pairs only.
  const int32_t n = std::min(times.Count(), values.Count());
  const auto dropped = [&drop](int32_t i) {
    return static_cast<size_t>(i) < drop.size() && drop[static_cast<size_t>(i)];
  };
  bool any = false;
  for (int32_t i = 0; i < n && !any; ++i) any = dropped(i);
  // With nothing marked, both lists are left untouched.
  if (!any) return;
  TSingleList keptTimes, keptValues;
  for (int32_t i = 0; i < n; ++i) {
    if (dropped(i)) continue;
    keptTimes.AddValue(times.GetItem(i)->Value);
    keptValues.AddValue(values.GetItem(i)->Value);
  }
  times.Assign(keptTimes);
  values.Assign(keptValues);
}

void DropSamplesBefore(TSingleList& times, TSingleList& values, float start) {
  DropSamples(times, values, SamplesBefore(times, start));
}

}  // namespace velix::anx
