// The grid of the plot engine: lines (solid or dashed) at the major ticks, or crosses and dots
// where the ticks of both axes meet.
#include "foundation/KXGraphic.h"

namespace velix {

// Draws nothing when GridMode is above 4, and restores the canvas pen afterwards so the grid's pen
// settings never reach later drawing.
void TKXGraphic::DrawGrid() {
  if (GridMode > 4) return;
  SaveCanvasTools();
  Canvas->Pen.Style = psSolid;
  Canvas->Pen.Width = GridPenWidth;
  Canvas->Pen.Color = GridColour;
  // The left, right and bottom bounds sit one pixel inside the plot area and the top bound on its
  // edge; ticks must lie strictly between them.
  const float xl = PlotLeft + UnitsPerPixelX, xr = PlotLeft + PlotWidth - UnitsPerPixelX;
  const float yb = PlotBottom + UnitsPerPixelY, yt = PlotBottom + PlotHeight;
  const TTickList xTicks =
      LogMapped(XLog, XScale) ? LogTicks(TPlotAxis::X, XScale) : LinearTicks(TPlotAxis::X, XScale);
  const TTickList yTicks =
      LogMapped(YLog, YScale) ? LogTicks(TPlotAxis::Y, YScale) : LinearTicks(TPlotAxis::Y, YScale);
  if (GridMode <= 1)
    GridLines(xTicks, yTicks, xl, xr, yb, yt);
  else
    GridPoints(xTicks, yTicks, xl, xr, yb, yt);
  RestoreCanvasTools();
}

void TKXGraphic::GridLines(const TTickList& xt, const TTickList& yt, float xl, float xr, float yb,
                           float yt_) {
  const uint8_t savedStyle = LineStyle;
  // DrawCurveArrays dashes by LineStyle, so mode 1 gives the pattern of style 1; the saved style
  // is put back below so curves keep their own.
  LineStyle = GridMode;  // 0 solid, 1 dashed
  auto major = [](const TTick& t) { return t.Kind == tkMajor || t.Kind == tkDecade; };
  for (const TTick& t : xt.Ticks) {
    if (!major(t) || !(xl < t.Position && t.Position < xr)) continue;
    // DrawCurveArrays maps its inputs through the axis scales again, so each logical tick position
    // goes in as the axis value LogicalToX gives for it.
    const float vx[2] = {LogicalToX(t.Position), LogicalToX(t.Position)};
    const float vy[2] = {LogicalToY(yb), LogicalToY(yt_)};
    DrawCurveArrays(vx, vy, 2);
  }
  for (const TTick& t : yt.Ticks) {
    if (!major(t) || !(yb < t.Position && t.Position < yt_)) continue;
    const float vx[2] = {LogicalToX(xl), LogicalToX(xr)};
    const float vy[2] = {LogicalToY(t.Position), LogicalToY(t.Position)};
    DrawCurveArrays(vx, vy, 2);
  }
  LineStyle = savedStyle;
}

void TKXGraphic::GridPoints(const TTickList& xt, const TTickList& yt, float xl, float xr, float yb,
                            float yt_) {
  const long double px2 = 2.0L * UnitsPerPixelX, py2 = 2.0L * UnitsPerPixelY;
  auto major = [](const TTick& t) { return t.Kind == tkMajor || t.Kind == tkDecade; };
  for (const TTick& a : xt.Ticks) {
    for (const TTick& b : yt.Ticks) {
      const long double x = a.Position, y = b.Position;
      const bool bothMajor = major(a) && major(b);
      // A cross reaches up to three pixels from its centre, so it needs a two-pixel margin inside
      // the bounds, where a dot needs only to lie strictly inside.
      const bool crossFits = x >= xl + px2 && x <= xr - px2 && y >= yb + py2 && y <= yt_ - py2;
      const bool inside = xl < x && x < xr && yb < y && y < yt_;
      const int32_t px = LogicalToPixelX(x), py = LogicalToPixelY(y);
      // Mode 2 puts crosses where two major ticks meet and dots where neither tick is minor; mode
      // 3 draws only the crosses; mode 4 dots every meeting inside, minor ticks included.
      switch (GridMode) {
        case 2:
          if (bothMajor) {
            if (crossFits) GridCross(px, py);
          } else if (a.Kind != tkMinor && b.Kind != tkMinor && inside) {
            GridDot(px, py);
          }
          break;
        case 3:
          if (bothMajor && crossFits) GridCross(px, py);
          break;
        default:
          if (inside) GridDot(px, py);
          break;
      }
    }
  }
}

void TKXGraphic::GridCross(int32_t px, int32_t py) {
  Canvas->MoveTo(px - 2, py);
  Canvas->LineTo(px + 3, py);
  Canvas->MoveTo(px, py + 2);
  Canvas->LineTo(px, py - 3);
}

void TKXGraphic::GridDot(int32_t px, int32_t py) {
  // A pen width of 0 or 1 gives r = 0 and a single pixel; width 4 gives r = 2 and a circle four
  // pixels across.
  const int r = GridPenWidth / 2;
  if (r < 1)
    Canvas->SetPixel(px, py, GridColour);
  else
    Canvas->Ellipse(px - r, py - r, px + r, py + r);
}

}  // namespace velix
