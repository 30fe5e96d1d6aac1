// Curves of the plot engine: value pairs mapped onto the axes and drawn solid or dashed, clipped
// to the plot area.
#include <algorithm>
#include <cmath>
#include <vector>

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

  if (LineStyle == 0 && Canvas->JoinsSolidRuns() && Canvas->Pen.Style == psSolid && Canvas->Pen.Width <= 1) {
    SolidRuns(x, y, first, last, XLog, YLog);
  } else if (LineStyle == 0) {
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

// The solid curve as LineTo draws it segment by segment (clipped alike), but handed to the
// canvas as polylines of joined segments in one call.
void TKXGraphic::SolidRuns(TValueSeries x, TValueSeries y, size_t first, size_t last, bool xLog, bool yLog) {
  std::vector<TPoint> points;
  std::vector<int> counts;
  auto add = [&](int32_t ax, int32_t ay, int32_t bx, int32_t by) {
    if (ax == bx && ay == by) return;  // a segment of no length draws nothing
    if (counts.empty() || counts.back() == 0 || points.back().X != ax || points.back().Y != ay) {
      points.push_back({ax, ay});
      counts.push_back(1);
    }
    points.push_back({bx, by});
    ++counts.back();
  };
  MoveTo(static_cast<float>(Map(x[first], xLog, XScale, PlotLeft)), static_cast<float>(Map(y[first], yLog, YScale, PlotBottom)));
  for (size_t i = first + 1; i <= last; ++i) {
    float fx = static_cast<float>(Map(x[i], xLog, XScale, PlotLeft));
    float fy = static_cast<float>(Map(y[i], yLog, YScale, PlotBottom));
    ClampToMoveLimits(fx, fy);
    const int32_t x2 = LogicalToPixelX(fx), y2 = LogicalToPixelY(fy);
    const bool skip = SkipOutsideSegments && OutCode(x2, y2) != 0 && OutCode(CurrentX, CurrentY) != 0;
    int32_t ax = CurrentX, ay = CurrentY, bx = x2, by = y2;
    if (!skip && (!ClipEnabled || ClipSegment(ax, ay, bx, by))) add(ax, ay, bx, by);
    CurrentX = x2;
    CurrentY = y2;
  }
  if (points.empty()) return;
  Canvas->PolyPolyline(points, counts);
  Canvas->MoveTo(points.back().X, points.back().Y);
}

namespace {

// The part [t0, t1] of the segment p -> q that lies inside the box; false when none does.
bool SegmentInBox(long double px, long double py, long double qx, long double qy, long double xMin, long double xMax,
                  long double yMin, long double yMax, long double& t0, long double& t1) {
  t0 = 0;
  t1 = 1;
  const long double dx = qx - px, dy = qy - py;
  const long double p[4] = {-dx, dx, -dy, dy};
  const long double q[4] = {px - xMin, xMax - px, py - yMin, yMax - py};
  for (int k = 0; k < 4; ++k) {
    if (p[k] == 0) {
      if (q[k] < 0) return false;
      continue;
    }
    const long double r = q[k] / p[k];
    if (p[k] < 0)
      t0 = std::max(t0, r);
    else
      t1 = std::min(t1, r);
    if (t0 > t1) return false;
  }
  return true;
}

}  // namespace

// Walks the polyline with dashes and gaps measured along it in logical units. A dash or gap
// that a point interrupts continues into the next segment with what is left of it.
// Beyond the move limits every point lands on the limit, so nothing drawn there can show: the
// walk passes those stretches in one step (keeping the dash phase) instead of dash by dash, or
// a point far out would keep the window busy for minutes.
void TKXGraphic::DashedPolyline(TValueSeries x, TValueSeries y, size_t first, size_t last, bool xLog,
                                bool yLog) {
  const TDashPattern pattern = DashPatternFor(LineStyle);
  const long double u = UnitsPerPixelX;
  const long double phases[4] = {pattern.First * u, pattern.Gap * u, pattern.Second * u, pattern.Gap * u};
  const long double period = phases[0] + phases[1] + phases[2] + phases[3];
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
  // Dash by dash from (px, py) towards (tx, ty), which lies dist away.
  auto walk = [&](long double tx, long double ty, long double dist) {
    while (dist > remaining) {
      const long double t = remaining / dist;
      px += (tx - px) * t;
      py += (ty - py) * t;
      step(px, py);
      dist -= remaining;
      phase = (phase + 1) % 4;
      remaining = phases[phase];
    }
    remaining -= dist;
  };
  // The dash phase after dist more along the line, without drawing.
  auto pass = [&](long double dist) {
    if (dist <= remaining) {
      remaining -= dist;
      return;
    }
    dist = std::fmod(dist - remaining, period);
    phase = (phase + 1) % 4;
    remaining = phases[phase];
    while (dist > remaining) {
      dist -= remaining;
      phase = (phase + 1) % 4;
      remaining = phases[phase];
    }
    remaining -= dist;
  };
  for (size_t i = first + 1; i <= last; ++i) {
    const long double qx = Map(x[i], xLog, XScale, PlotLeft), qy = Map(y[i], yLog, YScale, PlotBottom);
    long double dist = std::hypot(qx - px, qy - py);
    if (!std::isfinite(dist)) dist = 0;  // a point at an infinity: jump there undashed
    long double t0 = 0, t1 = 1;
    const bool inside = dist == 0 || !(period > 0) ||
                        SegmentInBox(px, py, qx, qy, -MoveLimitX, MoveLimitX, -MoveLimitY, MoveLimitY, t0, t1);
    if (!inside) {
      pass(dist);
      MoveTo(static_cast<float>(qx), static_cast<float>(qy));
    } else if (t0 == 0 && t1 == 1) {
      walk(qx, qy, dist);
      step(qx, qy);
    } else {
      const long double ox = px, oy = py;
      if (t0 > 0) {
        pass(dist * t0);
        px = ox + (qx - ox) * t0;
        py = oy + (qy - oy) * t0;
        MoveTo(static_cast<float>(px), static_cast<float>(py));
      }
      const long double ex = ox + (qx - ox) * t1, ey = oy + (qy - oy) * t1;
      walk(ex, ey, dist * (t1 - t0));
      step(ex, ey);
      pass(dist * (1 - t1));
      MoveTo(static_cast<float>(qx), static_cast<float>(qy));
    }
    px = qx;
    py = qy;
  }
}

}  // namespace velix
