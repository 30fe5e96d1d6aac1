// Drawing a plot curve (a polyline of 2000 points over a 800 x 600 image) through the canvases:
// the Qt canvas on an image, with pixel-exact 1-pixel lines and with a wide pen, against the
// headless raster canvas.
#include <benchmark/benchmark.h>

#include <QImage>
#include <cmath>
#include <vector>

#include "platform/RasterCanvas.h"
#include "platform/ui/QtCanvas.h"

namespace {

std::vector<velix::TPoint> Curve() {
  std::vector<velix::TPoint> pts;
  for (int i = 0; i < 2000; ++i) {
    pts.push_back({i * 800 / 2000, 300 + static_cast<int>(250 * std::sin(i * 0.02) * std::exp(-i * 0.001))});
  }
  return pts;
}

void QtCurveByLineTo(benchmark::State& state) {
  QImage img(800, 600, QImage::Format_RGB32);
  velix::ui::TQtCanvas c(img);
  c.Pen.Width = static_cast<int>(state.range(0));
  const auto pts = Curve();
  for (auto _ : state) {
    c.MoveTo(pts[0].X, pts[0].Y);
    for (const auto& p : pts) c.LineTo(p.X, p.Y);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(pts.size()));
}
BENCHMARK(QtCurveByLineTo)->Arg(1)->Arg(2);

void QtCurveByPolyline(benchmark::State& state) {
  QImage img(800, 600, QImage::Format_RGB32);
  velix::ui::TQtCanvas c(img);
  const auto pts = Curve();
  for (auto _ : state) c.Polyline(pts);
  state.SetItemsProcessed(state.iterations() * static_cast<long>(pts.size()));
}
BENCHMARK(QtCurveByPolyline);

void RasterCurveByLineTo(benchmark::State& state) {
  velix::TBitmap bmp(800, 600);
  velix::TRasterCanvas c(bmp);
  const auto pts = Curve();
  for (auto _ : state) {
    c.MoveTo(pts[0].X, pts[0].Y);
    for (const auto& p : pts) c.LineTo(p.X, p.Y);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(pts.size()));
}
BENCHMARK(RasterCurveByLineTo);

}  // namespace

BENCHMARK_MAIN();
