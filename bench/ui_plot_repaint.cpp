// Full repaints of the plot windows through their painters on the Qt canvas: a 1200 x 600
// recorder with 3 x 32,001 samples and an oscilloscope sweep of 2 x 32,000, for a sine and for
// noise, beside QPainter::drawPolyline of the same points; and the recorder's store per step
// with short and with full lists, and the strip a step of a run redraws. Prints the times (median of repeats, ms) and, last,
// "ratio: <worst painter time / polyline time>".
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "blocks/display/PlotPaint.h"
#include "platform/ui/QtCanvas.h"
#include "shell/MainForm.h"

using namespace velix;
using namespace velix::display;

namespace {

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

std::vector<float> Signal(int n, bool noise, int channel) {
  std::mt19937 rng(channel);
  std::normal_distribution<float> d(0, 1.5f);
  std::vector<float> v(n);
  for (int i = 0; i < n; ++i) v[i] = noise ? d(rng) : 3 * std::sin(0.002f * i + channel);
  return v;
}

// The same points as pixels, drawn as one plain polyline per channel.
double PolylineMs(const std::vector<std::vector<float>>& ys, int n, double yScale) {
  QImage img(1200, 600, QImage::Format_RGB32);
  return MedianMs([&] {
    img.fill(Qt::white);
    QPainter p(&img);
    for (const auto& y : ys) {
      QPolygon poly(n);
      for (int i = 0; i < n; ++i) poly[i] = QPoint(60 + i * 1080 / n, 300 - static_cast<int>(y[i] * yScale));
      p.drawPolyline(poly);
    }
  });
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  TMainForm form;
  form.StepSize = 0.001L;
  double worst = 0;
  for (const bool noise : {false, true}) {
    const char* kind = noise ? "noise" : "sine";
    TRecorder rec(&form);
    TRecorder source(&form);
    rec.TimePerDiv = 3.2L;  // 32,000 samples per screen at h = 0.001
    rec.ComputeSampling();
    std::vector<std::vector<float>> ys;
    for (int k = 1; k <= 3; ++k) {
      rec.Inputs[k].Source = &source;
      ys.push_back(Signal(32001, noise, k));
      rec.Channels[k].assign(ys.back().begin(), ys.back().end());
    }
    QImage img(1200, 600, QImage::Format_RGB32);
    TRecorderPainter painter;
    const double recMs = MedianMs([&] {
      img.fill(Qt::white);
      ui::TQtCanvas canvas(img);
      painter.Draw(rec, canvas, {0, 0, 1200, 600}, false);
    });
    const double recLine = PolylineMs(ys, 32001, 40);
    std::printf("recorder %-5s painter %8.2f ms  polyline %8.2f ms\n", kind, recMs, recLine);
    // A step of a run redraws the strip its scroll uncovered (a few columns at the left edge).
    const TRect strip{painter.PlotRect.Left - 1, 0, painter.PlotRect.Left + 2, 600};
    const double stripMs = MedianMs([&] {
      for (int i = 0; i < 100; ++i) {
        QPainter p(&img);
        p.setClipRect(strip.Left, strip.Top, strip.Width(), strip.Height());
        ui::TQtCanvas canvas(p);
        painter.Draw(rec, canvas, {0, 0, 1200, 600}, false);
      }
    });
    std::printf("recorder %-5s strip per step %8.3f ms\n", kind, stripMs / 100);

    TScope scope(&form);
    scope.TimePerDiv = 5.3333L;
    scope.Inputs[1].Source = scope.Inputs[2].Source = &source;
    scope.SweepStart = 0, scope.SweepEnd = scope.SweepLength();
    scope.TimeList.resize(32000);
    for (int i = 0; i < 32000; ++i) scope.TimeList[i] = static_cast<float>(i * scope.SweepLength() / 32000);
    std::vector<std::vector<float>> sy;
    for (int k = 1; k <= 2; ++k) {
      sy.push_back(Signal(32000, noise, k));
      scope.Channels[k] = sy.back();
    }
    const double scopeMs = MedianMs([&] {
      ui::TQtCanvas canvas(img);
      DrawScope(scope, canvas, {0, 0, 1200, 600}, false);
    });
    const double scopeLine = PolylineMs(sy, 32000, 40);
    std::printf("scope    %-5s painter %8.2f ms  polyline %8.2f ms\n", kind, scopeMs, scopeLine);
    worst = std::max({worst, recMs / recLine, scopeMs / scopeLine});
  }
  // The store per step must not depend on how full the lists are.
  for (const int filled : {1001, 32001}) {
    TRecorder rec(&form);
    rec.TimePerDiv = filled == 1001 ? 0.1L : 3.2L;
    rec.ComputeSampling();
    for (int k = 1; k <= 3; ++k) rec.Channels[k].assign(filled, 0.0f);
    const double ms = MedianMs([&] {
      for (int i = 0; i < 100000; ++i) rec.Simulate(i * 0.001L, 0.001L);
    }, 3);
    std::printf("recorder store, %5d samples: %8.3f us per step\n", filled, ms * 1000 / 100000);
  }
  std::printf("ratio: %.2f\n", worst);
  return 0;
}
