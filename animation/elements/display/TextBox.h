#pragma once
// The framed text box of the label, message and number elements: a box around a text, grown
// into a frame of one of four kinds (1 outline, 2 outline and fill, 3 black outline with a
// sunken bevel, 4 the same filled).
#include "platform/Canvas.h"

#include <cstdint>

namespace velix::anx {

// How far the drawn frame lies outside the text box.
int FrameGrowth(int32_t borderType, int32_t borderWidth);
// How far the selection rectangle and the bounds lie outside the text box.
int SelectionGrowth(int32_t borderType, int32_t borderWidth);
TRect GrowRect(const TRect& r, int by);

// Draws the frame around `frame` with the prepared pen and brush, the pen BorderWidth wide;
// `fill` is the element's fill colour value (silver makes the light bevel edges white for
// kind 4). Kinds other than 1 to 4 draw nothing. The brush style is as before afterwards.
void DrawTextFrame(TCanvas& canvas, const TRect& frame, int32_t borderType, int32_t borderWidth,
                   int32_t fill);

}  // namespace velix::anx
