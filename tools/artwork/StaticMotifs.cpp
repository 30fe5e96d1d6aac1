// Static blocks: characteristic curves, arithmetic, functions, switches and logic.
#include "tools/artwork/Motifs.h"

#include <cmath>

namespace velix::artwork {

namespace {

using namespace fig;

void Characteristics(MotifSet& m) {
  // The stored function draws the cross axes first and the curve over them; draw is copied in, so
  // the temporary lambda passed here may end. Points are given in -1..1 on both axes.
  const auto curve = [](std::function<void(Sketch&)> draw) {
    return [=](Sketch& s) { CrossAxes(s); draw(s); };
  };
  m.blocks[332] = curve([](Sketch& s) { CurvePoly(s, {{-1, -0.6}, {-0.5, -0.6}, {0.5, 0.6}, {1, 0.6}}); });
  m.blocks[333] = curve([](Sketch& s) {
    CurvePoly(s, {{-1, -0.9}, {0, -0.35}});
    CurvePoly(s, {{0, 0.35}, {1, 0.9}});
    // The jump at x = 0 is drawn as its own blue segment between the two black branches.
    CurvePoly(s, {{0, -0.35}, {0, 0.35}}, Ink::Blue);
  });
  m.blocks[334] = curve([](Sketch& s) { CurvePoly(s, {{-1, -0.7}, {-0.35, 0}, {0.35, 0}, {1, 0.7}}); });
  m.blocks[335] = curve([](Sketch& s) { CurvePoly(s, {{-1, -0.6}, {0, -0.6}, {0, 0.6}, {1, 0.6}}); });
  m.blocks[336] = curve([](Sketch& s) {
    // Three levels, -0.6, 0 and 0.6, with the steps at x = -0.35 and 0.35.
    CurvePoly(s, {{-1, -0.6}, {-0.35, -0.6}, {-0.35, 0}, {0.35, 0}, {0.35, 0.6}, {1, 0.6}});
  });
  m.blocks[337] = curve([](Sketch& s) {
    // The upper path jumps up at x = 0.35 and the return path drops at x = -0.35; together they
    // close a loop.
    CurvePoly(s, {{-1, -0.6}, {0.35, -0.6}, {0.35, 0.6}, {1, 0.6}});
    CurvePoly(s, {{0.35, 0.6}, {-0.35, 0.6}, {-0.35, -0.6}});
  });
  m.blocks[338] = curve([](Sketch& s) {
    // Going right the path jumps up at x = -0.25 and 0.6, going left it drops at 0.25 and -0.6,
    // giving two loops on either side of the middle level y = 0.
    CurvePoly(s, {{-1, -0.65}, {-0.25, -0.65}, {-0.25, 0}, {0.6, 0}, {0.6, 0.65}, {1, 0.65}});
    CurvePoly(s, {{0.6, 0.65}, {0.25, 0.65}, {0.25, 0}});
    CurvePoly(s, {{-0.25, 0}, {-0.6, 0}, {-0.6, -0.65}});
  });
  m.blocks[340] = curve([](Sketch& s) {
    const QPointF pts[] = {{-1, -0.4}, {-0.5, -0.7}, {0, 0.1}, {0.45, 0.3}, {1, 0.9}};
    CurvePoly(s, {pts[0], pts[1], pts[2], pts[3], pts[4]});
    for (const auto& p : pts) {
      // Each red 2 x 2 square is centred on the point CurvePoint returns for one entry of pts.
      const QPointF c = CurvePoint(p.x(), p.y());
      s.Rect(c.x() - 1, c.y() - 1, 2, 2, Ink::Red, Ink::Red);
    }
  });
  m.blocks[403] = curve([](Sketch& s) {
    CurvePoly(s, {{-1, -0.25}, {1, 0.85}});
    const QPointF c = CurvePoint(0, 0.3);
    s.Rect(c.x() - 1, c.y() - 1, 2, 2, Ink::Red, Ink::Red);
  });
  m.blocks[417] = curve([](Sketch& s) {
    // Steps of 0.25 in both directions, except the zero level, which spans -0.25..0.25, twice as
    // wide.
    CurvePoly(s, {{-1, -0.75}, {-0.75, -0.75}, {-0.75, -0.5}, {-0.5, -0.5}, {-0.5, -0.25},
                  {-0.25, -0.25}, {-0.25, 0}, {0.25, 0}, {0.25, 0.25}, {0.5, 0.25}, {0.5, 0.5},
                  {0.75, 0.5}, {0.75, 0.75}, {1, 0.75}});
  });
}

void Arithmetic(MotifSet& m) {
  const auto circle = [](std::function<void(Sketch&)> sign) {
    // The stubs end exactly at the circle's edge, 12 - 7 = 5 and 12 + 7 = 19; sign draws inside
    // the circle last.
    return [=](Sketch& s) {
      s.Line(1, 12, 5, 12);
      s.Line(12, 1, 12, 5);
      s.Line(19, 12, 23, 12);
      s.Ellipse(12, 12, 7, 7, Ink::Black, Ink::White);
      sign(s);
    };
  };
  m.variants["SUMM_BITMAP"] = circle([](Sketch& s) {
    s.Poly({{15, 8.5}, {9, 8.5}, {12.5, 12}, {9, 15.5}, {15, 15.5}});
  });
  m.variants["MULT_BITMAP"] = circle([](Sketch& s) {
    s.Line(9.5, 9.5, 14.5, 14.5);
    s.Line(9.5, 14.5, 14.5, 9.5);
  });
  m.variants["DIVI_BITMAP"] = circle([](Sketch& s) {
    s.Line(8.5, 12, 15.5, 12);
    // The two 1 x 1 dots sit three units above and below the bar, centred on y = 9 and y = 15.
    s.Rect(11.5, 8.5, 1, 1, Ink::Black, Ink::Black);
    s.Rect(11.5, 14.5, 1, 1, Ink::Black, Ink::Black);
  });
  m.blocks[343] = [](Sketch& s) {  // junction: sum and product
    s.Ellipse(8, 12, 6, 6, Ink::Black, Ink::White);
    s.Line(5.5, 12, 10.5, 12);
    s.Line(8, 9.5, 8, 14.5);
    s.Ellipse(17, 12, 6, 6, Ink::Black, Ink::White);
    s.Line(15, 10, 19, 14);
    s.Line(15, 14, 19, 10);
  };
  m.blocks[344] = [](Sketch& s) { Label(s, "f(u)"); };
  m.blocks[345] = [](Sketch& s) { Label(s, "f(u,v)"); };
  m.blocks[346] = [](Sketch& s) { s.Text(12, 8, "f(u1"); s.Text(12, 16, "..un)"); };
  m.blocks[347] = [](Sketch& s) {  // extreme value: the peak of a curve is held
    StepAxes(s);
    // The sine's amplitude grows from 0.6 to 1 across the box, the range 1.2 leaves room above it,
    // and the red line at y = 5.5 is the held peak.
    s.Plot(StepBox(), -1.2, 1.2, [](double t) { return std::sin(2 * M_PI * 1.2 * t) * (0.6 + 0.4 * t); });
    s.Line(4, 5.5, 21, 5.5, Ink::Red);
  };
  m.blocks[348] = [](Sketch& s) { s.Text(12, 7, "MAX"); s.Text(12, 17, "MIN"); s.Line(4, 12, 20, 12, Ink::Grey); };
  m.blocks[349] = [](Sketch& s) {  // statistics: a histogram under a bell curve
    s.Line(2, 21, 22, 21);
    const double h[] = {2, 5, 10, 14, 10, 5, 2};
    // Seven touching bars 2.6 wide, from x = 3 to 21.2, on the base line y = 21.
    for (int i = 0; i < 7; ++i) s.Rect(3 + 2.6 * i, 21 - h[i], 2.6, h[i], Ink::Black, Ink::Aqua);
    // A Gaussian peaking at t = 0.5 with value 1, which is the top of the box at y = 4.
    s.Plot(QRectF(2, 4, 20, 17), 0, 1, [](double t) { return std::exp(-std::pow((t - 0.5) / 0.17, 2)); }, Ink::Red);
  };
  m.blocks[350] = [](Sketch& s) {  // sample and hold: a curve and its staircase
    StepAxes(s);
    s.Plot(StepBox(), 0, 1, [](double t) { return 0.1 + 0.8 * t * t; }, Ink::Grey);
    s.Poly({{4, 18}, {8, 18}, {8, 17}, {12, 17}, {12, 14}, {16, 14}, {16, 10}, {20, 10}, {20, 5}, {22, 5}});
  };
  m.blocks[351] = [](Sketch& s) {
    StepAxes(s);
    s.Poly({{4, 18}, {9, 18}, {9, 13}, {17, 13}, {17, 7}, {22, 7}});
    s.Arrow(9, 3, 9, 8, Ink::Red, 2);
    s.Arrow(17, 1, 17, 5, Ink::Red, 2);
  };
}

void Switches(MotifSet& m) {
  // control draws the red control line up from the bottom and the level letter beside it; the
  // stored lambdas capture it by copy, since they run after Switches returns.
  const auto control = [](Sketch& s, const char* level) {
    s.Line(12, 21, 12, 13, Ink::Red);
    s.Text(16, 21, level, Ink::Red);
  };
  m.blocks[352] = [](Sketch& s) { Switch(s, false); s.Line(12, 21, 12, 12, Ink::Red); };
  m.variants["ANASWITCHHIGH_BITMAP"] = [=](Sketch& s) { Switch(s, false); control(s, "H"); };
  m.variants["ANASWITCHLOW_BITMAP"] = [=](Sketch& s) { Switch(s, false); control(s, "L"); };
  const auto changeover = [](Sketch& s) {
    s.Line(1, 6, 6, 6);
    s.Line(1, 18, 6, 18);
    s.Ellipse(7, 6, 1, 1, Ink::Black, Ink::White);
    s.Ellipse(7, 18, 1, 1, Ink::Black, Ink::White);
    s.Ellipse(17, 12, 1, 1, Ink::Black, Ink::White);
    s.Line(18, 12, 23, 12);
    // The blade runs from beside the common contact at (17, 12) up towards the upper input at (7,
    // 6).
    s.Line(16, 11.5, 8, 7);
  };
  m.blocks[353] = [=](Sketch& s) { changeover(s); s.Line(12, 22, 12, 9.5, Ink::Red); };
  m.variants["ANASWITCH2HIGH_BITMAP"] = [=](Sketch& s) { changeover(s); s.Line(12, 22, 12, 9.5, Ink::Red); s.Text(16, 20, "H", Ink::Red); };
  m.variants["ANASWITCH2LOW_BITMAP"] = [=](Sketch& s) { changeover(s); s.Line(12, 22, 12, 9.5, Ink::Red); s.Text(16, 20, "L", Ink::Red); };
  m.blocks[405] = [](Sketch& s) {  // multiple switch: one of several inputs
    for (double y : {4.0, 9.0, 14.0, 19.0}) {
      s.Line(1, y, 6, y);
      s.Ellipse(7, y, 1, 1, Ink::Black, Ink::White);
    }
    s.Ellipse(17, 12, 1, 1, Ink::Black, Ink::White);
    s.Line(18, 12, 23, 12);
    s.Line(16, 11.5, 8, 9.5);
  };
  m.blocks[386] = [](Sketch& s) {
    // The body narrows from left to right, four inputs on the wide side and a thick output bar on
    // the narrow side; 387 mirrors it.
    s.Polygon({{8, 2}, {16, 7}, {16, 17}, {8, 22}}, Ink::Black, Ink::White);
    for (double y : {6.0, 10.0, 14.0, 18.0}) s.Line(1, y, 8, y);
    s.Rect(16, 11, 7, 2, Ink::Black, Ink::Black);
  };
  m.blocks[387] = [](Sketch& s) {
    s.Polygon({{8, 7}, {16, 2}, {16, 22}, {8, 17}}, Ink::Black, Ink::White);
    for (double y : {6.0, 10.0, 14.0, 18.0}) s.Line(16, y, 23, y);
    s.Rect(1, 11, 7, 2, Ink::Black, Ink::Black);
  };
}

void Logic(MotifSet& m) {
  const auto inverter = [](Sketch& s) {
    s.Polygon({{6, 5}, {17, 12}, {6, 19}}, Ink::Black, Ink::Yellow);
    Bubble(s, 18.4, 12);
    s.Line(1, 12, 6, 12);
    s.Line(19.7, 12, 23, 12);
  };
  // The same drawing is stored twice, as a numbered block and as a named variant.
  m.blocks[354] = inverter;
  m.variants["INVERTER_BITMAP"] = inverter;
  m.variants["HIGH_BITMAP"] = [](Sketch& s) { Label(s, "1", 2); s.Line(17, 12, 23, 12); };
  m.variants["LOW_BITMAP"] = [](Sketch& s) { Label(s, "0", 2); s.Line(17, 12, 23, 12); };
  m.blocks[355] = [](Sketch& s) { AndGate(s, false); };
  m.blocks[396] = [](Sketch& s) { AndGate(s, false, 4); };
  m.variants["AND_BITMAP"] = [](Sketch& s) { AndGate(s, false); };
  m.variants["NAND_BITMAP"] = [](Sketch& s) { AndGate(s, true); };
  m.variants["OR_BITMAP"] = [](Sketch& s) { OrGate(s, false, false); };
  m.variants["NOR_BITMAP"] = [](Sketch& s) { OrGate(s, true, false); };
  m.variants["ANTIVALENCE_BITMAP"] = [](Sketch& s) { OrGate(s, false, true); };
  m.variants["EQUIVALENCE_BITMAP"] = [](Sketch& s) { OrGate(s, true, true); };
  m.blocks[356] = [](Sketch& s) { FlipFlop(s, "S", "R"); };
  m.blocks[357] = [](Sketch& s) { FlipFlop(s, "D", "C"); };
  m.blocks[358] = [](Sketch& s) { FlipFlop(s, "J", "C", "K"); };
  m.blocks[360] = [](Sketch& s) {  // counter: digits and a count-up staircase
    s.Rect(3, 2, 18, 9, Ink::Black, s.ScreenGround());
    // The lime digits sit on ScreenGround; on print pictures Stroke turns them black on white.
    s.Text(12, 6.5, "123", Ink::Lime);
    s.Poly({{3, 21}, {7, 21}, {7, 18}, {11, 18}, {11, 15}, {15, 15}, {15, 13}, {21, 13}}, Ink::Blue);
  };
  const auto edge = [](bool rising, bool falling) {
    // One pulse from x = 8 to 16; rising adds two red arrows at its rising edge, falling two at
    // its falling edge, and 404 shows both.
    return [=](Sketch& s) {
      s.Poly({{2, 17}, {8, 17}, {8, 7}, {16, 7}, {16, 17}, {22, 17}});
      if (rising) s.Arrow(5, 12, 7.5, 12, Ink::Red, 2);
      if (rising) s.Arrow(8, 13, 8, 6.5, Ink::Red, 2.5);
      if (falling) s.Arrow(16, 11, 16, 17.5, Ink::Red, 2.5);
      if (falling) s.Arrow(19, 12, 16.5, 12, Ink::Red, 2);
    };
  };
  m.blocks[404] = edge(true, true);
  m.variants["LOGCHANGELH_BITMAP"] = edge(true, false);
  m.variants["LOGCHANGEHL_BITMAP"] = edge(false, true);
}

void Comparators(MotifSet& m) {
  m.blocks[361] = [](Sketch& s) {  // discriminator: threshold on one signal
    s.Line(2, 9, 22, 9, Ink::Red);
    s.Plot(QRectF(2, 3, 20, 10), -1, 1, [](double t) { return std::sin(2 * M_PI * t); });
    s.Poly({{2, 21}, {5, 21}, {5, 16}, {9.5, 16}, {9.5, 21}, {22, 21}});
  };
  m.blocks[362] = [](Sketch& s) { Label(s, "a>b"); };
  m.blocks[363] = [](Sketch& s) {
    s.Line(2, 12, 22, 12, Ink::Grey);
    s.Plot(QRectF(2, 5, 20, 14), -1, 1, [](double t) { return std::sin(2 * M_PI * 1.5 * t); });
    // At t = 1/3 and 2/3 the curve sin(3πt) is zero, the box's middle y = 12; the circles mark
    // these crossings at x = 2 + 20t.
    for (double x : {2.0 + 20 / 3.0, 2.0 + 40 / 3.0}) s.Ellipse(x, 12, 1.5, 1.5, Ink::Red);
  };
}

}  // namespace

// Adds each group's drawing functions to set; nothing is drawn until one is called with a Sketch.
void AddStaticMotifs(MotifSet& set) {
  Characteristics(set);
  Arithmetic(set);
  Switches(set);
  Logic(set);
  Comparators(set);
}

}  // namespace velix::artwork
