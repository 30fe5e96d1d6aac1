#include "animation/elements/display/TextBox.h"

namespace velix::anx {

int FrameGrowth(int32_t borderType, int32_t borderWidth) {
  const bool bevel = borderType == 3 || borderType == 4;
  return 2 * borderWidth + (bevel ? 4 : 2);
}

int SelectionGrowth(int32_t borderType, int32_t borderWidth) {
  const bool bevel = borderType == 3 || borderType == 4;
  return bevel ? 2 * borderWidth + 2 : 2 * (borderWidth - 1);
}

TRect GrowRect(const TRect& r, int by) {
  return {r.Left - by, r.Top - by, r.Right + by, r.Bottom + by};
}

namespace {

void Outline(TCanvas& c, const TRect& r, bool filled) {
  const TBrushStyle style = c.Brush.Style;
  if (!filled) c.Brush.Style = bsClear;
  c.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
  c.Brush.Style = style;
}

// Light bottom-right, dark top-left inner edges: a sunken face.
void Bevel(TCanvas& c, const TRect& r, TColor light) {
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

}  // namespace

void DrawTextFrame(TCanvas& canvas, const TRect& frame, int32_t borderType, int32_t borderWidth,
                   int32_t fill) {
  if (borderType < 1 || borderType > 4) return;
  canvas.Pen.Width = borderWidth;
  const TColor stroke = canvas.Pen.Color;
  if (borderType >= 3) canvas.Pen.Color = clBlack;
  Outline(canvas, frame, borderType == 2 || borderType == 4);
  if (borderType == 3) Bevel(canvas, frame, clSilver);
  if (borderType == 4) Bevel(canvas, frame, fill == 12632256 ? clWhite : clSilver);
  canvas.Pen.Color = stroke;
}

}  // namespace velix::anx
