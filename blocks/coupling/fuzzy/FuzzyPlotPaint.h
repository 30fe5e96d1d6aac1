#pragma once
// The membership plot of the fuzzy debugger: the terms of the shown output variable in grey,
// the activated parts in navy and the crisp output as a red line.
#include "platform/Canvas.h"

namespace velix::fuzzy {

class TFC;

// The variable number shown for output pin `pin`; 0 when the block has no such output.
int ShownOutputVariable(const TFC& block, int pin);
// Paints the plot into rect; only a white area before the first run.
void PaintFuzzyPlot(const TFC& block, TCanvas& canvas, const TRect& rect);

}  // namespace velix::fuzzy
