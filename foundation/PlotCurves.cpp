// Curves of the plot engine: value pairs mapped onto the axes and drawn solid or dashed, clipped
// to the plot area.
#include <algorithm>
#include <cmath>

#include "foundation/KXGraphic.h"

namespace velix {

namespace {

struct TDashPattern {
  long double First, Second, Gap;  // in pixels along the line
};

TDashPattern DashPatternFor(int lineStyle) {
  switch (lineStyle) {
    case 1: return {10, 10, 10};
    case 2: return {25, 1, 10};
    case 3: return {10, 25, 10};
    case 4: return {10, 1, 10};
    case 5: return {1, 1, 10};
    case 6: return {25, 25, 10};
    default: return {10, 10, 5};
  }
}

// A value on one axis in logical units; non-positive values of a logarithmic axis lie 100
// decades down, far outside, where clipping removes them.
long double Map(long double v, bool log, const TAxisScale& s, long double origin) {
  if (log) v = v > 0 ? std::log10(v) : -100;
  return (v - s.Start) * static_cast<long double>(s.Scale) + origin;
}

}  // namespace

void TKXGraphic::DrawCurve(TValueSeries x, TValueSeries y, int first, int last) {
  if (x.Count < 2 || y.Count < 2) return;
  const size_t n = std::min(x.Count, y.Count);
  size_t from = 0, to = x.Count - 1;
  if (first != 0 || last != 0) {
    from = static_cast<size_t>(std::max(first, 0));
    to = static_cast<size_t>(std::max(last, 0));
  }
  // The range must lie in both lists: a caller's stale index never reads past them.
  to = std::min(to, n - 1);
  if (from > to) return;
  ApplyCurve(x, y, from, to);
}

void TKXGraphic::DrawCurveArrays(const float* x, const float* y, int count) {
  if (count < 2 || !x || !y) return;
  const auto n = static_cast<size_t>(count);
  ApplyCurve(SeriesOf({x, n}), SeriesOf({y, n}), 0, n - 1);
}

void TKXGraphic::ApplyCurve(TValueSeries x, TValueSeries y, size_t first, size_t last) {
  const bool savedXLog = XLog, savedYLog = YLog;
  if (XLog && IsLinearRange(XScale)) XLog = false;
  if (YLog && IsLinearRange(YScale)) YLog = false;
  if (ClipCurves) SetClipRect(PlotLeft, PlotBottom, PlotLeft + PlotWidth, PlotBottom + PlotHeight);

  if (LineStyle == 0) {
    MoveTo(static_cast<float>(Map(x[first], XLog, XScale, PlotLeft)),
           static_cast<float>(Map(y[first], YLog, YScale, PlotBottom)));
    for (size_t i = first + 1; i <= last; ++i)
      LineTo(static_cast<float>(Map(x[i], XLog, XScale, PlotLeft)),
             static_cast<float>(Map(y[i], YLog, YScale, PlotBottom)));
  } else {
    DashedPolyline(x, y, first, last, XLog, YLog);
  }

  if (ClipCurves) SetClipRect(0, 0, LogicalWidth, LogicalHeight);
  XLog = savedXLog;
  YLog = savedYLog;
}

// Walks the polyline with dashes and gaps measured along it in logical units. A dash or gap
// that a point interrupts continues into the next segment with what is left of it.
void TKXGraphic::DashedPolyline(TValueSeries x, TValueSeries y, size_t first, size_t last, bool xLog,
                                bool yLog) {
  const TDashPattern pattern = DashPatternFor(LineStyle);
  const long double u = UnitsPerPixelX;
  const long double phases[4] = {pattern.First * u, pattern.Gap * u, pattern.Second * u, pattern.Gap * u};
  int phase = 0;  // even phases are dashes
  long double remaining = phases[0];
  long double px = Map(x[first], xLog, XScale, PlotLeft), py = Map(y[first], yLog, YScale, PlotBottom);
  MoveTo(static_cast<float>(px), static_cast<float>(py));
  auto step = [&](long double tx, long double ty) {
    if (phase % 2 == 0)
      LineTo(static_cast<float>(tx), static_cast<float>(ty));
    else
      MoveTo(static_cast<float>(tx), static_cast<float>(ty));
  };
  for (size_t i = first + 1; i <= last; ++i) {
    const long double qx = Map(x[i], xLog, XScale, PlotLeft), qy = Map(y[i], yLog, YScale, PlotBottom);
    long double dist = std::hypot(qx - px, qy - py);
    if (!std::isfinite(dist)) dist = 0;  // a point at an infinity: jump there undashed
    while (dist > remaining) {
      const long double t = remaining / dist;
      px += (qx - px) * t;
      py += (qy - py) * t;
      step(px, py);
      dist -= remaining;
      phase = (phase + 1) % 4;
      remaining = phases[phase];
    }
    remaining -= dist;
    step(qx, qy);
    px = qx;
    py = qy;
  }
}

// ---- grid --------------------------------------------------------------------------------

void TKXGraphic::DrawGrid() {
  if (GridMode > 4) return;
  SaveCanvasTools();
  Canvas->Pen.Style = psSolid;
  Canvas->Pen.Width = GridPenWidth;
  Canvas->Pen.Color = GridColour;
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
  LineStyle = GridMode;  // 0 solid, 1 dashed
  auto major = [](const TTick& t) { return t.Kind == tkMajor || t.Kind == tkDecade; };
  for (const TTick& t : xt.Ticks) {
    if (!major(t) || !(xl < t.Position && t.Position < xr)) continue;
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
      const bool crossFits = x >= xl + px2 && x <= xr - px2 && y >= yb + py2 && y <= yt_ - py2;
      const bool inside = xl < x && x < xr && yb < y && y < yt_;
      const int32_t px = LogicalToPixelX(x), py = LogicalToPixelY(y);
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
  const int r = GridPenWidth / 2;
  if (r < 1)
    Canvas->SetPixel(px, py, GridColour);
  else
    Canvas->Ellipse(px - r, py - r, px + r, py + r);
}

}  // namespace velix
