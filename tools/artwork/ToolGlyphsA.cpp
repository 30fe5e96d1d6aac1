// Tool glyphs 1001 .. 1070: files, windows, editing the diagram, running.
#include "tools/artwork/ToolIcons.h"

#include <cmath>

namespace velix::artwork::icon {

namespace {

// Draws a triangle of height h and width 0.8·h with its tip at mid-height. Play(s, 4, 2, 14) gives
// the corners (4, 2), (15.2, 9) and (4, 16). The outline is always black; only the fill follows
// ink.
void Play(Sketch& s, double x, double y, double h, Ink ink = Ink::Green) {
  s.Polygon({{x, y}, {x + h * 0.8, y + h / 2}, {x, y + h}}, Ink::Black, ink);
}

// dx and dy are used as -1, 0 or 1. The arrow starts 3 units behind (9, 9) and ends 8 units past
// it, so Moved(s, 0, 1) runs from (9, 6) to (9, 17) and Moved(s, -1, 0) runs from (12, 9) to (1,
// 9).
void Moved(Sketch& s, double dx, double dy) {  // the diagram shifted in one direction
  Block(s, 6, 6, 6, 6);
  s.Arrow(9 - 3 * dx, 9 - 3 * dy, 9 + 8 * dx, 9 + 8 * dy, Ink::Red, 3);
}

// Dashes are one unit long and repeat every three units. The edges at y = 3 and 14 get dashes
// starting at x = 1, 4, 7, 10 and 13, and the sides at x = 1 and 16 get dashes starting at y = 3,
// 6, 9 and 12.
void DashedFrame(Sketch& s) {
  for (double x = 1; x < 16; x += 3) {
    s.Line(x, 3, x + 1, 3);
    s.Line(x, 14, x + 1, 14);
  }
  for (double y = 3; y < 15; y += 3) {
    s.Line(1, y, 1, y + 1);
    s.Line(16, y, 16, y + 1);
  }
}

// Entries are keyed by glyph number, and a plain m[key] assignment replaces any motif the key
// already held.
void Files(std::map<int, Motif>& m) {
  m[1001] = [](Sketch& s) {
    Page(s);
    // Two olive lines crossing at (15, 3) form a small plus in the page's corner.
    s.Line(15, 1, 15, 5, Ink::Olive);
    s.Line(13, 3, 17, 3, Ink::Olive);
  };
  m[1002] = Disk;
  // The arc and the short arrow at its end make a curved arrow beside the open folder.
  m[1003] = [](Sketch& s) { Folder(s, true); s.Arc(12, 6, 3, 180, -160, Ink::Navy); s.Arrow(14.8, 6, 15, 8, Ink::Navy, 2); };
  m[1004] = Printer;
  // This is the same disc as 1007, except for the yellow fill and the question mark.
  m[1005] = [](Sketch& s) { s.Ellipse(9, 9, 7.5, 7.5, Ink::Navy, Ink::Yellow); s.Text(9, 9, "?", Ink::Navy, 2); };
  m[1006] = [](Sketch& s) {  // exit: a door and an arrow out of it
    s.Rect(2, 1, 8, 16, Ink::Black, Ink::Maroon);
    s.Polygon({{2, 1}, {7, 3}, {7, 17}, {2, 16}}, Ink::Black, Ink::Olive);
    s.Arrow(9, 9, 17, 9, Ink::Red, 3);
  };
  m[1007] = [](Sketch& s) { s.Ellipse(9, 9, 7.5, 7.5, Ink::Navy, Ink::White); s.Text(9, 9, "i", Ink::Blue, 2); };
  m[1017] = [](Sketch& s) { Page(s); s.Ellipse(12, 12, 4.5, 4.5, Ink::Navy, Ink::Blue); s.Text(12, 12, "i", Ink::White); };
  m[1048] = [](Sketch& s) { Page(s, 1, 1, 11, 15); Plus(s); };
  // This must come after the assignment to 1048, because operator[] on a key not yet assigned
  // inserts a default-constructed Motif and 1085 would copy that instead.
  m[1085] = m[1048];
  m[1049] = [](Sketch& s) {
    PlotBox(s, 1, 1, 12, 12);
    s.Poly({{3, 10}, {6, 5}, {9, 8}, {11, 3}}, Ink::Blue);
    // The arrow leaves the plot box to the right and ends at x = 17.
    s.Arrow(9, 14, 17, 14, Ink::Red, 3);
  };
  m[1062] = [](Sketch& s) { Page(s, 1, 1, 12, 16); s.Text(7, 12, "DOC", Ink::Navy); Pencil(s); };
  m[1037] = [](Sketch& s) {  // picture to the clipboard
    s.Rect(2, 2, 12, 15, Ink::Black, Ink::Olive);
    s.Rect(5, 1, 6, 3, Ink::Black, Ink::Silver);
    s.Rect(4, 5, 8, 10, Ink::Black, Ink::White);
    s.Poly({{5, 13}, {7, 9}, {9, 11}, {11, 6}}, Ink::Blue);
    s.Arrow(12, 14, 17, 14, Ink::Red, 2.5);
  };
  // The second page is offset by (6, 4) from the first and drawn after it.
  m[1038] = [](Sketch& s) { Page(s, 1, 1, 9, 12); Page(s, 7, 5, 9, 12); };
  m[1039] = [](Sketch& s) {
    s.Rect(1, 2, 11, 14, Ink::Black, Ink::Olive);
    s.Rect(4, 1, 5, 3, Ink::Black, Ink::Silver);
    Page(s, 7, 6, 10, 11);
  };
}

void WindowsAndView(std::map<int, Motif>& m) {
  m[1008] = [](Sketch& s) { Windows(s, false); };
  // The same ordering rule as for 1085 applies here, and likewise to 1127 and 1122 below.
  m[1086] = m[1008];
  m[1087] = [](Sketch& s) { Windows(s, true); };
  m[1009] = [](Sketch& s) {  // displays to the task bar
    fig::Window(s, 3, 1, 12, 8);
    s.Arrow(9, 9, 9, 13, Ink::Red, 2.5);
    s.Rect(1, 14, 7, 3, Ink::Black, Ink::Navy);
    s.Rect(10, 14, 7, 3, Ink::Black, Ink::Navy);
  };
  m[1127] = m[1009];
  m[1010] = [](Sketch& s) {  // scale the axes to the data
    PlotBox(s);
    // The curve is sin(6t); the two red arrows at x = 15 start near the middle and point apart,
    // toward y = 3 and toward y = 15.
    s.Plot(QRectF(3, 5, 12, 8), -1, 1, [](double t) { return std::sin(6 * t); }, Ink::Blue);
    s.Arrow(15, 8, 15, 3, Ink::Red, 2);
    s.Arrow(15, 10, 15, 15, Ink::Red, 2);
  };
  m[1015] = [](Sketch& s) {  // view back to the origin
    s.Line(1, 1, 16, 1);
    s.Line(1, 1, 1, 16);
    s.Arrow(15, 15, 3, 3, Ink::Red, 4);
  };
  m[1016] = [](Sketch& s) {
    // x and y both run 2, 5, 8, 11, 14, which gives a 5 × 5 grid of 25 dots.
    for (int x = 2; x <= 16; x += 3)
      for (int y = 2; y <= 16; y += 3) s.Dot(x, y, Ink::Black);
  };
  m[1053] = [](Sketch& s) {  // align to the grid
    // This grid is coarser, with a step of 4: x and y run 2, 6, 10, 14, giving 16 grey dots. The
    // red 2 × 2 square at (5, 5) covers the rectangle's corner at (6, 6).
    for (int x = 2; x <= 16; x += 4)
      for (int y = 2; y <= 16; y += 4) s.Dot(x, y, Ink::Grey);
    s.Rect(6, 6, 9, 7, Ink::Black, Ink::Silver);
    s.Rect(5, 5, 2, 2, Ink::None, Ink::Red);
  };
  m[1019] = [](Sketch& s) { s.Line(1, 14, 16, 3); s.Text(4, 4, "1", Ink::Navy); };
  // Three nearly parallel lines, each offset by one unit from the first, go with the "2" label.
  m[1020] = [](Sketch& s) { s.Line(1, 14, 16, 3); s.Line(2, 14, 16, 4); s.Line(1, 13, 15, 3); s.Text(4, 4, "2", Ink::Navy); };
  m[1139] = [](Sketch& s) { s.Line(1, 16, 16, 8, Ink::Blue); s.Text(8, 4, "1/2"); };
  m[1021] = [](Sketch& s) {
    // Two boxes are stacked at y = 1 and y = 9, and each holds its own curve in a rectangle inset
    // inside it.
    PlotBox(s, 1, 1, 16, 8);
    PlotBox(s, 1, 9, 16, 8);
    s.Plot(QRectF(3, 2, 12, 4), -1, 1, [](double t) { return std::sin(7 * t); }, Ink::Blue);
    s.Plot(QRectF(3, 10, 12, 4), -1, 1, [](double t) { return std::cos(5 * t); }, Ink::Red);
  };
  m[1022] = [](Sketch& s) {
    PlotBox(s);
    s.Plot(QRectF(3, 4, 12, 9), -1, 1, [](double t) { return std::sin(7 * t); }, Ink::Blue);
    // Unlike 1021, both curves share one rectangle.
    s.Plot(QRectF(3, 4, 12, 9), -1, 1, [](double t) { return std::cos(5 * t); }, Ink::Red);
  };
  // channel colours: three traces in one colour, or alternating in two
  const auto channels = [](Ink first, Ink second) {
    // channels returns a new motif that captures first and second by value. For i = 0, 1, 2 the
    // rows sit at y = 1, 6.5 and 12, coloured first, second, first.
    return [=](Sketch& s) {
      for (int i = 0; i < 3; ++i)
        s.Plot(QRectF(1, 1 + 5.5 * i, 16, 4), -1, 1, [](double t) { return std::sin(9 * t); },
               i % 2 ? second : first);
    };
  };
  // With the same ink given twice, all three traces are black.
  m[1044] = channels(Ink::Black, Ink::Black);
  m[1045] = channels(Ink::Red, Ink::Blue);
  m[1043] = [](Sketch& s) {  // freeze: an ice crystal
    for (int i = 0; i < 3; ++i) {
      // a takes the values 0, π/3 and 2π/3, giving three 14-unit strokes through (9, 9) spaced 60°
      // apart.
      const double a = i * M_PI / 3;
      s.Line(9 - 7 * std::cos(a), 9 - 7 * std::sin(a), 9 + 7 * std::cos(a), 9 + 7 * std::sin(a), Ink::Blue);
    }
    for (const QPointF& p : {QPointF(9, 2), QPointF(9, 16)}) {
      // For the point at y = 2 (p.y() < 9), the arms start at y = 4 and meet at y = 2.5. For y =
      // 16 the signs flip, to y = 14 and 15.5, so both chevrons open toward the centre.
      s.Line(p.x() - 2, p.y() + (p.y() < 9 ? 2 : -2), p.x(), p.y() + (p.y() < 9 ? 0.5 : -0.5), Ink::Blue);
      s.Line(p.x() + 2, p.y() + (p.y() < 9 ? 2 : -2), p.x(), p.y() + (p.y() < 9 ? 0.5 : -0.5), Ink::Blue);
    }
  };
  m[1024] = [](Sketch& s) {  // overview: the whole diagram small, with the visible part
    s.Rect(1, 2, 16, 14, Ink::Black, Ink::White);
    s.Rect(3, 5, 3, 3, Ink::Black, Ink::Silver);
    s.Rect(8, 9, 3, 3, Ink::Black, Ink::Silver);
    s.Rect(13, 5, 3, 3, Ink::Black, Ink::Silver);
    s.Line(6, 6, 13, 6, Ink::Blue);
    // This red rectangle is drawn with no fill ink, so it frames part of the diagram as the
    // visible area.
    s.Rect(7, 4, 9, 10, Ink::Red);
  };
  m[1122] = m[1024];
  m[1036] = [](Sketch& s) {  // measuring cursor
    PlotBox(s);
    s.Line(9, 3, 9, 15, Ink::Red);
    s.Line(2, 9, 16, 9, Ink::Red);
    // A small red square marks the crossing of the two hair lines at (9, 9).
    s.Rect(8, 8, 3, 3, Ink::Red);
  };
  // 1034 and 1035 mirror each other: 1034 has the needle to the left and "-" on the right, 1035
  // has the needle to the right and "+" on the left.
  m[1034] = [](Sketch& s) { s.Arc(9, 12, 7, 0, 180, Ink::Black); s.Line(9, 12, 4, 8, Ink::Red); s.Text(13, 15, "-", Ink::Black); };
  m[1035] = [](Sketch& s) { s.Arc(9, 12, 7, 0, 180, Ink::Black); s.Line(9, 12, 14, 8, Ink::Red); s.Text(5, 15, "+", Ink::Black); };
}

void Blocks(std::map<int, Motif>& m) {
  m[1011] = [](Sketch& s) { Block(s, 4, 4, 10, 9); Turn(s, true); };
  m[1012] = [](Sketch& s) { Block(s, 3, 2, 10, 9); Cross(s); };
  m[1013] = [](Sketch& s) {
    // The block sits on the right, with two stubs on its left ending at x = 5 and the cross just
    // beyond them. 1014 mirrors this with the block on the left.
    Block(s, 8, 3, 9, 12);
    s.Line(5, 6, 8, 6);
    s.Line(5, 12, 8, 12);
    Cross(s, 3.5, 9);
  };
  m[1014] = [](Sketch& s) {
    Block(s, 1, 3, 9, 12);
    s.Line(10, 6, 13, 6);
    s.Line(10, 12, 13, 12);
    Cross(s, 14.5, 9);
  };
  m[1018] = [](Sketch& s) { Block(s, 3, 2, 10, 9); Pencil(s); };
  m[1029] = [](Sketch& s) { Block(s, 3, 2, 10, 9); s.Ellipse(13, 13, 4.5, 4.5, Ink::Navy, Ink::Blue); s.Text(13, 13, "i", Ink::White); };
  m[1063] = [](Sketch& s) { Block(s, 3, 2, 9, 8); Magnifier(s, 9, 9); };
  // 1027 and 1051 move in opposite y directions; 1028 and 1052 move in opposite x directions.
  m[1027] = [](Sketch& s) { Moved(s, 0, 1); };
  m[1028] = [](Sketch& s) { Moved(s, 1, 0); };
  m[1051] = [](Sketch& s) { Moved(s, 0, -1); };
  m[1052] = [](Sketch& s) { Moved(s, -1, 0); };
  m[1023] = [](Sketch& s) { s.Rect(1, 3, 16, 12, Ink::Black, Ink::White); s.Text(9, 9, "Abc", Ink::Navy); };
  m[1040] = [](Sketch& s) {  // group blocks into a superblock
    s.Rect(1, 1, 16, 16, Ink::Navy);
    s.Rect(3, 4, 4, 4, Ink::Black, Ink::Silver);
    s.Rect(11, 10, 4, 4, Ink::Black, Ink::Silver);
    s.Poly({{7, 6}, {9, 6}, {9, 12}, {11, 12}}, Ink::Blue);
  };
  m[1041] = [](Sketch& s) {  // dissolve a superblock
    Block(s, 5, 5, 8, 8);
    // The arrows start at the block's corners (5, 5), (13, 5), (5, 13) and (13, 13) and point
    // diagonally outward.
    s.Arrow(5, 5, 1, 1, Ink::Red, 2.5);
    s.Arrow(13, 5, 17, 1, Ink::Red, 2.5);
    s.Arrow(5, 13, 1, 17, Ink::Red, 2.5);
    s.Arrow(13, 13, 17, 17, Ink::Red, 2.5);
  };
  // The three dashed-frame glyphs differ only in their overlay: plus, pencil or cross.
  m[1042] = [](Sketch& s) { DashedFrame(s); Plus(s, 9, 9); };
  m[1055] = [](Sketch& s) { DashedFrame(s); Pencil(s); };
  m[1056] = [](Sketch& s) { DashedFrame(s); Cross(s, 9, 9); };
  m[1059] = [](Sketch& s) {  // automatic routing of connections
    s.Rect(1, 2, 5, 5, Ink::Black, Ink::Silver);
    s.Rect(12, 11, 5, 5, Ink::Black, Ink::Silver);
    s.Poly({{6, 4}, {9, 4}, {9, 13}, {11, 13}}, Ink::Blue);
    // The arrow repeats the polyline's last segment and ends at x = 12, the left edge of the
    // second box, which gives the connection a head.
    s.Arrow(9, 13, 12, 13, Ink::Blue, 2);
  };
  m[1030] = [](Sketch& s) {  // lock
    // The shackle has radius 4 around x = 9, so its ends fall at x = 5 and 13. The two short lines
    // carry it down to the body's top edge at y = 8.
    s.Arc(9, 7, 4, 0, 180, Ink::Black);
    s.Line(5, 7, 5, 8);
    s.Line(13, 7, 13, 8);
    s.Rect(3, 8, 12, 9, Ink::Black, Ink::Yellow);
    s.Rect(8, 11, 2, 3, Ink::None, Ink::Black);
  };
  m[1031] = [](Sketch& s) {  // an open lock: the glyph without hint
    // The shackle is moved to x = 12, and only its right end, at x = 16, gets a line down to the
    // body; its left end stops at (8, 5).
    s.Arc(12, 5, 4, 0, 180, Ink::Black);
    s.Line(16, 5, 16, 8);
    s.Rect(1, 8, 12, 9, Ink::Black, Ink::Yellow);
    s.Rect(6, 11, 2, 3, Ink::None, Ink::Black);
  };
}

void Running(std::map<int, Motif>& m) {
  m[1057] = [](Sketch& s) { Play(s, 4, 2, 14); };
  m[1058] = [](Sketch& s) { s.Rect(3, 3, 12, 12, Ink::Black, Ink::Red); };
  m[1047] = [](Sketch& s) { s.Rect(3, 3, 4, 12, Ink::Black, Ink::Blue); s.Rect(11, 3, 4, 12, Ink::Black, Ink::Blue); };
  // Here the play triangle is followed by a bar at x = 12.
  m[1046] = [](Sketch& s) { Play(s, 2, 3, 12); s.Rect(12, 3, 3, 12, Ink::Black, Ink::Green); };
  m[1050] = [](Sketch& s) {  // endless run: start with a loop
    Play(s, 2, 1, 10);
    // The arc sweeps -290° starting from 200°, almost a full turn, and the short arrow near its
    // end gives it a direction.
    s.Arc(12, 13, 4, 200, -290, Ink::Blue);
    s.Arrow(8.5, 14.5, 8.3, 12.5, Ink::Blue, 2);
  };
  // 1 - exp(-4t) rises from 0 toward 1, and the play triangle at x = 1 reaches into the box's left
  // edge.
  m[1120] = [](Sketch& s) { PlotBox(s, 5, 2, 12, 12); s.Plot(QRectF(7, 4, 8, 8), 0, 1, [](double t) { return 1 - std::exp(-4 * t); }); Play(s, 1, 8, 9); };
  m[1060] = [](Sketch& s) { s.Ellipse(9, 9, 6, 6, Ink::Maroon, Ink::Red); };
  m[1061] = [](Sketch& s) { s.Ellipse(9, 9, 6, 6, Ink::Maroon, Ink::White); s.Line(3, 15, 15, 3, Ink::Maroon); };
  m[1025] = [](Sketch& s) {  // run parameters: a stopwatch
    s.Rect(8, 1, 3, 2, Ink::Black, Ink::Grey);
    s.Ellipse(9, 10, 7, 7, Ink::Black, Ink::White);
    s.Line(9, 10, 9, 5, Ink::Red);
    s.Line(9, 10, 12, 10, Ink::Black);
  };
  m[1026] = [](Sketch& s) {  // converter card
    s.Rect(1, 3, 16, 10, Ink::Black, Ink::Green);
    s.Rect(4, 5, 5, 5, Ink::Black, Ink::Black);
    for (double x = 3; x < 16; x += 2) s.Line(x, 13, x, 15, Ink::Olive);
    s.Rect(11, 5, 4, 3, Ink::Black, Ink::Silver);
  };
  m[1064] = [](Sketch& s) { PlotBox(s, 5, 2, 12, 14); s.Text(11, 7, "u", Ink::Blue); s.Arrow(0, 12, 8, 12, Ink::Red, 3); };
  m[1065] = [](Sketch& s) { PlotBox(s, 5, 2, 12, 14); s.Text(11, 7, "y", Ink::Blue); s.Arrow(0, 12, 8, 12, Ink::Red, 3); };
  m[1066] = [](Sketch& s) {  // control parameters: sliders
    for (int i = 0; i < 3; ++i) {
      // The tracks sit at x = 3, 9 and 15, with knobs at y = 10, 4 and 7 for i = 0, 1 and 2, so
      // the three knobs stand at different heights.
      const double x = 3 + 6 * i, knob = (i == 1) ? 4 : (i == 0 ? 10 : 7);
      s.Line(x, 1, x, 17, Ink::Grey);
      s.Rect(x - 2, knob, 5, 3, Ink::Black, Ink::Blue);
    }
  };
  m[1067] = [](Sketch& s) {  // approximation: measured points and a fitted curve
    PlotBox(s);
    s.Plot(QRectF(3, 3, 12, 10), 0, 1, [](double t) { return 1 - std::exp(-3 * t); }, Ink::Blue);
    // Five red sample points are scattered around the blue fitted curve.
    for (const QPointF& p : {QPointF(4, 11), QPointF(6, 7), QPointF(9, 6), QPointF(12, 3), QPointF(14, 4)}) s.Dot(p.x(), p.y(), Ink::Red);
  };
  // 1069 is the same fraction, shifted and shortened to leave room for the pencil.
  m[1068] = [](Sketch& s) { s.Text(9, 4, "B(s)", Ink::Navy); s.Line(1, 9, 16, 9); s.Text(9, 14, "A(s)", Ink::Navy); };
  m[1069] = [](Sketch& s) { s.Text(8, 4, "B(s)", Ink::Navy); s.Line(1, 8, 14, 8); s.Text(8, 12, "A(s)", Ink::Navy); Pencil(s); };
  m[1070] = [](Sketch& s) {
    PlotBox(s);
    // The lambda overshoots 1: near t = 0.35, cos(9t) is about -1 and exp(-3t) is about 0.35, so
    // it reaches about 1.35.
    s.Plot(QRectF(3, 3, 12, 10), 0, 1.4, [](double t) { return 1 - std::exp(-3 * t) * std::cos(9 * t); }, Ink::Blue);
  };
}

}  // namespace

// This fills m from four groups in a fixed order, so a key assigned again in a later group would
// replace the earlier group's motif.
void AddFileAndEditGlyphs(std::map<int, Motif>& m) {
  Files(m);
  WindowsAndView(m);
  Blocks(m);
  Running(m);
}

}  // namespace velix::artwork::icon
