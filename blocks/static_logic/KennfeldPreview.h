#pragma once
// The 3-D preview of a characteristic map: the surface seen from a fixed direction, cells
// shaded by height (dark blue high, light blue low, grey where the underside shows), inside a
// labelled box. Plain functions of the grid, painted on any canvas.
#include <functional>
#include <string>

#include "platform/Canvas.h"

namespace velix::blocks {

struct TKennfeldSurface {
  int nx = 2, ny = 2;
  long double xMin = -1, xMax = 1, yMin = -1, yMax = 1;
  std::function<long double(int i, int j)> z;  // 1-based grid value
};

// A point normalised to -0.5..0.5 per axis, turned by -135 degrees about the vertical axis and
// projected from an eye at distance 4.2: the screen point in a w x h area (15 pixels raised),
// and its depth (larger = nearer the eye).
struct TProjected {
  double X = 0, Y = 0;
  double Depth = 0;
};
TProjected ProjectNormalised(double xn, double yn, double zn, int w, int h);

// 255 for the lowest value, 0 for the highest.
int PreviewShade(long double z, long double zMin, long double zMax);
// The fill colour of a front cell from the integer mean of its corner shades.
TColor PreviewCellColor(int meanShade);
inline constexpr TColor kPreviewBackColor = RGB(128, 128, 128);

// Paints the surface on a white w x h area.
void PaintKennfeldPreview(TCanvas& canvas, int w, int h, const TKennfeldSurface& surface);
// A white area with a red cross: the grid cannot be drawn.
void PaintInvalidPreview(TCanvas& canvas, int w, int h);

}  // namespace velix::blocks
