#include "platform/RasterGeometry.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>

namespace velix::raster {
namespace {

// The pixels of row y for which `inside` holds, [Left, Right), found from an estimate of the
// row's ends and corrected with `inside` itself, so the row is exactly the pixels `inside`
// takes. The shapes are convex: each row is one run, symmetric about the box's middle.
struct RowRun {
  long long Left = 0, Right = 0;
};

// inside and estimate are the shape's own functions, inlined: they run for every row.
template <class Inside>
RowRun FindRow(const Inside& inside, long long x1, long long x2, int y, double from, double to) {
  auto in = [&](long long x) { return x >= x1 && x < x2 && inside(static_cast<int>(x), y); };
  // A row that holds any pixel holds the middle one (the shapes are symmetric about it).
  const long long mid = x1 + (x2 - x1) / 2;
  if (!in(mid)) return {};
  const auto clampX = [&](double v) {
    return static_cast<long long>(std::clamp(v, static_cast<double>(x1) - 1, static_cast<double>(x2)));
  };
  // An end is where `in` changes; the estimate is tried first, a bisection between a pixel
  // outside and one inside settles it when the estimate was off.
  auto edge = [&](long long guess, long long out, long long inner) {
    const long long step = out < inner ? 1 : -1;  // from outside towards the middle
    if (in(guess) && !in(guess - step)) return guess;
    if (!in(guess) && in(guess + step) && (guess + step - inner) * step <= 0) return guess + step;
    while (out + 1 < inner || inner + 1 < out) {
      const long long m = out + (inner - out) / 2;
      (in(m) ? inner : out) = m;
    }
    return inner;
  };
  const long long a = edge(clampX(std::ceil(from)), x1 - 1, mid);
  const long long b = edge(clampX(std::floor(to)), x2, mid);
  return {a, b + 1};
}

// Outline and interior of the pixels of the box for which `inside` holds, row by row: the
// outline (pixels with a 4-neighbour outside, and the box's border) only where it lies in
// window, the interior only where it lies in interiorWindow. The work grows with the rows of
// window, never with the area of the shape. estimate(y, from, to) gives the row's ends in
// pixel coordinates (may be off by rounding; an empty row gives from > to).
template <class Inside, class Estimate>
ShapeRuns ClassifyBox(int x1, int y1, int x2, int y2, const TRect& window, const TRect& interiorWindow,
                      const Inside& inside, const Estimate& estimate) {
  ShapeRuns out;
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  const long long top = std::max(y1, std::min(window.Top, interiorWindow.Top));
  const long long bottom = std::min(y2, std::max(window.Bottom, interiorWindow.Bottom));
  auto row = [&](long long y) -> RowRun {
    if (y < y1 || y >= y2) return {};
    double from = 0, to = -1;
    estimate(static_cast<int>(y), from, to);
    return FindRow(inside, x1, x2, static_cast<int>(y), from, to);
  };
  auto push = [](std::vector<TPoint>& into, long long from, long long to, long long y, const TRect& w) {
    if (y < w.Top || y >= w.Bottom) return;
    from = std::max<long long>(from, w.Left);
    to = std::min<long long>(to, w.Right);
    for (long long x = from; x < to; ++x) into.push_back({static_cast<int>(x), static_cast<int>(y)});
  };
  RowRun above = row(top - 1), here = row(top);
  for (long long y = top; y < bottom; ++y) {
    const RowRun below = row(y + 1);
    if (here.Left < here.Right) {
      // Interior: inside with both row neighbours inside and both rows around it covering x.
      long long a = std::max({here.Left + 1, above.Left, below.Left});
      long long b = std::min({here.Right - 1, above.Right, below.Right});
      if (above.Left >= above.Right || below.Left >= below.Right || a > b) a = b = here.Right;
      push(out.Outline, here.Left, a, y, window);
      const long long from = std::max<long long>(a, interiorWindow.Left), to = std::min<long long>(b, interiorWindow.Right);
      if (y >= interiorWindow.Top && y < interiorWindow.Bottom && from < to)
        out.Interior.push_back({static_cast<int>(y), static_cast<int>(from), static_cast<int>(to)});
      push(out.Outline, std::max(a, b), here.Right, y, window);
    }
    above = here;
    here = below;
  }
  return out;
}

// Pixel (x, y) covers [x, x + 1) x [y, y + 1); it belongs to the ellipse with centre (cx, cy)
// and radii rx, ry (continuous coordinates) when its centre does.
constexpr double kEllipseSlack = 1e-9;
bool InEllipse(double cx, double cy, double rx, double ry, int x, int y) {
  if (rx <= 0 || ry <= 0) return false;
  const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
  return dx * dx + dy * dy <= 1.0 + kEllipseSlack;
}

}  // namespace

std::vector<TPoint> LinePixels(int x0, int y0, int x1, int y1, bool includeLast) {
  std::vector<TPoint> out;
  ForEachLinePixel(x0, y0, x1, y1, includeLast, [&out](int x, int y) { out.push_back({x, y}); });
  return out;
}

ClippedLine ClipLinePixels(int x0, int y0, int x1, int y1, bool includeLast, const TRect& window) {
  ClippedLine out;
  const LineCount count =
      ForEachClippedLinePixel(x0, y0, x1, y1, includeLast, window, [&out](int x, int y) { out.Points.push_back({x, y}); });
  out.First = count.First;
  out.Total = count.Total;
  return out;
}

ShapePixels EllipsePixels(int x1, int y1, int x2, int y2, const TRect& window) {
  return EllipsePixels(x1, y1, x2, y2, window, window);
}

ShapePixels EllipsePixels(int x1, int y1, int x2, int y2, const TRect& window, const TRect& interiorWindow) {
  ShapeRuns runs = EllipseRuns(x1, y1, x2, y2, window, interiorWindow);
  return {std::move(runs.Outline), RunPixels(runs.Interior)};
}

ShapeRuns EllipseRuns(int x1, int y1, int x2, int y2, const TRect& window, const TRect& interiorWindow) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  // In double: sums and differences of far-apart ints would overflow.
  const double cx = (double(x1) + x2) / 2.0, cy = (double(y1) + y2) / 2.0;
  const double rx = (double(x2) - x1) / 2.0, ry = (double(y2) - y1) / 2.0;
  if (rx > 0 && ry > 0) {
    // An ellipse far larger than the windows mostly either holds them whole, with a pixel to
    // spare around them, or misses them: the first shows no outline there and its inside fills
    // the interior window, the second shows nothing, and neither needs the rows searched. Both
    // are decided on the pixel centres at the corners of the windows' hull (the ellipse is
    // convex), with a margin beyond the rounding, so the rows would have given the same.
    const double left = std::min<double>(window.Left, interiorWindow.Left) - 0.5;
    const double top = std::min<double>(window.Top, interiorWindow.Top) - 0.5;
    const double right = std::max<double>(window.Right, interiorWindow.Right) + 0.5;
    const double bottom = std::max<double>(window.Bottom, interiorWindow.Bottom) + 0.5;
    auto measure = [&](double px, double py) {
      const double dx = (px - cx) / rx, dy = (py - cy) / ry;
      return dx * dx + dy * dy;
    };
    constexpr double kMargin = 1e-7;
    const double farthest = measure(std::abs(left - cx) > std::abs(right - cx) ? left : right,
                                    std::abs(top - cy) > std::abs(bottom - cy) ? top : bottom);
    if (farthest <= 1.0 - kMargin) {
      ShapeRuns out;
      const TRect& in = interiorWindow;
      if (in.Left < in.Right)
        for (int y = std::max({in.Top, y1, std::min(window.Top, in.Top)}),
                 end = std::min({in.Bottom, y2, std::max(window.Bottom, in.Bottom)});
             y < end; ++y)
          out.Interior.push_back({y, in.Left, in.Right});
      return out;
    }
    if (measure(std::clamp(cx, left, right), std::clamp(cy, top, bottom)) > 1.0 + kEllipseSlack + kMargin) return {};
  }
  return ClassifyBox(
      x1, y1, x2, y2, window, interiorWindow,
      [&](int x, int y) { return x >= x1 && x < x2 && y >= y1 && y < y2 && InEllipse(cx, cy, rx, ry, x, y); },
      [&](int y, double& from, double& to) {
        const double dy = (y + 0.5 - cy) / ry, q = 1.0 + kEllipseSlack - dy * dy;
        if (rx <= 0 || ry <= 0 || q < 0) return;
        const double half = rx * std::sqrt(q);
        from = cx - half - 0.5, to = cx + half - 0.5;
      });
}

ShapePixels RoundRectPixels(int x1, int y1, int x2, int y2, int w, int h, const TRect& window) {
  return RoundRectPixels(x1, y1, x2, y2, w, h, window, window);
}

ShapePixels RoundRectPixels(int x1, int y1, int x2, int y2, int w, int h, const TRect& window,
                            const TRect& interiorWindow) {
  ShapeRuns runs = RoundRectRuns(x1, y1, x2, y2, w, h, window, interiorWindow);
  return {std::move(runs.Outline), RunPixels(runs.Interior)};
}

ShapeRuns RoundRectRuns(int x1, int y1, int x2, int y2, int w, int h, const TRect& window,
                        const TRect& interiorWindow) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  const double rx = static_cast<double>(std::min(std::llabs(w), 0LL + x2 - x1)) / 2.0;
  const double ry = static_cast<double>(std::min(std::llabs(h), 0LL + y2 - y1)) / 2.0;
  auto inside = [&](int x, int y) {
    if (x < x1 || x >= x2 || y < y1 || y >= y2) return false;
    if (rx <= 0 || ry <= 0) return true;
    // Outside the four corner squares the box is full; inside them the corner ellipse decides.
    const double px = x + 0.5, py = y + 0.5;
    const double cx = std::clamp(px, x1 + rx, x2 - rx), cy = std::clamp(py, y1 + ry, y2 - ry);
    if (cx == px || cy == py) return true;
    return InEllipse(cx, cy, rx, ry, x, y);
  };
  return ClassifyBox(x1, y1, x2, y2, window, interiorWindow, inside, [&](int y, double& from, double& to) {
    // The corner ellipse narrows the rows of the corner squares; the others span the box.
    double inset = 0;
    if (rx > 0 && ry > 0) {
      const double py = y + 0.5, cy = std::clamp(py, y1 + ry, y2 - ry);
      const double dy = (py - cy) / ry, q = 1.0 + kEllipseSlack - dy * dy;
      inset = rx - rx * std::sqrt(std::max(q, 0.0));  // no corner pixel: the middle columns only
    }
    from = x1 + inset - 0.5, to = x2 - inset - 0.5;
  });
}

std::vector<TPoint> PolygonFillPixels(std::span<const TPoint> points, const TRect& window) {
  return RunPixels(PolygonFillRuns(points, window));
}

std::vector<PixelRun> PolygonFillRuns(std::span<const TPoint> points, const TRect& window) {
  std::vector<PixelRun> out;
  if (points.size() < 3) return out;
  int top = points[0].Y, bottom = points[0].Y;
  for (const TPoint& p : points) {
    top = std::min(top, p.Y);
    bottom = std::max(bottom, p.Y);
  }
  std::vector<double> xs;
  top = std::max(top, window.Top);
  bottom = std::min(bottom, window.Bottom);
  for (int y = top; y < bottom; ++y) {
    const double yc = y + 0.5;
    xs.clear();
    for (std::size_t i = 0; i < points.size(); ++i) {
      const TPoint& a = points[i];
      const TPoint& b = points[(i + 1) % points.size()];
      if ((a.Y <= yc) == (b.Y <= yc)) continue;
      xs.push_back(a.X + (yc - a.Y) * (double(b.X) - a.X) / (double(b.Y) - a.Y));
    }
    std::sort(xs.begin(), xs.end());
    for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
      // Pixels whose centre x + 0.5 lies in [xs[k], xs[k+1]): from the first x with
      // x + 0.5 >= xs[k] to the first with x + 0.5 >= xs[k+1] (to - 0.5 is exact in int range).
      const double from = std::max(std::ceil(xs[k] - 0.5), double(window.Left));
      const double to = std::ceil(std::min(xs[k + 1], double(window.Right)) - 0.5);
      if (from < to) out.push_back({y, static_cast<int>(from), static_cast<int>(to)});
    }
  }
  return out;
}

double AngleInBox(int x1, int y1, int x2, int y2, double px, double py) {
  const double cx = (double(x1) + x2) / 2.0, cy = (double(y1) + y2) / 2.0;
  return std::atan2(-(py - cy), px - cx);
}

bool AngleInSweep(double a, double start, double end) {
  constexpr double kTurn = 2 * std::numbers::pi;
  auto wrap = [](double v) {
    v = std::fmod(v, kTurn);
    return v < 0 ? v + kTurn : v;
  };
  const double sweep = wrap(end - start);
  if (sweep < 1e-12) return true;
  return wrap(a - start) <= sweep + 1e-12;
}

TPoint EllipsePoint(int x1, int y1, int x2, int y2, double a) {
  const double cx = (double(x1) + x2) / 2.0, cy = (double(y1) + y2) / 2.0;
  const double rx = (double(x2) - x1) / 2.0, ry = (double(y2) - y1) / 2.0;
  const double fx = std::clamp(std::floor(cx + rx * std::cos(a)), double(INT_MIN), double(INT_MAX));
  const double fy = std::clamp(std::floor(cy - ry * std::sin(a)), double(INT_MIN), double(INT_MAX));
  // Kept inside the box's pixels, from v1 to the one before v2, formed in 64 bits: v2 may be
  // the least int (a box reaching the left or top end of the range, or drawn the other way).
  const auto inside = [](double f, int v1, int v2) {
    const int64_t last = int64_t{v2} - 1;
    return static_cast<int>(std::clamp(static_cast<int64_t>(f), std::min<int64_t>(v1, last), std::max<int64_t>(v1, last)));
  };
  return {inside(fx, x1, x2), inside(fy, y1, y2)};
}

std::vector<TPoint> ArcPixelsByAngles(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4,
                                      const TRect& window) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  const double start = AngleInBox(x1, y1, x2, y2, x3, y3), end = AngleInBox(x1, y1, x2, y2, x4, y4);
  std::vector<TPoint> arc;
  for (const TPoint& p : EllipseRuns(x1, y1, x2, y2, window, window).Outline) {
    if (AngleInSweep(AngleInBox(x1, y1, x2, y2, p.X + 0.5, p.Y + 0.5), start, end)) arc.push_back(p);
  }
  return arc;
}

ShapePixels ArcShapePixelsByAngles(int kind, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4,
                                   const TRect& window, const TRect& interiorWindow) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  const double start = AngleInBox(x1, y1, x2, y2, x3, y3);
  const double end = AngleInBox(x1, y1, x2, y2, x4, y4);
  auto inSweep = [&](const TPoint& p) {
    return AngleInSweep(AngleInBox(x1, y1, x2, y2, p.X + 0.5, p.Y + 0.5), start, end);
  };
  const ShapePixels ellipse = EllipsePixels(x1, y1, x2, y2, window, interiorWindow);
  std::vector<TPoint> arc;
  for (const TPoint& p : ellipse.Outline) {
    if (inSweep(p)) arc.push_back(p);
  }
  // The outline: the arc's points, then the chord or the radii (no dash pattern runs along them).
  auto addLine = [&](const ClippedLine& line) { arc.insert(arc.end(), line.Points.begin(), line.Points.end()); };
  const TPoint s = EllipsePoint(x1, y1, x2, y2, start);
  const TPoint e = EllipsePoint(x1, y1, x2, y2, end);
  const TPoint c{static_cast<int>((0LL + x1 + x2) / 2), static_cast<int>((0LL + y1 + y2) / 2)};
  std::vector<TPoint> inside = ellipse.Interior;
  inside.insert(inside.end(), ellipse.Outline.begin(), ellipse.Outline.end());
  std::vector<TPoint> region;
  if (kind == 1) {
    addLine(ClipLinePixels(s.X, s.Y, e.X, e.Y, true, window));
    // The chord cuts the ellipse; the part on the side of the arc's middle is filled.
    constexpr double kTurn = 2 * std::numbers::pi;
    double sweep = std::fmod(end - start + 2 * kTurn, kTurn);
    if (sweep < 1e-12) sweep = kTurn;
    const double mid = start + sweep / 2;
    const TPoint m = EllipsePoint(x1, y1, x2, y2, mid);
    auto side = [&](double px, double py) {
      return (double(e.X) - s.X) * (py - s.Y) - (double(e.Y) - s.Y) * (px - s.X);
    };
    const bool arcSide = side(m.X + 0.5, m.Y + 0.5) >= 0;
    for (const TPoint& p : inside) {
      if ((side(p.X + 0.5, p.Y + 0.5) >= 0) == arcSide) region.push_back(p);
    }
  } else {
    addLine(ClipLinePixels(c.X, c.Y, s.X, s.Y, true, window));
    addLine(ClipLinePixels(c.X, c.Y, e.X, e.Y, true, window));
    for (const TPoint& p : inside) {
      if (inSweep(p)) region.push_back(p);
    }
  }
  Normalize(region);
  return {std::move(arc), std::move(region)};
}

namespace {

// Whether the centre of a pixel lies on the counter-clockwise sweep of ArcPixels, as
// AngleInSweep(AngleInBox(...)) decides it. Points are taken in doubled coordinates relative to
// the box's centre (y up), where pixel centres and the radials' points are whole numbers, so the
// signs of the cross products are exact. The angles decide only where they could disagree with
// the exact signs: a pixel centre within a hair's breadth of an end radial (the angles hold a
// slack of 1e-12 and round in their last place), the centre itself, and a sweep whose radials
// nearly coincide without coinciding (the angles take it for the full turn).
class TSweep {
 public:
  TSweep(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
      : x1_(x1), y1_(y1), x2_(x2), y2_(y2), sumX_(int64_t{x1} + x2), sumY_(int64_t{y1} + y2) {
    s_ = Radial(x3, y3);
    e_ = Radial(x4, y4);
    start_ = AngleInBox(x1, y1, x2, y2, x3, y3);
    end_ = AngleInBox(x1, y1, x2, y2, x4, y4);
    sLength_ = Length2(s_);
    eLength_ = Length2(e_);
    const __int128 turn = Cross(s_, e_);
    if (sLength_ == 0 || eLength_ == 0) {
      kind_ = kByAngles;
    } else if (turn == 0) {
      kind_ = Dot(s_, e_) > 0 ? kFull : kHalf;
    } else if (Dot(s_, e_) > 0 && Near(turn, sLength_, eLength_)) {
      kind_ = kByAngles;
    } else {
      kind_ = turn > 0 ? kNarrow : kWide;
    }
  }

  bool Contains(int px, int py) const {
    if (kind_ == kFull) return true;
    const TVec p{2 * int64_t{px} + 1 - sumX_, sumY_ - 2 * int64_t{py} - 1};
    if (kind_ == kByAngles || (p.X == 0 && p.Y == 0)) return ByAngles(px, py);
    const __int128 fromStart = Cross(s_, p), toEnd = Cross(p, e_);
    const double length = Length2(p);
    if ((Dot(s_, p) > 0 && Near(fromStart, sLength_, length)) || (Dot(e_, p) > 0 && Near(toEnd, eLength_, length)))
      return ByAngles(px, py);
    switch (kind_) {
      case kNarrow: return fromStart >= 0 && toEnd >= 0;
      case kWide: return fromStart >= 0 || toEnd >= 0;
      default: return fromStart >= 0;  // half a turn
    }
  }

 private:
  struct TVec {
    int64_t X = 0, Y = 0;
  };
  enum TKind { kFull, kHalf, kNarrow, kWide, kByAngles };

  TVec Radial(int x, int y) const { return {2 * int64_t{x} - sumX_, sumY_ - 2 * int64_t{y}}; }
  static __int128 Cross(const TVec& a, const TVec& b) { return __int128{a.X} * b.Y - __int128{a.Y} * b.X; }
  static __int128 Dot(const TVec& a, const TVec& b) { return __int128{a.X} * b.X + __int128{a.Y} * b.Y; }
  static double Length2(const TVec& a) { return double(a.X) * double(a.X) + double(a.Y) * double(a.Y); }
  // The sine of the angle between two directions below 1e-9 (the cross product against the
  // product of the lengths), far beyond where the angles' slack and rounding reach.
  static bool Near(__int128 cross, double length2A, double length2B) {
    const double c = static_cast<double>(cross);
    return c * c <= 1e-18 * length2A * length2B;
  }
  bool ByAngles(int px, int py) const {
    return AngleInSweep(AngleInBox(x1_, y1_, x2_, y2_, px + 0.5, py + 0.5), start_, end_);
  }

  int x1_, y1_, x2_, y2_;
  int64_t sumX_, sumY_;
  TVec s_, e_;
  double start_ = 0, end_ = 0, sLength_ = 0, eLength_ = 0;
  TKind kind_ = kByAngles;
};

}  // namespace

ArcShapeRuns ArcShape(int kind, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4,
                      const TRect& window, const TRect& interiorWindow) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  ArcShapeRuns out;
  const TSweep sweep(x1, y1, x2, y2, x3, y3, x4, y4);
  const ShapeRuns ellipse = EllipseRuns(x1, y1, x2, y2, window, kind == 0 ? window : interiorWindow);
  for (const TPoint& p : ellipse.Outline) {
    if (sweep.Contains(p.X, p.Y)) out.Outline.push_back(p);
  }
  if (kind == 0) return out;
  // The chord or the radii, and the inside, as ArcShapePixelsByAngles finds them.
  const double start = AngleInBox(x1, y1, x2, y2, x3, y3);
  const double end = AngleInBox(x1, y1, x2, y2, x4, y4);
  const TPoint s = EllipsePoint(x1, y1, x2, y2, start);
  const TPoint e = EllipsePoint(x1, y1, x2, y2, end);
  auto addLine = [&](int xa, int ya, int xb, int yb) {
    ForEachClippedLinePixel(xa, ya, xb, yb, true, window, [&](int x, int y) { out.Outline.push_back({x, y}); });
  };
  bool arcSide = false;
  auto side = [&](double px, double py) { return (double(e.X) - s.X) * (py - s.Y) - (double(e.Y) - s.Y) * (px - s.X); };
  if (kind == 1) {
    addLine(s.X, s.Y, e.X, e.Y);
    constexpr double kTurn = 2 * std::numbers::pi;
    double span = std::fmod(end - start + 2 * kTurn, kTurn);
    if (span < 1e-12) span = kTurn;
    const TPoint m = EllipsePoint(x1, y1, x2, y2, start + span / 2);
    arcSide = side(m.X + 0.5, m.Y + 0.5) >= 0;
  } else {
    const TPoint c{static_cast<int>((0LL + x1 + x2) / 2), static_cast<int>((0LL + y1 + y2) / 2)};
    addLine(c.X, c.Y, s.X, s.Y);
    addLine(c.X, c.Y, e.X, e.Y);
  }
  auto take = [&](int x, int y) {
    const bool in = kind == 1 ? (side(x + 0.5, y + 0.5) >= 0) == arcSide : sweep.Contains(x, y);
    if (!in) return;
    if (!out.Interior.empty() && out.Interior.back().Row == y && out.Interior.back().Right == x) {
      ++out.Interior.back().Right;
    } else {
      out.Interior.push_back({y, x, x + 1});
    }
  };
  // The ellipse's outline points and interior runs are disjoint and each sorted by row and
  // column: merged, the pixels come in that order and their runs need no sorting.
  std::size_t i = 0;
  const std::vector<TPoint>& rim = ellipse.Outline;
  for (const PixelRun& r : ellipse.Interior) {
    for (; i < rim.size() && (rim[i].Y < r.Row || (rim[i].Y == r.Row && rim[i].X < r.Left)); ++i) take(rim[i].X, rim[i].Y);
    for (int x = r.Left; x < r.Right; ++x) take(x, r.Row);
  }
  for (; i < rim.size(); ++i) take(rim[i].X, rim[i].Y);
  return out;
}

std::vector<TPoint> ArcPixels(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, const TRect& window) {
  return ArcShape(0, x1, y1, x2, y2, x3, y3, x4, y4, window, window).Outline;
}

ShapePixels ArcShapePixels(int kind, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4,
                           const TRect& window, const TRect& interiorWindow) {
  ArcShapeRuns shape = ArcShape(kind, x1, y1, x2, y2, x3, y3, x4, y4, window, interiorWindow);
  return {std::move(shape.Outline), RunPixels(shape.Interior)};
}

std::vector<TPoint> RunPixels(const std::vector<PixelRun>& runs) {
  std::vector<TPoint> out;
  for (const PixelRun& r : runs) {
    for (long long x = r.Left; x < r.Right; ++x) out.push_back({static_cast<int>(x), r.Row});
  }
  return out;
}

bool InRuns(const std::vector<PixelRun>& runs, const TPoint& p) {
  // The first run that ends after p in p's row or lies below it.
  const auto it = std::lower_bound(runs.begin(), runs.end(), p, [](const PixelRun& r, const TPoint& q) {
    return r.Row != q.Y ? r.Row < q.Y : r.Right <= q.X;
  });
  return it != runs.end() && it->Row == p.Y && it->Left <= p.X;
}

void Normalize(std::vector<TPoint>& pixels) {
  auto less = [](const TPoint& a, const TPoint& b) { return a.Y != b.Y ? a.Y < b.Y : a.X < b.X; };
  std::sort(pixels.begin(), pixels.end(), less);
  pixels.erase(std::unique(pixels.begin(), pixels.end()), pixels.end());
}

}  // namespace velix::raster
