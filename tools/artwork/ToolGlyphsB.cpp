// Tool glyphs 1071 .. 1141: frequency analysis, controller design, fuzzy rule editing, tracing.
#include "tools/artwork/ToolIcons.h"

#include <cmath>
#include <complex>

namespace velix::artwork::icon {

namespace {

// Plots 1 / (1 + jw)^3 on grey axes that cross at (6, 6), at 11 units per unit of gain.
void Nyquist(Sketch& s) {
  s.Line(1, 6, 17, 6, Ink::Grey);
  s.Line(6, 1, 6, 17, Ink::Grey);
  QVector<QPointF> p;
  for (int i = 0; i <= 80; ++i) {  // three equal lags: round below, across the negative axis, into 0
    // There are 81 samples, with w spaced evenly on a log scale from 10^-1.5 ≈ 0.032 to 10^1.5 ≈
    // 31.6, which is about 27 points per decade.
    const double w = std::pow(10.0, -1.5 + 3.0 * i / 80);
    // At small w, g ≈ 1 and the curve starts near (17, 6). At w = √3 the phase is -180° and g =
    // -1/8, giving the point (4.6, 6). As w grows, g → 0 and the curve ends at (6, 6).
    const std::complex<double> g = 1.0 / std::pow(1.0 + std::complex<double>(0, w), 3);
    // Image y is 6 minus the scaled imaginary part, so a negative imaginary part lands at y > 6.
    p.push_back({6 + 11 * g.real(), 6 - 11 * g.imag()});
  }
  s.Poly(p, Ink::Blue);
}

void Analysis(std::map<int, Motif>& m) {
  m[1071] = [](Sketch& s) {
    s.Rect(1, 1, 16, 16, Ink::Black, Ink::White);
    for (double x : {5.0, 9.0, 13.0}) s.Line(x, 2, x, 15, Ink::Silver);
    s.Poly({{2, 5}, {8, 5}, {10, 7}, {15, 15}}, Ink::Blue);
  };
  // 1072 and 1082 both store the same free function, so unlike the map-to-map copies below, their
  // order does not matter.
  m[1072] = Nyquist;
  m[1082] = Nyquist;
  m[1073] = [](Sketch& s) {  // root locus: branches leaving the poles
    s.Line(1, 9, 17, 9, Ink::Grey);
    s.Line(12, 1, 12, 17, Ink::Grey);
    s.Poly({{10, 9}, {7, 9}, {5, 4}, {4, 1}}, Ink::Blue);
    s.Poly({{7, 9}, {5, 14}, {4, 17}}, Ink::Blue);
    // Two red crosses sit on the axis y = 9, at (10, 9) and (4, 9). The blue branches run from
    // (10, 9) along the axis to (7, 9) and split there.
    s.Line(9, 8, 11, 10, Ink::Red);
    s.Line(9, 10, 11, 8, Ink::Red);
    s.Line(3, 8, 5, 10, Ink::Red);
    s.Line(3, 10, 5, 8, Ink::Red);
  };
  m[1074] = [](Sketch& s) {
    s.Line(1, 9, 17, 9, Ink::Grey);
    s.Line(12, 1, 12, 17, Ink::Grey);
    // Two crosses mirrored about y = 9 sit at x = 5, with a small blue circle on the axis at (8,
    // 9).
    for (const QPointF& p : {QPointF(5, 4), QPointF(5, 14)}) {
      s.Line(p.x() - 2, p.y() - 2, p.x() + 2, p.y() + 2, Ink::Red);
      s.Line(p.x() - 2, p.y() + 2, p.x() + 2, p.y() - 2, Ink::Red);
    }
    s.Ellipse(8, 9, 2, 2, Ink::Blue);
  };
  m[1075] = [](Sketch& s) { Letter(s, "G"); s.Line(8, 5, 13, 5); Pencil(s); };
  // The R glyphs 1076, 1077, 1083 and 1078 differ only in their overlay: a bar with a pencil, a
  // plus, a cross, or list lines.
  m[1076] = [](Sketch& s) { Letter(s, "R"); s.Line(8, 5, 13, 5); Pencil(s); };
  m[1077] = [](Sketch& s) { Letter(s, "R"); Plus(s); };
  m[1083] = [](Sketch& s) { Letter(s, "R"); Cross(s); };
  m[1078] = [](Sketch& s) { Letter(s, "R"); ListLines(s, 3, 11, 13, 3); };
  // The lambda overshoots 1: near t = π/8 ≈ 0.39 the cosine is -1 and exp(-4t) ≈ 0.21, so it peaks
  // at about 1.21.
  m[1079] = [](Sketch& s) { PlotBox(s); s.Plot(QRectF(3, 4, 12, 9), 0, 1.3, [](double t) { return 1 - std::exp(-4 * t) * std::cos(8 * t); }); s.Text(13, 6, "t"); };
  m[1080] = [](Sketch& s) { PlotBox(s); s.Poly({{3, 6}, {9, 6}, {14, 13}}, Ink::Blue); s.Text(13, 5, "w"); };
  m[1081] = [](Sketch& s) {  // time and frequency side by side
    s.Rect(1, 2, 16, 14, Ink::Black, Ink::White);
    s.Line(9, 2, 9, 15);
    // The left half of the split frame holds the time curve, and the right half (x > 9) holds the
    // red frequency polyline.
    s.Plot(QRectF(2, 5, 6, 8), 0, 1.3, [](double t) { return 1 - std::exp(-4 * t) * std::cos(9 * t); });
    s.Poly({{10, 6}, {13, 6}, {16, 13}}, Ink::Red);
  };
  m[1084] = [](Sketch& s) { s.Rect(1, 6, 10, 10, Ink::Black, Ink::White); s.Arrow(6, 11, 16, 1, Ink::Red, 4); };
  m[1088] = [](Sketch& s) { Page(s, 1, 1, 11, 15); s.Arrow(8, 12, 17, 12, Ink::Red, 3); };
  m[1099] = [](Sketch& s) { Page(s, 1, 1, 15, 16); s.Text(8, 11, "WMF", Ink::Navy); };
  // This must come after the assignment to 1099, because operator[] on an unassigned key would
  // insert a default-constructed Motif.
  m[1138] = m[1099];
  m[1089] = [](Sketch& s) {  // field of trajectories
    s.Rect(1, 1, 16, 16, Ink::Black, Ink::White);
    // Three concentric ellipses, each 0.6 times as tall as it is wide.
    for (double r : {2.5, 5.0, 7.0}) s.Ellipse(9, 9, r, r * 0.6, Ink::Blue);
  };
  m[1054] = [](Sketch& s) {
    s.Rect(1, 1, 16, 16, Ink::Black, Ink::White);
    QVector<QPointF> p;
    for (int i = 0; i <= 40; ++i) {
      // The angle steps 0.3 rad over 41 points, from 0 to 12 rad, almost two turns. The radius
      // shrinks from 7 to 7·e^-1.2 ≈ 2.1, so the curve spirals in toward (9, 9).
      const double a = i * 0.3, r = 7 * std::exp(-0.1 * a);
      p.push_back({9 + r * std::cos(a), 9 - r * std::sin(a)});
    }
    s.Poly(p, Ink::Blue);
  };
  m[1090] = [](Sketch& s) { Block(s, 3, 5, 5, 7); Block(s, 11, 5, 5, 7); };
  m[1091] = [](Sketch& s) {  // closed loop
    Block(s, 6, 2, 7, 7);
    // The return path leaves the block at x = 15, runs along y = 15 and back up x = 2 to y = 7.
    // The arrow on x = 2, ending at y = 7, gives it a direction.
    s.Poly({{15, 7}, {16, 7}, {16, 15}, {2, 15}, {2, 7}, {4, 7}}, Ink::Blue);
    s.Arrow(2, 9, 2, 7, Ink::Blue, 2);
  };
  m[1092] = [](Sketch& s) { Block(s, 6, 5, 7, 7); s.Arrow(0, 10, 3, 10, Ink::Blue, 2); s.Line(15, 10, 17, 10, Ink::Blue); };
  m[1096] = [](Sketch& s) {  // range of values
    s.Line(2, 5, 2, 13);
    s.Line(16, 5, 16, 13);
    s.Arrow(9, 9, 3, 9, Ink::Red, 3);
    s.Arrow(9, 9, 15, 9, Ink::Red, 3);
  };
  m[1097] = [](Sketch& s) { fig::Window(s, 1, 1, 16, 16); s.Rect(3, 6, 12, 9, Ink::Grey, Ink::Silver); s.Line(3, 6, 14, 14, Ink::Grey); };
  m[1098] = [](Sketch& s) {
    s.Rect(1, 1, 16, 16, Ink::Black, Ink::White);
    // Grey lines at x and y = 5, 9 and 13 span the whole frame, while the navy lines at 3, 5, 7
    // and 9 reach only to 8, making a finer grid in one corner.
    for (int i = 4; i < 16; i += 4) { s.Line(i + 1, 1, i + 1, 16, Ink::Grey); s.Line(1, i + 1, 16, i + 1, Ink::Grey); }
    for (int i = 2; i < 9; i += 2) { s.Line(i + 1, 1, i + 1, 8, Ink::Navy); s.Line(1, i + 1, 8, i + 1, Ink::Navy); }
  };
  m[1102] = [](Sketch& s) { s.Line(1, 9, 17, 9, Ink::Grey); s.Line(9, 1, 9, 17, Ink::Grey); s.Poly({{1, 15}, {6, 13}, {12, 5}, {17, 3}}, Ink::Blue); };
  m[1103] = Mesh;
  // Rings of radius 2 and 4 are red and rings of 6 and 8 are blue, chosen by r > 5.
  m[1104] = [](Sketch& s) { for (double r : {2.0, 4.0, 6.0, 8.0}) s.Ellipse(9, 9, r, r * 0.75, r > 5 ? Ink::Blue : Ink::Red); };
  // turn the map: an arc over it, pointing the way it turns
  m[1105] = [](Sketch& s) {
    Mesh(s);
    s.Arc(9, 9, 8, 30, 130, Ink::Red);
    s.Arrow(3.5, 3.5, 1.5, 7, Ink::Red, 3);
  };
  m[1106] = [](Sketch& s) {
    Mesh(s);
    s.Arc(9, 9, 8, 20, 130, Ink::Red);
    // This mirrors 1105, with the arrowhead at the right end of the arc instead of the left.
    s.Arrow(14.5, 3.5, 16.5, 7, Ink::Red, 3);
  };
  m[1123] = [](Sketch& s) {  // curve or map: a curve above, a map below
    s.Line(1, 6, 8, 6, Ink::Grey);
    s.Poly({{1, 6}, {4, 5}, {6, 2}, {8, 1}}, Ink::Red);
    // Mesh is drawn after the small red curve and its grey axis in the upper left.
    Mesh(s);
  };
  m[1107] = [](Sketch& s) { Refresh(s, 9, 9, 6); };
  // A green triangle sits beside a smaller refresh symbol.
  m[1140] = [](Sketch& s) { Refresh(s, 7, 7, 5); s.Polygon({{11, 10}, {16, 13.5}, {11, 17}}, Ink::Black, Ink::Green); };
  m[1108] = [](Sketch& s) { PlotBox(s); s.Poly({{3, 13}, {7, 9}, {11, 7}, {15, 6}}, Ink::Blue); s.Rect(10, 6, 3, 3, Ink::Black, Ink::Red); };
  m[1137] = [](Sketch& s) {  // reset: back to the start
    s.Rect(2, 3, 2, 12, Ink::None, Ink::Navy);
    // Both triangles point toward the bar at x = 2..4, with their tips at x = 4 and x = 10.
    s.Polygon({{4, 9}, {11, 3}, {11, 15}}, Ink::Black, Ink::Blue);
    s.Polygon({{10, 9}, {17, 3}, {17, 15}}, Ink::Black, Ink::Blue);
  };
  m[1136] = [](Sketch& s) { Page(s, 6, 1, 11, 16); s.Text(5, 6, "C", Ink::Red, 2); s.Text(12, 13, "{}", Ink::Navy); };
  m[1141] = [](Sketch& s) {  // colour display
    s.Rect(1, 1, 8, 8, Ink::Black, Ink::Red);
    s.Rect(9, 1, 8, 8, Ink::Black, Ink::Lime);
    s.Rect(1, 9, 8, 8, Ink::Black, Ink::Blue);
    s.Rect(9, 9, 8, 8, Ink::Black, Ink::Yellow);
  };
  m[1121] = [](Sketch& s) {  // debug: a bug
    s.Ellipse(9, 10, 4, 6, Ink::Black, Ink::Maroon);
    s.Ellipse(9, 4, 2.5, 2, Ink::Black, Ink::Black);
    // There are three legs per side, at y = 7, 10 and 13, each sloping by one unit.
    for (double y : {7.0, 10.0, 13.0}) { s.Line(2, y - 1, 5, y); s.Line(13, y, 16, y - 1); }
    s.Line(9, 5, 9, 16, Ink::Black);
  };
  m[1124] = [](Sketch& s) {  // project tree
    s.Rect(1, 1, 5, 4, Ink::Black, Ink::Yellow);
    s.Poly({{3, 5}, {3, 15}, {8, 15}});
    s.Line(3, 9, 8, 9);
    s.Rect(8, 7, 8, 4, Ink::Black, Ink::White);
    s.Rect(8, 13, 8, 4, Ink::Black, Ink::White);
  };
  m[1126] = [](Sketch& s) {  // windows back from the task bar
    fig::Window(s, 3, 1, 12, 7);
    s.Rect(1, 14, 7, 3, Ink::Black, Ink::Navy);
    s.Rect(10, 14, 7, 3, Ink::Black, Ink::Navy);
    s.Arrow(9, 14, 9, 8.5, Ink::Red, 2.5);
  };
  // Each bar starts one unit further right and four units lower than the last: x = 1..4 and y = 1,
  // 5, 9, 13.
  m[1128] = [](Sketch& s) { for (int i = 0; i < 4; ++i) s.Rect(1 + i, 1 + 4 * i, 13, 3, Ink::Black, Ink::Navy); };
}

void FuzzyRules(std::map<int, Motif>& m) {
  // This is shared by 1117, 1130 and 1131. It is a local of FuzzyRules, so the map only ever holds
  // copies of it.
  const auto rules = [](Sketch& s) {
    s.Rect(1, 1, 16, 16, Ink::Black, Ink::White);
    s.Text(5, 5, "IF", Ink::Navy);
    ListLines(s, 3, 10, 12, 3);
  };
  // 1032 has one blue triangle and 1033 has two in a row.
  m[1032] = [](Sketch& s) { ListLines(s, 1, 4, 8, 4); s.Polygon({{11, 4}, {16, 9}, {11, 14}}, Ink::Black, Ink::Blue); };
  m[1033] = [](Sketch& s) {
    ListLines(s, 1, 4, 5, 4);
    s.Polygon({{7, 4}, {12, 9}, {7, 14}}, Ink::Black, Ink::Blue);
    s.Polygon({{12, 4}, {17, 9}, {12, 14}}, Ink::Black, Ink::Blue);
  };
  m[1093] = [](Sketch& s) { Letter(s, "x"); Triangle(s, 1, 11, 8, 6); Pencil(s); };
  // 1094 and 1101 draw the same pair of triangles, the second one red and shifted right by 5, and
  // differ only by plus or cross. 1100 and 1119 follow the same pattern.
  m[1094] = [](Sketch& s) { Triangle(s, 1, 2, 10, 10); Triangle(s, 6, 2, 10, 10, Ink::Red); Plus(s); };
  m[1101] = [](Sketch& s) { Triangle(s, 1, 2, 10, 10); Triangle(s, 6, 2, 10, 10, Ink::Red); Cross(s); };
  m[1095] = [](Sketch& s) {
    Triangle(s, 1, 4, 7, 9, Ink::Red);
    Triangle(s, 5, 4, 7, 9);
    s.Arrow(14, 2, 14, 16, Ink::Black, 3);
  };
  m[1100] = [](Sketch& s) { Letter(s, "LV"); Triangle(s, 1, 11, 8, 6); Plus(s); };
  m[1119] = [](Sketch& s) { Letter(s, "LV"); Triangle(s, 1, 11, 8, 6); Cross(s); };
  // 1109 and 1110 highlight different rows of the same list, at y = 5 and y = 8, and add a cross
  // or a plus.
  m[1109] = [](Sketch& s) { ListLines(s, 1, 3, 14, 5); s.Rect(1, 5, 15, 3, Ink::None, Ink::Navy); Cross(s); };
  m[1110] = [](Sketch& s) { ListLines(s, 1, 3, 14, 5); s.Rect(1, 8, 15, 3, Ink::None, Ink::Navy); Plus(s); };
  m[1111] = [](Sketch& s) {  // tidy the rule base: a broom
    s.Line(15, 1, 8, 10, Ink::Maroon);
    s.Line(16, 2, 9, 11, Ink::Maroon);
    s.Polygon({{6, 9}, {11, 13}, {7, 17}, {1, 15}}, Ink::Black, Ink::Yellow);
  };
  m[1112] = [](Sketch& s) { s.Text(5, 4, "A"); s.Text(5, 14, "Z"); s.Arrow(13, 2, 13, 16, Ink::Black, 3); };
  m[1113] = [](Sketch& s) { ListLines(s, 1, 3, 8, 5); s.Arrow(13, 2, 13, 16, Ink::Blue, 4); };
  m[1114] = [](Sketch& s) { ListLines(s, 1, 3, 8, 5); s.Arrow(13, 16, 13, 2, Ink::Blue, 4); };
  m[1115] = [](Sketch& s) {
    s.Rect(1, 2, 16, 14, Ink::Black, Ink::White);
    s.Rect(1, 2, 16, 4, Ink::Black, Ink::Navy);
    for (double y : {9.0, 12.0}) s.Line(1, y, 16, y);
    s.Line(6, 2, 6, 15);
    s.Line(11, 2, 11, 15);
  };
  m[1116] = [](Sketch& s) {
    s.Rect(1, 1, 16, 16, Ink::Black, Ink::White);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) s.Rect(3 + 5 * i, 3 + 5 * j, 3, 3, Ink::None, (i + j) % 2 ? Ink::Blue : Ink::Red);
  };
  m[1117] = rules;
  m[1129] = [](Sketch& s) { s.Rect(1, 1, 16, 16, Ink::Black, Ink::White); s.Text(6, 5, "IF", Ink::Navy); s.Text(9, 13, "THEN", Ink::Navy); };
  m[1118] = [](Sketch& s) { s.Text(5, 5, "IF", Ink::Navy); s.Arrow(3, 9, 13, 9, Ink::Red, 3); s.Text(12, 14, "01", Ink::Black); };
  // The capture is by value with [=]; capturing rules by reference would leave the stored motif
  // referring to a local of FuzzyRules after it returns.
  m[1130] = [=](Sketch& s) { rules(s); Plus(s); };
  m[1131] = [=](Sketch& s) { rules(s); Cross(s, 9, 10); };
  m[1125] = [](Sketch& s) {
    for (int i = 0; i < 4; ++i) {
      s.Rect(1, 2 + 4 * i, 2, 2, Ink::None, Ink::Red);
      s.Line(5, 3 + 4 * i, 16, 3 + 4 * i, Ink::Navy);
    }
  };
}

void Trace(std::map<int, Motif>& m) {
  // Draws five red squares with x stepping by 2.7 from 1 and y = dy + 11 - 8·sin(0.5·i). For dy =
  // 2 the y values run 13, 9.2, 6.3, 5.0 and 5.7, falling and then turning back slightly.
  const auto dots = [](Sketch& s, double dy) {
    for (int i = 0; i < 5; ++i) s.Rect(1 + 2.7 * i, dy + 11 - 8 * std::sin(i * 0.5), 2, 2, Ink::None, Ink::Red);
  };
  // These lambdas copy dots with [=], for the same reason as rules in FuzzyRules.
  m[1132] = [=](Sketch& s) { dots(s, 2); s.Arrow(13, 7, 17, 2, Ink::Black, 3); };
  m[1133] = [=](Sketch& s) { fig::Window(s, 1, 1, 16, 16); dots(s, 3); };
  m[1134] = [=](Sketch& s) { dots(s, 2); s.Arc(12, 12, 4, 90, 270, Ink::Blue); s.Arrow(12, 8, 14, 8, Ink::Blue, 2); };
  m[1135] = [](Sketch& s) {
    s.Plot(QRectF(1, 3, 16, 12), -1, 1, [](double t) { return std::sin(5 * t); }, Ink::Blue);
    // Places dots at x = 1, 5, 9, 13 and 17, with y = 9 - 6·sin(1.25·i).
    for (int i = 0; i < 5; ++i) s.Dot(1 + 4 * i, 9 - 6 * std::sin(5 * i / 4.0), Ink::Red);
  };
}

}  // namespace

// This fills m from three groups in order, so a later group would replace any key an earlier group
// had assigned.
void AddAnalysisAndFuzzyGlyphs(std::map<int, Motif>& m) {
  Analysis(m);
  FuzzyRules(m);
  Trace(m);
}

}  // namespace velix::artwork::icon
