// Process elements on the raster canvas: the measuring point's label fill stays inside the
// label whatever its outline, and the two-way valve shows two filled triangles.
#include "animation/Picture.h"
#include "animation/elements/process/Measure.h"
#include "animation/elements/process/Valves.h"
#include "platform/RasterCanvas.h"

#include <gtest/gtest.h>

#include <string>

namespace velix::anx {
namespace {

// A yellow label fill stands apart from the white background and the black outline, so each
// painted pixel can be told apart.
constexpr TColor kLabel = RGB(255, 255, 0);

// Cases cover both orientations, several sizes and label sizes, several modes, and LType values
// that are zero, negative or above one.
TEST(ProcessPixels, MeasuringPointFillStaysInsideItsLabel) {
  TPicture p;
  struct {
    bool vertical;
    const char* w;
    const char* h;
    const char* label;
    int32_t mode;
    int16_t ltype;
  } cases[] = {
      {true, "25", "50", "25", 0, 1},  {true, "40", "60", "24", 0, 1},  {true, "40", "60", "24", 5, 1},
      {false, "50", "25", "25", 0, 1}, {false, "80", "24", "41", 1, 1}, {false, "80", "24", "41", 6, 1},
      {true, "25", "50", "25", 0, 0},  {true, "40", "60", "24", 7, 0},  {false, "80", "24", "41", 0, 0},
      {true, "40", "60", "24", 1, -1}, {false, "80", "24", "41", 4, -2}, {true, "40", "60", "24", 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.vertical ? "V " : "H ") + c.w + "x" + c.h + " mode " +
                 std::to_string(c.mode) + " LType " + std::to_string(c.ltype));
    TMeasureGraph m(p, p.Values, c.vertical);
    m.x = "50";
    m.y = "150";
    m.w = c.w;
    m.h = c.h;
    m.LabelSize = c.label;
    m.Mode = c.mode;
    m.LType = c.ltype;
    m.RGBFill = std::to_string(kLabel);
    TBitmap image(300, 300, clWhite);
    TRasterCanvas canvas(image);
    m.Paint(canvas);
    // MeasureLayout takes the same position, size, label size and mode, and supplies the label
    // rectangle and seed point that the painted pixels are checked against.
    const TMeasureLayout l = MeasureLayout(c.vertical, 50, 150, std::stoi(c.w), std::stoi(c.h),
                                           std::stoi(c.label), c.mode);
    int filled = 0, outside = 0;
    for (int y = 0; y < 300; ++y) {
      for (int x = 0; x < 300; ++x) {
        if (image.Pixel(x, y) != kLabel) continue;
        ++filled;
        // The label bounds count as inclusive on all four sides, so a fill pixel on Right or
        // Bottom is still inside.
        outside += x < l.Label.Left || x > l.Label.Right || y < l.Label.Top || y > l.Label.Bottom;
      }
    }
    EXPECT_GT(filled, 0);
    EXPECT_EQ(outside, 0);
    // The seed point must be either fill or outline, never the white background.
    EXPECT_EQ(image.Pixel(l.Seed.X, l.Seed.Y) == kLabel || image.Pixel(l.Seed.X, l.Seed.Y) == clBlack, true);
  }
}

// The valve is 60 by 30 with y as its bottom edge, which puts the centre at (70, 100 - 15 = 85).
TEST(ProcessPixels, TwoWayValveShowsTwoFilledTriangles) {
  TPicture p;
  for (int32_t orientation : {0, 1}) {
    SCOPED_TRACE(orientation);
    TValveGraph v(p, p.Values);
    v.x = "40";
    v.y = "100";
    v.w = "60";
    v.h = "30";
    v.Orientation = orientation;
    v.RGBFill = std::to_string(clRed);
    TBitmap image(200, 200, clWhite);
    TRasterCanvas canvas(image);
    v.Paint(canvas);
    // Horizontal flow: triangles left and right of the centre (70, 85); vertical: above, below.
    const TPoint inside[2] = {orientation == 0 ? TPoint{48, 85} : TPoint{70, 73},
                              orientation == 0 ? TPoint{92, 85} : TPoint{70, 97}};
    // These points lie 11 pixels above and below the centre for horizontal flow, or 25 pixels left
    // and right of it for vertical flow, between the two triangles.
    const TPoint outside[2] = {orientation == 0 ? TPoint{70, 74} : TPoint{45, 85},
                               orientation == 0 ? TPoint{70, 96} : TPoint{95, 85}};
    for (const TPoint& q : inside) EXPECT_EQ(image.Pixel(q.X, q.Y), clRed) << q.X << "," << q.Y;
    for (const TPoint& q : outside) EXPECT_EQ(image.Pixel(q.X, q.Y), clWhite) << q.X << "," << q.Y;
  }
}

}  // namespace
}  // namespace velix::anx
