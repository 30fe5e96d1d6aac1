#pragma once
// The framed text box of the label, message and number elements: a box around a text, grown
// into a frame of one of four kinds (1 outline, 2 outline and fill, 3 black outline with a
// sunken bevel, 4 the same filled).
#include "platform/Canvas.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace velix::anx {

// How far the drawn frame lies outside the text box. These raise EElementError for a frame
// width whose growth does not fit 32 bits.
int FrameGrowth(int32_t borderType, int32_t borderWidth);
// How far the selection rectangle and the bounds lie outside the text box.
int SelectionGrowth(int32_t borderType, int32_t borderWidth);
// How far the frame of a row of display cells (LCD, seven-segment, LCD text) lies outside it.
int CellFrameGrowth(int32_t borderType, int32_t borderWidth);
// The rectangle grown on every side; raises EElementError where an edge leaves 32 bits.
TRect GrowRect(const TRect& r, int by);

// Light bottom-right and grey top-left inner edges with a pen 2 wide: a sunken face.
void DrawBevel(TCanvas& canvas, const TRect& r, TColor light);

// Draws the frame around `frame` with the prepared pen and brush, the pen BorderWidth wide.
// `fill` gives the element's fill colour value; only kind 4 asks for it, after its outline
// (silver makes the light bevel edges white), so a fill that cannot be evaluated ends the
// drawing there and never stops the other kinds. Kinds other than 1 to 4 draw nothing. The
// brush style is as before afterwards.
void DrawTextFrame(TCanvas& canvas, const TRect& frame, int32_t borderType, int32_t borderWidth,
                   const std::function<int32_t()>& fill);

}  // namespace velix::anx

namespace velix::anx {

class TGraph;

// The texts and numbers that place a framed text: left and bottom edge (values of X and Y),
// font face and size, frame kind and pen width, and a fixed box width (0 or less: the text's).
struct TFramedText {
  const std::string& X;
  const std::string& Y;
  const std::string& Size;
  const std::string& Font;
  int32_t BorderType;
  int32_t BorderWidth;
  int32_t Width = 0;
};

// Sets the font on the canvas and gives the box of `text`: nint(x) to nint(x + width) and
// nint(y - text height) to nint(y). Raises on a value that cannot be evaluated.
TRect FramedTextBox(const TGraph& g, TCanvas& canvas, const TFramedText& f,
                    const std::string& text);
// Raises EElementError when the position cannot be evaluated or rounded into 32 bits: such a
// text is not drawn.
void CheckTextPlacement(const TGraph& g, const TFramedText& f);
// The box grown as the selection rectangle and the bounds are.
TRect FramedTextSelection(const TGraph& g, TCanvas& canvas, const TFramedText& f,
                          const std::string& text);
// The frame of the kind around the box (grown), with the pen BorderWidth wide.
void DrawFrameAround(const TGraph& g, TCanvas& canvas, const TFramedText& f, const TRect& box);
// A canvas measuring texts as the picture window's canvas does; without a window (headless) a
// recording canvas with its fixed text metrics.
std::unique_ptr<TCanvas> TextMeasureCanvas(const TGraph& g);
// The bounds of a text element measured by `box` on that canvas; (-1, -1, 0, 0) when a value
// cannot be evaluated.
TRect MeasuredBounds(const TGraph& g, const std::function<TRect(TCanvas&)>& box);
// Moves an element placed by the integer texts x and y as its bounds move from `from` to `to`.
void MoveByBounds(std::string& x, std::string& y, const TRect& from, const TRect& to);
// The frame, then the text in the font colour on a transparent background, centred in a
// fixed-width box; raises on a value that cannot be evaluated.
void PaintFramedText(const TGraph& g, TCanvas& canvas, const TFramedText& f,
                     const std::string& text);

}  // namespace velix::anx
