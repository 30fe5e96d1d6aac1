#include "platform/RasterGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <numbers>

namespace velix::raster {
namespace {

// Outline and interior of the pixels of the box for which `inside` holds.
ShapePixels ClassifyBox(int x1, int y1, int x2, int y2, const std::function<bool(int, int)>& inside) {
  ShapePixels out;
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  for (int y = y1; y < y2; ++y) {
    for (int x = x1; x < x2; ++x) {
      if (!inside(x, y)) continue;
      const bool edge = x == x1 || x == x2 - 1 || y == y1 || y == y2 - 1 || !inside(x - 1, y) ||
                        !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
      (edge ? out.Outline : out.Interior).push_back({x, y});
    }
  }
  return out;
}

// Pixel (x, y) covers [x, x + 1) x [y, y + 1); it belongs to the ellipse with centre (cx, cy)
// and radii rx, ry (continuous coordinates) when its centre does.
bool InEllipse(double cx, double cy, double rx, double ry, int x, int y) {
  if (rx <= 0 || ry <= 0) return false;
  const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
  return dx * dx + dy * dy <= 1.0 + 1e-9;
}

}  // namespace

std::vector<TPoint> LinePixels(int x0, int y0, int x1, int y1, bool includeLast) {
  std::vector<TPoint> out;
  ForEachLinePixel(x0, y0, x1, y1, includeLast, [&out](int x, int y) { out.push_back({x, y}); });
  return out;
}

ShapePixels EllipsePixels(int x1, int y1, int x2, int y2) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  const double cx = (x1 + x2) / 2.0, cy = (y1 + y2) / 2.0;
  const double rx = (x2 - x1) / 2.0, ry = (y2 - y1) / 2.0;
  return ClassifyBox(x1, y1, x2, y2, [&](int x, int y) {
    return x >= x1 && x < x2 && y >= y1 && y < y2 && InEllipse(cx, cy, rx, ry, x, y);
  });
}

ShapePixels RoundRectPixels(int x1, int y1, int x2, int y2, int w, int h) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  const double rx = std::clamp(std::abs(w), 0, x2 - x1) / 2.0;
  const double ry = std::clamp(std::abs(h), 0, y2 - y1) / 2.0;
  return ClassifyBox(x1, y1, x2, y2, [&](int x, int y) {
    if (x < x1 || x >= x2 || y < y1 || y >= y2) return false;
    if (rx <= 0 || ry <= 0) return true;
    // Outside the four corner squares the box is full; inside them the corner ellipse decides.
    const double px = x + 0.5, py = y + 0.5;
    const double cx = std::clamp(px, x1 + rx, x2 - rx), cy = std::clamp(py, y1 + ry, y2 - ry);
    if (cx == px || cy == py) return true;
    return InEllipse(cx, cy, rx, ry, x, y);
  });
}

std::vector<TPoint> PolygonFillPixels(std::span<const TPoint> points) {
  std::vector<TPoint> out;
  if (points.size() < 3) return out;
  int top = points[0].Y, bottom = points[0].Y;
  for (const TPoint& p : points) {
    top = std::min(top, p.Y);
    bottom = std::max(bottom, p.Y);
  }
  std::vector<double> xs;
  for (int y = top; y < bottom; ++y) {
    const double yc = y + 0.5;
    xs.clear();
    for (std::size_t i = 0; i < points.size(); ++i) {
      const TPoint& a = points[i];
      const TPoint& b = points[(i + 1) % points.size()];
      if ((a.Y <= yc) == (b.Y <= yc)) continue;
      xs.push_back(a.X + (yc - a.Y) * (b.X - a.X) / static_cast<double>(b.Y - a.Y));
    }
    std::sort(xs.begin(), xs.end());
    for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
      // Pixels whose centre x + 0.5 lies in [xs[k], xs[k+1]).
      for (int x = static_cast<int>(std::ceil(xs[k] - 0.5)); x + 0.5 < xs[k + 1]; ++x) out.push_back({x, y});
    }
  }
  return out;
}

double AngleInBox(int x1, int y1, int x2, int y2, double px, double py) {
  const double cx = (x1 + x2) / 2.0, cy = (y1 + y2) / 2.0;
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
  const double cx = (x1 + x2) / 2.0, cy = (y1 + y2) / 2.0;
  const double rx = (x2 - x1) / 2.0, ry = (y2 - y1) / 2.0;
  const int x = static_cast<int>(std::floor(cx + rx * std::cos(a)));
  const int y = static_cast<int>(std::floor(cy - ry * std::sin(a)));
  return {std::clamp(x, std::min(x1, x2 - 1), std::max(x1, x2 - 1)),
          std::clamp(y, std::min(y1, y2 - 1), std::max(y1, y2 - 1))};
}

void Normalize(std::vector<TPoint>& pixels) {
  auto less = [](const TPoint& a, const TPoint& b) { return a.Y != b.Y ? a.Y < b.Y : a.X < b.X; };
  std::sort(pixels.begin(), pixels.end(), less);
  pixels.erase(std::unique(pixels.begin(), pixels.end()), pixels.end());
}

}  // namespace velix::raster
