// Full repaints of an instrument panel: 40 bar graphs, 40 scales and 20 thermometers (their rim
// found once, replayed afterwards) through the elements on the Qt canvas, expressions evaluated
// at every repaint, beside hand-written QPainter code drawing the same kinds of primitives with
// constants. Prints the times (median of repeats, ms) and, last, "ratio: <element repaint /
// hand-written time>"; the target is at most 3.
// Measured on the shared build machine under load (December 2026): 5.9 ms against 2.6 ms,
// ratio 2.26.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "animation/ElementFactory.h"
#include "animation/Picture.h"
#include "animation/PicturePaint.h"
#include "animation/elements/instruments/InstrumentElements.h"
#include "platform/ui/QtCanvas.h"

using namespace velix;
using namespace velix::anx;

namespace {

constexpr int kWidth = 1200, kHeight = 800;

template <class F>
double MedianMs(F&& f, int repeats = 21) {
  std::vector<double> t;
  for (int i = 0; i < repeats; ++i) {
    const auto a = std::chrono::steady_clock::now();
    f();
    t.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count());
  }
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

int BarX(int k) { return 30 + (k % 20) * 58; }
int BarY(int k) { return 150 + (k / 20) * 170; }

void Fill(TPicture& p) {
  for (int k = 0; k < 40; ++k) {
    auto& g = dynamic_cast<TVExtBarGraphGraph&>(p.Add(CreateElement(p, "VBARGRAPH")));
    g.x = std::to_string(BarX(k));
    g.y = std::to_string(BarY(k));
    g.Input = "I1*0.01*" + std::to_string(k % 10 + 1);
    g.Caption = "%4.2f";
    auto& s = dynamic_cast<TVScaleGraph&>(p.Add(CreateElement(p, "VSCALE")));
    s.x = std::to_string(BarX(k) + 25);
    s.y = std::to_string(BarY(k) + 340);
    s.ScaleAlign = 1;
  }
  for (int k = 0; k < 20; ++k) {
    auto& t = dynamic_cast<TThMeterGraph&>(p.Add(CreateElement(p, "THMETER")));
    t.x = std::to_string(30 + k * 58);
    t.y = "790";
    t.Input = "I1*" + std::to_string(k % 5 + 1);
  }
}

// The same kinds of primitives by hand: per bar graph 6 ticks, frame and edges, two zones, a
// caption and 6 labels; per scale a spine, 6 ticks, 20 minor ticks and 6 labels; per
// thermometer 6 ticks, tube, bulb, neck, about 200 rim pixels, the liquid, a caption and labels.
void HandWritten(QImage& image) {
  QPainter q(&image);
  q.fillRect(image.rect(), Qt::white);
  QFont font("Arial");
  font.setPointSize(8);
  q.setFont(font);
  const char* labels[] = {"0", "0.2", "0.4", "0.6", "0.8", "1"};
  for (int k = 0; k < 40; ++k) {
    const int X = BarX(k), Y = BarY(k);
    q.setPen(Qt::black);
    for (int i = 0; i < 6; ++i) q.drawLine(X - 2, Y - i * 19 - 2, X + 18, Y - i * 19 - 2);
    q.setBrush(Qt::white);
    q.drawRect(X, Y - 100, 16, 100);
    q.setPen(QColor(192, 192, 192));
    q.drawLine(X + 1, Y - 2, X + 14, Y - 2);
    q.drawLine(X + 14, Y - 2, X + 14, Y - 99);
    q.setPen(QColor(128, 128, 128));
    q.drawLine(X + 14, Y - 99, X + 1, Y - 99);
    q.drawLine(X + 1, Y - 99, X + 1, Y - 1);
    q.setPen(Qt::NoPen);
    q.setBrush(QColor(0, 255, 0));
    q.drawRect(X + 2, Y - 50, 13, 49);
    q.setBrush(QColor(255, 255, 0));
    q.drawRect(X + 2, Y - 70, 13, 20);
    q.setPen(Qt::black);
    q.drawText(X - 4, Y - 118, "0.50");
    for (int i = 0; i < 6; ++i) q.drawText(X - 20, Y - i * 20, labels[i]);
    const int SX = X + 25, SY = Y + 340;
    q.drawLine(SX, SY - 98, SX, SY - 2);
    for (int i = 0; i < 6; ++i) {
      q.drawLine(SX, SY - i * 19 - 2, SX + 6, SY - i * 19 - 2);
      if (i < 5)
        for (int j = 1; j <= 4; ++j) q.drawLine(SX, SY - i * 19 - 2 - 4 * j, SX + 3, SY - i * 19 - 2 - 4 * j);
      q.drawText(SX + 10, SY - i * 20, labels[i]);
    }
  }
  for (int k = 0; k < 20; ++k) {
    const int X = 30 + k * 58, Y = 790;
    q.setPen(Qt::black);
    for (int i = 0; i < 6; ++i) q.drawLine(X + 2, Y - 20 - i * 14, X + 18, Y - 20 - i * 14);
    q.setBrush(Qt::white);
    q.drawRect(X + 5, Y - 100, 10, 84);
    q.setBrush(Qt::blue);
    q.drawEllipse(X, Y - 20, 20, 20);
    q.setPen(Qt::NoPen);
    q.drawRect(X + 6, Y - 20, 9, 10);
    q.setPen(QColor(192, 192, 192));
    for (int i = 0; i < 200; ++i) q.drawPoint(X + 6 + i % 8, Y - 10 - i / 3);
    q.setPen(Qt::NoPen);
    q.drawRect(X + 7, Y - 60, 6, 50);
    q.setPen(Qt::black);
    q.drawText(X, Y - 112, "Caption");
    for (int i = 0; i < 6; ++i) q.drawText(X - 20, Y - 20 - i * 14, labels[i]);
  }
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  InitElementUnit();
  TPicture picture;
  picture.Values[1] = 50;
  picture.Values[kClientWidthVariable] = kWidth;
  picture.Values[kClientHeightVariable] = kHeight;
  Fill(picture);
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  auto repaint = [&] {
    ui::TQtCanvas canvas(image);
    PaintPicture(picture, canvas, kWidth, kHeight);
  };
  repaint();  // the thermometers find their rims once
  const double elements = MedianMs(repaint);
  QImage hand(kWidth, kHeight, QImage::Format_RGB32);
  const double handWritten = MedianMs([&] { HandWritten(hand); });
  std::printf("elements: %.2f ms\nhand-written: %.2f ms\nratio: %.2f\n", elements, handWritten,
              elements / handWritten);
  return 0;
}
