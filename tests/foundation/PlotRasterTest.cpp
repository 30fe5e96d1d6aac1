// Whole plots rendered headless into pixels: a sine over linear axes and the magnitude of
// 1/(1+s) over logarithmic axes. The pixels are checked against positions computed here from
// the known axis ranges, independently of the engine's transforms. Each picture is also kept
// in the build folder (PPM) for a look.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "foundation/KXGraphic.h"
#include "platform/RasterCanvas.h"

namespace velix {
namespace {

constexpr int kW = 800, kH = 600;
// Plot area 0.15 .. 0.85 of 800 x 600: columns 120 .. 680, rows 510 (bottom) .. 90 (top).
constexpr double kLeft = 120, kWidth = 560, kBottom = 510, kHeight = 420;

void SavePpm(const TBitmap& bmp, const std::string& name) {
  std::ofstream out(std::string(VELIX_BINARY_DIR) + "/" + name, std::ios::binary);
  out << "P6\n" << bmp.Width() << " " << bmp.Height() << "\n255\n";
  for (int y = 0; y < bmp.Height(); ++y) {
    for (int x = 0; x < bmp.Width(); ++x) {
      const TColor c = bmp.Pixel(x, y);
      out.put(static_cast<char>(GetRValue(c))).put(static_cast<char>(GetGValue(c))).put(static_cast<char>(GetBValue(c)));
    }
  }
}

// True when a pixel of colour c lies within `r` pixels of (x, y).
bool Near(const TBitmap& bmp, double x, double y, TColor c, int r = 1) {
  const int cx = static_cast<int>(std::lround(x)), cy = static_cast<int>(std::lround(y));
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx)
      if (bmp.Pixel(cx + dx, cy + dy) == c) return true;
  return false;
}

// The drawing every display window makes: grid, axes, zero lines, the curve in red, frame.
void DrawPlot(TKXGraphic& g, TCanvas& canvas, const std::vector<float>& x, const std::vector<float>& y,
              const char* xTitle, const char* yTitle) {
  g.SetPlotArea(true, 0.15f, 0.15f, 0.7f, 0.7f);
  g.AutoScaleX(x);
  g.AutoScaleY(y);
  g.GridMode = 1;
  g.DrawGrid();
  g.DrawXAxis(xTitle, 3);
  g.DrawYAxis(yTitle, 1, 0);
  g.DrawZeroLines();
  canvas.Pen.Color = clRed;
  canvas.Pen.Width = 1;
  g.DrawCurve(x, y, 0, 0);
  g.DrawFrame();
}

class PlotRasterTest : public ::testing::Test {
 protected:
  PlotRasterTest() { MinFontSizeShared = 0; }
  TBitmap bmp{kW, kH, clWhite};
  TRasterCanvas canvas{bmp};
  TKXGraphic g{canvas, TRect{0, 0, kW, kH}};
};

TEST_F(PlotRasterTest, SineOverLinearAxes) {
  std::vector<float> t, s;
  for (int i = 0; i <= 200; ++i) {
    t.push_back(static_cast<float>(2 * std::numbers::pi * i / 200));
    s.push_back(std::sin(t.back()));
  }
  DrawPlot(g, canvas, t, s, "t in s", "sin t");
  SavePpm(bmp, "plot_sine.ppm");

  // Label font 11 (8-pixel digits): x from 0 to 7 in unit steps, y from -1 to 1 in halves.
  ASSERT_FLOAT_EQ(g.XScale.Start, 0);
  ASSERT_FLOAT_EQ(g.XScale.End, 7);
  ASSERT_FLOAT_EQ(g.YScale.Start, -1);
  ASSERT_FLOAT_EQ(g.YScale.End, 1);
  auto px = [](double v) { return kLeft + v / 7 * kWidth; };
  auto py = [](double v) { return kBottom - (v + 1) / 2 * kHeight; };

  // (The extremes of the sine lie on the frame, which is drawn last.)
  for (double v : {0.3, 1.0, 2.0, 3.1416, 4.0, 5.0, 5.5}) {
    EXPECT_TRUE(Near(bmp, px(v), py(std::sin(v)), clRed)) << v;
    EXPECT_FALSE(Near(bmp, px(v), py(std::sin(v)) + 40, clRed, 2)) << v;
  }
  // Axis lines (under the frame) on the bottom and left edges of the plot area.
  for (int col : {200, 400, 600}) EXPECT_EQ(bmp.Pixel(col, kBottom), clBlack) << col;
  for (int row : {150, 300, 450}) EXPECT_EQ(bmp.Pixel(kLeft, row), clBlack) << row;
  // Major x ticks reach 10 pixels below the axis, minor ones 3; nothing further down.
  EXPECT_EQ(bmp.Pixel(static_cast<int>(px(3)), kBottom + 8), clBlack);
  EXPECT_NE(bmp.Pixel(static_cast<int>(px(3)), kBottom + 11), clBlack);
  // The zero line crosses where the curve has ended; a dashed grey grid line at y = 0.5.
  EXPECT_EQ(bmp.Pixel(static_cast<int>(px(6.7)), static_cast<int>(py(0))), clBlack);
  int grey = 0;
  for (int col = static_cast<int>(px(6.4)); col < px(6.95); ++col)
    grey += bmp.Pixel(col, static_cast<int>(py(0.5))) == clGray ? 1 : 0;
  EXPECT_GT(grey, 5);
  EXPECT_LT(grey, px(6.95) - px(6.4));  // dashed, with gaps
  // Nothing is drawn right of the frame in the plot's rows.
  for (int row = 100; row < 500; row += 50) EXPECT_EQ(bmp.Pixel(700, row), clWhite) << row;
}

TEST_F(PlotRasterTest, BodeMagnitudeOfFirstOrderLagOverLogarithmicAxes) {
  // |1 / (1 + j w)| for w from 0.01 to 100, 40 points a decade.
  std::vector<float> w, mag;
  for (int i = 0; i <= 160; ++i) {
    w.push_back(static_cast<float>(std::pow(10.0, -2 + i / 40.0)));
    mag.push_back(static_cast<float>(1 / std::sqrt(1 + double(w.back()) * w.back())));
  }
  g.XLog = true;
  g.YLog = true;
  DrawPlot(g, canvas, w, mag, "w in 1/s", "|G|");
  SavePpm(bmp, "plot_bode.ppm");

  // Whole decades: w from 10^-2 to 10^2, the magnitude from 10^-2 to 10^0.
  ASSERT_FLOAT_EQ(g.XScale.Start, -2);
  ASSERT_FLOAT_EQ(g.XScale.End, 2);
  ASSERT_FLOAT_EQ(g.YScale.Start, -2);
  ASSERT_FLOAT_EQ(g.YScale.End, 0);
  auto px = [](double v) { return kLeft + (std::log10(v) + 2) / 4 * kWidth; };
  auto py = [](double m) { return kBottom - (std::log10(m) + 2) / 2 * kHeight; };
  // (Below w = 0.5 the curve runs along the top edge, under the frame.)
  for (double v : {0.5, 1.0, 2.0, 10.0, 50.0}) {
    const double m = 1 / std::sqrt(1 + v * v);
    EXPECT_TRUE(Near(bmp, px(v), py(m), clRed)) << v;
    EXPECT_FALSE(Near(bmp, px(v), py(m) - 30, clRed, 2)) << v;
  }
  // The corner: -3 dB at w = 1, exactly in the middle of the x axis.
  EXPECT_TRUE(Near(bmp, 400, py(std::sqrt(0.5)), clRed));
  // Decade ticks (10 pixels) below the x axis at 0.01, 0.1, 1, 10, 100; a minor tick at 3
  // (3 pixels) stops short of that.
  for (double v : {0.01, 0.1, 1.0, 10.0, 100.0})
    EXPECT_EQ(bmp.Pixel(static_cast<int>(std::lround(px(v))), kBottom + 8), clBlack) << v;
  EXPECT_NE(bmp.Pixel(static_cast<int>(std::lround(px(3))), kBottom + 8), clBlack);
  // Dashed grey grid lines at the inner decades, e.g. w = 10 high above the curve.
  int grey = 0;
  for (int row = 100; row < 250; ++row) grey += bmp.Pixel(static_cast<int>(std::lround(px(10))), row) == clGray;
  EXPECT_GT(grey, 30);
  // No zero lines on logarithmic axes: the row of 10^-1 shows no long black run.
  int black = 0;
  for (int col = 130; col < 670; ++col) black += bmp.Pixel(col, static_cast<int>(py(0.1))) == clBlack;
  EXPECT_LT(black, 5);
}

TEST_F(PlotRasterTest, LineStyleFiveDotsAHorizontalLineEveryElevenPixels) {
  g.SetPlotArea(false, 0, 0, 1, 1);
  g.SetXAxis(false, 10, 0, 1, 1, 0);
  g.SetYAxis(false, 10, 0, 1, 1, 0);
  g.LineStyle = 5;
  const std::vector<float> x{0.1f, 0.5f, 0.9f}, y{0.5f, 0.5f, 0.5f};
  g.DrawCurve(x, y, 0, 0);
  std::vector<int> dots;
  for (int col = 0; col < kW; ++col)
    if (bmp.Pixel(col, 300) == clBlack) dots.push_back(col);
  ASSERT_GT(dots.size(), 50u);
  EXPECT_EQ(dots.front(), 80);
  for (size_t i = 1; i < dots.size(); ++i) EXPECT_EQ(dots[i] - dots[i - 1], 11) << i;
  EXPECT_LE(dots.back(), 720);
}

}  // namespace
}  // namespace velix
