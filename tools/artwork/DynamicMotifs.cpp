// Sources and dynamic blocks: signal shapes and step responses.
#include "tools/artwork/Motifs.h"

#include <cmath>

namespace velix::artwork {

namespace {

using namespace fig;

// Unit-gain first-order step response; at t = 1 it has reached 1 - e^-5 ≈ 0.993, so the curve ends
// settled.
double Pt1(double t) { return 1 - std::exp(-5 * t); }

double Pt2(double t) {  // damping 0.3: visible overshoot
  // wd is the damped frequency, 13 · sqrt(0.91) ≈ 12.4; with damping 0.3 the first peak is about 1
  // + e^(-π · 0.3 / sqrt(0.91)) ≈ 1.37, which is why block 315 plots it up to 1.45.
  const double z = 0.3, w = 13, wd = w * std::sqrt(1 - z * z);
  return 1 - std::exp(-z * w * t) * (std::cos(wd * t) + z / std::sqrt(1 - z * z) * std::sin(wd * t));
}

double Pt1T2(double t) {
  const double a = 0.16, b = 0.11;
  // Two-lag response with time constants a and b; at t = 0 the bracket equals a - b, so the value
  // starts at 0 and rises without overshoot.
  return 1 - (a * std::exp(-t / a) - b * std::exp(-t / b)) / (a - b);
}

double Ptn(double t) {  // four equal lags
  const double x = 14 * t;
  // The bracket is the first four terms of e^x, so the value starts at 0 with a flat tangent and
  // reaches about 0.9995 at x = 14, the end of the axis.
  return 1 - std::exp(-x) * (1 + x + x * x / 2 + x * x * x / 6);
}

void Sine(Sketch& s, double periods, Ink ink = Ink::Blue) {
  // periods full sine cycles across the box x 2..22, y 5..19, value range -1..1.
  s.Plot(QRectF(2, 5, 20, 14), -1, 1, [=](double t) { return std::sin(2 * M_PI * periods * t); }, ink);
}

void Axis0(Sketch& s) { s.Line(2, 12, 22, 12, Ink::Grey); }

void Pulses(Sketch& s, std::initializer_list<double> edges, double lo = 18, double hi = 6,
            Ink ink = Ink::Blue, double x0 = 2, double x1 = 22) {
  // Starts low at x0 and toggles at each edge, adding a vertical step there; edges {5, 9, 13, 17}
  // give low 2..5, high 5..9, low 9..13, high 13..17, low 17..22. An odd number of edges ends
  // high. lo and hi are y values, so the default lo 18 lies below hi 6.
  QVector<QPointF> p{{x0, lo}};
  bool high = false;
  for (double x : edges) {
    p.push_back({x, high ? hi : lo});
    high = !high;
    p.push_back({x, high ? hi : lo});
  }
  p.push_back({x1, high ? hi : lo});
  s.Poly(p, ink);
}

// A controller's step response built from its parts (P jump, I ramp, D spike).
void ControllerResponse(Sketch& s, bool p, bool i, bool d, const char* text) {
  StepAxes(s);
  const double base = p ? 0.35 : 0.0;
  QVector<QPointF> pts{{4, 20}, {7, 20}};
  if (d) {
    pts.push_back({7, 5});
    pts.push_back({8.5, 20 - base * 16 - 1});
  } else {
    pts.push_back({7, 20 - base * 16});
  }
  // For PID the last point is (22, 20 - 0.85 · 16 - 1) = (22, 5.4); with P and D only it stays at
  // 13.4, flat after the spike.
  pts.push_back({22, 20 - (base + (i ? 0.5 : 0)) * 16 - (d ? 1 : 0)});
  s.Poly(pts, Ink::Blue);
  s.Text(15.5, 17.5, text);
}

void Generators(MotifSet& m) {
  m.blocks[301] = [](Sketch& s) {
    s.Rect(2, 2, 20, 20, Ink::Black, Ink::White);
    s.Plot(QRectF(3, 4, 18, 7), -1, 1, [](double t) { return std::sin(4 * M_PI * t); }, Ink::Blue);
    // The red pulses run in the lower band between y 20 (low) and 14 (high), under the framed
    // sine.
    Pulses(s, {5, 9, 13, 17}, 20, 14, Ink::Red);
  };
  m.variants["GENERATOR_BITMAP"] = [](Sketch& s) { Axis0(s); s.Text(12, 8, "f(t)", Ink::Black); };
  m.variants["GENERATORSINUS_BITMAP"] = [](Sketch& s) { Axis0(s); Sine(s, 1.5); };
  m.variants["GENERATORNOISE_BITMAP"] = [](Sketch& s) {
    Axis0(s);
    s.Poly({{2, 12}, {4, 7}, {5, 15}, {7, 9}, {8, 17}, {10, 6}, {12, 14}, {13, 10}, {15, 18},
            {16, 8}, {18, 13}, {19, 5}, {21, 16}, {22, 11}}, Ink::Blue);
  };
  m.variants["GENERATORPULSE_BITMAP"] = [](Sketch& s) { Pulses(s, {5, 9, 13, 17}); };
  m.variants["GENERATORTRIANG_BITMAP"] = [](Sketch& s) {
    s.Poly({{2, 18}, {4, 18}, {7, 6}, {10, 6}, {13, 18}, {15, 18}, {18, 6}, {21, 6}, {22, 10}},
           Ink::Blue);
  };
  m.variants["GENERATORJUMP_BITMAP"] = [](Sketch& s) { StepAxes(s); s.Poly({{4, 20}, {8, 20}, {8, 7}, {22, 7}}, Ink::Blue); };
  m.blocks[308] = [](Sketch& s) {  // VCO: frequency grows with the input
    // Phase 2π(1.5t + 3t²) gives an instantaneous frequency of 1.5 + 6t, so the cycles tighten
    // from 1.5 to 7.5 per box width.
    s.Plot(QRectF(2, 3, 20, 10), -1, 1, [](double t) { return std::sin(2 * M_PI * (1.5 * t + 3 * t * t)); });
    s.Text(12, 18.5, "VCO");
  };
  m.blocks[306] = [](Sketch& s) {
    StepAxes(s);
    s.Line(4, 10, 21, 10, Ink::Blue);
    s.Text(12, 15, "K");
  };
  m.blocks[307] = [](Sketch& s) {  // driving curve: ramps and holds
    StepAxes(s);
    s.Poly({{4, 19}, {7, 19}, {10, 8}, {14, 8}, {16, 14}, {19, 14}, {21, 19}}, Ink::Blue);
  };
  m.blocks[309] = [](Sketch& s) {
    StepAxes(s);
    s.Line(4, 20, 20, 5, Ink::Blue);
    s.Text(15, 16, "t");
  };
  m.blocks[423] = [](Sketch& s) {  // PWM: pulse width follows the input
    // High segments 3..5, 8..11, 13..17 and 18..22 widen from 2 to 4 units; the eighth edge at 22
    // falls on the end, so the trace ends low.
    Pulses(s, {3, 5, 8, 11, 13, 17, 18, 22}, 19, 7);
    s.Line(2, 21, 22, 21, Ink::Grey);
  };
}

void Lags(MotifSet& m) {
  // StepPlot holds 0 before the step, so a constant 0.75 draws as a jump of three quarters of the
  // range.
  m.blocks[313] = [](Sketch& s) { StepAxes(s); StepPlot(s, [](double) { return 0.75; }); s.Text(15, 16, "K"); };
  m.blocks[314] = [](Sketch& s) { StepAxes(s); StepPlot(s, Pt1); };
  // hi 1.45 leaves headroom for Pt2's overshoot of about 1.37.
  m.blocks[315] = [](Sketch& s) { StepAxes(s); StepPlot(s, Pt2, 0, 1.45); };
  m.blocks[316] = [](Sketch& s) { StepAxes(s); StepPlot(s, Pt1T2); };
  m.blocks[317] = [](Sketch& s) { StepAxes(s); StepPlot(s, Ptn); s.Text(17, 16, "n"); };
  m.blocks[318] = [](Sketch& s) { StepAxes(s); StepPlot(s, [](double t) { return t; }); };
  m.blocks[319] = [](Sketch& s) {  // integrator with reset: ramp, back to zero, ramp
    StepAxes(s);
    // Ramp from the step at x 6, drop to zero at x 14, ramp again; the red arrow above points at
    // the drop.
    s.Poly({{4, 20}, {6, 20}, {14, 8}, {14, 20}, {21, 10}}, Ink::Blue);
    s.Arrow(14, 4, 14, 7.5, Ink::Red, 2);
  };
  m.blocks[320] = [](Sketch& s) { StepAxes(s); s.Poly({{4, 20}, {7, 20}, {7, 5}, {8.5, 19}, {21, 19}}, Ink::Blue); };
  m.blocks[326] = [](Sketch& s) { StepAxes(s); StepPlot(s, [](double t) { return std::exp(-6 * t); }); };
  m.blocks[325] = [](Sketch& s) {  // dead time: the step arrives late
    StepAxes(s);
    s.Poly({{4, 20}, {12, 20}, {12, 8}, {21, 8}}, Ink::Blue);
    s.Arrow(6, 15, 11.5, 15, Ink::Red, 2);
  };
  m.blocks[409] = [](Sketch& s) {
    StepAxes(s);
    s.Poly({{4, 20}, {12, 20}, {12, 8}, {21, 8}}, Ink::Blue);
    s.Arrow(12, 15, 8, 15, Ink::Red, 2);
    s.Arrow(12, 15, 17, 15, Ink::Red, 2);
  };
  m.blocks[323] = [](Sketch& s) {  // all-pass: starts opposite, ends at the final value
    StepAxes(s);
    s.Line(4, 12, 21, 12, Ink::Grey);
    // Starts at -0.5, opposite to the final 0.5; y 12 is the middle of StepBox, the zero of the
    // symmetric range -0.6..0.6.
    StepPlot(s, [](double t) { return 0.5 - std::exp(-5 * t); }, -0.6, 0.6);
  };
  m.blocks[324] = [](Sketch& s) {
    StepAxes(s);
    s.Line(4, 12, 21, 12, Ink::Grey);
    // Starts at -0.5, crosses 0.5 at t = 1/6, peaks near 0.57 at t ≈ 0.29 and settles to 0.5,
    // inside the 0.6 top.
    StepPlot(s, [](double t) { return 0.5 - (1 - 6 * t) * std::exp(-8 * t) * 1.0; }, -0.6, 0.6);
    s.Text(18, 17, "2");
  };
  // Jumps to 1.0 at the step, then decays to 0.55.
  m.blocks[327] = [](Sketch& s) { StepAxes(s); StepPlot(s, [](double t) { return 0.55 + 0.45 * std::exp(-5 * t); }); };
}

void Controllers(MotifSet& m) {
  m.blocks[321] = [](Sketch& s) { ControllerResponse(s, true, true, true, "PID"); };
  m.blocks[322] = [](Sketch& s) {
    ControllerResponse(s, true, true, true, "PID");
    s.Arrow(14, 5, 20, 13, Ink::Red, 2.5);
  };
  // The P, I, D and PID resources are those of the blocks of the same type names; only the
  // two mixed forms are the controller's own.
  m.variants["PI_BITMAP"] = [](Sketch& s) { ControllerResponse(s, true, true, false, "PI"); };
  m.variants["PD_BITMAP"] = [](Sketch& s) { ControllerResponse(s, true, false, true, "PD"); };
  m.blocks[451] = [](Sketch& s) {  // goal index: a target
    s.Ellipse(12, 12, 9, 9, Ink::Black, Ink::White);
    s.Ellipse(12, 12, 6, 6, Ink::Red, Ink::White);
    s.Ellipse(12, 12, 3, 3, Ink::Black, Ink::Red);
    s.Arrow(22, 2, 13, 11, Ink::Black, 3);
  };
}

void TransferFunctions(MotifSet& m) {
  const auto fraction = [](const char* top, const char* bottom) {
    // Captures the two label pointers by value; they point at string literals, which last for the
    // whole program, so the motif can run after TransferFunctions returns.
    return [=](Sketch& s) {
      s.Text(12, 7, top);
      s.Line(3, 12, 21, 12);
      s.Text(12, 17, bottom);
    };
  };
  m.blocks[328] = fraction("B(s)", "A(s)");
  m.blocks[331] = fraction("B(z)", "A(z)");
  m.blocks[329] = [](Sketch& s) {
    s.Text(12, 7, "x'=Ax");
    s.Text(12, 16, "+Bu");
  };
  m.blocks[330] = [](Sketch& s) {
    s.Rect(4, 5, 16, 14, Ink::Black, Ink::White);
    s.Text(10.5, 13, "z");
    s.Text(15, 9, "-1");
  };
}

void Timers(MotifSet& m) {
  // input level above, delayed output level below
  const auto timing = [](bool onDelay, bool offDelay) {
    return [=](Sketch& s) {
      s.Poly({{2, 9}, {6, 9}, {6, 3}, {15, 3}, {15, 9}, {22, 9}}, Ink::Black);
      // The input is high from x 6 to 15; an on-delay moves the output's rise to 10 and an
      // off-delay its fall to 19, e.g. timing(true, true) gives an output high from 10 to 19.
      const double on = onDelay ? 10 : 6, off = offDelay ? 19 : 15;
      s.Poly({{2, 20}, {on, 20}, {on, 13}, {off, 13}, {off, 20}, {22, 20}}, Ink::Blue);
      // Each red arrow spans its delay and stops half a unit short of the edge so the head does
      // not cover it.
      if (onDelay) s.Arrow(6, 22.5, on - 0.5, 22.5, Ink::Red, 1.5);
      if (offDelay) s.Arrow(15, 22.5, off - 0.5, 22.5, Ink::Red, 1.5);
    };
  };
  m.blocks[413] = timing(true, false);
  m.blocks[414] = timing(false, true);
  m.blocks[415] = timing(true, true);
  m.blocks[359] = [](Sketch& s) {  // mono-flop: an edge starts a pulse of fixed length
    s.Poly({{2, 9}, {6, 9}, {6, 3}, {9, 3}, {9, 9}, {22, 9}}, Ink::Black);
    s.Poly({{2, 20}, {6, 20}, {6, 13}, {17, 13}, {17, 20}, {22, 20}}, Ink::Blue);
    // Short input pulse 6..9, output held 6..17: the arrow marks the output's length, which does
    // not follow the input's width.
    s.Arrow(6, 22.5, 16.5, 22.5, Ink::Red, 1.5);
  };
}

void Inputs(MotifSet& m) {
  // converter and board inputs: the signal enters at the left; outputs: it leaves at the right
  const auto labelled = [](const char* text, bool out, bool digital) {
    return [=](Sketch& s) {
      Label(s, text, 1, 7);
      // Inputs draw the signal over x 7..23, beside the arrow entering at the left; outputs over
      // 1..17, leaving room for the arrow at the right. For block 304, x0 = 1 gives edges 3, 7,
      // 11, 15 and pulses ending at 17.
      const double x0 = out ? 1 : 7;
      if (digital)
        Pulses(s, {x0 + 2, x0 + 6, x0 + 10, x0 + 14}, 21, 15, Ink::Blue, x0, x0 + 16);
      else
        s.Plot(QRectF(x0, 14, 16, 8), -1, 1, [](double t) { return std::sin(2 * M_PI * t); });
      if (out) OutArrow(s, 18); else InArrow(s, 18);
    };
  };
  m.blocks[302] = labelled("A/D", false, false);
  m.blocks[303] = labelled("ISM", false, false);
  m.blocks[304] = labelled("ISM", true, true);
  m.blocks[372] = labelled("D/A", true, false);
  m.blocks[389] = labelled("DSP", false, false);
  m.blocks[390] = labelled("DSP", true, false);
}

}  // namespace

void AddDynamicMotifs(MotifSet& set) {
  Generators(set);
  Lags(set);
  Controllers(set);
  TransferFunctions(set);
  Timers(set);
  Inputs(set);
}

}  // namespace velix::artwork
