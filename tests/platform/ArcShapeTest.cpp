// Arcs, chords and pies found by cross products against the same shapes found from the angles
// pixel by pixel, for a table of geometries and a seeded random set; the shape cache against the
// shapes it keeps; and the headless canvas drawing them.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ArcShapeCache.h"
#include "platform/RasterCanvas.h"
#include "platform/RasterGeometry.h"
#include "tests/platform/ArcShapeCases.h"

namespace velix {
namespace {

using test::kDeviceH;
using test::kDeviceW;
using test::TArcCase;

// The windows the canvases pass: the device with a margin for the outline, and the device.
const TRect kWindow{-2, -2, kDeviceW + 2, kDeviceH + 2};
const TRect kDevice{0, 0, kDeviceW, kDeviceH};

std::string Describe(int kind, const TArcCase& c) {
  std::ostringstream out;
  out << (kind == 0 ? "arc" : kind == 1 ? "chord" : "pie") << " box (" << c.x1 << ", " << c.y1 << ", " << c.x2
      << ", " << c.y2 << ") radials (" << c.x3 << ", " << c.y3 << ") (" << c.x4 << ", " << c.y4 << ")";
  return out.str();
}

// Empty when the shape by cross products has the pixels, in order, of the shape by angles.
std::string Mismatch(int kind, const TArcCase& c, const TRect& window, const TRect& interiorWindow) {
  if (kind == 0) {
    if (raster::ArcPixels(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4, window) !=
        raster::ArcPixelsByAngles(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4, window))
      return Describe(kind, c) + ": arc pixels differ";
    return {};
  }
  const raster::ShapePixels fast =
      raster::ArcShapePixels(kind, c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4, window, interiorWindow);
  const raster::ShapePixels exact =
      raster::ArcShapePixelsByAngles(kind, c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4, window, interiorWindow);
  if (fast.Outline != exact.Outline) return Describe(kind, c) + ": outline differs";
  if (fast.Interior != exact.Interior) return Describe(kind, c) + ": interior differs";
  return {};
}

// Checks every case in both window pairs; returns the cases that differ (at most a few listed).
std::vector<std::string> Mismatches(const std::vector<TArcCase>& cases) {
  std::vector<std::string> misses;
  for (const TArcCase& c : cases) {
    for (int kind : {0, 1, 2}) {
      for (const TRect& interior : {kWindow, kDevice}) {
        if (kind == 0 && interior == kDevice) continue;
        if (std::string m = Mismatch(kind, c, kWindow, interior); !m.empty()) misses.push_back(m);
      }
    }
  }
  return misses;
}

std::string FirstOf(const std::vector<std::string>& misses) {
  std::string out;
  for (std::size_t i = 0; i < misses.size() && i < 8; ++i) out += misses[i] + "\n";
  return out;
}

TEST(ArcShape, TakesThePixelsOfTheAnglesForEveryBoxAndRadial) {
  // Radials along the axes and diagonals, through corners, equal ones (the full turn), opposite
  // ones (half a turn), through the centre; boxes of no size up to the whole int range.
  const std::vector<TArcCase> cases = test::ArcCases();
  ASSERT_GT(cases.size(), 1000u);
  const std::vector<std::string> misses = Mismatches(cases);
  EXPECT_TRUE(misses.empty()) << misses.size() << " shapes differ, among them:\n" << FirstOf(misses);
}

TEST(ArcShape, TakesThePixelsOfTheAnglesForRandomArcs) {
  constexpr uint32_t kSeed = 1301;
  std::printf("arc shapes: seed %u\n", kSeed);
  const std::vector<std::string> misses = Mismatches(test::RandomArcCases(kSeed, 1500));
  EXPECT_TRUE(misses.empty()) << "seed " << kSeed << ": " << misses.size() << " shapes differ, among them:\n"
                              << FirstOf(misses);
}

TEST(ArcShape, RadialsAHairFromPixelCentresAreSettledByTheAngles) {
  // The angles hold a slack of 1e-12: a sweep narrower than that is the full turn to them, and a
  // pixel centre that far past an end radial is still on the sweep. Radial points a billion
  // pixels out make both happen; the exact signs of the cross products alone would disagree.
  constexpr int kN = 1'000'000'000;
  const std::vector<TArcCase> cases = {
      // Radials at 45 degrees, 1e-19 apart, either way round: the full turn, or none of it.
      {0, 0, 40, 30, 20 + kN, 15 - (kN - 1), 21 + kN, 15 - kN},
      {0, 0, 40, 30, 21 + kN, 15 - kN, 20 + kN, 15 - (kN - 1)},
      // A far centre whose end radial runs along row 21 of the device, passing its pixel centres
      // a ten-thousandth of a pixel and less to either side.
      {-2'000'000'000, 0, 399'999'940, 41, -400'000'000, 40, -400'000'000, 21},
      {-2'000'000'000, 0, 399'999'940, 41, -400'000'000, 21, -400'000'000, 1},
      {0, 0, 40, 30, 2'000'000'000, 15, 2'000'000'000, 15},  // equal: the full turn
  };
  const std::vector<std::string> misses = Mismatches(cases);
  EXPECT_TRUE(misses.empty()) << FirstOf(misses);
  const raster::ShapePixels shut = raster::ArcShapePixels(2, 0, 0, 40, 30, 20 + kN, 15 - (kN - 1), 21 + kN, 15 - kN,
                                                          kWindow, kWindow);
  EXPECT_GT(shut.Interior.size(), 800u);  // the whole ellipse
}

bool SameShape(const raster::ArcShapeRuns& a, const raster::ArcShapeRuns& b) {
  return a.Outline == b.Outline && a.Interior == b.Interior;
}

TEST(ArcShapeCache, KeepsEachShapeByItsWholeGeometry) {
  // Geometries that differ in one value each: the kind, each corner, each radial point, each
  // side of either window. Each must come back as its own shape, and the same object when asked
  // again.
  const TRect window{-2, -2, 66, 50}, inside{0, 0, 64, 48};
  struct Geometry {
    int kind, x1, y1, x2, y2, x3, y3, x4, y4;
    TRect window, inside;
  };
  const Geometry base{2, 4, 6, 30, 26, 30, 16, 4, 16, window, inside};
  std::vector<Geometry> table = {base};
  auto vary = [&](auto change) {
    Geometry g = base;
    change(g);
    table.push_back(g);
  };
  vary([](Geometry& g) { g.kind = 1; });
  vary([](Geometry& g) { g.x1 = 5; });
  vary([](Geometry& g) { g.y1 = 7; });
  vary([](Geometry& g) { g.x2 = 31; });
  vary([](Geometry& g) { g.y2 = 27; });
  vary([](Geometry& g) { g.x3 = 17; });
  vary([](Geometry& g) { g.y3 = 6; });
  vary([](Geometry& g) { g.x4 = 17; });
  vary([](Geometry& g) { g.y4 = 26; });
  vary([](Geometry& g) { g.window.Left = 10; });
  vary([](Geometry& g) { g.window.Top = 12; });
  vary([](Geometry& g) { g.window.Right = 20; });
  vary([](Geometry& g) { g.window.Bottom = 10; });
  vary([](Geometry& g) { g.inside.Left = 10; });
  vary([](Geometry& g) { g.inside.Top = 12; });
  vary([](Geometry& g) { g.inside.Right = 20; });
  vary([](Geometry& g) { g.inside.Bottom = 10; });
  auto cached = [](const Geometry& g) {
    return raster::CachedArcShape(g.kind, g.x1, g.y1, g.x2, g.y2, g.x3, g.y3, g.x4, g.y4, g.window, g.inside);
  };
  std::vector<std::shared_ptr<const raster::ArcShapeRuns>> first;
  for (const Geometry& g : table) first.push_back(cached(g));
  for (std::size_t i = 0; i < table.size(); ++i) {
    const Geometry& g = table[i];
    SCOPED_TRACE("row " + std::to_string(i));
    const auto again = cached(g);
    EXPECT_EQ(again, first[i]);  // kept, not found again
    EXPECT_TRUE(SameShape(*again, raster::ArcShape(g.kind, g.x1, g.y1, g.x2, g.y2, g.x3, g.y3, g.x4, g.y4, g.window,
                                                   g.inside)));
  }
  // Many shapes later the first ones have been let go; asked for again they are found anew.
  for (int i = 0; i < 10000; ++i) raster::CachedArcShape(0, 0, 0, 20 + i % 97, 20 + i / 97, 0, 0, 0, 0, window, window);
  for (std::size_t i = 0; i < table.size(); ++i) {
    const Geometry& g = table[i];
    EXPECT_TRUE(SameShape(*cached(g), raster::ArcShape(g.kind, g.x1, g.y1, g.x2, g.y2, g.x3, g.y3, g.x4, g.y4,
                                                       g.window, g.inside)))
        << "row " << i;
  }
}

// What the headless canvas leaves for a thin solid pen (or none) and a solid brush (or none):
// the interior in the brush colour, the outline in the pen colour over it; without a pen the
// brush covers the outline too.
TBitmap ExpectedOnRasterCanvas(int kind, const TArcCase& c, bool pen, bool brush) {
  TBitmap b(kDeviceW, kDeviceH, clWhite);
  auto paint = [&](const std::vector<TPoint>& pixels, TColor colour) {
    for (const TPoint& p : pixels)
      if (kDevice.Contains(p.X, p.Y)) b.SetPixel(p.X, p.Y, colour);
  };
  if (kind == 0) {
    if (pen) paint(raster::ArcPixelsByAngles(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4, kWindow), clRed);
    return b;
  }
  const raster::ShapePixels shape =
      raster::ArcShapePixelsByAngles(kind, c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4, kWindow, kDevice);
  if (brush) paint(shape.Interior, clBlue);
  if (brush && !pen) paint(shape.Outline, clBlue);
  if (pen) paint(shape.Outline, clRed);
  return b;
}

TEST(ArcShape, HeadlessCanvasDrawsThePixelsOfTheAngles) {
  std::vector<std::string> misses;
  const std::vector<TArcCase> cases = test::ArcCases();
  for (std::size_t i = 0; i < cases.size(); i += 3) {  // every third geometry; each with all tools
    const TArcCase& c = cases[i];
    for (int kind : {0, 1, 2}) {
      for (const auto& [pen, brush] : {std::pair{true, true}, {true, false}, {false, true}}) {
        if (kind == 0 && !pen) continue;
        TBitmap drawn(kDeviceW, kDeviceH, clWhite);
        TRasterCanvas canvas(drawn);
        canvas.Pen.Color = clRed;
        canvas.Pen.Style = pen ? psSolid : psClear;
        canvas.Brush.Color = clBlue;
        canvas.Brush.Style = brush ? bsSolid : bsClear;
        if (kind == 0) canvas.Arc(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4);
        if (kind == 1) canvas.Chord(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4);
        if (kind == 2) canvas.Pie(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4);
        const TBitmap expected = ExpectedOnRasterCanvas(kind, c, pen, brush);
        bool same = true;
        for (int y = 0; y < kDeviceH && same; ++y)
          for (int x = 0; x < kDeviceW && same; ++x) same = drawn.Pixel(x, y) == expected.Pixel(x, y);
        if (!same) misses.push_back(Describe(kind, c) + (pen ? " pen" : " no pen") + (brush ? " brush" : " no brush"));
      }
    }
  }
  EXPECT_TRUE(misses.empty()) << misses.size() << " drawings differ, among them:\n" << FirstOf(misses);
}

}  // namespace
}  // namespace velix
