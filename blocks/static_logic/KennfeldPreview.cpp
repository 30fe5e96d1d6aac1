#include "blocks/static_logic/KennfeldPreview.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/rtl/Format.h"

namespace velix::blocks {

namespace {

constexpr double kEye = 4.2;
constexpr double kTurn = -135.0 * 3.14159265358979323846 / 180.0;
constexpr int kRaise = 15;

// A range end as the run-time library's Format writes it (decimal point, no locale), trimmed.
std::string RangeText(long double v) {
  std::string s = rtl::Format("%6.5g", {v});
  s.erase(0, s.find_first_not_of(' '));
  return s;
}

// The share of the way from lo to hi at which v lies. Cell values may reach the ends of the
// extended range, where hi - lo or lo + hi would overflow; halves cannot, and scaling by two
// changes no rounding. A quotient that still is not a number (an infinite cell) counts as 0.
long double Share(long double v, long double lo, long double hi) {
  const long double half = hi / 2 - lo / 2;
  if (half == 0) return 0;
  const long double q = (v / 2 - lo / 2) / half;
  return std::isfinite(q) ? q : 0;
}

// v normalised to -0.5..0.5 over lo..hi; the middle for an empty range.
double Normalised(long double v, long double lo, long double hi) {
  if (hi / 2 - lo / 2 == 0) return 0;
  return static_cast<double>(std::clamp(Share(v, lo, hi), 0.0L, 1.0L) - 0.5L);
}

// Twice the signed area of the projected quadrilateral.
double Orientation(const std::array<TProjected, 4>& q) {
  double a = 0;
  for (int k = 0; k < 4; ++k) {
    const TProjected& p = q[k];
    const TProjected& n = q[(k + 1) % 4];
    a += p.X * n.Y - n.X * p.Y;
  }
  return a;
}

TPoint Pixel(const TProjected& p) { return {static_cast<int>(std::lround(p.X)), static_cast<int>(std::lround(p.Y))}; }

struct TCell {
  std::array<TProjected, 4> Corners;
  double Depth;
  TColor Fill;
};

}  // namespace

TProjected ProjectNormalised(double xn, double yn, double zn, int w, int h) {
  const double c = std::cos(kTurn), s = std::sin(kTurn);
  const double X = xn * c - yn * s;
  const double Z = xn * s + yn * c;  // depth, towards the eye
  const double Y = zn;               // vertical
  const double sx = kEye * X / (kEye - Z);
  const double sy = (Y - 2) * kEye / (Z - kEye) - 2;
  return {w / 2.0 + sx * w / 2.0, h / 2.0 + sy * h / 2.0 - kRaise, Z};
}

int PreviewShade(long double z, long double zMin, long double zMax) {
  const long double share = std::clamp(Share(z, zMin, zMax), 0.0L, 1.0L);
  return 255 - static_cast<int>(std::nearbyint(share * 255));
}

TColor PreviewCellColor(int meanShade) {
  const int level = static_cast<int>(std::nearbyint(meanShade / 256.0 * 128 + 128));
  return RGB(0, 0, std::clamp(level, 0, 255));
}

void PaintInvalidPreview(TCanvas& canvas, int w, int h) {
  canvas.Brush.Color = clWhite;
  canvas.Brush.Style = bsSolid;
  canvas.FillRect({0, 0, w, h});
  canvas.Pen.Color = RGB(255, 0, 0);
  canvas.Pen.Width = 2;
  canvas.Pen.Style = psSolid;
  canvas.MoveTo(10, 0);
  canvas.LineTo(w - 10, h);
  canvas.MoveTo(10, h);
  canvas.LineTo(w - 10, 0);
}

void PaintKennfeldPreview(TCanvas& canvas, int w, int h, const TKennfeldSurface& s) {
  canvas.Brush.Color = clWhite;
  canvas.Brush.Style = bsSolid;
  canvas.FillRect({0, 0, w, h});
  long double zMin = 1e30L, zMax = -1e30L;
  for (int i = 1; i <= s.nx; ++i)
    for (int j = 1; j <= s.ny; ++j) {
      zMin = std::min(zMin, s.z(i, j));
      zMax = std::max(zMax, s.z(i, j));
    }
  if (zMax == zMin) zMax = zMin + 0.1L;
  // Grid point k of n lies at the share (k - 1) / (n - 1) of its axis's range.
  auto grid = [](int k, int n, long double lo, long double hi) {
    return hi / 2 - lo / 2 == 0 ? 0.0 : static_cast<double>(static_cast<long double>(k - 1) / (n - 1) - 0.5L);
  };
  auto point = [&](int i, int j) {
    return ProjectNormalised(grid(i, s.nx, s.xMin, s.xMax), grid(j, s.ny, s.yMin, s.yMax),
                             Normalised(s.z(i, j), zMin, zMax), w, h);
  };
  // A flat cell is seen from above; its orientation on the screen marks the front side.
  const double front = Orientation({ProjectNormalised(-0.5, -0.5, 0, w, h), ProjectNormalised(0.5, -0.5, 0, w, h),
                                    ProjectNormalised(0.5, 0.5, 0, w, h), ProjectNormalised(-0.5, 0.5, 0, w, h)});
  std::vector<TCell> cells;
  cells.reserve(static_cast<size_t>((s.nx - 1) * (s.ny - 1)));
  for (int i = 1; i < s.nx; ++i)
    for (int j = 1; j < s.ny; ++j) {
      TCell c{{point(i, j), point(i + 1, j), point(i + 1, j + 1), point(i, j + 1)}, 0, clWhite};
      for (const TProjected& p : c.Corners) c.Depth += p.Depth / 4;
      const int mean = (PreviewShade(s.z(i, j), zMin, zMax) + PreviewShade(s.z(i + 1, j), zMin, zMax) +
                        PreviewShade(s.z(i + 1, j + 1), zMin, zMax) + PreviewShade(s.z(i, j + 1), zMin, zMax)) /
                       4;
      c.Fill = Orientation(c.Corners) * front < 0 ? kPreviewBackColor : PreviewCellColor(mean);
      cells.push_back(c);
    }
  std::stable_sort(cells.begin(), cells.end(), [](const TCell& a, const TCell& b) { return a.Depth < b.Depth; });
  canvas.Pen.Width = 1;
  canvas.Pen.Style = psSolid;
  canvas.Pen.Color = clBlack;
  for (const TCell& c : cells) {
    const TPoint q[4] = {Pixel(c.Corners[0]), Pixel(c.Corners[1]), Pixel(c.Corners[2]), Pixel(c.Corners[3])};
    canvas.Brush.Color = c.Fill;
    canvas.Polygon(q);
  }
  // The box: edges through the corner farthest from the eye are hidden and drawn dotted.
  std::array<TProjected, 8> corner;
  int far = 0;
  for (int k = 0; k < 8; ++k) {
    corner[k] = ProjectNormalised(k & 1 ? 0.5 : -0.5, k & 2 ? 0.5 : -0.5, k & 4 ? 0.5 : -0.5, w, h);
    if ((k & 4) == 0 && corner[k].Depth < corner[far].Depth) far = k;
  }
  canvas.Brush.Style = bsClear;
  for (int a = 0; a < 8; ++a)
    for (int bit : {1, 2, 4}) {
      const int b = a | bit;
      if (b == a) continue;
      canvas.Pen.Style = a == far || b == far ? psDot : psSolid;
      const TPoint p = Pixel(corner[a]), q = Pixel(corner[b]);
      canvas.MoveTo(p.X, p.Y);
      canvas.LineTo(q.X, q.Y);
    }
  canvas.Pen.Style = psSolid;
  canvas.Font.Size = 8;
  canvas.Font.Color = clBlack;
  // Labels sit beside the lower x and y edges and the vertical edge on the left, pushed away
  // from the middle of the box so they do not cover it.
  const TProjected middle = ProjectNormalised(0, 0, 0, w, h);
  auto label = [&](double xn, double yn, double zn, const std::string& text) {
    const TProjected p = ProjectNormalised(xn, yn, zn, w, h);
    double dx = p.X - middle.X, dy = p.Y - middle.Y;
    const double len = std::hypot(dx, dy);
    if (len > 0) dx /= len, dy /= len;
    const int tw = canvas.TextWidth(text), th = canvas.TextHeight(text);
    canvas.TextOut(static_cast<int>(std::lround(p.X + dx * (8 + tw / 2.0) - tw / 2.0)),
                   static_cast<int>(std::lround(p.Y + dy * (6 + th / 2.0) - th / 2.0)), text);
  };
  label(0, -0.5, -0.5, "x");
  label(-0.4, -0.5, -0.5, RangeText(s.xMin));
  label(0.4, -0.5, -0.5, RangeText(s.xMax));
  label(-0.5, 0, -0.5, "y");
  label(-0.5, -0.4, -0.5, RangeText(s.yMin));
  label(-0.5, 0.5, -0.5, RangeText(s.yMax));
  label(0.5, -0.5, 0, "z");
  label(0.5, -0.5, -0.4, RangeText(zMin));
  label(0.5, -0.5, 0.5, RangeText(zMax));
  canvas.Brush.Style = bsSolid;
}

}  // namespace velix::blocks
