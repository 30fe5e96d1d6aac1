// Displays, operator elements, files, coupling to other programs and model libraries.
#include "tools/artwork/Motifs.h"

#include <cmath>

namespace velix::artwork {

namespace {

using namespace fig;

void Trace(Sketch& s, QRectF box, double periods, Ink ink, double phase = 0) {
  s.Plot(box, -1, 1, [=](double t) { return std::sin(2 * M_PI * (periods * t + phase)) * (1 - 0.3 * t); }, ink);
}

void Displays(MotifSet& m) {
  // Each entry stores a drawing function under a block number; nothing is drawn here, the function
  // runs later on whatever Sketch it is handed.
  m.blocks[364] = [](Sketch& s) {  // time history: a plot window with two curves
    Window(s, 1, 2, 22, 20);
    Trace(s, QRectF(3, 7, 18, 12), 1.5, Ink::Blue);
    // Phase 0.25 turns the red sine into a cosine, so it starts at the top of the box while the
    // blue curve starts at the middle.
    Trace(s, QRectF(3, 7, 18, 12), 1, Ink::Red, 0.25);
  };
  m.blocks[365] = [](Sketch& s) {  // y-t writer: paper strip and pen
    s.Rect(2, 2, 16, 20, Ink::Black, Ink::White);
    for (double x : {6.0, 10.0, 14.0}) s.Line(x, 3, x, 21, Ink::Aqua);
    s.Poly({{10, 2}, {12, 5}, {8, 9}, {13, 13}, {9, 17}, {11, 21}}, Ink::Blue);
    s.Polygon({{16, 11}, {23, 9}, {23, 13}}, Ink::Black, Ink::Red);
  };
  m.blocks[366] = [](Sketch& s) {  // oscilloscope screen
    s.Rect(1, 3, 22, 18, Ink::Black, Ink::Grey);
    // ScreenGround keeps the screen dark in colour but white on print pictures, where Stroke turns
    // the green and lime figures black so they stay visible.
    s.Rect(3, 5, 18, 14, Ink::Black, s.ScreenGround());
    s.Line(3, 12, 20, 12, Ink::Green);
    s.Line(12, 5, 12, 18, Ink::Green);
    Trace(s, QRectF(4, 7, 16, 10), 2, Ink::Lime);
  };
  m.blocks[367] = [](Sketch& s) {  // analog meter
    s.Rect(2, 4, 20, 16, Ink::Black, Ink::White);
    // The scale runs counterclockwise from 20° to 160° around the pivot (12, 17); Arc flips y, so
    // positive angles go up.
    s.Arc(12, 17, 8, 20, 140, Ink::Black);
    for (int i = 0; i <= 4; ++i) {
      // Five ticks at 20, 55, 90, 125 and 160 degrees, the arc's two ends and three even steps
      // between, each from radius 8 inwards to 6.5.
      const double a = (20 + 35 * i) * M_PI / 180;
      s.Line(12 + 8 * std::cos(a), 17 - 8 * std::sin(a), 12 + 6.5 * std::cos(a), 17 - 6.5 * std::sin(a));
    }
    // The needle points at about 61° (4.5 units right, 8 up), between the second and third tick.
    s.Line(12, 17, 16.5, 9, Ink::Red);
    s.Rect(11, 16, 2, 2, Ink::Black, Ink::Black);
  };
  m.blocks[368] = [](Sketch& s) {
    s.Rect(1, 6, 22, 12, Ink::Black, s.ScreenGround());
    s.Text(12, 12, "12.5", Ink::Red);
  };
  m.blocks[369] = [](Sketch& s) {
    s.Rect(7, 2, 10, 20, Ink::Black, Ink::White);
    s.Rect(7, 10, 10, 12, Ink::Black, Ink::Blue);
    for (double y : {6.0, 10.0, 14.0, 18.0}) s.Line(17, y, 19, y);
  };
  m.blocks[370] = [](Sketch& s) {  // x-y trajectory: a spiral into the origin
    CrossAxes(s);
    QVector<QPointF> p;
    // 61 points with the angle running 0 to 12 radians, almost two turns; the radius 9 *
    // e^(-0.12a) shrinks to about 2.1 at the last point, so the curve winds in towards the centre.
    for (int i = 0; i <= 60; ++i) {
      const double a = i * 0.2, r = 9 * std::exp(-0.12 * a);
      p.push_back({12 + r * std::cos(a), 12 - r * std::sin(a)});
    }
    s.Poly(p, Ink::Blue);
  };
  m.blocks[371] = [](Sketch& s) {  // status lamp
    for (int i = 0; i < 8; ++i) {
      // Eight rays in 45° steps from radius 7.5 to 10 around the bulb's centre (12, 11); the
      // bulb's radius 5.5 leaves a two-unit gap.
      const double a = i * M_PI / 4;
      s.Line(12 + 7.5 * std::cos(a), 11 - 7.5 * std::sin(a), 12 + 10 * std::cos(a), 11 - 10 * std::sin(a), Ink::Olive);
    }
    s.Ellipse(12, 11, 5.5, 5.5, Ink::Black, Ink::Yellow);
    s.Rect(9.5, 17, 5, 4, Ink::Black, Ink::Grey);
  };
  m.blocks[375] = [](Sketch& s) {
    s.Line(2, 21, 22, 21);
    const double h[] = {3, 14, 6, 9, 3, 5, 2, 3};
    // Bars 1.6 wide every 2.4 units leave 0.8-unit gaps; they stand on the base line y = 21, grow
    // upwards by h[i] and have no outline.
    for (int i = 0; i < 8; ++i) s.Rect(3 + 2.4 * i, 21 - h[i], 1.6, h[i], Ink::None, Ink::Blue);
    s.Text(15, 5, "FFT");
  };
  m.blocks[411] = [](Sketch& s) {
    for (int i = 0; i < 4; ++i) {
      // A 2 x 2 grid of 10-unit panes: i % 2 picks the column, i / 2 the row, so i = 3 sits at
      // (12, 12); each trace has half a period more than the one before, and odd panes draw red.
      const double x = 1 + 11 * (i % 2), y = 1 + 11 * (i / 2);
      s.Rect(x, y, 10, 10, Ink::Black, Ink::White);
      Trace(s, QRectF(x + 1, y + 2, 8, 6), 1 + 0.5 * i, i % 2 ? Ink::Red : Ink::Blue);
    }
  };
  m.blocks[424] = [](Sketch& s) {  // Bode magnitude on a log grid
    s.Rect(2, 2, 20, 20, Ink::Black, Ink::White);
    for (double x : {7.0, 12.0, 17.0}) s.Line(x, 3, x, 21, Ink::Silver);
    for (double y : {7.0, 12.0, 17.0}) s.Line(3, y, 21, y, Ink::Silver);
    s.Poly({{3, 7}, {10, 7}, {12, 8}, {21, 19}}, Ink::Blue);
  };
}

void Operators(MotifSet& m) {
  m.blocks[380] = [](Sketch& s) {  // push button
    s.Rect(3, 13, 18, 8, Ink::Black, Ink::Grey);
    s.Rect(7, 6, 10, 7, Ink::Black, Ink::Red);
    s.Line(12, 2, 12, 6);
  };
  m.blocks[381] = [](Sketch& s) {  // slide potentiometer
    s.Rect(2, 10, 20, 4, Ink::Black, Ink::White);
    for (double x : {4.0, 8.0, 12.0, 16.0, 20.0}) s.Line(x, 17, x, 19);
    // The knob reaches above and below the track (y 10..14); its white line is the grip.
    s.Rect(12, 5, 4, 13, Ink::Black, Ink::Silver);
    s.Line(14, 7, 14, 16, Ink::White);
  };
  m.blocks[395] = [](Sketch& s) {  // rotary knob
    s.Ellipse(12, 12, 9, 9, Ink::Black, Ink::Silver);
    s.Ellipse(12, 12, 6, 6, Ink::Black, Ink::Grey);
    s.Line(12, 12, 7.5, 7.5, Ink::White);
    // Seven dots from 225° down to -45° in 45° steps on radius 10.5; Dot draws a one-unit square
    // from its top-left corner, so the -0.5 offsets centre each dot on its angle.
    for (int i = 0; i < 7; ++i) {
      const double a = (225 - 45 * i) * M_PI / 180;
      s.Dot(12 + 10.5 * std::cos(a) - 0.5, 12 - 10.5 * std::sin(a) - 0.5);
    }
  };
  m.blocks[418] = [](Sketch& s) {
    s.Polygon({{3, 17}, {21, 17}, {22, 22}, {2, 22}}, Ink::Black, Ink::Grey);
    s.Line(12, 17, 15, 6);
    s.Line(11, 17, 14, 6);
    s.Ellipse(15, 5, 3, 3, Ink::Black, Ink::Red);
    s.Ellipse(6, 19.5, 1.5, 1.2, Ink::Black, Ink::Red);
  };
  m.blocks[419] = [](Sketch& s) {
    s.Rect(1, 6, 16, 12, Ink::Black, Ink::White);
    s.Text(9, 12, "42");
    s.Rect(17, 6, 6, 6, Ink::Black, Ink::Silver);
    s.Rect(17, 12, 6, 6, Ink::Black, Ink::Silver);
    s.Polygon({{18.5, 10}, {20, 7.5}, {21.5, 10}}, Ink::Black, Ink::Black);
    s.Polygon({{18.5, 14}, {20, 16.5}, {21.5, 14}}, Ink::Black, Ink::Black);
  };
  m.blocks[382] = [](Sketch& s) {  // industrial controller: front panel with display and keys
    s.Rect(5, 1, 14, 22, Ink::Black, Ink::Grey);
    s.Rect(7, 3, 10, 5, Ink::Black, s.ScreenGround());
    s.Text(12, 5.5, "PID", Ink::Red);
    s.Rect(7, 10, 4, 9, Ink::Black, Ink::White);
    s.Rect(7, 14, 4, 5, Ink::None, Ink::Lime);
    for (double y : {10.0, 14.0, 18.0}) s.Rect(13, y, 4, 2.5, Ink::Black, Ink::Silver);
  };
  m.blocks[388] = [](Sketch& s) {  // alarm message
    s.Polygon({{12, 2}, {22, 21}, {2, 21}}, Ink::Black, Ink::Yellow);
    s.Rect(11, 8, 2, 7, Ink::None, Ink::Black);
    s.Rect(11, 17, 2, 2, Ink::None, Ink::Black);
  };
  m.blocks[378] = [](Sketch& s) {  // stop sign
    QVector<QPointF> p;
    for (int i = 0; i < 8; ++i) {
      // Starting at 22.5° and stepping by 45° puts flat edges at the top, bottom and both sides of
      // the octagon.
      const double a = (22.5 + 45 * i) * M_PI / 180;
      p.push_back({12 + 10 * std::cos(a), 12 - 10 * std::sin(a)});
    }
    s.Polygon(p, Ink::Black, Ink::Red);
    s.Text(12, 12, "STOP", Ink::White);
  };
  m.blocks[379] = [](Sketch& s) {  // hourglass
    s.Line(5, 2, 19, 2);
    s.Line(5, 22, 19, 22);
    s.Polygon({{6, 3}, {18, 3}, {12, 12}, {18, 21}, {6, 21}, {12, 12}}, Ink::Black, Ink::White);
    s.Polygon({{9, 7}, {15, 7}, {12, 11}}, Ink::None, Ink::Olive);
    s.Polygon({{12, 16}, {16, 20}, {8, 20}}, Ink::None, Ink::Olive);
  };
  m.blocks[312] = [](Sketch& s) {  // clock with alarm bells
    s.Ellipse(5, 5, 3, 3, Ink::Black, Ink::Yellow);
    s.Ellipse(19, 5, 3, 3, Ink::Black, Ink::Yellow);
    s.Ellipse(12, 13, 9, 9, Ink::Black, Ink::White);
    s.Line(12, 13, 12, 7);
    s.Line(12, 13, 16, 15);
    s.Line(7, 21, 5, 23);
    s.Line(17, 21, 19, 23);
  };
}

void Files(MotifSet& m) {
  m.blocks[305] = [](Sketch& s) { File(s, 2, 2, 13, 18); OutArrow(s, 14); };
  m.blocks[373] = [](Sketch& s) { File(s, 9, 2, 13, 18); InArrow(s, 14); };
  m.blocks[374] = [](Sketch& s) { File(s, 9, 2, 13, 18, true); InArrow(s, 14); };
  m.blocks[422] = [](Sketch& s) { File(s, 2, 2, 13, 18, true); OutArrow(s, 14); };
  // state files: the state vector x goes into or comes out of a file
  const auto x = [](Sketch& s, double cx) {
    s.Line(cx - 2, 4, cx + 2, 9, Ink::Navy);
    s.Line(cx + 2, 4, cx - 2, 9, Ink::Navy);
  };
  // [=] copies the local lambda x into each stored function, which runs after Files has returned;
  // a reference capture would then dangle. The cross sits left of the file here and right of it in
  // 421.
  m.blocks[420] = [=](Sketch& s) { File(s, 9, 2, 13, 18); x(s, 4); InArrow(s, 15); };
  m.blocks[421] = [=](Sketch& s) { File(s, 2, 2, 13, 18); x(s, 20); OutArrow(s, 15); };
}

void Coupling(MotifSet& m) {
  // Each call builds one drawing function, copying the pointers text and sub, which here are
  // string literals alive for the whole program; a null sub draws no second line, and out picks
  // OutArrow over InArrow.
  const auto linked = [](const char* text, bool out, const char* sub = nullptr) {
    return [=](Sketch& s) {
      Label(s, text, 1, 8);
      if (sub) s.Text(12, 19, sub, Ink::Navy);
      if (out) OutArrow(s, 8); else InArrow(s, 8);
    };
  };
  m.blocks[311] = linked("DDE", false);
  m.blocks[377] = linked("DDE", true);
  m.blocks[397] = linked("TCP", false, "Client");
  m.blocks[398] = linked("TCP", false, "Server");
  m.blocks[399] = linked("TCP", true, "Client");
  m.blocks[400] = linked("TCP", true, "Server");
  m.blocks[391] = linked("C", false);
  m.blocks[392] = linked("C", true);
  m.blocks[402] = [](Sketch& s) { Label(s, "{C}", 2); };
  m.blocks[310] = [](Sketch& s) {  // receiving end of a named link
    s.Ellipse(7, 12, 5, 5, Ink::Black, Ink::Yellow);
    s.Arrow(12, 12, 23, 12, Ink::Red, 3);
  };
  m.blocks[376] = [](Sketch& s) {  // sending end of a named link
    s.Arrow(1, 12, 12, 12, Ink::Red, 3);
    s.Ellipse(17, 12, 5, 5, Ink::Black, Ink::Yellow);
  };
  m.blocks[384] = [](Sketch& s) {  // signal label: a tag
    s.Polygon({{2, 7}, {17, 7}, {22, 12}, {17, 17}, {2, 17}}, Ink::Black, Ink::Yellow);
    s.Text(10, 12, "abc");
  };
  m.blocks[385] = [](Sketch& s) {  // plug-in block: a library with its plug
    s.Rect(3, 4, 14, 16, Ink::Black, Ink::White);
    s.Text(10, 12, "DLL");
    s.Rect(17, 9, 3, 6, Ink::Black, Ink::Grey);
    s.Line(20, 10, 23, 10);
    s.Line(20, 14, 23, 14);
  };
  m.blocks[401] = [](Sketch& s) {  // hardware: a chip with pins
    s.Rect(5, 5, 14, 14, Ink::Black, Ink::Black);
    // p takes 6.5, 9.5, 12.5 and 15.5: four pins on each side, each pass drawing the pins at the
    // same offset on all four sides.
    for (double p = 6.5; p < 18; p += 3) {
      s.Line(2, p, 5, p);
      s.Line(19, p, 22, p);
      s.Line(p, 2, p, 5);
      s.Line(p, 19, p, 22);
    }
    // White letters on the black chip survive print pictures: Stroke keeps white and Fill keeps
    // black.
    s.Text(12, 12, "HW", Ink::White);
  };
  m.blocks[383] = [](Sketch& s) {  // superblock: blocks inside a block
    s.Rect(1, 2, 22, 20, Ink::Black, Ink::White);
    s.Rect(3, 5, 7, 6, Ink::Black, Ink::Silver);
    s.Rect(14, 13, 7, 6, Ink::Black, Ink::Silver);
    // The blue line leaves the upper inner block at its right edge (10, 8) and enters the lower
    // one at its left edge (14, 16).
    s.Poly({{10, 8}, {12, 8}, {12, 16}, {14, 16}}, Ink::Blue);
  };
  m.blocks[406] = [](Sketch& s) {  // parameter modifier: writes a parameter
    Label(s, "P", 2, 10);
    s.Arrow(2, 21, 10, 16, Ink::Red, 2.5);
  };
  m.blocks[412] = [](Sketch& s) { Label(s, "P", 2, 10); s.Arrow(14, 16, 22, 21, Ink::Red, 2.5); };
  m.blocks[410] = [](Sketch& s) {  // controllable driving curve: the curve plus its start input
    StepAxes(s);
    s.Poly({{4, 19}, {8, 19}, {11, 8}, {15, 8}, {18, 14}, {21, 14}}, Ink::Blue);
    s.Arrow(8, 3, 8, 17, Ink::Red, 2);
  };
  m.blocks[416] = [](Sketch& s) { Surface(s, 24 / 18.0); };
  m.blocks[407] = [](Sketch& s) {  // multibody model: a two-link arm
    s.Rect(2, 19, 8, 3, Ink::Black, Ink::Grey);
    s.Line(6, 19, 11, 9, Ink::Navy);
    s.Line(11, 9, 20, 12, Ink::Navy);
    for (const QPointF& p : {QPointF(6, 19), QPointF(11, 9), QPointF(20, 12)}) s.Ellipse(p.x(), p.y(), 1.5, 1.5, Ink::Black, Ink::Red);
    s.Text(18, 4, "A4");
  };
}

void Models(MotifSet& m) {
  m.blocks[339] = [](Sketch& s) { Fuzzy(s, 3, 15); s.Text(12, 20, "FC", Ink::Black); };
  m.blocks[408] = [](Sketch& s) {  // fuzzy controller that learns while running: a cycle below
    Fuzzy(s, 3, 13);
    // The arc runs clockwise (span -240°) from 150° to -90°, ending at its lowest point (12, 22),
    // where the red arrow carries it on to the left.
    s.Arc(12, 18.5, 3.5, 150, -240, Ink::Red);
    s.Arrow(13.5, 22, 10.5, 22, Ink::Red, 2.5);
  };
  m.blocks[394] = [](Sketch& s) { Fuzzy(s, 3, 15); s.Text(12, 20, "fT", Ink::Navy); };
  m.blocks[393] = [](Sketch& s) {  // neural net: two layers of nodes, fully connected
    const double a[] = {5, 12, 19}, b[] = {8, 16};
    // Connections go first so the nodes drawn after them hide the line ends: each of the three
    // nodes at x = 5 joins both at x = 12, which both join the one at x = 19.
    for (double y1 : a)
      for (double y2 : b) s.Line(5, y1, 12, y2, Ink::Grey);
    for (double y2 : b) s.Line(12, y2, 19, 12, Ink::Grey);
    for (double y1 : a) s.Ellipse(5, y1, 2, 2, Ink::Black, Ink::Yellow);
    for (double y2 : b) s.Ellipse(12, y2, 2, 2, Ink::Black, Ink::Aqua);
    s.Ellipse(19, 12, 2, 2, Ink::Black, Ink::Lime);
  };
  m.blocks[341] = [](Sketch& s) {  // actuator I: valve
    s.Polygon({{3, 10}, {12, 15}, {3, 20}}, Ink::Black, Ink::White);
    s.Polygon({{21, 10}, {12, 15}, {21, 20}}, Ink::Black, Ink::White);
    s.Line(12, 15, 12, 6);
    s.Rect(8, 3, 8, 3, Ink::Black, Ink::Grey);
    s.Text(20, 4, "1");
  };
  m.blocks[342] = [](Sketch& s) {  // actuator II: motor drive
    s.Ellipse(11, 13, 7, 7, Ink::Black, Ink::White);
    s.Text(11, 13, "M");
    s.Rect(18, 12, 4, 2, Ink::Black, Ink::Grey);
    s.Text(20, 4, "2");
  };
}

}  // namespace

// Adds all five groups of drawing functions to set; nothing is drawn until a stored function is
// called with a Sketch.
void AddOutputMotifs(MotifSet& set) {
  Displays(set);
  Operators(set);
  Files(set);
  Coupling(set);
  Models(set);
}

}  // namespace velix::artwork
