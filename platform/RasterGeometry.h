#pragma once
// Pixel geometry of the headless raster canvas: which pixels a line, an ellipse, a rounded
// rectangle or a polygon covers under the classic rules (bounding rectangles exclude their right
// and bottom edge; a line leaves out its end pixel).
#include <algorithm>
#include <climits>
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

// No clipping: every pixel a shape covers.
inline constexpr TRect kEverywhere{INT_MIN, INT_MIN, INT_MAX, INT_MAX};

// The pixels of ForEachLinePixel that lie in window (right and bottom excluded), found without
// walking the rest of the line, so the work is bounded by the window even for coordinates near
// the ends of the int range. The kept pixels are consecutive in drawing order: Points[j] is
// pixel number First + j of the Total pixels of the whole line (dash patterns count on from it).
struct ClippedLine {
  std::vector<TPoint> Points;
  long long First = 0;
  long long Total = 0;
};
ClippedLine ClipLinePixels(int x0, int y0, int x1, int y1, bool includeLast, const TRect& window);

// The same pixels handed to visit(x, y) one by one, in drawing order, without a list: curves of
// many segments draw them straight into the image. Returns First and Total of ClipLinePixels.
struct LineCount {
  long long First = 0;
  long long Total = 0;
};
template <class F>
inline LineCount ForEachClippedLinePixel(int x0, int y0, int x1, int y1, bool includeLast, const TRect& window,
                                         F&& visit) {
  // Bresenham in closed form: the major axis advances every step; after i steps the minor axis
  // has advanced floor((A + 2iB) / 2A) (A, B: major and minor extent), the error term's
  // rounding. Only the steps whose major coordinate lies in the window are visited; the quotient
  // is divided out once for the first of them and carried on as quotient and remainder.
  using i128 = __int128;
  const long long dx = std::llabs(0LL + x1 - x0), dy = std::llabs(0LL + y1 - y0);
  const bool xMajor = dx >= dy;
  const long long a = xMajor ? dx : dy, b = xMajor ? dy : dx;
  const long long m0 = xMajor ? x0 : y0, n0 = xMajor ? y0 : x0;
  const long long sm = (xMajor ? x0 < x1 : y0 < y1) ? 1 : -1, sn = (xMajor ? y0 < y1 : x0 < x1) ? 1 : -1;
  const long long lo = xMajor ? window.Left : window.Top, hi = xMajor ? window.Right : window.Bottom;
  const long long nlo = xMajor ? window.Top : window.Left, nhi = xMajor ? window.Bottom : window.Right;
  LineCount count;
  count.Total = a + (includeLast ? 1 : 0);
  long long from = sm > 0 ? lo - m0 : m0 - hi + 1, to = sm > 0 ? hi - m0 : m0 - lo + 1;  // [from, to)
  from = std::max(from, 0LL);
  to = std::min(to, count.Total);
  if (from >= to) return count;
  // k = floor((a + 2 i b) / 2a) with remainder r; a == 0 is the single pixel of a point.
  const long long twoA = 2 * a, twoB = 2 * b;
  long long k = 0, r = 0;
  if (a != 0) {
    const i128 num = i128(a) + i128(2) * from * b;
    k = static_cast<long long>(num / twoA);
    r = static_cast<long long>(num % twoA);
  }
  bool first = true;
  for (long long i = from; i < to; ++i) {
    const long long n = n0 + sn * k;
    if (n >= nlo && n < nhi) {
      if (first) count.First = i, first = false;
      const long long m = m0 + sm * i;
      if (xMajor)
        visit(static_cast<int>(m), static_cast<int>(n));
      else
        visit(static_cast<int>(n), static_cast<int>(m));
    }
    r += twoB;  // 2b <= 2a: the quotient grows by one at most
    if (r >= twoA && a != 0) r -= twoA, ++k;
  }
  return count;
}

// The pixels [Left, Right) of one row. Fills are lists of runs, sorted by row and then column,
// that never overlap: a filled shape costs its rows, and painting it a loop along each row.
struct PixelRun {
  int Row = 0, Left = 0, Right = 0;
  friend bool operator==(const PixelRun&, const PixelRun&) = default;
};
// The pixels of runs, row by row.
std::vector<TPoint> RunPixels(const std::vector<PixelRun>& runs);
// Whether p lies in one of the (sorted, disjoint) runs.
bool InRuns(const std::vector<PixelRun>& runs, const TPoint& p);

// The pixels of a closed shape inside its bounding box: the outline (inside pixels with a
// 4-neighbour outside) and the interior (the rest), the interior as runs.
struct ShapeRuns {
  std::vector<TPoint> Outline;
  std::vector<PixelRun> Interior;
};
// Only pixels inside window are listed (whether a pixel is outline still follows the whole shape);
// with interiorWindow the interior only where it lies there. The work grows with the rows of the
// windows, not with the shape's area.
ShapeRuns EllipseRuns(int x1, int y1, int x2, int y2, const TRect& window, const TRect& interiorWindow);
ShapeRuns RoundRectRuns(int x1, int y1, int x2, int y2, int w, int h, const TRect& window,
                        const TRect& interiorWindow);

// The same with the interior as single pixels.
struct ShapePixels {
  std::vector<TPoint> Outline;
  std::vector<TPoint> Interior;
};
ShapePixels EllipsePixels(int x1, int y1, int x2, int y2, const TRect& window = kEverywhere);
ShapePixels EllipsePixels(int x1, int y1, int x2, int y2, const TRect& window, const TRect& interiorWindow);
ShapePixels RoundRectPixels(int x1, int y1, int x2, int y2, int w, int h, const TRect& window = kEverywhere);
ShapePixels RoundRectPixels(int x1, int y1, int x2, int y2, int w, int h, const TRect& window,
                            const TRect& interiorWindow);

// Pixels whose centre lies inside the polygon (alternate rule), those inside window only.
std::vector<PixelRun> PolygonFillRuns(std::span<const TPoint> points, const TRect& window = kEverywhere);
std::vector<TPoint> PolygonFillPixels(std::span<const TPoint> points, const TRect& window = kEverywhere);

// Counter-clockwise angle (radians, screen y pointing down) of p seen from the centre of the box.
double AngleInBox(int x1, int y1, int x2, int y2, double px, double py);
// True when angle a lies on the counter-clockwise sweep from start to end (a full turn when
// start equals end).
bool AngleInSweep(double a, double start, double end);
// The point where the radial at angle a meets the ellipse of the box, rounded to pixels.
TPoint EllipsePoint(int x1, int y1, int x2, int y2, double a);
// The pixels of the arc of the box's ellipse swept counter-clockwise from the radial through
// (x3, y3) to the one through (x4, y4): those outline pixels of the ellipse (as the ellipse of the
// same box draws it, reaching the box's last column and row) whose centre lies on the sweep; only
// the pixels inside window are listed.
std::vector<TPoint> ArcPixels(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, const TRect& window);

// The pixels of the chord (kind 1) or the pie (kind 2) cut from the box's ellipse by the sweep of
// ArcPixels: the outline holds the arc's pixels and the chord's (or the two radii's) line, the
// interior the ellipse's pixels on the arc's side of the chord (within the sweep for a pie),
// sorted. Outline pixels inside window and interior pixels inside interiorWindow are listed.
ShapePixels ArcShapePixels(int kind, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4,
                           const TRect& window, const TRect& interiorWindow);

// The arc (kind 0), chord (1) or pie (2) of ArcPixels and ArcShapePixels with the interior as
// runs: the same pixels in the same order, each tested against the sweep by the signs of cross
// products with the end radials; only a pixel whose centre lies so near a radial that the angles
// could round either way (and every pixel of a sweep that nearly closes) is settled by the angles.
struct ArcShapeRuns {
  std::vector<TPoint> Outline;
  std::vector<PixelRun> Interior;  // empty for an arc
};
ArcShapeRuns ArcShape(int kind, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4,
                      const TRect& window, const TRect& interiorWindow);

// ArcPixels and ArcShapePixels computed pixel by pixel from the angles (AngleInBox, AngleInSweep):
// the plain form of the rule, which the forms above must match pixel for pixel.
std::vector<TPoint> ArcPixelsByAngles(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4,
                                      const TRect& window);
ShapePixels ArcShapePixelsByAngles(int kind, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4,
                                   const TRect& window, const TRect& interiorWindow);

// Sorts and removes duplicates.
void Normalize(std::vector<TPoint>& pixels);

}  // namespace velix::raster
