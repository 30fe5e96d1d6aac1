#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/RasterCanvas.h"
#include "platform/RasterGeometry.h"

// Damaged pictures can carry coordinates far outside any image. The raster canvas must then do
// work bounded by the image, and for ordinary coordinates leave exactly the pixels it always did.

namespace velix {
namespace {

std::uint64_t Checksum(const TBitmap& b) {
  std::uint64_t h = 1469598103934665603ULL;  // FNV-1a over the pixels
  for (int y = 0; y < b.Height(); ++y) {
    for (int x = 0; x < b.Width(); ++x) {
      h = (h ^ static_cast<std::uint64_t>(b.Pixel(x, y))) * 1099511628211ULL;
    }
  }
  return h;
}

using Paint = std::function<void(TRasterCanvas&)>;

void Pens(TRasterCanvas& c, TPenStyle style, int width, TPenMode mode = pmCopy) {
  c.Pen.Style = style;
  c.Pen.Width = width;
  c.Pen.Mode = mode;
  c.Pen.Color = clBlue;
  c.Brush.Color = clRed;
}

// Shapes inside, across and around the 40 x 30 image, with dashed, wide and combining pens.
// The checksums were taken from the canvas before drawing was clipped to the image.
struct PixelCase {
  const char* Name;
  Paint Draw;
  std::uint64_t Expected;
};

// Each case drawn on a white 40 x 30 image must leave the pixels its checksum was taken from.
void ExpectChecksums(const std::vector<PixelCase>& cases) {
  for (const PixelCase& k : cases) {
    TBitmap bmp(40, 30, clWhite);
    TRasterCanvas c(bmp);
    k.Draw(c);
    EXPECT_EQ(Checksum(bmp), k.Expected) << k.Name;
  }
}

const std::vector<PixelCase>& PixelCases() {
  static const std::vector<PixelCase> cases = {
      {"lines", [](TRasterCanvas& c) {
         Pens(c, psDashDot, 1);
         c.MoveTo(-50, -7); c.LineTo(60, 44); c.LineTo(3, -90); c.LineTo(39, 29); c.LineTo(-3, 12);
         Pens(c, psSolid, 3, pmXor);
         c.MoveTo(41, 0); c.LineTo(-2, 31); c.MoveTo(5, 5); c.LineTo(5, 5);
       }, 1702829470608273374ULL},
      {"rectangles", [](TRasterCanvas& c) {
         Pens(c, psDash, 1);
         c.Rectangle(-30, -20, 25, 18);
         Pens(c, psSolid, 4, pmNotXor);
         c.Rectangle(10, 8, 70, 50);
         c.Brush.Style = bsDiagCross;
         c.FillRect({-5, 20, 60, 40});
         c.FrameRect({-3, -3, 43, 33});
       }, 3611964592423880212ULL},
      {"ellipses", [](TRasterCanvas& c) {
         Pens(c, psSolid, 2);
         c.Ellipse(-20, -10, 30, 25);
         Pens(c, psClear, 1, pmXor);
         c.Ellipse(15, 12, 60, 45);
         Pens(c, psSolid, 1);
         c.Ellipse(5, 5, 12, 9);
       }, 9850357482141315284ULL},
      {"round rectangles", [](TRasterCanvas& c) {
         Pens(c, psSolid, 1);
         c.RoundRect(-10, -12, 35, 20, 16, 12);
         Pens(c, psSolid, 3, pmXor);
         c.RoundRect(20, 10, 55, 44, 40, 90);
       }, 5686049101531696720ULL},
      {"polygons", [](TRasterCanvas& c) {
         Pens(c, psDot, 1);
         const std::vector<TPoint> star = {{20, -15}, {30, 40}, {-10, 5}, {50, 5}, {10, 40}};
         c.Polygon(star);
         Pens(c, psSolid, 2, pmXor);
         const std::vector<TPoint> tri = {{-8, 29}, {45, 2}, {38, 36}};
         c.Polygon(tri);
         Pens(c, psDashDotDot, 1);
         const std::vector<TPoint> zig = {{-20, 0}, {10, 29}, {25, -4}, {60, 25}};
         c.Polyline(zig);
       }, 2796977489401737891ULL},
      {"arcs", [](TRasterCanvas& c) {
         Pens(c, psSolid, 1);
         c.Arc(-20, -15, 45, 35, 40, 0, -10, 30);
         Pens(c, psSolid, 2);
         c.Pie(5, 3, 60, 50, 60, 10, 0, 0);
         Pens(c, psSolid, 1, pmXor);
         c.Chord(-15, 8, 30, 40, -15, 8, 30, 40);
       }, 7679796863438448416ULL},
  };
  return cases;
}

TEST(RasterCanvasClipTest, OrdinaryCoordinatesLeaveTheSamePixels) {
  ExpectChecksums(PixelCases());
}

// Filled shapes are painted along their rows. Brushes of every kind under combining pen modes,
// wide pens that cover part of the fill, shapes cut by the image's edges, shapes covering the
// whole image and shapes wholly outside must leave exactly the pixels the canvas left when it
// painted fills as sets of single pixels; the checksums were taken from that canvas.
TEST(RasterCanvasClipTest, FillsAlongRowsLeaveTheSamePixels) {
  auto pattern = [] {
    auto b = std::make_shared<TBitmap>(3, 2, clYellow);
    b->SetPixel(1, 0, clGreen);
    b->SetPixel(2, 1, clNavy);
    return b;
  };
  const std::vector<PixelCase> cases = {
      {"hatched and patterned brushes", [&](TRasterCanvas& c) {
         Pens(c, psSolid, 1, pmXor);
         c.Brush.Style = bsDiagCross;
         c.BrushOrigin = {3, -2};
         c.Ellipse(-12, 4, 26, 41);
         c.Brush.Style = bsBDiagonal;
         c.RoundRect(18, -9, 47, 17, 11, 7);
         c.Brush.Bitmap = pattern();
         c.BrushOrigin = {1, 1};
         const std::vector<TPoint> p = {{2, 2}, {38, 9}, {-6, 27}};
         c.Polygon(p);
       }, 10203681301126487103ULL},
      {"wide pens over fills", [](TRasterCanvas& c) {
         Pens(c, psSolid, 5, pmXor);
         c.Ellipse(3, -6, 37, 24);
         Pens(c, psDash, 1, pmNotXor);
         c.Rectangle(-4, 6, 33, 41);
         Pens(c, psDashDotDot, 1, pmMask);
         c.Brush.Color = clLime;
         const std::vector<TPoint> p = {{-9, -9}, {49, 15}, {5, 38}, {27, -4}, {12, 44}};
         c.Polygon(p);
         Pens(c, psSolid, 7, pmMergePenNot);
         c.Pie(-20, -20, 30, 25, 30, 0, -20, 10);
       }, 10706839047681503814ULL},
      {"shapes over and around the image", [](TRasterCanvas& c) {
         Pens(c, psSolid, 1);
         c.Ellipse(-40000, -38000, 40000, 41000);
         Pens(c, psClear, 1, pmXor);
         c.Brush.Color = clNavy;
         c.Ellipse(-3000, 14, 3000, 700);
         c.RoundRect(-90000, -90000, 90000, 90000, 179950, 179990);
         c.Ellipse(100000, 100000, 100050, 100040);
         c.Ellipse(-60, -60, -1, -1);
         Pens(c, psSolid, 2, pmNot);
         const std::vector<TPoint> p = {{-5000, 15}, {20, -5000}, {5000, 15}, {20, 5000}};
         c.Polygon(p);
         Pens(c, psClear, 1, pmXor);
         const std::vector<TPoint> q = {{100, 100}, {140, 100}, {120, 130}};
         c.Polygon(q);
         c.Chord(-500, -500, 540, 530, 600, 0, -600, 29);
       }, 10606111190591725599ULL},
      {"pen-less outlines and the background fills", [](TRasterCanvas& c) {
         Pens(c, psClear, 1, pmXor);
         const std::vector<TPoint> star = {{20, -15}, {30, 40}, {-10, 5}, {50, 5}, {10, 40}};
         c.Polygon(star);
         c.Brush.Color = static_cast<TColor>(CLR_INVALID);
         c.FillRect({5, 5, 15, 12});
         c.Brush.Color = clTeal;
         Pens(c, psSolid, 1);
         c.Ellipse(0, 0, 25, 20);
         c.Brush.Color = clOlive;
         c.FloodFill(36, 2, clWhite, fsSurface);
         c.Brush.Style = bsHorizontal;
         c.TextRect({20, 18, 60, 40}, 22, 20, "ab c");
       }, 15497708880004004238ULL},
  };
  ExpectChecksums(cases);
}

// Curved outlines are covered by the pen point by point. Pens wide and narrow, dashed styles
// (which do not run along curves), combining modes and no pen at all, over curves cut by the
// image's edges, flat and thin ones, and huge ones crossing the image under pens far wider than
// it, must leave exactly the pixels the canvas left when each outline point was a stroke of its
// own; the checksums were taken from that canvas.
TEST(RasterCanvasClipTest, CurvedOutlinesUnderEveryPenLeaveTheSamePixels) {
  const std::vector<PixelCase> cases = {
      {"wide and combining pens", [](TRasterCanvas& c) {
         Pens(c, psSolid, 6, pmXor);
         c.Ellipse(-9, -4, 27, 21);
         Pens(c, psDash, 1, pmNotXor);
         c.Ellipse(12, 3, 51, 36);
         Pens(c, psDot, 3, pmMerge);
         c.Brush.Style = bsFDiagonal;
         c.RoundRect(4, 14, 38, 41, 13, 9);
         Pens(c, psSolid, 4, pmNot);
         c.Arc(-15, -10, 35, 28, 30, 0, -5, 25);
       }, 12808568244592181569ULL},
      {"flat and thin curves", [](TRasterCanvas& c) {
         Pens(c, psSolid, 1);
         c.Ellipse(-10, 4, 50, 5);
         c.Ellipse(3, 8, 37, 10);
         Pens(c, psSolid, 3, pmXor);
         c.Ellipse(20, -30, 21, 60);
         c.Ellipse(30, -5, 32, 40);
         Pens(c, psClear, 1, pmXor);
         c.Ellipse(-100, 20, 140, 23);
         Pens(c, psSolid, 2, pmMaskPenNot);
         c.RoundRect(-5, 25, 45, 27, 30, 30);
         c.Chord(5, 12, 36, 15, 0, 0, 40, 30);
       }, 1238509609796702155ULL},
      {"huge curves under wide pens", [](TRasterCanvas& c) {
         Pens(c, psSolid, 900445, pmXor);
         c.Ellipse(20, -900145, 160, 300);
         Pens(c, psSolid, 70, pmNotXor);
         c.Ellipse(-3000, 10, 3000, 80);
         Pens(c, psDashDot, 9, pmXor);
         c.Brush.Style = bsClear;
         c.Ellipse(-50, -1000000, 35, 1000000);
         Pens(c, psSolid, 25, pmXor);
         c.Brush.Style = bsBDiagonal;
         c.RoundRect(-200000, 7, 200000, 40000, 300, 40);
         Pens(c, psSolid, 31, pmMergeNotPen);
         c.Pie(-40000, -38000, 40000, 41000, 0, 9, 40, 9);
         Pens(c, psSolid, 17, pmXor);
         c.Chord(15, -90000, 26, 90000, 0, -90000, 0, 90000);
         Pens(c, psSolid, 12, pmXor);
         c.Arc(-70, -900, 110, 900, 40, -900, 40, 900);
       }, 292224072690528630ULL},
  };
  ExpectChecksums(cases);
}

// Polylines under pens as wide as or far wider than the image: where a line pixel's nib holds
// the whole image, the image is the pen's; where none does (the polyline's last point is not
// drawn, an empty piece draws nothing, a point beyond the reach the pieces are cut to is not
// drawn) the pixels are the nibs' own. Each must leave exactly the pixels the canvas left when
// it walked every piece pixel by pixel; the checksums were taken from that canvas.
TEST(RasterCanvasClipTest, PolylinesUnderPensHoldingTheImageLeaveTheSamePixels) {
  const auto backdrop = [](TRasterCanvas& c) {
    Pens(c, psSolid, 1);
    c.Brush.Style = bsDiagCross;
    c.Ellipse(-5, -5, 30, 25);
  };
  const auto spring = [](int first, int count) {
    std::vector<TPoint> pts;
    for (int k = 0; k < count; ++k) pts.push_back({first + k * 290 / count, k % 2 == 0 ? 580 : 530});
    return pts;
  };
  const std::vector<PixelCase> cases = {
      {"spring far below under a pen far wider than the image", [&](TRasterCanvas& c) {
         backdrop(c);
         Pens(c, psSolid, 22336, pmXor);
         c.Polyline(spring(-100, 4000));
         Pens(c, psDash, 61, pmNotXor);
         const TPoint across[] = {{20, 15}, {25, 15}, {-3, 40}};
         c.Polyline(across);
       }, 17309871294575683108ULL},
      {"a nib that holds the image only at the undrawn last point", [&](TRasterCanvas& c) {
         backdrop(c);
         Pens(c, psSolid, 40, pmXor);
         const TPoint last[] = {{-60, 15}, {19, 15}};
         c.Polyline(last);
         Pens(c, psSolid, 40, pmNotXor);
         const TPoint empty[] = {{0, 12}, {19, 12}, {19, 12}};
         c.Polyline(empty);
       }, 3628338364025340544ULL},
      {"thousands of pieces over the same lines", [&](TRasterCanvas& c) {
         backdrop(c);
         const TPoint star[] = {{-3, 4}, {30, 27}, {12, -2}, {41, 20}, {5, 22}, {22, 9}};
         std::vector<TPoint> zigzag;  // the same few lines walked again and again
         for (int k = 0; k < 3000; ++k) zigzag.push_back(star[k % 5 + (k / 500) % 2]);
         Pens(c, psDash, 1, pmXor);
         c.Polyline(zigzag);
         Pens(c, psDashDot, 1, pmNotXor);
         c.Brush.Style = bsSolid;
         c.Polyline(std::span(zigzag).subspan(100, 1500));
         Pens(c, psSolid, 3, pmXor);
         c.Polyline(std::span(zigzag).subspan(7, 2000));
       }, 6780303991465239365ULL},
      {"a pen wider than the reach the pieces are cut to", [&](TRasterCanvas& c) {
         backdrop(c);
         Pens(c, psSolid, 1 << 22, pmXor);
         const TPoint beyond[] = {{20, -2000000}, {20, -1999990}};
         c.Polyline(beyond);
         Pens(c, psSolid, 1 << 22, pmNotXor);
         const TPoint into[] = {{20, -2000000}, {20, 10}};
         c.Polyline(into);
       }, 3096413057698375204ULL},
  };
  ExpectChecksums(cases);
}

// The closed-form line walk must give exactly the pixels of the step-by-step walk, in order,
// and keep the consecutive run inside the window.
TEST(RasterCanvasClipTest, ClippedLinesMatchTheFullWalk) {
  const TRect window{-3, -2, 9, 7};
  const int ends[] = {-13, -4, -1, 0, 2, 5, 8, 11, 17};
  for (int x0 : ends) for (int y0 : ends) for (int x1 : ends) for (int y1 : ends) for (bool last : {false, true}) {
    const std::vector<TPoint> all = raster::LinePixels(x0, y0, x1, y1, last);
    const raster::ClippedLine whole = raster::ClipLinePixels(x0, y0, x1, y1, last, raster::kEverywhere);
    ASSERT_EQ(whole.Points, all) << x0 << ',' << y0 << " -> " << x1 << ',' << y1;
    const raster::ClippedLine part = raster::ClipLinePixels(x0, y0, x1, y1, last, window);
    EXPECT_EQ(part.Total, static_cast<long long>(all.size()));
    for (std::size_t j = 0; j < part.Points.size(); ++j) {
      ASSERT_EQ(part.Points[j], all[part.First + j]) << x0 << ',' << y0 << " -> " << x1 << ',' << y1;
    }
    std::size_t inside = 0;
    for (const TPoint& p : all) inside += window.Contains(p.X, p.Y) ? 1 : 0;
    EXPECT_EQ(part.Points.size(), inside);
  }
}

// The outline and interior of curved shapes, found row by row, must be exactly the pixels that
// belong to the shape by its definition (a pixel of the box whose centre the curve holds; outline
// where a 4-neighbour is outside), whatever part of it the windows show.
TEST(RasterCanvasClipTest, CurvedShapesAreThePixelsOfTheirDefinition) {
  auto inEllipse = [](double cx, double cy, double rx, double ry, int x, int y) {
    if (rx <= 0 || ry <= 0) return false;
    const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
    return dx * dx + dy * dy <= 1.0 + 1e-9;
  };
  struct Box { int x1, y1, x2, y2, w, h; };
  const Box boxes[] = {{0, 0, 1, 1, 0, 0},     {2, 3, 3, 9, 4, 4},     {-4, -3, 13, 11, 6, 5},
                       {5, 2, -6, -9, 30, 1}, {-7, -1, 8, 14, 15, 15}, {0, 0, 40, 7, 2, 40},
                       {1, 1, 4, 20, -3, 9},  {-20, -15, 21, 16, 0, 9}};
  const TRect windows[] = {raster::kEverywhere, {-2, -1, 6, 5}, {3, 4, 30, 30}, {-30, -30, 0, 0}};
  for (const Box& b : boxes) {
    for (int kind = 0; kind < 2; ++kind) {
      const int x1 = std::min(b.x1, b.x2), x2 = std::max(b.x1, b.x2), y1 = std::min(b.y1, b.y2), y2 = std::max(b.y1, b.y2);
      const double rx = std::min(std::abs(b.w), x2 - x1) / 2.0, ry = std::min(std::abs(b.h), y2 - y1) / 2.0;
      auto inside = [&](int x, int y) {
        if (x < x1 || x >= x2 || y < y1 || y >= y2) return false;
        if (kind == 0) return inEllipse((x1 + x2) / 2.0, (y1 + y2) / 2.0, (x2 - x1) / 2.0, (y2 - y1) / 2.0, x, y);
        if (rx <= 0 || ry <= 0) return true;
        const double px = x + 0.5, py = y + 0.5;
        const double cx = std::clamp(px, x1 + rx, x2 - rx), cy = std::clamp(py, y1 + ry, y2 - ry);
        return cx == px || cy == py || inEllipse(cx, cy, rx, ry, x, y);
      };
      for (const TRect& outlineWindow : windows) {
        for (const TRect& interiorWindow : windows) {
          std::vector<TPoint> outline, interior;
          for (int y = y1; y < y2; ++y) {
            for (int x = x1; x < x2; ++x) {
              if (!inside(x, y)) continue;
              const bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
              if (edge && outlineWindow.Contains(x, y)) outline.push_back({x, y});
              if (!edge && interiorWindow.Contains(x, y)) interior.push_back({x, y});
            }
          }
          const raster::ShapePixels got =
              kind == 0 ? raster::EllipsePixels(b.x1, b.y1, b.x2, b.y2, outlineWindow, interiorWindow)
                        : raster::RoundRectPixels(b.x1, b.y1, b.x2, b.y2, b.w, b.h, outlineWindow, interiorWindow);
          EXPECT_EQ(got.Outline, outline) << kind << ": " << b.x1 << ',' << b.y1 << ',' << b.x2 << ',' << b.y2;
          EXPECT_EQ(got.Interior, interior) << kind << ": " << b.x1 << ',' << b.y1 << ',' << b.x2 << ',' << b.y2;
        }
      }
    }
  }
}

// Ellipses far larger than the windows, holding them, missing them or passing a pixel from their
// edge: inside the windows they are the pixels of their definition, as for small ones.
TEST(RasterCanvasClipTest, HugeEllipsesAreThePixelsOfTheirDefinitionInTheWindows) {
  const TRect outlineWindow{-3, -3, 43, 33}, interiorWindow{0, 0, 40, 30};
  constexpr int R = 38607;
  struct Ellipse { int cx, cy, rx, ry; };
  const Ellipse ellipses[] = {
      {20, 15, R, R},               {20, 15, 1000000000, 7000},   // holding the windows
      {-R + 39, 15, R, R},          {-R + 43, 15, R, R},          // edge within a pixel of a window's side
      {-R + 44, 15, R, R},          {-R + 45, -R + 34, R, R},     // holding them just
      {-R - 4, 15, R, R},           {-R - 3, 15, R, R},           // edge beside the outline window
      {-R * 3 / 4, -R * 3 / 4, R, R}, {-27290, -27290, R, R},     // box over the windows, edge beside or across
      {20, 15, R, 2},               {20, 15 + R, 5, R},           // thin, across
      {20, R + 18, R, R},           {70, 15, R, R * 2}};
  for (const Ellipse& e : ellipses) {
    const int x1 = e.cx - e.rx, x2 = e.cx + e.rx, y1 = e.cy - e.ry, y2 = e.cy + e.ry;
    auto inside = [&](int x, int y) {
      if (x < x1 || x >= x2 || y < y1 || y >= y2) return false;
      const double dx = (x + 0.5 - e.cx) / e.rx, dy = (y + 0.5 - e.cy) / e.ry;
      return dx * dx + dy * dy <= 1.0 + 1e-9;
    };
    std::vector<TPoint> outline, interior;
    for (int y = outlineWindow.Top; y < outlineWindow.Bottom; ++y) {
      for (int x = outlineWindow.Left; x < outlineWindow.Right; ++x) {
        if (!inside(x, y)) continue;
        const bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
        if (edge) outline.push_back({x, y});
        if (!edge && interiorWindow.Contains(x, y)) interior.push_back({x, y});
      }
    }
    const raster::ShapePixels got = raster::EllipsePixels(x1, y1, x2, y2, outlineWindow, interiorWindow);
    EXPECT_EQ(got.Outline, outline) << e.cx << ',' << e.cy << ' ' << e.rx << ',' << e.ry;
    EXPECT_EQ(got.Interior, interior) << e.cx << ',' << e.cy << ' ' << e.rx << ',' << e.ry;
  }
}

// Long lines whose visible part starts thousands of pixels along them: the walk through the
// window, begun far from the line's start, must still land on the pixels of the full walk.
TEST(RasterCanvasClipTest, LongLinesClippedFarFromTheirStartMatchTheFullWalk) {
  const TRect window{0, 0, 40, 30};
  const struct {
    int X0, Y0, X1, Y1;
  } lines[] = {{-4980, -1988, 3020, 1216}, {4019, 7014, -3981, -6985}, {-9, -9000, 31, 9000}, {20, 8000, 21, -8000},
               {-7777, 15, 7777, 16}, {-5981, -5984, 6019, 6016}};
  for (const auto& l : lines) {
    const std::vector<TPoint> all = raster::LinePixels(l.X0, l.Y0, l.X1, l.Y1, false);
    std::vector<TPoint> inside;
    for (const TPoint& p : all)
      if (window.Contains(p.X, p.Y)) inside.push_back(p);
    ASSERT_FALSE(inside.empty()) << l.X0 << ',' << l.Y0;
    const raster::ClippedLine part = raster::ClipLinePixels(l.X0, l.Y0, l.X1, l.Y1, false, window);
    EXPECT_EQ(part.Points, inside) << l.X0 << ',' << l.Y0 << " -> " << l.X1 << ',' << l.Y1;
    EXPECT_EQ(part.Points.front(), all[part.First]) << l.X0 << ',' << l.Y0;
  }
}

// Coordinates of damaged pictures: each call must finish after work bounded by the image, not
// by the coordinates (a hang here is caught by the test timeout). What lands in the image must
// still be the shape: spot pixels are checked where the answer is plain.
// The point of an arc's or a pie's end on the ellipse lies inside the box's pixels, also for a
// box that reaches the least int from either side.
TEST(RasterCanvasClipTest, EllipsePointsOfBoxesAtTheIntEdges) {
  const struct {
    int X1, Y1, X2, Y2;
    double Angle;
    TPoint Expected;
  } cases[] = {
      {0, 0, 10, 10, 0, {9, 5}},
      {10, 10, 0, 0, 0, {0, 5}},
      {0, 0, INT_MIN, INT_MIN, 0, {INT_MIN, -1073741824}},
      {INT_MIN, INT_MIN, 0, 0, 0, {-1, -1073741824}},
      {INT_MIN, 0, INT_MAX, 2, 0, {INT_MAX - 1, 1}},
  };
  for (const auto& c : cases) {
    const TPoint p = raster::EllipsePoint(c.X1, c.Y1, c.X2, c.Y2, c.Angle);
    EXPECT_EQ(p.X, c.Expected.X) << c.X1 << " " << c.X2 << " " << c.Angle;
    EXPECT_EQ(p.Y, c.Expected.Y) << c.Y1 << " " << c.Y2 << " " << c.Angle;
  }
}

// A bitmap drawn where its far edge lies beyond the int range lies beyond the image: nothing is
// drawn, and the edge is never formed in int (a sanitized build stops on that).
TEST(RasterCanvasClipTest, BitmapsEndingBeyondTheIntRangeDrawNothing) {
  TBitmap image(16, 16);
  TRasterCanvas canvas(image);
  canvas.Brush.Color = clWhite;
  canvas.FillRect({0, 0, 16, 16});
  TBitmap tile(20, 20);
  TRasterCanvas tileCanvas(tile);
  tileCanvas.Brush.Color = clRed;
  tileCanvas.FillRect({0, 0, 20, 20});
  canvas.Draw(INT_MAX - 10, 0, tile);
  canvas.Draw(0, INT_MAX - 10, tile);
  canvas.Draw(INT_MAX - 20, INT_MAX - 20, tile);  // ends exactly at the last int
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(image.Pixel(x, y), clWhite) << x << " " << y;
  canvas.Draw(-4, -4, tile);  // an ordinary one is drawn
  EXPECT_EQ(image.Pixel(15, 15), clRed);
}

TEST(RasterCanvasClipTest, HugeCoordinatesAreClippedToTheImage) {
  constexpr int kBig = 2000000000;
  struct Case {
    const char* Name;
    Paint Draw;
    TPoint Probe;     // a pixel the shape must have painted
    TColor Expected;  // its colour
  };
  const std::vector<Case> cases = {
      {"line across", [](TRasterCanvas& c) { c.MoveTo(-kBig, 5); c.LineTo(kBig, 5); }, {7, 5}, clBlack},
      {"line overflowing", [](TRasterCanvas& c) { c.MoveTo(INT_MIN, INT_MIN); c.LineTo(INT_MAX, INT_MAX); },
       {4, 4}, clBlack},
      {"dashed steep line", [](TRasterCanvas& c) { c.Pen.Style = psDot; c.MoveTo(3, kBig); c.LineTo(3, -kBig); },
       {3, 0}, clBlack},
      {"rectangle", [](TRasterCanvas& c) { c.Rectangle(-kBig, -kBig, kBig, kBig); }, {6, 6}, clRed},
      {"rectangle edge", [](TRasterCanvas& c) { c.Rectangle(2, -kBig, kBig, kBig); }, {2, 6}, clBlack},
      {"fill", [](TRasterCanvas& c) { c.FillRect({INT_MIN, INT_MIN, INT_MAX, INT_MAX}); }, {9, 9}, clRed},
      {"frame", [](TRasterCanvas& c) { c.FrameRect({1, -kBig, kBig, kBig}); }, {1, 3}, clRed},
      {"focus", [](TRasterCanvas& c) { c.DrawFocusRect({1, -kBig, kBig, kBig}); }, {1, 3}, clBlack},
      {"ellipse", [](TRasterCanvas& c) { c.Ellipse(-kBig, -kBig, kBig, kBig); }, {5, 5}, clRed},
      {"ellipse overflowing", [](TRasterCanvas& c) { c.Ellipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX); }, {5, 5}, clRed},
      {"round rectangle", [](TRasterCanvas& c) { c.RoundRect(-kBig, -kBig, kBig, kBig, INT_MIN, kBig); },
       {5, 5}, clRed},
      {"polygon", [](TRasterCanvas& c) {
         const std::vector<TPoint> p = {{-kBig, -kBig}, {kBig, -kBig}, {0, kBig}};
         c.Polygon(p);
       }, {5, 5}, clRed},
      {"polyline", [](TRasterCanvas& c) {
         const std::vector<TPoint> p = {{INT_MIN, 2}, {INT_MAX, 2}, {8, INT_MIN}, {8, INT_MAX}};
         c.Polyline(p);
       }, {8, 9}, clBlack},
      {"arc", [](TRasterCanvas& c) { c.Arc(-kBig, 0, kBig, 20, 0, 0, 0, 0); }, {6, 0}, clBlack},
      {"pie", [](TRasterCanvas& c) { c.Pie(-kBig, -kBig, kBig, kBig, 0, kBig, kBig, 0); }, {5, 5}, clRed},
      {"chord", [](TRasterCanvas& c) { c.Chord(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, INT_MIN, 0, INT_MAX); },
       {9, 9}, clWhite},
      {"wide pen", [](TRasterCanvas& c) { c.Pen.Width = 5; c.MoveTo(kBig, 1); c.LineTo(-kBig, 1); }, {6, 3}, clBlack},
      // A wide pen widens the part of a curve's outline that can reach the image; the work for
      // the shape must still follow the rows there, not the shape's area.
      {"wide pen ellipse", [](TRasterCanvas& c) { c.Pen.Width = 1 << 20; c.Ellipse(-kBig, -kBig, kBig, kBig); },
       {5, 5}, clRed},
      {"wide pen round rectangle", [](TRasterCanvas& c) {
         c.Pen.Width = 1 << 20;
         c.RoundRect(-kBig, -kBig, kBig, kBig, kBig, kBig);
       }, {5, 5}, clRed},
      {"wide pen pie", [](TRasterCanvas& c) {
         c.Pen.Width = 1 << 20;
         c.Pie(-kBig, -kBig, kBig, kBig, 0, kBig, kBig, 0);
       }, {5, 5}, clBlack},  // the wide radials run through the centre
      {"wide pen near edge", [](TRasterCanvas& c) {
         c.Pen.Width = 40000;
         c.RoundRect(-30000, -30000, 3, 300000, 64, 64);
       }, {11, 5}, clBlack},
      {"huge pen", [](TRasterCanvas& c) {
         c.Pen.Width = 999999999;
         c.MoveTo(-kBig, -100000);
         c.LineTo(kBig, -100000);
       }, {6, 9}, clBlack},
  };
  for (const Case& k : cases) {
    TBitmap bmp(12, 10, clWhite);
    TRasterCanvas c(bmp);
    c.Brush.Color = clRed;
    k.Draw(c);
    EXPECT_EQ(bmp.Pixel(k.Probe.X, k.Probe.Y), k.Expected) << k.Name;
  }
}

}  // namespace
}  // namespace velix
