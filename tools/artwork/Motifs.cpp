/*
 * Holds the lazily built set of all block motifs and the shared fig helpers that the motif adders
 * call on a Sketch in 24-unit coordinates. AllMotifs runs the three adders once and returns the
 * same set afterwards. Step helpers place responses in StepBox, curve helpers map [-1, 1] into a
 * square centred on (12, 12), and the gate, file, label and arrow helpers draw fixed outlines
 * whose ends the callers line up with.
 */
#include "tools/artwork/Motifs.h"

#include <cmath>

namespace velix::artwork {

const MotifSet& AllMotifs() {
  // A function-local static is initialised once, on the first call, even when calls race;
  // assignment through operator[], as AddDynamicMotifs uses, replaces any motif already under a
  // key, so a later adder wins on a shared key.
  static const MotifSet set = [] {
    MotifSet s;
    AddDynamicMotifs(s);
    AddStaticMotifs(s);
    AddOutputMotifs(s);
    return s;
  }();
  return set;
}

namespace fig {

void StepAxes(Sketch& s) {
  s.Line(3, 3, 3, 21);
  s.Line(3, 21, 22, 21);
  // The two short strokes at each axis end form the arrow heads at (3, 3) and (22, 21).
  s.Line(2, 4, 3, 3);
  s.Line(4, 4, 3, 3);
  s.Line(21, 20, 22, 21);
  s.Line(21, 22, 22, 21);
}

QRectF StepBox() { return QRectF(4, 4, 18, 16); }

void StepPlot(Sketch& s, const std::function<double(double)>& f, double lo, double hi, Ink ink) {
  const double t0 = 0.12;
  // Before t0 = 0.12 of the time axis the value is 0; after it f sees time rescaled to 0..1, e.g.
  // t = 0.56 calls f(0.5).
  s.Plot(StepBox(), lo, hi, [&](double t) { return t < t0 ? 0.0 : f((t - t0) / (1 - t0)); }, ink);
}

void CrossAxes(Sketch& s) {
  s.Line(2, 12, 22, 12, Ink::Grey);
  s.Line(12, 2, 12, 22, Ink::Grey);
}

// Maps x, y in [-1, 1] to 2.5..21.5 with y flipped, e.g. (1, 1) → (21.5, 2.5); Curve's plot box is
// the same square, so points from both line up.
QPointF CurvePoint(double x, double y) { return QPointF(12 + 9.5 * x, 12 - 9.5 * y); }

void Curve(Sketch& s, const std::function<double(double)>& y, Ink ink) {
  // Plot's parameter t runs 0..1 across the box; 2t - 1 turns it into x in [-1, 1].
  s.Plot(QRectF(2.5, 2.5, 19, 19), -1, 1, [&](double t) { return y(2 * t - 1); }, ink);
}

void CurvePoly(Sketch& s, std::initializer_list<QPointF> xy, Ink ink) {
  QVector<QPointF> points;
  for (const auto& p : xy) points.push_back(CurvePoint(p.x(), p.y()));
  s.Poly(points, ink);
}

void File(Sketch& s, double x, double y, double w, double h, bool table) {
  // The folded corner is 35 % of the shorter side, e.g. 3.5 for a 10 x 14 sheet; text rows start 2
  // below the corner and repeat every 2.5 while they stay over 1 above the bottom.
  const double c = std::min(w, h) * 0.35;
  s.Polygon({{x, y}, {x + w - c, y}, {x + w, y + c}, {x + w, y + h}, {x, y + h}}, Ink::Black,
            Ink::White);
  s.Poly({{x + w - c, y}, {x + w - c, y + c}, {x + w, y + c}});
  if (table) {
    for (double ly = y + c + 2; ly < y + h - 1; ly += 2.5) s.Line(x + 1.5, ly, x + w - 1.5, ly, Ink::Navy);
    s.Line(x + w / 2, y + c + 1, x + w / 2, y + h - 1.5, Ink::Navy);
  } else {
    for (double ly = y + c + 2; ly < y + h - 1; ly += 2.5) s.Line(x + 1.5, ly, x + w - 2, ly, Ink::Grey);
  }
}

void Window(Sketch& s, double x, double y, double w, double h, Ink client) {
  s.Rect(x, y, w, h, Ink::Black, client);
  s.Rect(x, y, w, 3, Ink::Black, Ink::Navy);
}

void Bubble(Sketch& s, double x, double y) { s.Ellipse(x, y, 1.3, 1.3, Ink::Black, Ink::White); }

void AndGate(Sketch& s, bool negated, int inputs) {
  QPainterPath p;
  p.moveTo(6, 5);
  p.lineTo(12, 5);
  // The arc starts at the top (12, 5) and sweeps half a circle clockwise through (19, 12) to (12,
  // 19), closing the D shape.
  p.arcTo(QRectF(5, 5, 14, 14), 90, -180);
  p.lineTo(6, 19);
  p.closeSubpath();
  s.Path(p, Ink::Black, Ink::Yellow);
  for (int i = 0; i < inputs; ++i) {
    // Inputs split the body height evenly: two sit at y ≈ 9.67 and 14.33, three at 8.5, 12 and
    // 15.5.
    const double y = 5 + 14.0 * (i + 1) / (inputs + 1);
    s.Line(1, y, 6, y);
  }
  if (negated) {
    // The bubble's radius 1.3 makes it touch the body at x 19 and end at 21.6, where the output
    // stub begins.
    Bubble(s, 20.3, 12);
    s.Line(21.6, 12, 23, 12);
  } else {
    s.Line(19, 12, 23, 12);
  }
}

void OrGate(Sketch& s, bool negated, bool exclusive) {
  QPainterPath p;
  p.moveTo(5, 5);
  p.quadTo(14, 5, 19.5, 12);
  p.quadTo(14, 19, 5, 19);
  p.quadTo(8.5, 12, 5, 5);
  s.Path(p, Ink::Black, Ink::Yellow);
  if (exclusive) {
    QPainterPath q;
    q.moveTo(3, 5);
    q.quadTo(6.5, 12, 3, 19);
    s.Path(q, Ink::Black);
  }
  s.Line(1, 9, 6.5, 9);
  s.Line(1, 15, 6.5, 15);
  if (negated) {
    Bubble(s, 20.8, 12);
    s.Line(22.1, 12, 23, 12);
  } else {
    s.Line(19.5, 12, 23, 12);
  }
}

void FlipFlop(Sketch& s, const char* in1, const char* in2, const char* in3) {
  s.Rect(5, 2, 14, 20, Ink::Black, Ink::White);
  const bool three = in3 != nullptr;
  // Two inputs use rows 8 and 17, level with the Q outputs; a third input spreads them to 6, 12
  // and 18.
  const double rows[] = {three ? 6.0 : 8.0, three ? 12.0 : 17.0, 18.0};
  const char* names[] = {in1, in2, in3};
  for (int i = 0; i < (three ? 3 : 2); ++i) {
    s.Text(8, rows[i], names[i]);
    s.Line(1, rows[i], 4, rows[i]);
  }
  s.Text(16, 8, "Q");
  s.Text(16, 17, "Q");
  s.Line(15, 13, 17, 13);  // the bar of the inverted output
  s.Line(20, 8, 23, 8);
  s.Line(20, 17, 23, 17);
}

void Label(Sketch& s, const char* text, int magnify, double y) {
  // The frame is the text width plus 4 at the given magnification, capped at 22 wide, and 9 per
  // magnification step high, centred on y.
  const double w = std::min(22.0, Sketch::TextWidth(text) * magnify + 4.0);
  s.Rect(12 - w / 2, y - 4.5 * magnify, w, 9 * magnify, Ink::Black, Ink::White);
  s.Text(12, y, text, Ink::Black, magnify);
}

void InArrow(Sketch& s, double y) { s.Arrow(0.5, y, 6.5, y, Ink::Red, 4); }

void OutArrow(Sketch& s, double y) { s.Arrow(17.5, y, 23.5, y, Ink::Red, 4); }

void Fuzzy(Sketch& s, double top, double bottom) {
  s.Line(1, bottom, 23, bottom);
  s.Poly({{1, top}, {5, top}, {10, bottom}}, Ink::Blue);
  s.Poly({{6, bottom}, {12, top}, {18, bottom}}, Ink::Red);
  s.Poly({{14, bottom}, {19, top}, {23, top}}, Ink::Green);
}

void Switch(Sketch& s, bool closed) {
  s.Line(1, 15, 6, 15);
  s.Ellipse(7, 15, 1, 1, Ink::Black, Ink::White);
  s.Line(17, 15, 23, 15);
  s.Ellipse(17, 15, 1, 1, Ink::Black, Ink::White);
  if (closed)
    s.Line(8, 14.5, 17, 14);
  else
    s.Line(8, 14.5, 16, 8);
}

void Surface(Sketch& s, double k) {
  // a hump over a 3 x 3 grid seen from the front left, on an 18-unit figure scaled by k
  const auto at = [k](double u, double v) {
    // z is a hump, 0 on the grid border and 4.5 at the centre, lifted off an oblique projection;
    // at(0.5, 0.5) lands at (9k, 8k).
    const double z = 4.5 * std::sin(M_PI * u) * std::sin(M_PI * v);
    return QPointF(k * (1 + 10 * u + 6 * v), k * (14 + 3 * u - 6 * v - z));
  };
  for (int i = 0; i <= 2; ++i) {
    QVector<QPointF> a, b;
    // Each pass draws grid line i in both directions, sampled at 9 points so the lines bend over
    // the hump.
    for (int j = 0; j <= 8; ++j) {
      a.push_back(at(i / 2.0, j / 8.0));
      b.push_back(at(j / 8.0, i / 2.0));
    }
    s.Poly(a, Ink::Navy);
    s.Poly(b, Ink::Blue);
  }
}

}  // namespace fig
}  // namespace velix::artwork
