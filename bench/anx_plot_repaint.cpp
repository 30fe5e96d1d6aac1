// Full repaints of a picture with three grouped y(t) plots of 100,000 samples each (a sine, a
// cosine and noise, automatic scales) through the elements on the Qt canvas, beside hand-written
// QPainter calls through the same pixels: one polyline per curve for a 1-pixel pen, and the
// curve's segments as lines for a 2-pixel pen (a wide polyline of 100,000 noisy points spends
// tens of seconds in Qt's joins, which no plot draws). Prints the times (median of repeats, ms)
// and, last, "ratio: <worst element repaint / hand-written time>".
// Measured on the shared 8-core build machine under load (December 2026): pen 1 69 ms against
// 56 ms, pen 2 196 ms against 99 ms, ratio 1.97.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "animation/ElementFactory.h"
#include "animation/Picture.h"
#include "animation/PicturePaint.h"
#include "animation/elements/display/YTPlotGraph.h"
#include "platform/ui/QtCanvas.h"

using namespace velix;
using namespace velix::anx;

namespace {

constexpr int kSamples = 100000;
constexpr int kWidth = 1000, kHeight = 600;

template <class F>
double MedianMs(F&& f, int repeats = 7) {
  std::vector<double> t;
  for (int i = 0; i < repeats; ++i) {
    const auto a = std::chrono::steady_clock::now();
    f();
    t.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count());
  }
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

void Fill(TPicture& picture, int lineType) {
  picture.Elements.clear();
  const char* colours[] = {"255", "16711680", "32768"};
  std::mt19937 rng(7);
  std::normal_distribution<float> noise(0, 0.4f);
  for (int k = 0; k < 3; ++k) {
    auto& plot = dynamic_cast<TYTPlotGraph&>(picture.Add(CreateElement(picture, "YTPLOT")));
    plot.Group = 1;
    plot.X = "20";
    plot.Y = "580";
    plot.W = "960";
    plot.H = "560";
    plot.RGBStroke = colours[k];
    plot.LType = static_cast<int16_t>(lineType);
  }
  for (auto& e : picture.Elements) e->Reset();
  for (int k = 0; k < 3; ++k) {
    auto& plot = dynamic_cast<TYTPlotGraph&>(*picture.Elements[static_cast<size_t>(k)]);
    for (int i = 0; i < kSamples; ++i) {
      const float t = i * 0.001f;
      plot.Times.AddValue(t);
      plot.Values.AddValue(k == 0 ? std::sin(t) : k == 1 ? std::cos(t) : noise(rng));
    }
  }
}

// The pixels the engine puts the samples at, in the master's scales.
std::vector<QPolygon> Pixels(TPicture& picture) {
  QImage probe(kWidth, kHeight, QImage::Format_RGB32);
  ui::TQtCanvas canvas(probe);
  auto& master = dynamic_cast<TYTPlotGraph&>(*picture.Elements[0]);
  TKXGraphic g(canvas, {0, 0, kWidth, kHeight});
  g.SetPlotArea(true, (20 + 0.15f * 960) / kWidth, 1 - 580.0f / kHeight + 0.2f * 560 / kHeight,
                0.8f * 960 / kWidth, 0.8f * 560 / kHeight);
  master.SetScales(g);
  std::vector<QPolygon> lines;
  for (auto& e : picture.Elements) {
    auto& plot = dynamic_cast<TYTPlotGraph&>(*e);
    QPolygon poly(kSamples);
    for (int i = 0; i < kSamples; ++i)
      poly[i] = QPoint(g.XToPixel(plot.Times.GetValue(i)), g.YToPixel(plot.Values.GetValue(i)));
    lines.push_back(poly);
  }
  return lines;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  double worst = 0;
  for (const int lineType : {1, 2}) {
    TPicture picture;
    Fill(picture, lineType);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    const double elementsMs = MedianMs([&] {
      ui::TQtCanvas canvas(image);
      PaintPicture(picture, canvas, kWidth, kHeight);
    });
    const std::vector<QPolygon> lines = Pixels(picture);
    const QColor colours[] = {QColor(255, 0, 0), QColor(0, 0, 255), QColor(0, 128, 0)};
    const double polylineMs = MedianMs([&] {
      image.fill(Qt::white);
      QPainter p(&image);
      for (size_t k = 0; k < lines.size(); ++k) {
        p.setPen(QPen(colours[k], lineType));
        if (lineType == 1) {
          p.drawPolyline(lines[k]);
        } else {
          QVector<QLine> segments;
          segments.reserve(lines[k].size());
          for (int i = 1; i < lines[k].size(); ++i) segments.append(QLine(lines[k][i - 1], lines[k][i]));
          p.drawLines(segments);
        }
      }
    });
    std::printf("pen %d: elements %8.2f ms  hand-written %8.2f ms\n", lineType, elementsMs, polylineMs);
    worst = std::max(worst, elementsMs / polylineMs);
  }
  std::printf("ratio: %.2f\n", worst);
  return 0;
}
