// The plot engine drawing through the Qt canvas into an image, with real fonts: a sine over
// fixed linear axes and the magnitude of 1/(1+s) over logarithmic axes. The curve pixels are
// checked at positions computed here from the axis ranges; the pictures are kept in the
// build folder as PNG files.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "foundation/KXGraphic.h"
#include "platform/ui/QtCanvas.h"
#include "tests/platform/ui/QtTestApp.h"

namespace velix::ui {
namespace {

constexpr int kW = 800, kH = 600;
// Plot area 0.15 .. 0.85 of 800 x 600: columns 120 .. 680, rows 510 (bottom) .. 90 (top).
constexpr double kLeft = 120, kWidth = 560, kBottom = 510, kHeight = 420;

bool NearColour(const QImage& image, double x, double y, QRgb c, int r = 1) {
  const int cx = static_cast<int>(std::lround(x)), cy = static_cast<int>(std::lround(y));
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx)
      if (image.valid(cx + dx, cy + dy) && (image.pixel(cx + dx, cy + dy) & 0xFFFFFF) == (c & 0xFFFFFF))
        return true;
  return false;
}

void Save(const QImage& image, const char* name) {
  const QString path = QString::fromUtf8(VELIX_BINARY_DIR) + "/" + name;
  EXPECT_TRUE(image.save(path, "PNG")) << path.toStdString();
}

class PlotRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::TestApp();
    MinFontSizeShared = 0;
    image.fill(Qt::white);
  }
  // Grid, axes, zero lines, the curve in red and the frame, as a display window paints.
  void Draw(TKXGraphic& g, TCanvas& canvas, const std::vector<float>& x, const std::vector<float>& y,
            const char* xTitle, const char* yTitle) {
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
  QImage image{kW, kH, QImage::Format_RGB32};
};

TEST_F(PlotRenderTest, SineOverLinearAxes) {
  std::vector<float> t, s;
  for (int i = 0; i <= 200; ++i) {
    t.push_back(static_cast<float>(2 * std::numbers::pi * i / 200));
    s.push_back(std::sin(t.back()));
  }
  {
    TQtCanvas canvas(image);
    TKXGraphic g(canvas, TRect{0, 0, kW, kH});
    g.SetPlotArea(true, 0.15f, 0.15f, 0.7f, 0.7f);
    g.SetXAxis(false, 7, 0, 7, 0.7f, 1);
    g.SetYAxis(false, 4, -1, 1, 0.7f, 1);
    Draw(g, canvas, t, s, "t in s", "sin t");
  }
  Save(image, "plot_sine_qt.png");
  auto px = [](double v) { return kLeft + v / 7 * kWidth; };
  auto py = [](double v) { return kBottom - (v + 1) / 2 * kHeight; };
  for (double v : {0.3, 1.0, 2.0, 3.1416, 4.0, 5.0, 5.5}) {
    EXPECT_TRUE(NearColour(image, px(v), py(std::sin(v)), qRgb(255, 0, 0))) << v;
    EXPECT_FALSE(NearColour(image, px(v), py(std::sin(v)) + 40, qRgb(255, 0, 0), 2)) << v;
  }
  for (int col : {200, 400, 600}) EXPECT_EQ(image.pixel(col, kBottom) & 0xFFFFFF, 0u) << col;
  for (int row : {150, 300, 450}) EXPECT_EQ(image.pixel(kLeft, row) & 0xFFFFFF, 0u) << row;
  EXPECT_EQ(image.pixel(static_cast<int>(px(6.7)), static_cast<int>(py(0))) & 0xFFFFFF, 0u);
  // Some dark label pixels below the axis and left of it.
  int below = 0, left = 0;
  for (int y = kBottom + 12; y < kH; ++y)
    for (int x = 100; x < 700; ++x) below += (image.pixel(x, y) & 0xFF) < 100;
  for (int y = 80; y < 520; ++y)
    for (int x = 0; x < 110; ++x) left += (image.pixel(x, y) & 0xFF) < 100;
  EXPECT_GT(below, 50);
  EXPECT_GT(left, 50);
}

TEST_F(PlotRenderTest, BodeMagnitudeOfFirstOrderLagOverLogarithmicAxes) {
  std::vector<float> w, mag;
  for (int i = 0; i <= 160; ++i) {
    w.push_back(static_cast<float>(std::pow(10.0, -2 + i / 40.0)));
    mag.push_back(static_cast<float>(1 / std::sqrt(1 + double(w.back()) * w.back())));
  }
  {
    TQtCanvas canvas(image);
    TKXGraphic g(canvas, TRect{0, 0, kW, kH});
    g.XLog = true;
    g.YLog = true;
    g.SetPlotArea(true, 0.15f, 0.15f, 0.7f, 0.7f);
    g.SetXRange(0.01f, 100, 0.7f);
    g.SetYRange(0.01f, 1, 0.7f);
    Draw(g, canvas, w, mag, "w in 1/s", "|G|");
  }
  Save(image, "plot_bode_qt.png");
  auto px = [](double v) { return kLeft + (std::log10(v) + 2) / 4 * kWidth; };
  auto py = [](double m) { return kBottom - (std::log10(m) + 2) / 2 * kHeight; };
  for (double v : {0.5, 1.0, 2.0, 10.0, 50.0}) {
    const double m = 1 / std::sqrt(1 + v * v);
    EXPECT_TRUE(NearColour(image, px(v), py(m), qRgb(255, 0, 0))) << v;
  }
  for (double v : {0.01, 0.1, 1.0, 10.0, 100.0})
    EXPECT_EQ(image.pixel(static_cast<int>(std::lround(px(v))), kBottom + 8) & 0xFFFFFF, 0u) << v;
}

}  // namespace
}  // namespace velix::ui
