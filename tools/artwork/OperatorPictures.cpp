/*
 * Paints the operator element pictures with QPainter straight onto Canvas images: the meter face,
 * the state lamps, the slider scale and knob, the two-state button, the rotary dial and six 32 x
 * 32 window icons. Bevel draws the raised and sunken edges, and MeterPoint gives the meter's scale
 * geometry. OperatorPicture maps each name of OperatorPictureNames to its painter; any other name
 * ends in Icon, which draws the rotary icon for names it does not know.
 */
#include "tools/artwork/OperatorPictures.h"

#include <cmath>

#include "tools/artwork/Sketch.h"

namespace velix::artwork {
namespace {

QColor C(Ink ink) { return QColor(Rgb(ink)); }

// A raised (or sunken) bevel just inside r: white top and left, grey bottom and right.
void Bevel(QPainter& p, QRect r, bool raised) {
  // The lines run on r's own border pixels (QRect right() and bottom() are inclusive), unlike
  // Sunken's frame outside the rectangle.
  p.setPen(C(raised ? Ink::White : Ink::Grey));
  p.drawLine(r.topLeft(), r.topRight());
  p.drawLine(r.topLeft(), r.bottomLeft());
  p.setPen(C(raised ? Ink::Grey : Ink::White));
  p.drawLine(r.bottomLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomRight());
}

// The meter's scale, as the window's needle geometry has it: centre (100, 115), radius 95,
// horizontal stretch 4/3, angles -0.8 .. 0.8 from upright.
QPoint MeterPoint(double a, double k) {
  const double r = 95 * k;
  // a = 0 gives (100, 115 - 95k); with k = 0.84 that is (100, 35), and a = 0.8 gives about (176,
  // 59).
  return {static_cast<int>(std::lround(100 + std::sin(a) * r * 4 / 3)), static_cast<int>(std::lround(115 - std::cos(a) * r))};
}

QImage MeterFace() {
  QImage img = Canvas(200, 120, Ink::Silver);
  QPainter p(&img);
  p.fillRect(QRect(3, 3, 194, 87), C(Ink::White));
  Bevel(p, QRect(2, 2, 195, 88), false);
  p.setPen(C(Ink::Black));
  QPoint last;
  for (int i = 0; i <= 64; ++i) {
    // 64 straight segments approximate the scale arc over -0.8..0.8.
    const QPoint q = MeterPoint((i / 64.0 - 0.5) * 1.6, 0.84);
    if (i > 0) p.drawLine(last, q);
    last = q;
  }
  for (int i = 0; i <= 10; ++i) {
    const double a = (i / 10.0 - 0.5) * 1.6;
    // Eleven ticks; those at both ends and the middle (i 0, 5, 10) reach out to 0.95 of the
    // radius, the rest to 0.9.
    p.drawLine(MeterPoint(a, 0.84), MeterPoint(a, i % 5 == 0 ? 0.95 : 0.9));
  }
  // The read-out field below the face.
  p.fillRect(QRect(50, 94, 101, 17), C(Ink::White));
  Bevel(p, QRect(49, 93, 102, 18), false);
  return img;
}

// A dark panel: the state text goes on its upper part (rows 6 to 22, in the lamp's text
// colour), the lamp bar below it.
QImage Lamp(Ink colour, Ink shine) {
  QImage img = Canvas(100, 50, Ink::Black);
  QPainter p(&img);
  Bevel(p, QRect(0, 0, 99, 49), true);
  p.setPen(C(Ink::Grey));
  p.setBrush(C(colour));
  // The lamp bar fills x 8..90 and y 27..42 in the lamp colour; the shine line near its top edge
  // gives it a highlight.
  p.drawRoundedRect(QRect(8, 27, 83, 16), 6, 6);
  p.setPen(C(shine));
  p.drawLine(14, 30, 85, 30);
  return img;
}

QImage SliderScale() {
  QImage img = Canvas(120, 48, Ink::Silver);
  QPainter p(&img);
  p.fillRect(QRect(10, 31, 101, 4), C(Ink::Black));
  Bevel(p, QRect(9, 30, 102, 5), false);
  p.setPen(C(Ink::Black));
  // Ticks every 10 pixels match the 101-pixel groove from x 10 to 110; every fifth one (x 10, 60,
  // 110) is longer.
  for (int i = 0; i <= 10; ++i) p.drawLine(10 + 10 * i, 38, 10 + 10 * i, i % 5 == 0 ? 45 : 42);
  return img;
}

QImage SliderKnob() {
  QImage img = Canvas(9, 20, Ink::Navy);
  QPainter p(&img);
  Bevel(p, QRect(0, 0, 8, 19), true);
  p.setPen(C(Ink::White));
  // A one-pixel white grip line down the middle of the 9-pixel knob.
  p.drawLine(4, 2, 4, 17);
  return img;
}

// The button: the lit half bright and raised, the other dark and pressed.
QImage Button(bool on) {
  QImage img = Canvas(100, 30, Ink::Black);
  QPainter p(&img);
  p.fillRect(QRect(1, 1, 48, 28), C(on ? Ink::Green : Ink::Black));
  p.fillRect(QRect(51, 1, 48, 28), C(on ? Ink::Maroon : Ink::Red));
  // On: left half green and raised, right maroon and pressed; off: left black and pressed, right
  // red and raised.
  Bevel(p, QRect(1, 1, 47, 27), on);
  Bevel(p, QRect(51, 1, 47, 27), !on);
  return img;
}

QImage KnobDial() {
  // A light face: the window writes the scale numbers on it in black.
  QImage img = Canvas(110, 100, Ink::Silver);
  QPainter p(&img);
  p.fillRect(QRect(5, 4, 100, 15), C(Ink::Black));
  Bevel(p, QRect(4, 3, 101, 16), false);
  // Ticks from -45 to 225 degrees around the knob at (55, 62).
  p.setPen(C(Ink::Black));
  for (int i = 0; i <= 10; ++i) {
    // Angles fall by 27 degrees from 225 to -45, 270 degrees in all; the y term is subtracted
    // because image y grows downward. Ticks at 225, 90 (straight up) and -45 are longer.
    const double a = (225 - 27 * i) * M_PI / 180;
    const double r0 = 24, r1 = i % 5 == 0 ? 31 : 28;
    p.drawLine(QPointF(55 + r0 * std::cos(a), 62 - r0 * std::sin(a)), QPointF(55 + r1 * std::cos(a), 62 - r1 * std::sin(a)));
  }
  p.setPen(C(Ink::Black));
  p.setBrush(C(Ink::Silver));
  p.drawEllipse(QPoint(55, 62), 20, 20);
  p.setPen(C(Ink::White));
  // Qt arc angles are in sixteenths of a degree: white over 60..180 (upper left) and grey over
  // 240..360 (lower right) light the knob the same way Bevel lights a raised edge.
  p.drawArc(QRect(37, 44, 36, 36), 60 * 16, 120 * 16);
  p.setPen(C(Ink::Grey));
  p.drawArc(QRect(37, 44, 36, 36), 240 * 16, 120 * 16);
  return img;
}

QImage Icon(const QString& name) {
  QImage img = Canvas(32, 32, Ink::Silver);
  QPainter p(&img);
  if (name == "Z_ZEITVERLAUF") {
    p.fillRect(QRect(3, 5, 26, 22), C(Ink::White));
    Bevel(p, QRect(2, 4, 27, 23), false);
    p.setPen(C(Ink::Maroon));
    QPoint last(4, 25);
    for (int x = 1; x < 25; ++x) {
      // A first-order rise, 17 · (1 - e^(-x/6)), climbing from y 25 to y 8 at x = 24 (17 · 0.98 ≈
      // 16.7 rounds to 17).
      const QPoint q(4 + x, 25 - static_cast<int>(std::lround(17 * (1 - std::exp(-x / 6.0)))));
      p.drawLine(last, q);
      last = q;
    }
    p.setPen(C(Ink::Black));
    p.drawLine(12, 6, 12, 26);
    p.drawLine(21, 6, 21, 26);
  } else if (name == "Z_ANALOGANZEIGE") {
    p.fillRect(QRect(3, 6, 26, 18), C(Ink::White));
    Bevel(p, QRect(2, 5, 27, 19), false);
    p.setPen(C(Ink::Black));
    // Upper arc from 30 to 150 degrees of the circle around (16, 21), radius 11, with the red
    // needle starting just below its centre.
    p.drawArc(QRect(5, 10, 22, 22), 30 * 16, 120 * 16);
    p.setPen(C(Ink::Red));
    p.drawLine(16, 23, 22, 12);
  } else if (name == "Z_STATUSANZEIGE") {
    p.setPen(C(Ink::Black));
    p.setBrush(C(Ink::Lime));
    p.drawRoundedRect(QRect(3, 9, 25, 14), 4, 4);
    p.setPen(C(Ink::White));
    p.drawLine(7, 11, 23, 11);
  } else if (name == "Z_POTI") {
    p.fillRect(QRect(4, 17, 24, 3), C(Ink::Black));
    // Five ticks 6 pixels apart under the groove.
    for (int i = 0; i <= 4; ++i) p.fillRect(QRect(4 + 6 * i, 23, 1, 3), C(Ink::Black));
    p.fillRect(QRect(17, 9, 5, 13), C(Ink::Navy));
    Bevel(p, QRect(17, 9, 4, 12), true);
  } else if (name == "Z_BUTTON") {
    p.fillRect(QRect(2, 9, 14, 14), C(Ink::Green));
    p.fillRect(QRect(16, 9, 14, 14), C(Ink::Red));
    Bevel(p, QRect(2, 9, 13, 13), true);
    Bevel(p, QRect(16, 9, 13, 13), false);
  } else {  // Z_DREHREGLER
    p.fillRect(QRect(2, 2, 28, 28), C(Ink::Navy));
    p.setPen(C(Ink::Black));
    p.setBrush(C(Ink::Silver));
    p.drawEllipse(QPoint(16, 17), 9, 9);
    p.setPen(C(Ink::Navy));
    p.drawLine(16, 17, 22, 11);
  }
  return img;
}

}  // namespace

std::vector<QString> OperatorPictureNames() {
  return {"ANALOGANZEIGEWINDOW_BITMAP", "STATUSWINDOW_DARKRED", "STATUSWINDOW_DARKGREEN", "STATUSWINDOW_DARKYELLOW",
          "STATUSWINDOW_LIGHTRED", "STATUSWINDOW_LIGHTGREEN", "STATUSWINDOW_LIGHTYELLOW", "STATUSWINDOW_GRAY",
          "SLIDERWINDOW_BITMAP", "SLIDERBUTTON_BITMAP", "BUTTON_ON", "BUTTON_OFF", "ROTKNOB_BITMAP",
          "Z_ZEITVERLAUF", "Z_ANALOGANZEIGE", "Z_STATUSANZEIGE", "Z_POTI", "Z_BUTTON", "Z_DREHREGLER"};
}

QImage OperatorPicture(const QString& name) {
  if (name == "ANALOGANZEIGEWINDOW_BITMAP") return MeterFace();
  if (name == "STATUSWINDOW_DARKRED") return Lamp(Ink::Maroon, Ink::Red);
  if (name == "STATUSWINDOW_DARKGREEN") return Lamp(Ink::Green, Ink::Lime);
  if (name == "STATUSWINDOW_DARKYELLOW") return Lamp(Ink::Olive, Ink::Yellow);
  if (name == "STATUSWINDOW_LIGHTRED") return Lamp(Ink::Red, Ink::White);
  if (name == "STATUSWINDOW_LIGHTGREEN") return Lamp(Ink::Lime, Ink::White);
  if (name == "STATUSWINDOW_LIGHTYELLOW") return Lamp(Ink::Yellow, Ink::White);
  if (name == "STATUSWINDOW_GRAY") return Lamp(Ink::Grey, Ink::Silver);
  if (name == "SLIDERWINDOW_BITMAP") return SliderScale();
  if (name == "SLIDERBUTTON_BITMAP") return SliderKnob();
  if (name == "BUTTON_ON") return Button(true);
  if (name == "BUTTON_OFF") return Button(false);
  if (name == "ROTKNOB_BITMAP") return KnobDial();
  // Names not matched above fall through to Icon.
  return Icon(name);
}

}  // namespace velix::artwork
