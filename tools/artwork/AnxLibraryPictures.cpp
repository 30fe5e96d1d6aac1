/*
 * Draws the animation plug-in's library pictures: eight valve symbols and the frames of the
 * predefined animations in kAnimations. AnxLibraryNumbers lists every number that can be drawn,
 * and AnxLibraryPicture sends a number to Valve or, through AnimationOf, to Frame with the frame
 * index counted from the animation's first number. Each picture starts as a white Canvas and is
 * painted through Pen, a QPainter wrapper with antialiasing off. A number outside both ranges
 * throws.
 */
#include "tools/artwork/AnxLibraryPictures.h"

#include "tools/artwork/Sketch.h"

#include <QPainter>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace velix::artwork {

namespace {

// How the frames of one animation move.
enum class Motion { Rotor, Agitator, Flame, Rising, Falling, Jet, Blink, Sound };
// Which way a flame or jet is drawn; Top is the default, and for a jet it is the only vertical
// choice.
enum class Side { Left, Right, Bottom, Top };

// Frames are numbered First to First + Count - 1, each W by H pixels.
struct TAnimation {
  int First, Count, W, H;
  Motion Kind;
  Side Towards = Side::Top;
  Ink Colour = Ink::Black;
};

// The predefined animations' frame numbers and sizes (the plug-in's preset table names the same).
const TAnimation kAnimations[] = {
    {100, 8, 27, 92, Motion::Agitator},
    {110, 8, 27, 27, Motion::Rotor, Side::Top, Ink::Navy},
    {120, 8, 54, 54, Motion::Rotor, Side::Top, Ink::Navy},
    {140, 5, 53, 22, Motion::Flame, Side::Left},
    {150, 5, 53, 22, Motion::Flame, Side::Right},
    {160, 5, 22, 53, Motion::Flame, Side::Bottom},
    {170, 8, 20, 20, Motion::Rotor, Side::Top, Ink::Black},
    {180, 8, 20, 20, Motion::Rotor, Side::Top, Ink::Green},
    {280, 3, 36, 45, Motion::Rotor, Side::Top, Ink::Blue},
    {290, 3, 22, 29, Motion::Rotor, Side::Top, Ink::Blue},
    {320, 2, 24, 24, Motion::Blink, Side::Top, Ink::Yellow},
    {330, 4, 26, 61, Motion::Rising, Side::Top, Ink::Blue},
    {340, 5, 42, 68, Motion::Rising, Side::Top, Ink::Grey},
    {350, 5, 68, 42, Motion::Jet, Side::Right, Ink::Grey},
    {360, 4, 16, 16, Motion::Blink, Side::Top, Ink::Red},
    {380, 5, 20, 19, Motion::Sound},
    {390, 3, 10, 62, Motion::Falling, Side::Bottom, Ink::Blue},
    {400, 2, 35, 23, Motion::Jet, Side::Left, Ink::Blue},
    {410, 2, 35, 23, Motion::Jet, Side::Right, Ink::Blue},
    {420, 2, 25, 35, Motion::Jet, Side::Top, Ink::Blue},
    {440, 3, 20, 30, Motion::Rising, Side::Top, Ink::Aqua},
};

// Valves take 657 to 664; k = number - 657 carries three bits: bit 0 is on, bit 1 is normally
// open, bit 2 (k >= 4) is five ports.
constexpr int kFirstValve = 657, kValveCount = 8, kValveW = 120, kValveH = 27;

// The painter stays active on the image for the Pen's whole lifetime, so Frame closes a scope
// around it before touching the image again.
class Pen {
 public:
  explicit Pen(QImage& image) : p_(&image) { p_.setRenderHint(QPainter::Antialiasing, false); }
  void Line(double x1, double y1, double x2, double y2, Ink ink, int width = 1) {
    p_.setPen(QPen(QColor(Rgb(ink)), width));
    p_.drawLine(QPointF(x1, y1), QPointF(x2, y2));
  }
  void Rect(double x, double y, double w, double h, Ink stroke, Ink fill) {
    Use(stroke, fill);
    p_.drawRect(QRectF(x, y, w, h));
  }
  void Ellipse(double cx, double cy, double rx, double ry, Ink stroke, Ink fill) {
    Use(stroke, fill);
    p_.drawEllipse(QPointF(cx, cy), rx, ry);
  }
  void Polygon(const QVector<QPointF>& points, Ink stroke, Ink fill) {
    Use(stroke, fill);
    p_.drawPolygon(points);
  }

 private:
  // Ink::None gives no pen or no brush, so shapes can be outline only or fill only.
  void Use(Ink stroke, Ink fill) {
    p_.setPen(stroke == Ink::None ? QPen(Qt::NoPen) : QPen(QColor(Rgb(stroke)), 1));
    p_.setBrush(fill == Ink::None ? QBrush(Qt::NoBrush) : QBrush(QColor(Rgb(fill))));
  }
  QPainter p_;
};

// ---------------------------------------------------------------- valves

// An arrow from (x1, y1) to (x2, y2) with a small filled head.
void FlowArrow(Pen& pen, double x1, double y1, double x2, double y2) {
  pen.Line(x1, y1, x2, y2, Ink::Black);
  // The head's two back corners lie 5 px from the tip at ±0.45 rad around the shaft; for a
  // straight-up arrow (a = -π/2) they sit about 2.2 px to each side and 4.5 px below the tip.
  const double a = std::atan2(y2 - y1, x2 - x1);
  const QPointF tip(x2, y2);
  const QPointF l(x2 - 5 * std::cos(a - 0.45), y2 - 5 * std::sin(a - 0.45));
  const QPointF r(x2 - 5 * std::cos(a + 0.45), y2 - 5 * std::sin(a + 0.45));
  pen.Polygon({tip, l, r}, Ink::Black, Ink::Black);
}

// A shut-off port: a short line ending in a bar.
void Blocked(Pen& pen, double x, double y, bool down) {
  // The bar sits below y when down is set (top port, y = 4) and above it otherwise (bottom port, y
  // = 22).
  const double end = down ? y + 6 : y - 6;
  pen.Line(x, y, x, end, Ink::Black);
  pen.Line(x - 3, end, x + 3, end, Ink::Black);
}

// One position box (36 x 21 at x, 3): `flow` connects the ports, else they are shut off.
void PositionBox(Pen& pen, double x, bool fivePorts, bool flow, bool active) {
  pen.Rect(x, 3, 36, 20, Ink::Black, active ? Ink::Lime : Ink::White);
  // Three ports show one diagonal arrow or two blocked stubs; five ports always show two arrows,
  // parallel when flowing and crossed otherwise.
  if (!fivePorts) {
    if (flow) {
      FlowArrow(pen, x + 10, 22, x + 26, 4);
    } else {
      Blocked(pen, x + 10, 22, false);
      Blocked(pen, x + 26, 4, true);
    }
    return;
  }
  if (flow) {
    FlowArrow(pen, x + 8, 22, x + 8, 4);
    FlowArrow(pen, x + 28, 4, x + 28, 22);
  } else {
    FlowArrow(pen, x + 8, 22, x + 28, 4);
    FlowArrow(pen, x + 28, 22, x + 8, 4);
  }
}

// Solenoid at the left, two position boxes, return spring at the right; the ports hang under
// the box in use (the left one when on). Normally open swaps what the boxes show.
QImage Valve(int number) {
  const int k = number - kFirstValve;
  // For example 662 gives k = 5: five ports, normally closed, on.
  const bool fivePorts = k >= 4, normallyOpen = (k % 4) >= 2, on = (k % 2) == 1;
  QImage image = Canvas(kValveW, kValveH, Ink::White);
  Pen pen(image);
  pen.Rect(2, 7, 14, 12, Ink::Black, on ? Ink::Red : Ink::White);  // solenoid
  pen.Line(7, 7, 11, 19, Ink::Black);
  // The right box always shows the opposite of the left, and the highlight follows on, so exactly
  // one box is lit.
  PositionBox(pen, 16, fivePorts, !normallyOpen, on);
  PositionBox(pen, 52, fivePorts, normallyOpen, !on);
  // Six alternating strokes from x = 88 to 118 make the zigzag, inside the 120 px width.
  for (int z = 0; z < 6; ++z)  // spring
    pen.Line(88 + 5 * z, z % 2 ? 6 : 20, 93 + 5 * z, z % 2 ? 20 : 6, Ink::Black);
  // The port stubs hang 3 px below the box in use, at its x + 10 and x + 26.
  const double ports = on ? 16 : 52;
  pen.Line(ports + 10, 23, ports + 10, 26, Ink::Black);
  pen.Line(ports + 26, 23, ports + 26, 26, Ink::Black);
  return image;
}

// ---------------------------------------------------------------- animation frames

// Turns with the frame: a hub and two blades (rotors, motors, agitators' heads).
void Blades(Pen& pen, double cx, double cy, double r, double angle, Ink ink) {
  // The two blades are half a turn apart; they are 3 px wide when r exceeds 8.
  for (int b = 0; b < 2; ++b) {
    const double a = angle + b * std::numbers::pi;
    pen.Line(cx, cy, cx + r * std::cos(a), cy + r * std::sin(a), ink, r > 8 ? 3 : 2);
  }
  pen.Ellipse(cx, cy, std::max(1.5, r / 5), std::max(1.5, r / 5), Ink::Black, Ink::Black);
}

void Flame(Pen& pen, const TAnimation& a, int frame) {
  // The tongue's length changes from frame to frame; it points away from the burner side.
  static const double kReach[] = {0.55, 0.8, 0.65, 0.95, 0.7};
  // Frames 0 to 4 each pick one reach; Count is 5 for every flame.
  const double reach = kReach[frame % 5];
  const bool vertical = a.Towards == Side::Bottom;
  const double len = (vertical ? a.H : a.W) - 4, across = vertical ? a.W : a.H;
  auto at = [&](double along, double side) {
    // Maps (distance from the burner side, position across) to pixels, starting 2 px in from the
    // bottom, left or right edge.
    if (vertical) return QPointF(side, a.H - 2 - along);
    return a.Towards == Side::Left ? QPointF(2 + along, side) : QPointF(a.W - 2 - along, side);
  };
  const double mid = across / 2;
  // The red tongue's base spans 0.8 of the width, and its tip moves ±2 px with the frame's parity;
  // the yellow core is half as wide and 0.6 as long.
  pen.Polygon({at(0, mid - across * 0.4), at(len * reach, mid + (frame % 2 ? 2 : -2)),
               at(0, mid + across * 0.4)},
              Ink::Red, Ink::Red);
  pen.Polygon({at(0, mid - across * 0.2), at(len * reach * 0.6, mid), at(0, mid + across * 0.2)},
              Ink::Yellow, Ink::Yellow);
}

// Round things that move a step per frame, up (bubbles, steam) or down (drops).
void Moving(Pen& pen, const TAnimation& a, int frame, bool up) {
  // For 330 (H 61, Count 4): step = 12.2 and r = 26 / 6 ≈ 4.33.
  const double step = static_cast<double>(a.H) / (a.Count + 1);
  const double r = std::max(2.0, std::min(a.W, a.H) / 6.0);
  for (int k = 0; k < 3; ++k) {
    // The three balls are a third of a cycle apart; fmod wraps within H - 2r and the added r keeps
    // each circle inside. For 330, frame 0, k = 0: y = 12.2 + 4.33 = 16.53, and 44.47 after the
    // flip upward.
    double y = std::fmod(step * (frame + k * a.Count / 3.0 + 1), a.H - 2 * r) + r;
    if (up) y = a.H - y;
    // Balls alternate left and right of centre only if W > 2r + 6; for 390 (W 10, r 2) they all
    // stay centred.
    const double x = a.W / 2.0 + ((k % 2) ? r : -r) * (a.W > 2 * r + 6 ? 1 : 0);
    pen.Ellipse(x, y, r, r, Ink::Black, a.Colour);
  }
}

// A jet of dashes leaving one side; the dashes shift with the frame.
void Jet(Pen& pen, const TAnimation& a, int frame) {
  const bool vertical = a.Towards == Side::Top;
  const double len = vertical ? a.H : a.W, across = vertical ? a.W : a.H;
  for (int lane = 1; lane <= 3; ++lane) {
    const double side = across * lane / 4.0;
    // The start offset uses integer division and staggers the lanes by 3; for 350, frame 2, lane
    // 1: (10 + 3) % 10 = 3, then 5 px dashes every 10 px.
    for (double s = (frame * 10 / a.Count + lane * 3) % 10; s + 5 < len; s += 10) {
      // Towards Right counts from 0; otherwise dashes are placed back from the far end.
      const double from = a.Towards == Side::Right ? s : len - s;
      const double to = a.Towards == Side::Right ? s + 5 : len - s - 5;
      if (vertical) pen.Line(side, from, side, to, a.Colour, 2);
      else pen.Line(from, side, to, side, a.Colour, 2);
    }
  }
}

void Sound(Pen& pen, const TAnimation& a, int frame) {
  pen.Polygon({{2, 7}, {6, 7}, {10, 3}, {10, 16}, {6, 12}, {2, 12}}, Ink::Black, Ink::Grey);
  // Frame 0 has no wave; frame 4 has four chevrons with r from 3 to 10.5.
  for (int w = 0; w < frame; ++w) {  // one more wave each frame
    const double r = 3 + 2.5 * w;
    pen.Line(11 + r * 0.7, 9.5 - r * 0.7, 11 + r, 9.5, Ink::Black);
    pen.Line(11 + r, 9.5, 11 + r * 0.7, 9.5 + r * 0.7, Ink::Black);
  }
  (void)a;
}

// The warning lamp's brightness, frame by frame.
const Ink kLamp[] = {Ink::Red, Ink::Fuchsia, Ink::Maroon, Ink::Silver};

QImage Frame(const TAnimation& a, int frame) {
  QImage image = Canvas(a.W, a.H, Ink::White);
  {
    Pen pen(image);
    // Two opposite blades look alike after half a turn, so the animation spans π; Count 8 advances
    // π/8 per frame.
    const double angle = std::numbers::pi * frame / a.Count;
    switch (a.Kind) {
      case Motion::Rotor: {
        const double r = std::min(a.W, a.H) / 2.0 - 2;
        if (a.First == 280 || a.First == 290) pen.Rect(1, 1, a.W - 3, a.H - 3, Ink::Black, Ink::Silver);
        pen.Ellipse(a.W / 2.0, a.H / 2.0, r, r, Ink::Black, Ink::White);
        Blades(pen, a.W / 2.0, a.H / 2.0, r - 1, angle, a.Colour);
        break;
      }
      case Motion::Agitator:  // shaft from the top, blades seen from the side
        pen.Rect(a.W / 2.0 - 5, 0, 10, 8, Ink::Black, Ink::Grey);
        pen.Line(a.W / 2.0, 8, a.W / 2.0, a.H - 10, Ink::Black, 2);
        pen.Line(a.W / 2.0, a.H - 10, a.W / 2.0 + 11 * std::cos(angle), a.H - 10 - 3 * std::sin(angle), Ink::Navy, 3);
        pen.Line(a.W / 2.0, a.H - 10, a.W / 2.0 - 11 * std::cos(angle), a.H - 10 + 3 * std::sin(angle), Ink::Navy, 3);
        break;
      case Motion::Flame: Flame(pen, a, frame); break;
      case Motion::Rising: Moving(pen, a, frame, true); break;
      case Motion::Falling: Moving(pen, a, frame, false); break;
      case Motion::Jet: Jet(pen, a, frame); break;
      case Motion::Blink:
        // The yellow blink is the warning triangle, lit only in frame 0; the other lamps step
        // through kLamp.
        if (a.Colour == Ink::Yellow)  // attention sign: lit, then pale
          pen.Polygon({{12, 1}, {23, 22}, {1, 22}}, Ink::Black, frame == 0 ? Ink::Yellow : Ink::Silver);
        else
          pen.Ellipse(8, 8, 7, 7, Ink::Black, kLamp[frame % 4]);
        if (a.Colour == Ink::Yellow) pen.Line(12, 7, 12, 15, Ink::Black, 2);
        break;
      case Motion::Sound: Sound(pen, a, frame); break;
    }
  }
  // The painter has ended with the scope above, so this pixel is set on the finished image,
  // whatever was drawn there.
  image.setPixel(0, a.H - 1, Rgb(Ink::White));  // the transparent colour stays ground
  return image;
}

// Linear search; numbers in the gaps between ranges, such as 108, give null.
const TAnimation* AnimationOf(int number) {
  for (const TAnimation& a : kAnimations)
    if (number >= a.First && number < a.First + a.Count) return &a;
  return nullptr;
}

}  // namespace

// Table order first, then the eight valves.
std::vector<int> AnxLibraryNumbers() {
  std::vector<int> numbers;
  for (const TAnimation& a : kAnimations)
    for (int k = 0; k < a.Count; ++k) numbers.push_back(a.First + k);
  for (int k = 0; k < kValveCount; ++k) numbers.push_back(kFirstValve + k);
  return numbers;
}

// Valves are checked before the table; anything else, such as 109, throws.
QImage AnxLibraryPicture(int number) {
  if (number >= kFirstValve && number < kFirstValve + kValveCount) return Valve(number);
  if (const TAnimation* a = AnimationOf(number)) return Frame(*a, number - a->First);
  throw std::runtime_error("no ANX library picture " + std::to_string(number));
}

}  // namespace velix::artwork
