/*
 * Frame and box geometry for framed text elements. The growth functions give how far the frame,
 * the selection and a cell frame reach beyond the text box for a border type and width. They are
 * computed in 64 bits and raise when a result leaves 32 bits. FramedTextBox measures the text at
 * its evaluated place, and PaintFramedText checks the placement, draws the frame and writes the
 * text centred in the box. MeasuredBounds runs a box function on a measuring canvas and turns any
 * error into empty bounds. Border types 3 and 4 draw bevels, and types 2 and 4 are filled.
 */
#include "animation/elements/display/TextBox.h"

#include "animation/Graph.h"

#include <algorithm>

namespace velix::anx {

namespace {
// Growths and grown edges are formed in 64 bits; one that does not fit 32 bits raises
// EElementError, which ends the drawing (and empties the bounds) as any arithmetic error does.
int Limited(int64_t v) { return TCoordinate(v); }
}  // namespace

// Type 3 with width 2 gives 2 * 2 + 4 = 8; type 1 with width 2 gives 6.
int FrameGrowth(int32_t borderType, int32_t borderWidth) {
  const bool bevel = borderType == 3 || borderType == 4;
  return Limited(2 * int64_t{borderWidth} + (bevel ? 4 : 2));
}

// Width 1 without a bevel gives 0, and width 0 gives -2, which shrinks the rectangle.
int SelectionGrowth(int32_t borderType, int32_t borderWidth) {
  const bool bevel = borderType == 3 || borderType == 4;
  return Limited(bevel ? 2 * int64_t{borderWidth} + 2 : 2 * (int64_t{borderWidth} - 1));
}

int CellFrameGrowth(int32_t borderType, int32_t borderWidth) {
  // Only type 2 adds 2 beyond twice the width.
  return Limited(2 * int64_t{borderWidth} + (borderType == 2 ? 2 : 0));
}

TRect GrowRect(const TRect& r, int by) {
  by = Limited(by);
  return {Limited(int64_t{r.Left} - by), Limited(int64_t{r.Top} - by), Limited(int64_t{r.Right} + by),
          Limited(int64_t{r.Bottom} + by)};
}

namespace {

void Outline(TCanvas& c, const TRect& r, bool filled) {
  const TBrushStyle style = c.Brush.Style;
  // An unfilled outline draws with a clear brush. The previous style is restored afterwards.
  if (!filled) c.Brush.Style = bsClear;
  c.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
  c.Brush.Style = style;
}

}  // namespace

void DrawBevel(TCanvas& c, const TRect& r, TColor light) {
  // Leaves the pen at width 2 and gray, so callers that need the old pen must restore it.
  c.Pen.Width = 2;
  c.Pen.Color = light;
  c.MoveTo(r.Left + 2, r.Bottom - 2);
  c.LineTo(r.Right - 2, r.Bottom - 2);
  c.LineTo(r.Right - 2, r.Top + 2);
  c.Pen.Color = clGray;
  c.MoveTo(r.Right - 2, r.Top + 2);
  c.LineTo(r.Left + 2, r.Top + 2);
  c.LineTo(r.Left + 2, r.Bottom - 2);
}

void DrawTextFrame(TCanvas& canvas, const TRect& frame, int32_t borderType, int32_t borderWidth,
                   const std::function<int32_t()>& fill) {
  // Types outside 1 to 4 draw nothing and leave the pen untouched.
  if (borderType < 1 || borderType > 4) return;
  canvas.Pen.Width = borderWidth;
  // Only the colour is restored at the end; the pen width stays at borderWidth.
  const TColor stroke = canvas.Pen.Color;
  if (borderType >= 3) canvas.Pen.Color = clBlack;
  Outline(canvas, frame, borderType == 2 || borderType == 4);
  if (borderType == 3) DrawBevel(canvas, frame, clSilver);
  // The fill callback is evaluated only for type 4, and it may raise.
  if (borderType == 4) DrawBevel(canvas, frame, fill() == 12632256 ? clWhite : clSilver);
  canvas.Pen.Color = stroke;
}

}  // namespace velix::anx

#include "animation/Graph.h"
#include "animation/Picture.h"
#include "animation/WindowEffects.h"
#include "platform/RecordingCanvas.h"
#include "animation/elements/display/ShapeSupport.h"

namespace velix::anx {

TRect FramedTextBox(const TGraph& g, TCanvas& canvas, const TFramedText& f,
                    const std::string& text) {
  canvas.Font.Name = f.Font;
  // A negative size keeps its sign, the canvas draws it at its magnitude; a size beyond what the
  // text measures hold raises (ElementFontSize).
  canvas.Font.Size = ElementFontSize(NInt(CheckedValue(g, f.Size)));
  // With x = 20, y = 50, a text height of 14, a text width of 60 and Width 0, the box is {20, 36,
  // 80, 50}.
  const long double x = CheckedValue(g, f.X), y = CheckedValue(g, f.Y);
  const int th = canvas.TextHeight(text), tw = canvas.TextWidth(text);
  return {NInt(x), NInt(y - th), NInt(x + (f.Width > 0 ? f.Width : tw)), NInt(y)};
}

TRect FramedTextSelection(const TGraph& g, TCanvas& canvas, const TFramedText& f,
                          const std::string& text) {
  return GrowRect(FramedTextBox(g, canvas, f, text), SelectionGrowth(f.BorderType, f.BorderWidth));
}

void DrawFrameAround(const TGraph& g, TCanvas& canvas, const TFramedText& f, const TRect& box) {
  DrawTextFrame(canvas, GrowRect(box, FrameGrowth(f.BorderType, f.BorderWidth)), f.BorderType,
                f.BorderWidth, [&g] { return NInt(CheckedValue(g, g.RGBFill)); });
}

void CheckTextPlacement(const TGraph& g, const TFramedText& f) {
  // Every placement value must fit a coordinate, so a bad one raises before anything is drawn.
  for (long double v : {CheckedValue(g, f.X), CheckedValue(g, f.Y), static_cast<long double>(f.Width),
                        static_cast<long double>(f.BorderWidth)})
    Coordinate(v);
}

void PaintFramedText(const TGraph& g, TCanvas& canvas, const TFramedText& f,
                     const std::string& text) {
  CheckTextPlacement(g, f);
  DrawFrameAround(g, canvas, f, FramedTextBox(g, canvas, f, text));
  const long double x = CheckedValue(g, f.X), y = CheckedValue(g, f.Y);
  const int tw = canvas.TextWidth(text), th = canvas.TextHeight(text);
  const int boxWidth = f.Width > 0 ? f.Width : tw;
  canvas.Brush.Style = bsClear;  // transparent text background
  // Centred in the box: with Width 100 and a text width of 60 the text starts at x + 20.
  canvas.TextOut(NInt(x + (boxWidth - tw) * 0.5L), NInt(y - th), text);
}

std::unique_ptr<TCanvas> TextMeasureCanvas(const TGraph& g) {
  // Uses the window effects' measuring canvas when there is one, else a recording canvas.
  std::unique_ptr<TCanvas> canvas = g.Window->Effects ? g.Window->Effects->TextMeasureCanvas() : nullptr;
  if (!canvas) canvas = std::make_unique<TRecordingCanvas>();
  return canvas;
}

TRect MeasuredBounds(const TGraph& g, const std::function<TRect(TCanvas&)>& box) {
  try {
    return box(*TextMeasureCanvas(g));
  } catch (const std::exception&) {
    return {-1, -1, 0, 0};
  }
}

void MoveByBounds(std::string& x, std::string& y, const TRect& from, const TRect& to) {
  // The same integer-text shift that the shape elements use for dragging.
  ShiftIntegerText(x, int64_t{to.Left} - from.Left);
  ShiftIntegerText(y, int64_t{to.Top} - from.Top);
}

}  // namespace velix::anx
