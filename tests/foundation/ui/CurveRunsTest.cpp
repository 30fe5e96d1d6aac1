// Curves handed to the Qt canvas as polylines of unclipped runs set the same pixels as the
// segment-by-segment drawing, with clipping, points far outside and repeated points.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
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

// Drawn through a painter clipped to a rectangle (a strip redrawn during a run), the curve and
// thin lines set inside the rectangle exactly the pixels of the unclipped picture and nothing
// outside it.
TEST(CurveRuns, RectangularClipKeepsThePixelsInsideAndTouchesNothingOutside) {
  velix::test::TestApp();
  std::vector<float> x, y;
  for (int i = 0; i < 3000; ++i) x.push_back(i / 2999.0f), y.push_back(1.3f * std::sin(31 * x.back()));
  auto draw = [&](const QRect* clip) {
    QImage img(300, 200, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    if (clip) p.setClipRect(*clip);
    {
      velix::ui::TQtCanvas canvas(p);
      TKXGraphic g(canvas, {0, 0, 300, 200});
      g.SetDevice(canvas, {0, 0, 300, 200}, 1, 1);
      g.SetPlotArea(false, 0.1f, 0.1f, 0.8f, 0.8f);
      g.SetXRange(0, 1, 0.8f);
      g.SetYRange(-1, 1, 0.8f);
      canvas.Pen.Color = RGB(0, 0, 255);
      g.DrawCurve(std::span<const float>(x), std::span<const float>(y), 0, 0);
      canvas.Pen.Color = RGB(255, 0, 0);
      canvas.MoveTo(5, 195), canvas.LineTo(295, 7);  // a thin line across the strip
    }
    p.end();
    return img;
  };
  const QImage whole = draw(nullptr);
  for (const QRect strip : {QRect(40, 0, 3, 200), QRect(100, 30, 57, 90), QRect(0, 0, 300, 200)}) {
    const QImage part = draw(&strip);
    int wrong = 0;
    for (int py = 0; py < 200; ++py)
      for (int px = 0; px < 300; ++px)
        wrong += part.pixel(px, py) != (strip.contains(px, py) ? whole.pixel(px, py) : qRgb(255, 255, 255));
    EXPECT_EQ(wrong, 0) << strip.x() << "," << strip.y() << " " << strip.width() << "x" << strip.height();
  }
}

}  // namespace
}  // namespace velix
