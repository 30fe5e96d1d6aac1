#pragma once
// The sample arithmetic of the plots: axis settings as singles, value ranges over a group and
// the recorder window that moves on by half its width.
#include "animation/Graph.h"
#include "foundation/NumberLists.h"

#include <string>
#include <vector>

namespace velix::anx {

struct TSingleRange {
  float Min = 0, Max = 0;
};

// The values of the two texts as singles; a maximum not above the minimum becomes minimum + 1.
// Raises EElementError when a value does not fit a single.
TSingleRange AxisSettings(const TGraph& g, const std::string& minText, const std::string& maxText);
// The range grown to take in every value of the list (an empty list adds nothing).
void Widen(TSingleRange& range, const TSingleList& values);

// One move of the recorder window: when the newest sample lies more than the width past the
// start, the start moves on by half the width (once, however far beyond the sample lies: the
// window catches up over the following repaints) and the result is true; otherwise the start
// stays and the result is false. A width of 0 or below moves it too, by that half; the axis
// then runs backwards or has no length, which the plot engine draws. Raises EElementError when
// the moved start leaves the single range.
bool MoveRecorderStart(float& start, float newest, float width);
// The positions of the samples whose time lies below start.
std::vector<bool> SamplesBefore(const TSingleList& times, float start);
// Deletes the samples at the marked positions, keeping the others (also those past the last
// mark) in order.
void DropSamples(TSingleList& times, TSingleList& values, const std::vector<bool>& drop);
// Deletes every sample whose time lies below start, keeping the others in order.
void DropSamplesBefore(TSingleList& times, TSingleList& values, float start);

}  // namespace velix::anx
