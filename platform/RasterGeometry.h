#pragma once
// Pixel geometry of the headless raster canvas: which pixels a line, an ellipse, a rounded
// rectangle or a polygon covers under the classic rules (bounding rectangles exclude their right
// and bottom edge; a line leaves out its end pixel).
#include <cstdlib>
#include <vector>

#include "platform/Canvas.h"

namespace velix::raster {

// Calls visit(x, y) for each pixel of the line from (x0, y0) to (x1, y1) in drawing order
// (Bresenham); the end pixel only when includeLast is set. Inline, so curve drawing pays no
// list per segment.
template <class F>
inline void ForEachLinePixel(int x0, int y0, int x1, int y1, bool includeLast, F&& visit) {
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  int x = x0, y = y0;
  while (x != x1 || y != y1) {
    visit(x, y);
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x += sx;
    if (e2 <= dx) err += dx, y += sy;
  }
  if (includeLast) visit(x, y);
}

// The pixels of ForEachLinePixel as a list.
std::vector<TPoint> LinePixels(int x0, int y0, int x1, int y1, bool includeLast);

// The pixels of a closed shape inside its bounding box: the outline (inside pixels with a
// 4-neighbour outside) and the interior (the rest).
struct ShapePixels {
  std::vector<TPoint> Outline;
  std::vector<TPoint> Interior;
};
ShapePixels EllipsePixels(int x1, int y1, int x2, int y2);
ShapePixels RoundRectPixels(int x1, int y1, int x2, int y2, int w, int h);

// Pixels whose centre lies inside the polygon (alternate rule).
std::vector<TPoint> PolygonFillPixels(std::span<const TPoint> points);

// Counter-clockwise angle (radians, screen y pointing down) of p seen from the centre of the box.
double AngleInBox(int x1, int y1, int x2, int y2, double px, double py);
// True when angle a lies on the counter-clockwise sweep from start to end (a full turn when
// start equals end).
bool AngleInSweep(double a, double start, double end);
// The point where the radial at angle a meets the ellipse of the box, rounded to pixels.
TPoint EllipsePoint(int x1, int y1, int x2, int y2, double a);

// Sorts and removes duplicates.
void Normalize(std::vector<TPoint>& pixels);

}  // namespace velix::raster
