// Curves handed to the Qt canvas as polylines of unclipped runs set the same pixels as the
// segment-by-segment drawing, with clipping, points far outside and repeated points.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <random>
#include <vector>

#include "foundation/KXGraphic.h"
#include "platform/ui/QtCanvas.h"
#include "tests/platform/ui/QtTestApp.h"

namespace velix {
namespace {

// The Qt canvas drawing every segment alone.
class TSegmentCanvas : public velix::ui::TQtCanvas {
 public:
  using TQtCanvas::TQtCanvas;
  bool JoinsSolidRuns() const override { return false; }
};

template <class TCanvasClass>
QImage Draw(const std::vector<float>& x, const std::vector<float>& y, int width, bool clip) {
  QImage img(300, 200, QImage::Format_RGB32);
  img.fill(Qt::white);
  TCanvasClass canvas(img);
  TKXGraphic g(canvas, {0, 0, 300, 200});
  g.SetDevice(canvas, {0, 0, 300, 200}, 1, 1);
  g.SetPlotArea(false, 0.1f, 0.1f, 0.8f, 0.8f);
  g.SetXRange(0, 1, 0.8f);
  g.SetYRange(-1, 1, 0.8f);
  g.ClipCurves = clip;
  canvas.Pen.Color = RGB(0, 0, 255);
  canvas.Pen.Width = width;
  g.DrawCurve(std::span<const float>(x), std::span<const float>(y), 0, 0);
  return img;
}

TEST(CurveRuns, SamePixelsAsSegmentBySegment) {
  velix::test::TestApp();
  std::mt19937 rng(7);
  std::normal_distribution<float> noise(0, 0.8f);
  std::vector<float> x, sine, noisy;
  for (int i = 0; i < 2000; ++i) {
    const float t = i / 1999.0f;
    x.push_back(t);
    sine.push_back(1.4f * std::sin(20 * t));  // leaves the y range: clipped pieces
    noisy.push_back(noise(rng));
  }
  noisy[100] = noisy[101] = noisy[102];  // repeated points
  noisy[500] = 1e30f;                    // far outside
  for (const auto* y : {&sine, &noisy})
    for (bool clip : {true, false}) {
      const QImage joined = Draw<velix::ui::TQtCanvas>(x, *y, 1, clip);
      const QImage alone = Draw<TSegmentCanvas>(x, *y, 1, clip);
      EXPECT_EQ(joined, alone) << "clip " << clip;
    }
  // An image shared with a copy is drawn through the painter: the copy stays as it was.
  QImage img(300, 200, QImage::Format_RGB32);
  img.fill(Qt::white);
  const QImage before = img;
  {
    velix::ui::TQtCanvas canvas(img);
    TKXGraphic g(canvas, {0, 0, 300, 200});
    g.SetDevice(canvas, {0, 0, 300, 200}, 1, 1);
    g.SetPlotArea(false, 0.1f, 0.1f, 0.8f, 0.8f);
    g.SetXRange(0, 1, 0.8f);
    g.SetYRange(-1, 1, 0.8f);
    canvas.Pen.Color = RGB(0, 0, 255);
    g.DrawCurve(std::span<const float>(x), std::span<const float>(sine), 0, 0);
  }
  EXPECT_EQ(before.pixel(150, 100), qRgb(255, 255, 255));
  EXPECT_EQ(img, Draw<TSegmentCanvas>(x, sine, 1, true).convertToFormat(QImage::Format_RGB32)) << "shared image";
}

}  // namespace
}  // namespace velix
