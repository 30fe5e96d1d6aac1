/*
 * Paints the display pictures with QPainter directly onto Canvas images. Screen builds the common
 * icon body: a sunken screen on a 32 x 32 silver canvas, an optional 3 x 3 grid, and a trace
 * sampled across 26 columns. WindowIcon picks the picture for a name, calling Screen and painting
 * figures over it, and gives the bar-graph icon to any name it does not match. WindowIconNames
 * lists the names Generate asks for, and BargraphWindowPicture draws the 100 x 200 background with
 * its sunken lanes and scale ticks.
 */
#include "tools/artwork/DisplayPictures.h"

#include <cmath>

#include "tools/artwork/Sketch.h"

namespace velix::artwork {
namespace {

// A sunken frame one pixel outside the rectangle: grey top and left, white bottom and right.
void Sunken(QPainter& p, QRect r) {
  // Each edge lies one pixel past r's inclusive left/top and right()/bottom(), so for QRect(3, 5,
  // 26, 22) the frame runs over x 2..29 and y 4..27, hugging the filled area without covering it.
  p.setPen(QColor(Rgb(Ink::Grey)));
  p.drawLine(r.left() - 1, r.top() - 1, r.right() + 1, r.top() - 1);
  p.drawLine(r.left() - 1, r.top() - 1, r.left() - 1, r.bottom() + 1);
  p.setPen(QColor(Rgb(Ink::White)));
  p.drawLine(r.left() - 1, r.bottom() + 1, r.right() + 1, r.bottom() + 1);
  p.drawLine(r.right() + 1, r.top() - 1, r.right() + 1, r.bottom() + 1);
}

// A small window with a dark or white screen and a trace drawn by `trace` (0..1 to 0..1).
QImage Screen(Ink ground, Ink traceInk, const std::function<double(double)>& trace, bool grid) {
  QImage img = Canvas(32, 32, Ink::Silver);
  QPainter p(&img);
  p.fillRect(QRect(3, 5, 26, 22), QColor(Rgb(ground)));
  Sunken(p, QRect(3, 5, 26, 22));
  if (grid) {
    p.setPen(QColor(Rgb(Ink::Grey)));
    for (int i = 1; i < 3; ++i) {
      // Integer division puts the vertical lines at x 11 and 20 and the horizontal ones at y 12
      // and 19, splitting the 26 x 22 screen into thirds.
      p.drawLine(3 + i * 26 / 3, 5, 3 + i * 26 / 3, 26);
      p.drawLine(3, 5 + i * 22 / 3, 28, 5 + i * 22 / 3);
    }
  }
  p.setPen(QColor(Rgb(traceInk)));
  QPoint last;
  for (int x = 0; x < 26; ++x) {
    // x / 25.0 runs 0..1 over the 26 columns; trace 1 maps to the top row y 5 and trace 0 to the
    // bottom row y 26, e.g. 0.5 gives 5 + lround(10.5) = 16.
    const QPoint pt(3 + x, 5 + static_cast<int>(std::lround(21 * (1 - trace(x / 25.0)))));
    // The first point only seeds last; each later point is joined to its predecessor.
    if (x > 0) p.drawLine(last, pt);
    last = pt;
  }
  return img;
}

}  // namespace

QImage BargraphWindowPicture() {
  QImage img = Canvas(100, 200, Ink::Silver);
  QPainter p(&img);
  // The bar column, the limit and marker lanes, the read-out and the unit box.
  Sunken(p, QRect(49, 16, 20, 140));
  Sunken(p, QRect(8, 163, 85, 17));
  Sunken(p, QRect(3, 181, 55, 17));
  p.setPen(QColor(Rgb(Ink::Black)));
  // Six long ticks every 28 pixels from y 16 to 156 and five short ones halfway between (30..142),
  // all ending at x 47, just left of the bar column's frame at x 48.
  for (int i = 0; i <= 5; ++i) p.drawLine(42, 16 + i * 28, 47, 16 + i * 28);
  for (int i = 0; i < 5; ++i) p.drawLine(44, 30 + i * 28, 47, 30 + i * 28);
  return img;
}

std::vector<QString> WindowIconNames() {
  return {"Z_RECORDER", "Z_OSZILLOGRAPH", "Z_TRAJANZEIGE", "Z_FFT", "Z_BARGRAPH", "Z_DIGITALANZEIGE"};
}

QImage WindowIcon(const QString& name) {
  // Both traces are sines around the middle value 0.5 with amplitudes under 0.5, so the line stays
  // inside the screen.
  if (name == "Z_RECORDER") return Screen(Ink::White, Ink::Maroon, [](double x) { return 0.5 + 0.35 * std::sin(9 * x); }, false);
  if (name == "Z_OSZILLOGRAPH") return Screen(Ink::Green, Ink::Yellow, [](double x) { return 0.5 + 0.4 * std::sin(6.3 * x); }, true);
  if (name == "Z_TRAJANZEIGE") {
    // The trace is drawn in the ground colour and so does not show; only the two blue ellipses do.
    QImage img = Screen(Ink::White, Ink::White, [](double) { return 0.5; }, false);
    QPainter p(&img);
    p.setPen(QColor(Rgb(Ink::Blue)));
    p.drawEllipse(QRect(7, 9, 18, 14));
    p.drawEllipse(QRect(10, 11, 12, 10));
    return img;
  }
  if (name == "Z_DIGITALANZEIGE") {
    // Two lime seven-segment eights on a black field.
    QImage img = Screen(Ink::Black, Ink::Black, [](double) { return 0.0; }, false);
    QPainter p(&img);
    p.setPen(QColor(Rgb(Ink::Lime)));
    for (const int left : {7, 17}) {
      p.drawRect(QRect(left, 9, 7, 7));
      p.drawRect(QRect(left, 16, 7, 7));
    }
    return img;
  }
  if (name == "Z_FFT") {
    QImage img = Screen(Ink::White, Ink::White, [](double) { return 0.0; }, false);
    QPainter p(&img);
    p.setPen(QColor(Rgb(Ink::Blue)));
    const int heights[] = {6, 18, 4, 12, 3, 8, 2, 5, 2};
    for (int i = 0; i < 9; ++i) p.drawLine(5 + 3 * i, 26, 5 + 3 * i, 26 - heights[i]);
    return img;
  }
  // Any name not matched above, Z_BARGRAPH included, gets this picture: a grey bar whose lower
  // rows are lime (16..27), blue (10..15) and red (7..9), with grey left at the top.
  QImage img = Canvas(32, 32, Ink::Silver);  // Z_BARGRAPH
  QPainter p(&img);
  p.fillRect(QRect(12, 4, 8, 24), QColor(Rgb(Ink::Grey)));
  p.fillRect(QRect(12, 16, 8, 12), QColor(Rgb(Ink::Lime)));
  p.fillRect(QRect(12, 10, 8, 6), QColor(Rgb(Ink::Blue)));
  p.fillRect(QRect(12, 7, 8, 3), QColor(Rgb(Ink::Red)));
  Sunken(p, QRect(12, 4, 8, 24));
  return img;
}

}  // namespace velix::artwork
