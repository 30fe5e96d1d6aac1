// The rows of the option sweep, family by family: every choice the blocks' dialogs and records
// offer. Parameters are dyadic where the block allows it, so long double repeats the engine's
// operations on the same values.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>

#include "blocks/display/FileOutput.h"
#include "blocks/display/OperatorElements.h"
#include "blocks/display/TabFileOutput.h"
#include "blocks/display/RunControlBlocks.h"
#include "blocks/sources_dynamic/ConstTimeClock.h"
#include "blocks/sources_dynamic/Delay.h"
#include "blocks/sources_dynamic/DglSys.h"
#include "blocks/sources_dynamic/DrivingCurve.h"
#include "blocks/sources_dynamic/Elementary.h"
#include "blocks/sources_dynamic/FileInput.h"
#include "blocks/sources_dynamic/Generator.h"
#include "blocks/sources_dynamic/InduPID.h"
#include "blocks/sources_dynamic/Junction.h"
#include "blocks/sources_dynamic/Lag.h"
#include "blocks/sources_dynamic/NamedLinks.h"
#include "blocks/sources_dynamic/LeadLag.h"
#include "blocks/sources_dynamic/PID.h"
#include "blocks/sources_dynamic/TransFct.h"
#include "blocks/sources_dynamic/Vco.h"
#include "blocks/static_logic/Actuators.h"
#include "blocks/static_logic/Characteristics.h"
#include "blocks/static_logic/CtrlDrivingCurve.h"
#include "blocks/static_logic/Comparators.h"
#include "blocks/static_logic/EdgeBlocks.h"
#include "blocks/static_logic/FlipFlops.h"
#include "blocks/static_logic/Functions.h"
#include "blocks/static_logic/Kennfeld.h"
#include "blocks/static_logic/LogicGates.h"
#include "blocks/static_logic/ParameterBlocks.h"
#include "blocks/static_logic/Quantizer.h"
#include "blocks/static_logic/Routing.h"
#include "blocks/static_logic/Statistics.h"
#include "blocks/static_logic/TabFileInput.h"
#include "blocks/static_logic/Switches.h"
#include "blocks/static_logic/SwitchingElements.h"
#include "blocks/static_logic/Timers.h"
#include "blocks/static_logic/UserCurve.h"
#include "blocks/static_logic/VarDelay.h"
#include "tests/codegen/OptionSweep.h"

namespace velix::codegen::test {

long double SweepWave(int k) { return std::sin(1.3L * k) * 1.75L + 0.03125L * k; }
long double SweepSteps(int k) { return static_cast<long double>((k * 7) % 23 - 11) / 8; }
long double SweepSlow(int k) { return 0.25L + 0.0625L * (k % 21); }
long double SweepZeros(int k) { return k % 6 == 3 ? 0.0L : SweepSteps(k) == 0 ? 0.5L : SweepSteps(k); }

namespace {

using S = TSweepSignals;
using Build = std::function<void(TEngineCompare&, const S&, const std::string&)>;

TSweepRow Same(std::string family, std::string options, Build build) {
  TSweepRow r;
  r.Family = std::move(family), r.Options = std::move(options), r.Build = std::move(build);
  return r;
}
// A family whose generated code computes in floating point only: fixed point is refused (13).
TSweepRow FloatOnly(TSweepRow r) {
  r.Fixed = false, r.FixedError = 13;
  return r;
}
TSweepRow Dyn(std::string family, std::string options, Build build, long double quanta = 2) {
  TSweepRow r = Same(std::move(family), std::move(options), std::move(build));
  r.Quanta = quanta;
  return r;
}

// ---- dynamic blocks -----------------------------------------------------------------------------

// Bounds, in quanta (fixed point) or ulps of the output's peak (floating point). Every product or
// quotient of the fixed-point library truncates once (less than a quantum); the driver rounds each
// input to half a quantum, which a gain K passes on as K/2. A recursion y += a (x - y) carries a
// rounding made in a step with the gain 1/a = T/h of its pole (the sum of (1 - a)^j). A row's
// bound is the sum of what its algorithm makes that way, rounded up; floating point makes the same
// roundings at half an ulp each. The signals reach about 2 (128 quanta of 10.6), so a bound of 16
// quanta is an eighth of them.
//
// The lags of higher order and the state-space blocks (lead/lag, all-pass, DT1, transfer
// function) step with guard bits below the format's quantum and round their output once: half a
// quantum, plus the driver's rounding of a wave input (half a quantum) passed on by the block's
// gain from input to output (the integral of |impulse response| plus |feed-through|, L1, from the
// block's transfer function: stated per row), plus their own roundings in units of the guard
// bits: at most 4 (n + 1) per step under Runge-Kutta, kept for the model's slowest time constant
// over h (GuardRoundings; under 0.1 quanta in 10.6, about 3 in 16.16 with its 5 guard bits).
// Floating point makes each step's roundings at half an ulp, carried with the poles' gains as
// in the rows' bounds before the guard bits (Ulps, stated per row).

void AddDynamics(std::vector<TSweepRow>& rows) {
  // First, so that it reads the diagram's first external input (I_VEC[0]): under Runge-Kutta
  // its library's branch for a model without feed-through then lies before that array.
  rows.push_back(Dyn(
      "LeadLag", "K T1 T2 x10",
      [](TEngineCompare& c, const S& s, const std::string& t) {
        auto* b = Row(c, t, New<blocks::TLeadLag>(c), {s.Wave});
        b->K = 2, b->T1 = 0.5L, b->T2 = 0.25L, b->X10 = 0.5L;
      },
      // (The output reaches 8.1 and the coefficient C = -8: beyond 4.12.)
      // K (1 + T1 s)/(1 + T2 s) = K T1/T2 + K (1 - T1/T2)/(1 + T2 s): L1 = 4 + 2; 1/2 + 3, and
      // 8 guard roundings for 2 steps.
      4));
  rows.back().GuardRoundings = 16, rows.back().Ulps = 16;
  rows.back().Range = 16;
  rows.push_back(Same("P", "K", [](TEngineCompare& c, const S& s, const std::string& t) {
    Row(c, t, New<blocks::TP>(c), {s.Wave})->KR = -1.25L;
  }));
  // The lag form's chain of one lag, the output rounded once: half a quantum, plus the driver's
  // rounding of the wave (half a quantum), which Runge-Kutta extrapolates as 1.5 u - 0.5 u_prev
  // (twice it), passed on with the gain K L1 = 2: 2.5, 3. Guard roundings: 4 (n + 1) = 8 per
  // Runge-Kutta step, kept over T/h = 4 steps: 32. Floating point keeps the bound before the guard
  // bits (the product K u and the step's truncation carried with T/h = 4: 6).
  rows.push_back(Dyn("PT1", "K T y0", [](TEngineCompare& c, const S& s, const std::string& t) {
    auto* b = Row(c, t, New<blocks::TPT1>(c), {s.Wave});
    b->K = 2, b->T = 0.5L, b->Y0 = 0.25L;
  }, 3));
  rows.back().GuardRoundings = 32, rows.back().Ulps = 6;
  // Runge-Kutta's last stage reads K (2 u - u_prev), up to 2 x 4.3 of the wave, beyond 4.12's
  // signal range: an intermediate of the step, not a signal, so 4.12 holds the row (its signal
  // K u stays within 4.7).
  rows.push_back(Dyn(
      "PT2", "K omega zeta y0 yp0",
      [](TEngineCompare& c, const S& s, const std::string& t) {
        auto* b = Row(c, t, New<blocks::TPT2>(c), {s.Wave});
        b->K = 1.5L, b->Omega = 3, b->Zeta = 0.375L, b->Y0 = 0.5L, b->Yp0 = -1;
      },
      // y and s = h y' step with guard bits and the output is rounded once: half a quantum, plus
      // the driver's rounding of the wave (half a quantum), which Runge-Kutta extrapolates as
      // 1.5 u - 0.5 u_prev (twice it), passed on with the gain K L1 = 1.5 x 1.78 (omega^2 over
      // s^2 + 0.75 omega s + omega^2, damping 0.375): 2.7 + 0.5, 4.
      4));
  // Guard roundings: 4 (n + 1) = 12 per Runge-Kutta step, kept over the slowest time constant
  // 1 / (zeta omega h) = 7.1 steps and the overshoot's gain 2: 192. Relative: the matrix
  // exponential's entries to (n + 1) 2^e = 24 units after e = 3 halvings (column sum 1.28), and
  // P = (h omega)^2 from h omega = 0.375 held to a unit (about 5 units relative), carried likewise:
  // 512. Floating point keeps the bound before the guard bits.
  rows.back().GuardRoundings = 192, rows.back().GuardRelative = 512, rows.back().Ulps = 16;
  rows.push_back(Dyn(
      "PT1T2", "K T1 T2 y0 yp0",
      [](TEngineCompare& c, const S& s, const std::string& t) {
        auto* b = Row(c, t, New<blocks::TPT1T2>(c), {s.Wave});
        b->K = 0.75L, b->T1 = 0.25L, b->T2 = 0.625L, b->Y0 = 0.125L, b->Yp0 = 0.25L;
      },
      // Two lags in series (L1 = K = 0.75, the impulse response is positive): 1/2 + 3/8; guard
      // roundings 12 per step for T2/h = 5 steps.
      1));
  rows.back().GuardRoundings = 60, rows.back().Ulps = 12;
  // A zero gain: the lags start from zero states, so the output is y0 at t = 0 and 0 after it
  // (a start state formed as y0 over K would be 0/0 and every later output NaN).
  for (long double y0 : {0.0L, 0.5L}) {
    const std::string opts = y0 == 0 ? "K 0, y0 0" : "K 0, y0 0.5";
    rows.push_back(Dyn("PT1", opts, [y0](TEngineCompare& c, const S& s, const std::string& t) {
      auto* b = Row(c, t, New<blocks::TPT1>(c), {s.Wave});
      b->K = 0, b->T = 0.5L, b->Y0 = y0;
    }));
    rows.push_back(Dyn("PT2", opts, [y0](TEngineCompare& c, const S& s, const std::string& t) {
      auto* b = Row(c, t, New<blocks::TPT2>(c), {s.Wave});
      b->K = 0, b->Omega = 3, b->Zeta = 0.375L, b->Y0 = y0, b->Yp0 = -2 * y0;
    }));
    rows.push_back(Dyn("PT1T2", opts, [y0](TEngineCompare& c, const S& s, const std::string& t) {
      auto* b = Row(c, t, New<blocks::TPT1T2>(c), {s.Wave});
      b->K = 0, b->T1 = 0.25L, b->T2 = 0.625L, b->Y0 = y0, b->Yp0 = y0 / 2;
    }));
  }
  for (int n : {1, 3, 8}) {
    rows.push_back(Dyn(
        "PTn", "n=" + std::to_string(n) + " x0 per state",
        [n](TEngineCompare& c, const S& s, const std::string& t) {
          auto* b = Row(c, t, New<blocks::TPTN>(c), {s.Wave});
          b->K = 1.25L, b->T = 0.375L, b->N = n;
          for (int k = 1; k <= n; ++k) model::At(b->X0, k) = 0.125L * k - 0.25L;
        },
        // A chain of n lags (L1 = K = 1.25): 1/2 + 5/8; guard roundings 4 n per step for the
        // chain's 3 n steps. The start states of the canonical form make the chain's states of
        // order 8 some eight times the output's peak (the first lag starts at sum C(7, i) T^i
        // y^(i)(0)), and the chain's matrix exponential holds its entries to a unit of the guard
        // bits: a step adds up to n halves of such a unit times the states' size, for up to 3 n
        // steps: 3 n n 8 / 2 = 768 of them for n = 8 (12 n n relative units).
        2));
    rows.back().GuardRoundings = 12.0L * n * n, rows.back().GuardRelative = 12.0L * n * n;
    rows.back().Ulps = 3.0L * n + 2;
  }
  // An integrator sums h/TI u with the guard bits and rounds its output once: half a quantum.
  // What it cannot undo is the driver's rounding of the wave (half a quantum a step), which each
  // step adds with the weight h/TI = 1/4; Runge-Kutta adds h/TI (1.5 u - 0.5 u_prev), whose
  // roundings over m steps sum to at most (m + 1) halves. Start and limits are exact, and where
  // the engine's output stops on a limit (the step overshoots it by far more than this bound) the
  // compiled one stops there too, so the roundings count from the last such step: the engine
  // first reaches the upper limit at step 17, later stretches are at most 3 steps. 1/2 + 1/4 x
  // (16 + 1) / 2 = 2.625. Guard roundings: the products' truncations (Euler 1, Runge-Kutta 2.5
  // units) and the ratio's rounding times |u| (half a unit times 2.4, Runge-Kutta times 2 x 2.4)
  // are at most 5 units a step, 80 over the 16 steps. Floating point keeps its bound of 4 ulps.
  rows.push_back(Dyn("I", "limits reached", [](TEngineCompare& c, const S& s, const std::string& t) {
    auto* b = Row(c, t, New<blocks::TInt>(c), {s.Wave});
    b->TI = 0.5L, b->Y0 = 0.125L, b->YMax = 1.5L, b->YMin = -1;
  }, 2.625L));
  rows.back().GuardRoundings = 80, rows.back().Ulps = 4;
  // Without limits on dyadic steps: h/TI = 1/2, the steps are eighths, so every change (Euler
  // u/2, Runge-Kutta (3 u - u_prev)/4) is a multiple of 1/32 the formats hold: exact. (The limits
  // +-30 leave out 4.12.)
  rows.push_back(Dyn("I", "no limit reached", [](TEngineCompare& c, const S& s, const std::string& t) {
    auto* b = Row(c, t, New<blocks::TInt>(c), {s.Steps});
    b->TI = 0.25L, b->Y0 = -0.5L, b->YMin = -30, b->YMax = 30;
  }, 0));
  rows.back().Range = 30;
  // As the integrator above with h/TI = 1/6: the reset pulses (steps 4, 11 and 18) set the
  // exact y0 in both runs and the engine's output stays within the limits, so the input's
  // roundings count over at most 7 steps: 1/2 + 1/6 x (7 + 1) / 2 = 1.17. Guard roundings: 5
  // units a step over 7 steps, 40. Floating point keeps its bound of 6 ulps.
  rows.push_back(Dyn("RESI", "reset pulses, limits", [](TEngineCompare& c, const S& s, const std::string& t) {
    auto* b = Row(c, t, New<blocks::TResInt>(c), {s.Wave, s.Pulse});
    b->TI = 0.75L, b->Y0 = -0.375L, b->YMax = 1, b->YMin = -0.75L;
  }, 7.0L / 6));
  rows.back().GuardRoundings = 40, rows.back().Ulps = 6;
  rows.push_back(Dyn(
      "D", "TD y0",
      [](TEngineCompare& c, const S& s, const std::string& t) {
        auto* b = Row(c, t, New<blocks::TD>(c), {s.Wave});
        b->TV = 0.375L, b->Y0 = 0.5L;
      },
      // The difference quotient (u - u_prev) TV/h = 3 (u - u_prev): the inputs' halves times 3
      // twice, and the product: 4.
      4));
  // Every combination of the parts, each limit mode.
  for (int parts = 1; parts < 8; ++parts)
    for (int aw : {-1, 0, 1, 3}) {
      if (aw >= 0 && parts != 7 && parts != 2 && parts != 3) continue;
      const bool p = parts & 1, i = parts & 2, d = parts & 4;
      std::string o = std::string(p ? "P" : "-") + (i ? "I" : "-") + (d ? "D" : "-") +
                      (aw < 0 ? " no limit" : " limit AW=" + std::to_string(aw));
      rows.push_back(Dyn(
          "PID", o,
          [p, i, d, aw](TEngineCompare& c, const S& s, const std::string& t) {
            auto* b = Row(c, t, New<blocks::TPID>(c), {s.Wave});
            b->KR = 1.25L, b->TN = 0.75L, b->TV = 0.25L, b->TVz = 0.0625L, b->Y0 = 0.125L;
            b->YMin = -7.5L, b->YMax = 7.5L;  // unused without limit, inside every format (4.12: +-8)
            b->POn = p, b->IOn = i, b->DOn = d;
            if (aw >= 0) b->Limit = true, b->YMin = -1.5L, b->YMax = 1.75L, b->AWMode = static_cast<uint8_t>(aw);
          },
          // P: KR/2 + 1; I: the integrator's 4 through KR; D: the lag TVz/h = 1/2 of the
          // difference quotient KR TV/h = 2.5 (2.5 + 1); the sum: 10.
          10));
      rows.back().Range = 16;  // the written 1/TVz
    }
  // The limited controllers again with a derivative lag the narrowest format holds (1/TVz = 4
  // within 4.12's +-8), so that every format runs PID rows: TVz/h = 2.
  for (int parts : {7, 3, 5})
    for (int aw : {0, 1}) {
      const bool p = parts & 1, i = parts & 2, d = parts & 4;
      rows.push_back(Dyn(
          "PID", std::string(p ? "P" : "-") + (i ? "I" : "-") + (d ? "D" : "-") + " limit AW=" + std::to_string(aw) + ", TVz = 2 h",
          [p, i, d, aw](TEngineCompare& c, const S& s, const std::string& t) {
            auto* b = Row(c, t, New<blocks::TPID>(c), {s.Wave});
            b->KR = 1.25L, b->TN = 0.75L, b->TV = 0.25L, b->TVz = 0.25L, b->Y0 = 0.125L;
            b->POn = p, b->IOn = i, b->DOn = d;
            b->Limit = true, b->YMin = -1.5L, b->YMax = 1.75L, b->AWMode = static_cast<uint8_t>(aw);
          },
          // The parts as above; the derivative lag's roundings now lie in the guard bits.
          10));
    }
  for (int variation : {0, 1})
    for (int parts : {7, 2, 3}) {
      const bool p = parts & 1, d = parts & 4;
      std::string o = std::string(variation == 0 ? "scaled" : "shifted") + (p ? " P" : " -") + "I" + (d ? "D" : "-");
      rows.push_back(Dyn(
          "ADAPID", o,
          [p, d, variation](TEngineCompare& c, const S& s, const std::string& t) {
            auto* b = Row(c, t, New<blocks::TAdaPID>(c), {s.Wave, s.Slow, s.Slow, s.Slow, s.Slow});
            b->KR = 1.25L, b->TN = 0.75L, b->TV = 0.25L, b->TVz = 0.0625L, b->Y0 = 0.125L;
            b->POn = p, b->DOn = d, b->Variation = static_cast<uint8_t>(variation);
            b->Limit = true, b->YMin = -2, b->YMax = 2, b->AWMode = 1;
          },
          // The PID's 10 and the scaling by the slow inputs (products, one truncation each): 12.
          12));
    }
  rows.push_back(Dyn("VarDelay", "delay input steps", [](TEngineCompare& c, const S& s, const std::string& t) {
    auto* b = Row(c, t, New<blocks::TVarDelay>(c), {s.Wave, s.Slow});
    b->K = 1.5L, b->y0 = -0.25L;
  }));
  for (long double tt : {0.0L, 0.0625L, 0.375L, 1.125L})
    rows.push_back(Dyn("DeadTime", "Tt=" + std::to_string(static_cast<double>(tt)),
                       [tt](TEngineCompare& c, const S& s, const std::string& t) {
                         auto* b = Row(c, t, New<blocks::TDeadTime>(c), {s.Wave});
                         b->K = 1.5L, b->Tt = tt, b->Y0 = 0.25L;
                       }));
  rows.push_back(Dyn("UnitDelay", "1 channel, sample = step", [](TEngineCompare& c, const S& s, const std::string& t) {
    auto* b = Row(c, t, New<blocks::TUnitDelay>(c), {s.Wave});
    b->SampleIsStep = true, b->Y0[1] = 0.25L;
  }));
  for (long double period : {0.375L, 1.125L})  // 3 and 9 steps (more than 4.12 holds)
    rows.push_back(Dyn("UnitDelay", "1 channel, sample " + std::to_string(std::lround(period / 0.125L)) + " steps",
                       [period](TEngineCompare& c, const S& s, const std::string& t) {
                         auto* b = Row(c, t, New<blocks::TUnitDelay>(c), {s.Wave});
                         b->SampleIsStep = false, b->T = period, b->Y0[1] = -0.5L;
                       }));
  // Channels with different initial values: the emitter writes the first channel's for all.
  {
    TSweepRow r =
        Dyn("UnitDelay", "3 channels, y0 per channel", [](TEngineCompare& c, const S& s, const std::string& t) {
          auto* b = New<blocks::TUnitDelay>(c);
          b->NumInputs = b->NumOutputs = 3;
          Row(c, t, b, {s.Wave, s.Steps, s.Slow});
          b->SampleIsStep = true, b->Y0[1] = 0.5L, b->Y0[2] = -1, b->Y0[3] = 0.75L;
        });
    r.Kind = TRowKind::Intended;
    r.Why = "the emitter writes y0 := the initial value of the first channel";
    r.Check = [](const TRowResult& x, const TOracle& oracle) {
      ASSERT_EQ(x.Engine.size(), 3u);
      const long double y0[] = {0.5L, -1, 0.75L};
      for (size_t o = 0; o < 3; ++o) {
        ASSERT_EQ(x.Compiled[o].size(), x.Engine[o].size());
        EXPECT_EQ(x.Engine[o][0], y0[o]) << x.Names[o];
        EXPECT_EQ(x.Compiled[o][0], y0[0]) << x.Names[o];  // the first channel's value everywhere
        // Afterwards the previous input, as held in the number type: the input's rounding.
        for (size_t k = 1; k < x.Engine[o].size(); ++k)
          EXPECT_EQ(x.Compiled[o][k], oracle.Held(x.Engine[o][k])) << x.Names[o] << " " << k;
      }
    };
    rows.push_back(r);
  }
  // Written as state-space models.
  rows.push_back(Dyn(
      "DT1", "TD T1",
      [](TEngineCompare& c, const S& s, const std::string& t) {
        auto* b = Row(c, t, New<blocks::TDT1>(c), {s.Wave});
        b->TD = 0.5L, b->T1 = 0.25L;
      },
      // TD s/(1 + T1 s) = TD/T1 - (TD/T1)/(1 + T1 s): L1 = 2 + 2; 1/2 + 2, and 8 guard roundings
      // per step for T1/h = 2 steps.
      3));
  rows.back().GuardRoundings = 16, rows.back().Ulps = 16;
  rows.push_back(Dyn(
      "Allpass1", "K T Ka",
      [](TEngineCompare& c, const S& s, const std::string& t) {
        auto* b = Row(c, t, New<blocks::TAllpass1>(c), {s.Wave});
        b->K = 1.5L, b->T = 0.5L, b->Ka = 2;
      },
      // 3 (1 - s)/((s + 1)(s + 2)) = 6/(s + 1) - 9/(s + 2): L1 = 2.5 (the impulse response
      // changes sign at t = ln 1.5); 1/2 + 5/4, and 12 guard roundings for 8 steps.
      2));
  rows.back().GuardRoundings = 96, rows.back().Ulps = 16;
  rows.push_back(Dyn(
      "Allpass2", "K T zeta omega",
      [](TEngineCompare& c, const S& s, const std::string& t) {
        auto* b = Row(c, t, New<blocks::TAllpass2>(c), {s.Wave});
        b->K = 1, b->T = 0.25L, b->Zeta = 0.5L, b->Omega = 2;
      },
      // (4 - s/2)/(s^2 + 2 s + 4): L1 = 1.45 (the impulse response integrated); 1/2 + 0.73, and 12
      // guard roundings for 8 steps (the pair's decay e^-t).
      2));
  rows.back().GuardRoundings = 96, rows.back().Ulps = 10;
  rows.push_back(Dyn(
      "TransFct", "strictly proper, x0",
      [](TEngineCompare& c, const S& s, const std::string& t) {
        auto* b = Row(c, t, New<blocks::TTransFct>(c), {s.Wave});
        b->Order = 2, b->NumDegree = 1, b->A[0] = 2, b->A[1] = 3, b->A[2] = 1, b->B[0] = 4, b->B[1] = 2;
        model::At(b->X0, 1) = 0.25L, model::At(b->X0, 2) = -0.5L;
      },
      // (2 s + 4)/((s + 1)(s + 2)) = 2/(s + 1): L1 = 2; 1/2 + 1, and 12 guard roundings for 8 steps.
      2));
  rows.back().GuardRoundings = 96, rows.back().Ulps = 16;
  rows.push_back(Dyn(
      "TransFct", "feed-through",
      [](TEngineCompare& c, const S& s, const std::string& t) {
        auto* b = Row(c, t, New<blocks::TTransFct>(c), {s.Wave});
        b->Order = 2, b->NumDegree = 2, b->A[0] = 5, b->A[1] = 2, b->A[2] = 1, b->B[0] = 1, b->B[1] = 0.5L,
        b->B[2] = 0.25L;
      },
      // (s^2/4 + s/2 + 1)/(s^2 + 2 s + 5) = 1/4 - (1/4)/(s^2 + 2 s + 5): L1 = 0.33; 1/2 + 0.17,
      // and 12 guard roundings for 8 steps (the pair's decay e^-t).
      1));
  rows.back().GuardRoundings = 96, rows.back().Ulps = 6;
  rows.push_back(Dyn(
      "ZTransFct", "strictly proper, T = 2 steps",
      [](TEngineCompare& c, const S& s, const std::string& t) {
        auto* b = Row(c, t, New<blocks::TZTransFct>(c), {s.Wave});
        b->Order = 2, b->NumDegree = 1, b->T = 0.25L;
        b->A[0] = 0.25L, b->A[1] = -0.5L, b->A[2] = 1, b->B[0] = 0.5L, b->B[1] = 1;
        model::At(b->X0, 1) = 0.5L;
      },
      // A difference equation with dyadic coefficients: the products truncate once each per
      // sample, carried with the poles' gain 1/(1 - 0.5 - 0.25) = 4: 4, and the input's halves.
      6));
  rows.push_back(Dyn(
      "ZTransFct", "feed-through, T = step",
      [](TEngineCompare& c, const S& s, const std::string& t) {
        auto* b = Row(c, t, New<blocks::TZTransFct>(c), {s.Wave});
        b->Order = 1, b->NumDegree = 1, b->T = 0.125L;
        b->A[0] = -0.75L, b->A[1] = 1, b->B[0] = 0.5L, b->B[1] = 2;
      },
      // The feed-through 2 passes the input's half quantum as 1; the state's truncation carried
      // with 1/(1 - 0.75) = 4: 6.
      6));
  // Shapes the dialogs and records allow at their edges. Equal degrees with a zero leading
  // numerator coefficient: no feed-through, the block works on the previous input.
  rows.push_back(Dyn(
      "TransFct", "m = n, b_n = 0",
      [](TEngineCompare& c, const S& s, const std::string& t) {
        auto* b = Row(c, t, New<blocks::TTransFct>(c), {s.Wave});
        b->Order = 2, b->NumDegree = 2, b->A[0] = 2, b->A[1] = 3, b->A[2] = 1, b->B[0] = 1, b->B[1] = 0.5L,
        b->B[2] = 0;
      },
      // (s/2 + 1)/((s + 1)(s + 2)) = (1/2)/(s + 1): L1 = 1/2; 1/2 + 1/4, and 12 guard roundings
      // for 8 steps.
      1));
  rows.back().GuardRoundings = 96, rows.back().Ulps = 6;
  // Order 0: a gain b0/a0 = 1.5, the input's rounding (1.5 x half a quantum) and the output's
  // single rounding: 1.25.
  rows.push_back(Same("TransFct", "order 0", [](TEngineCompare& c, const S& s, const std::string& t) {
    auto* b = Row(c, t, New<blocks::TTransFct>(c), {s.Wave});
    b->Order = 0, b->NumDegree = 0, b->A[0] = 2, b->B[0] = 3;
  }));
  rows.back().Quanta = 1.25L, rows.back().Ulps = 3;
  // Zero coefficients inside the polynomials (a0 = 0: an integrating part; b0 = 0).
  rows.push_back(Dyn(
      "TransFct", "zero coefficients",
      [](TEngineCompare& c, const S& s, const std::string& t) {
        auto* b = Row(c, t, New<blocks::TTransFct>(c), {s.Steps});
        b->Order = 2, b->NumDegree = 1, b->A[0] = 1, b->A[1] = 0, b->A[2] = 1, b->B[0] = 0, b->B[1] = 4;
      },
      // Undamped (a1 = 0: the pair of poles on the axis) and fed by dyadic steps the format
      // holds: the output's rounding, 1/2; the guard roundings (12 a step) are kept and turned, not
      // damped, for all 24 steps and pass the numerator 4: 12 x 24 x 4.
      1));
  rows.back().GuardRoundings = 1152, rows.back().Ulps = 16;
  rows.push_back(Dyn(
      "ZTransFct", "m = n, b_n = 0, T = step",
      [](TEngineCompare& c, const S& s, const std::string& t) {
        auto* b = Row(c, t, New<blocks::TZTransFct>(c), {s.Wave});
        b->Order = 1, b->NumDegree = 1, b->T = 0.125L;
        b->A[0] = -0.75L, b->A[1] = 1, b->B[0] = 0.5L, b->B[1] = 0;
      },
      // As the feed-through row without its feed-through: 4.
      4));
  rows.push_back(Same("ZTransFct", "order 0", [](TEngineCompare& c, const S& s, const std::string& t) {
    auto* b = Row(c, t, New<blocks::TZTransFct>(c), {s.Wave});
    b->Order = 0, b->NumDegree = 0, b->T = 0.125L, b->A[0] = 2, b->B[0] = 3;
  }));
  rows.back().Quanta = 3;
  rows.push_back(Dyn(
      "ZTransFct", "zero coefficients, T = 3 steps",
      [](TEngineCompare& c, const S& s, const std::string& t) {
        auto* b = Row(c, t, New<blocks::TZTransFct>(c), {s.Steps});
        b->Order = 2, b->NumDegree = 2, b->T = 0.375L;
        b->A[0] = 0, b->A[1] = -0.5L, b->A[2] = 1, b->B[0] = 0, b->B[1] = 1, b->B[2] = 0.5L;
      },
      // Poles 0 and 0.5: a truncation per product carried with 2, the input's halves: 4.
      4));
  // DT1 without its derivative time (a record value below the dialog's range): output 0.
  rows.push_back(Dyn("DT1", "TD = 0", [](TEngineCompare& c, const S& s, const std::string& t) {
    auto* b = Row(c, t, New<blocks::TDT1>(c), {s.Wave});
    b->TD = 0, b->T1 = 0.25L;
  }, 0));
  // A first-order lag slower than the format's range in steps (T/h = 16 > 8 in 4.12): every
  // time ratio is formed outside the signal range.
  rows.push_back(Dyn(
      "PT1", "T = 16 steps",
      [](TEngineCompare& c, const S& s, const std::string& t) {
        auto* b = Row(c, t, New<blocks::TPT1>(c), {s.Wave});
        b->K = 1.5L, b->T = 2, b->Y0 = -0.5L;
      },
      // The chain's ratio h/T = 1/16 with the guard bits, formed outside the signal range: half a
      // quantum for the output, the wave's rounding (half a quantum, twice it under Runge-Kutta)
      // times K L1 = 1.5: 2. Guard roundings: 8 per Runge-Kutta step kept over T/h = 16 steps:
      // 128. Floating point keeps the bound before the guard bits (8).
      2));
  rows.back().GuardRoundings = 128, rows.back().Ulps = 8;
  // ODE systems compute in floating point only: a fixed-point generation refuses them (error 13).
  for (bool states : {false, true})
    for (bool input : {true, false}) {
      TSweepRow r = Dyn("DglSys", std::string(input ? "with input" : "without input") + (states ? ", states as outputs" : ""),
                        [states, input](TEngineCompare& c, const S& s, const std::string& t) {
                          auto* b = New<blocks::TDglSys>(c);
                          b->Order = 2;
                          b->Equations[1] = input ? "-x1+u1" : "-x1+0.5*x2";
                          b->Equations[2] = "x1-2*x2";
                          b->OutputFormula = "x2+0.5*x1";
                          model::At(b->X0, 1) = 0.25L, model::At(b->X0, 2) = -0.125L;
                          b->StatesAsOutputs = states;
                          if (!input) b->NumInputs = 0;
                          if (states) b->NumOutputs = 3;  // y, then the states
                          Row(c, t, b, input ? std::vector<model::TBlock*>{s.Wave} : std::vector<model::TBlock*>{});
                        });
      r.Fixed = false, r.FixedError = 13;
      if (states) {
        // The emitter text assigns only the first output; the states' outputs stay at 0.
        r.Kind = TRowKind::Intended;
        r.Why = "the ODE emitter assigns only the first output of a block that leads its states out";
        r.Check = [](const TRowResult& x, const TOracle& oracle) {
          ASSERT_EQ(x.Engine.size(), 3u);
          const long double bound = oracle.Bound(*x.Row, x.Engine[0]);
          for (size_t k = 0; k < x.Engine[0].size(); ++k) {
            EXPECT_NEAR(x.Compiled[0][k], x.Engine[0][k], bound) << x.Names[0] << " " << k;
            EXPECT_EQ(x.Compiled[1][k], 0) << x.Names[1] << " " << k;
            EXPECT_EQ(x.Compiled[2][k], 0) << x.Names[2] << " " << k;
          }
          EXPECT_NE(x.Engine[1][3], 0);  // the block's own state outputs move
        };
      }
      rows.push_back(r);
    }
}

// ---- operator blocks ----------------------------------------------------------------------------

void AddActions(std::vector<TSweepRow>& rows) {
  for (bool on : {true, false})
    rows.push_back(
        Same("Button", on ? "pressed" : "released", [on](TEngineCompare& c, const S& s, const std::string& t) {
          Row(c, t, New<display::TVeButton>(c), {s.Wave})->SwitchedOn = on;
        }));
  for (bool input : {true, false}) {
    rows.push_back(Same("Slider", input ? "with input" : "without input",
                        [input](TEngineCompare& c, const S& s, const std::string& t) {
                          auto* b = New<display::TSlider>(c);
                          if (!input) b->NumInputs = 0;
                          Row(c, t, b, input ? std::vector<model::TBlock*>{s.Wave} : std::vector<model::TBlock*>{});
                          b->Gain = 2.5L, b->Position = 0.375L;
                        }));
    rows.back().Quanta = 3;  // the gain 2.5 passes the input's half quantum as 1.25, its product 1
    // The knob's input ticked in its dialog: the controller multiplies by it, as the block does.
    rows.push_back(Same("RotKnob", input ? "with input" : "without input",
                        [input](TEngineCompare& c, const S& s, const std::string& t) {
                          auto* b = New<display::TRotKnob>(c);
                          b->NumInputs = input ? 1 : 0;
                          Row(c, t, b, input ? std::vector<model::TBlock*>{s.Wave} : std::vector<model::TBlock*>{});
                          b->ScaleMin = -2, b->ScaleMax = 6, b->Angle = 112.5L;
                        }));
    // The knob's quotient (225 - angle) / 270 rounds to half a quantum, times max - min = 8.
    rows.back().Quanta = 2 + 8 * 1.5L;
    rows.push_back(Same("SpinEdit", input ? "with input" : "without input",
                        [input](TEngineCompare& c, const S& s, const std::string& t) {
                          auto* b = New<display::TSpinEdit>(c);
                          b->NumInputs = input ? 1 : 0;
                          Row(c, t, b, input ? std::vector<model::TBlock*>{s.Wave} : std::vector<model::TBlock*>{});
                          b->Value = -0.75L, b->SpinMin = -10, b->SpinMax = 10;  // inside the 16-bit format
                        }));
  }
  rows.push_back(Same("Joystick", "no device", [](TEngineCompare& c, const S&, const std::string& t) {
    Row(c, t, New<display::TJoystick>(c), {})->JoystickId = 15;
  }));
  struct TInduCase {
    const char* Name;
    std::function<void(blocks::TInduPID&)> Set;
  };
  const std::vector<TInduCase> indu = {
      {"PID", [](blocks::TInduPID&) {}},
      {"limit AW halt", [](blocks::TInduPID& p) { p.Limit = true, p.AWMode = 0; }},
      {"limit AW reset, sliders",
       [](blocks::TInduPID& p) { p.Limit = true, p.AWMode = 1, p.SliderKR = 0.5L, p.SliderTN = 0.25L; }},
      {"internal set point",
       [](blocks::TInduPID& p) { p.WInternal = true, p.SliderW = 0.75L, p.WMax = 8, p.SliderTV = 2; }},
      {"manual", [](blocks::TInduPID& p) { p.Manual = true, p.SliderW = 0.25L, p.YManMax = 12; }},
      {"P only", [](blocks::TInduPID& p) { p.IOn = false, p.DOn = false; }},
      {"PD", [](blocks::TInduPID& p) { p.IOn = false; }},
      {"faceplate shows y", [](blocks::TInduPID& p) { p.ShowParameters = false; }},
  };
  for (const TInduCase& ic : indu)
    rows.push_back(Dyn(
        "InduPID", ic.Name,
        [set = ic.Set](TEngineCompare& c, const S& s, const std::string& t) {
          auto* p = Row(c, t, New<blocks::TInduPID>(c), {s.Steps, s.Wave});
          p->KR = 1.5L, p->TN = 2, p->TV = 0.25L, p->TVz = 0.125L, p->Y0 = 0.5L, p->YMin = -4, p->YMax = 4;
          set(*p);
        },
        // The PID's parts with KR 1.5, TV/h = 2 and TVz/h = 1: 10; with the slider's derivative
        // time 2 the difference quotient's gain KR TV/h = 24 passes the inputs' halves as 24.
        std::string(ic.Name) == "internal set point" ? 24 : 10));
  // Integral only: the controller has a delay, so its inputs name the previous step's values,
  // which the generated frame starts at 0; the set point it repeats at output 2 comes one step
  // late. Output 1, from the integral part alone, is the block's.
  TSweepRow r = Dyn("InduPID", "I only (delay)", [](TEngineCompare& c, const S& s, const std::string& t) {
    auto* p = Row(c, t, New<blocks::TInduPID>(c), {s.Steps, s.Wave});
    p->KR = 1.5L, p->TN = 2, p->TV = 0.25L, p->TVz = 0.125L, p->Y0 = 0.5L, p->POn = false, p->DOn = false;
    p->YMin = -4, p->YMax = 4;
  });
  r.Kind = TRowKind::Intended;
  r.Why = "a delayed block's inputs name the previous step's values, 0 at the first";
  r.Quanta = 10;  // as the other controller rows
  r.Check = [](const TRowResult& x, const TOracle& oracle) {
    ASSERT_EQ(x.Engine.size(), 2u);
    oracle.ExpectNear(x.Compiled[0], x.Engine[0], oracle.Bound(*x.Row, x.Engine[0]), x.Names[0]);
    for (size_t k = 0; k < x.Engine[1].size(); ++k) {
      EXPECT_EQ(x.Engine[1][k], SweepSteps(static_cast<int>(k))) << x.Names[1] << " " << k;
      EXPECT_EQ(x.Compiled[1][k], k == 0 ? 0 : SweepSteps(static_cast<int>(k) - 1)) << x.Names[1] << " " << k;
    }
  };
  rows.push_back(r);
}

// ---- sources ------------------------------------------------------------------------------------

void AddSources(std::vector<TSweepRow>& rows) {
  rows.push_back(Same("Constant", "C", [](TEngineCompare& c, const S&, const std::string& t) {
    Row(c, t, New<blocks::TConst>(c), {})->C = -0.625L;
  }));
  for (int mode : {blocks::TSimTime::kTime, blocks::TSimTime::kStepSize, blocks::TSimTime::kEndTime})
    rows.push_back(
        Same("SimTime", "mode " + std::to_string(mode), [mode](TEngineCompare& c, const S&, const std::string& t) {
          Row(c, t, New<blocks::TSimTime>(c), {})->Mode = mode;
        }));
  for (bool jump : {false, true})
    rows.push_back(Same("Generator", std::string("sine, jump at zero ") + (jump ? "on" : "off"),
                        [jump](TEngineCompare& c, const S&, const std::string& t) {
                          auto* g = Row(c, t, New<blocks::TGenerator>(c), {});
                          g->SignalType = blocks::TGenerator::kSine, g->Amplitude = 1.25L, g->Offset = 0.5L,
                          g->Omega = 2.5L, g->TDelay = 0.25L;
                          g->JumpAtZero = jump;
                        }));
  // The sine's approximation and the product with the amplitude 1.25 (1 + 1.25): 3.
  rows.back().Quanta = 3;
  rows[rows.size() - 2].Quanta = 3;
  rows.push_back(Same("Generator", "pulse with edges", [](TEngineCompare& c, const S&, const std::string& t) {
    auto* g = Row(c, t, New<blocks::TGenerator>(c), {});
    g->SignalType = blocks::TGenerator::kPulse, g->Amplitude = 2, g->Offset = -0.5L;
    g->TWidth = 0.75L, g->TPeriod = 1.25L, g->TRise = 0.25L, g->TFall = 0.125L, g->TDelay = 0.125L;
  }));
  for (uint8_t exponential : {0, 1})
    rows.push_back(Same("VCO", exponential ? "exponential" : "linear",
                        [exponential](TEngineCompare& c, const S& s, const std::string& t) {
                          auto* v = Row(c, t, New<blocks::TVCO>(c), {s.Slow});
                          v->BaseOmega = 3, v->Amplitude = 0.75L, v->Offset = 0.125L, v->Exponential = exponential;
                        }));
  // The angle (2F fraction bits) advances by h W = 0.375 (exact) times u or 10^u: the step's one
  // truncation (under a unit of 2^-2F), 10^u within 7 parts in 2^30 (h omega < 12, so below 2^-23
  // a step), the turn held to half a unit per wrap (24 steps of at most 12 rad: 46 wraps; linear: 0.6 rad). Over
  // the run: 24 + 23 units and 24 2^-23, under 0.8 of a quantum in 10.6 and less in the wider
  // fractions. The sine is within 4 quanta of the exact one (the model's check), the product with
  // the amplitude 0.75 truncates once: 0.75 (0.8 + 4) + 1 + the offset exact: 5, and the input's
  // own value exact (steps of 1/16): 5 quanta, both modes.
  // Floating point sums the phase as the engine does, each step rounded to the type: h omega
  // (below 12, half an ulp of 8: 4 eps), 10^u (an ulp of h omega: 8 eps) and the reduction by
  // 2 pi (an ulp of 4: 4 eps), 16 eps a step, 384 eps over the run, times the amplitude 0.75 and
  // over the output's peak 0.875: 330 ulps of the peak (an ulp of the 288 rad the phase sums up
  // to). Linear (h omega below 0.6): a quarter eps, and the reduction's 4 eps: 110 ulps.
  rows.back().Quanta = rows[rows.size() - 2].Quanta = 5;
  rows.back().Ulps = 330, rows[rows.size() - 2].Ulps = 110;
  for (long double tv : {0.5L, 0.0L})
    rows.push_back(
        Same("DrivingCurve", tv > 0 ? "smoothed" : "ramp", [tv](TEngineCompare& c, const S&, const std::string& t) {
          auto* d = Row(c, t, New<blocks::TDrivingCurve>(c), {});
          d->Amplitude = 1.5L, d->TRunUp = 1.5L, d->TSmooth = tv;
        }));
}

// ---- functions, switches, statistics ------------------------------------------------------------

void AddFunctions(std::vector<TSweepRow>& rows) {
  rows.push_back(Same("Junction", "sum, signs + - +", [](TEngineCompare& c, const S& s, const std::string& t) {
    auto* j = New<blocks::TJunction>(c);
    j->NumInputs = 3;
    Row(c, t, j, {s.Wave, s.Steps, s.Slow});
    j->Negate[2] = 1;
  }));
  rows.push_back(Same("Junction", "product, signs - +", [](TEngineCompare& c, const S& s, const std::string& t) {
    auto* j = Row(c, t, New<blocks::TJunction>(c), {s.Wave, s.Steps});
    j->Operation = blocks::TJunction::kProduct, j->Negate[1] = 1;
  }));
  rows.push_back(Same("Junction", "quotient, divisor never 0", [](TEngineCompare& c, const S& s, const std::string& t) {
    auto* j = Row(c, t, New<blocks::TJunction>(c), {s.Wave, s.Slow});
    j->Operation = blocks::TJunction::kQuotient;
  }));
  // A zero divisor: the emitter's guard gives the largest signal value with the sign of in1, the
  // block multiplies by 1e20 (and the run then ends at its range check).
  {
    TSweepRow r = Same("Junction", "quotient, divisor 0", [](TEngineCompare& c, const S& s, const std::string& t) {
      auto* j = Row(c, t, New<blocks::TJunction>(c), {s.Steps, s.Zeros});
      j->Operation = blocks::TJunction::kQuotient;
    });
    r.Kind = TRowKind::Intended;
    r.Range = 12;  // 1.375 / 0.125: beyond 4.12
    r.Why =
        "the emitter guards a zero divisor with the largest signal value "
        "of in1's sign";
    // Fixed point: the quotient truncated towards zero, a quantum; floating point as the engine.
    r.Quanta = 1, r.Ulps = 2;
    r.Check = [](const TRowResult& x, const TOracle& oracle) {
      ASSERT_EQ(x.Engine.size(), 1u);
      ASSERT_EQ(x.Compiled[0].size(), x.Engine[0].size());
      for (size_t k = 0; k < x.Compiled[0].size(); ++k) {
        const long double num = SweepSteps(static_cast<int>(k)), den = SweepZeros(static_cast<int>(k));
        if (den == 0) {
          EXPECT_NEAR(std::fabs(x.Compiled[0][k]), oracle.SignalMax, oracle.SignalMax * 1e-7L) << k;
          EXPECT_EQ(std::signbit(x.Compiled[0][k]), std::signbit(num)) << k;
        } else {
          const long double bound =
              oracle.Fixed ? oracle.Quantum() : 2 * oracle.Epsilon() * std::fabs(x.Engine[0][k]);
          EXPECT_NEAR(x.Compiled[0][k], x.Engine[0][k], bound) << k;
        }
      }
    };
    rows.push_back(r);
  }
  // Three inputs: the emitter's text forms in1 / (in2 * in3), the block divides step by step.
  {
    TSweepRow r =
        Same("Junction", "quotient of 3, signs + - +", [](TEngineCompare& c, const S& s, const std::string& t) {
          auto* j = New<blocks::TJunction>(c);
          j->NumInputs = 3;
          Row(c, t, j, {s.Wave, s.Slow, s.Steps});
          j->Operation = blocks::TJunction::kQuotient, j->Negate[2] = 1;
        });
    r.Kind = TRowKind::Intended;
    r.Range = 96;  // 2.5 / (0.25 * 0.125) = 80: within 8.8
    r.Why = "the emitter writes in1 divided by the product of the other inputs";
    // The text's own chain, computed in the controller's number type: the product and the
    // quotient each rounded once, as the controller rounds them; a quantum or an ulp apart.
    r.Check = [](const TRowResult& x, const TOracle& oracle) {
      ASSERT_EQ(x.Engine.size(), 1u);
      ASSERT_EQ(x.Compiled[0].size(), x.Engine[0].size());
      for (size_t k = 0; k < x.Compiled[0].size(); ++k) {
        const int i = static_cast<int>(k);
        if (SweepSteps(i) == 0) continue;  // the guard's case, the row above
        const long double chain = oracle.Div(oracle.Held(SweepWave(i)), oracle.Mul(SweepSlow(i), -SweepSteps(i)));
        EXPECT_NEAR(x.Compiled[0][k], chain, oracle.Fixed ? oracle.Quantum() : oracle.Epsilon() * std::fabs(chain)) << k;
        // The engine divides step by step: the same value to the last digits in long double.
        const long double exact = SweepWave(i) / (-SweepSlow(i) * SweepSteps(i));
        EXPECT_NEAR(x.Engine[0][k], exact, 4 * std::numeric_limits<long double>::epsilon() * std::fabs(exact)) << k;
      }
    };
    rows.push_back(r);
  }
  for (uint8_t mode : {0, 1})
    rows.push_back(Same("MaxMin", mode == 0 ? "maximum of 3" : "minimum of 3",
                        [mode](TEngineCompare& c, const S& s, const std::string& t) {
                          auto* m = New<blocks::TMaxMin>(c);
                          m->NumInputs = 3;
                          Row(c, t, m, {s.Wave, s.Steps, s.Slow})->Mode = mode;
                        }));
  for (bool high : {true, false})
    rows.push_back(
        Same("AnaSwitch", high ? "on high" : "on low", [high](TEngineCompare& c, const S& s, const std::string& t) {
          Row(c, t, New<blocks::TAnaSwitch>(c), {s.Wave, s.A})->SwitchOnHigh = high;
        }));
  rows.push_back(Same("AnaSwitch2", "two signals", [](TEngineCompare& c, const S& s, const std::string& t) {
    Row(c, t, New<blocks::TAnaSwitch2>(c), {s.Wave, s.B, s.Steps});
  }));
  rows.push_back(
      Same("MultiSwitch", "selector beyond the inputs", [](TEngineCompare& c, const S& s, const std::string& t) {
        auto* m = New<blocks::TMultiSwitch>(c);
        m->NumInputs = 4;
        Row(c, t, m, {s.Steps, s.Wave, s.Slow, s.A});
      }));
  rows.push_back(Same("SampleHold", "T = 3 steps", [](TEngineCompare& c, const S& s, const std::string& t) {
    Row(c, t, New<blocks::TSampleHold>(c), {s.Wave})->T = 0.375L;
  }));
  rows.push_back(Same("TrigSampleHold", "trigger", [](TEngineCompare& c, const S& s, const std::string& t) {
    Row(c, t, New<blocks::TTrigSampleHold>(c), {s.Wave, s.B});
  }));
  for (uint8_t mode :
       {blocks::TExtrValue::kMin, blocks::TExtrValue::kMax, blocks::TExtrValue::kMinAbs, blocks::TExtrValue::kMaxAbs})
    for (bool resetHigh : {false, true})
      rows.push_back(Same("ExtrValue", "mode " + std::to_string(mode) + (resetHigh ? ", reset high" : ", reset edge"),
                          [mode, resetHigh](TEngineCompare& c, const S& s, const std::string& t) {
                            auto* e = Row(c, t, New<blocks::TExtrValue>(c), {s.Wave, s.Pulse});
                            e->Mode = mode, e->ResetHigh = resetHigh;
                          }));
  for (uint8_t mode = blocks::TStatistics::kMean; mode <= blocks::TStatistics::kMovingRms; ++mode) {
    TSweepRow r = Dyn(
        "Statistics", "mode " + std::to_string(mode),
        [mode](TEngineCompare& c, const S& s, const std::string& t) {
          auto* e = Row(c, t, New<blocks::TStatistics>(c), {s.Steps, s.Pulse});
          e->Mode = mode, e->TimeWindow = 0.5L;
        },
        // Sums of dyadic steps over a window of 4, divided once (a quantum), a root once more: 2.
        2);
    rows.push_back(r);
  }
  for (uint8_t type = 0; type <= 9; ++type)
    rows.push_back(
        FloatOnly(Same("Fct1", "function " + std::to_string(type), [type](TEngineCompare& c, const S& s, const std::string& t) {
          auto* f = Row(c, t, New<blocks::TFct1>(c), {type == 8 || type == 9 ? s.Wave : s.Slow});
          f->FunctionType = type, f->Formula = "exp(x)*x^2-3*x+sin(x)/2";
        })));
  // The logarithm and the root at and below 0 (the steps pass 0 and rest on it at sample 18):
  // the block gives 0 there, where the C functions have no value.
  for (uint8_t type : {4, 7})
    rows.push_back(FloatOnly(
        Same("Fct1", "function " + std::to_string(type) + " through 0", [type](TEngineCompare& c, const S& s, const std::string& t) {
          Row(c, t, New<blocks::TFct1>(c), {s.Steps})->FunctionType = type;
        })));
  for (uint8_t type = 0; type <= 10; ++type)
    rows.push_back(
        FloatOnly(Same("Fct2", "function " + std::to_string(type), [type](TEngineCompare& c, const S& s, const std::string& t) {
          auto* f = Row(c, t, New<blocks::TFct2>(c), {type == 4 ? s.Wave : s.Slow, s.Slow});
          f->FunctionType = type, f->Formula = "x*exp(-y*y)+y^3-x/y";
        })));
  rows.push_back(FloatOnly(Same("Fctn", "3 inputs", [](TEngineCompare& c, const S& s, const std::string& t) {
    auto* f = New<blocks::TFctn>(c);
    f->NumInputs = 3;
    Row(c, t, f, {s.Wave, s.Slow, s.Steps})->Formula = "x1*x2+x3^2-exp(x1/4)";
  })));
}

// ---- static characteristics ---------------------------------------------------------------------

void AddStatics(std::vector<TSweepRow>& rows) {
  rows.push_back(Same("Limiter", "both limits", [](TEngineCompare& c, const S& s, const std::string& t) {
    auto* b = Row(c, t, New<blocks::TLimiter>(c), {s.Wave});
    b->yMin = -0.75L, b->yMax = 1.25L;
  }));
  rows.push_back(Same("PreLoad", "offsets", [](TEngineCompare& c, const S& s, const std::string& t) {
    auto* b = Row(c, t, New<blocks::TPreLoad>(c), {s.Steps});
    b->K = 1.5L, b->NegOffset = -0.25L, b->PosOffset = 0.5L;
  }));
  rows.push_back(Same("DeadZone", "gains", [](TEngineCompare& c, const S& s, const std::string& t) {
    auto* b = Row(c, t, New<blocks::TDeadZone>(c), {s.Steps});
    b->xMin = -0.5L, b->xMax = 0.75L, b->KIn = 0.25L, b->KOut = 2;
  }));
  rows.push_back(Same("TwoPoint", "levels", [](TEngineCompare& c, const S& s, const std::string& t) {
    auto* b = Row(c, t, New<blocks::TTwoPoint>(c), {s.Steps});
    b->yMin = -3, b->yMax = 2;
  }));
  rows.push_back(Same("ThreePoint", "levels", [](TEngineCompare& c, const S& s, const std::string& t) {
    auto* b = Row(c, t, New<blocks::TThreePoint>(c), {s.Steps});
    b->xMin = -0.5L, b->xMax = 1, b->yMin = -1, b->yMid = 0.25L, b->yMax = 3;
  }));
  rows.push_back(Same("Hysteresis", "H K levels y0", [](TEngineCompare& c, const S& s, const std::string& t) {
    auto* b = Row(c, t, New<blocks::THysteresis>(c), {s.Steps});
    b->H = 0.5L, b->K = 2, b->yMin = -2.5L, b->yMax = 3, b->y0 = 0.5L;
  }));
  rows.push_back(Same("TPHyst", "x0 dx", [](TEngineCompare& c, const S& s, const std::string& t) {
    auto* b = Row(c, t, New<blocks::TTPHyst>(c), {s.Steps});
    b->x0 = 0.75L, b->DeltaX = 0.5L, b->yAP = 1.5L, b->y0 = -1.5L;
  }));
  rows.push_back(Same("LinSkal", "a b", [](TEngineCompare& c, const S& s, const std::string& t) {
    auto* b = Row(c, t, New<blocks::TLinSkal>(c), {s.Wave});
    b->a = -1.25L, b->b = 0.375L;
  }));
  for (int mode : {blocks::TQuantizer::kFixedResolution, blocks::TQuantizer::kConverter})
    for (int quant : {blocks::TQuantizer::kCutOff, blocks::TQuantizer::kRound})
      rows.push_back(Same(
          "Quantizer", std::string(mode == 0 ? "resolution" : "converter") + (quant == 0 ? ", cut off" : ", rounded"),
          [mode, quant](TEngineCompare& c, const S& s, const std::string& t) {
            auto* q = Row(c, t, New<blocks::TQuantizer>(c), {s.Steps});
            q->Mode = mode, q->QuantMode = quant, q->Res = 0.25L, q->Bits = 4, q->Min = -1, q->Max = 0.875L;  // steps of 1/8
          }));
  for (const auto& [interpolation, kind] : {std::pair{1, 1}, std::pair{0, 1}, std::pair{1, 0}, std::pair{0, 0}})
    rows.push_back(Same("UserCurve", std::string(interpolation ? "linear" : "held") + (kind ? ", value" : ", slope"),
                        [interpolation = interpolation, kind = kind](TEngineCompare& c, const S& s, const std::string& t) {
                          auto* curve = Row(c, t, New<blocks::TUserCurve>(c), {s.Steps});
                          curve->PointCount = 4;
                          const long double xs[] = {-1, -0.5L, 0.25L, 1.5L}, ys[] = {0.5L, -1, 2, 1.25L};
                          for (int k = 0; k < 4; ++k)
                            curve->XValues[static_cast<size_t>(k + 1)] = xs[k],
                                                                   curve->YValues[static_cast<size_t>(k + 1)] = ys[k];
                          curve->Interpolation = static_cast<uint8_t>(interpolation),
                          curve->OutputKind = static_cast<uint8_t>(kind);
                        }));
  for (uint8_t interpolate : {1, 0})
    rows.push_back(Same("Kennfeld", interpolate ? "interpolated" : "by cell",
                        [interpolate](TEngineCompare& c, const S& s, const std::string& t) {
                          auto* map = Row(c, t, New<blocks::TKennfeld>(c), {s.Steps, s.Wave});
                          map->nx = 3, map->ny = 4, map->xMin = -1, map->xMax = 1, map->yMin = -1.5L, map->yMax = 1.5L;
                          map->interpolate = interpolate;
                          for (int x = 1; x <= 3; ++x)
                            for (int y = 1; y <= 4; ++y)
                              map->Z(x, y) = 0.25L * x * x - 0.5L * y + (x == 2 && y == 3 ? 1.5L : 0);
                        }));
}

// ---- logic --------------------------------------------------------------------------------------

void AddLogic(std::vector<TSweepRow>& rows) {
  for (uint8_t mode : {blocks::TLogic1::kNot, blocks::TLogic1::kTrue, blocks::TLogic1::kFalse})
    rows.push_back(
        Same("Logic1", "mode " + std::to_string(mode), [mode](TEngineCompare& c, const S& s, const std::string& t) {
          Row(c, t, New<blocks::TLogic1>(c), {s.Steps})->Mode = mode;
        }));
  for (uint8_t mode = blocks::TLogic2::kAnd; mode <= blocks::TLogic2::kAntivalence; ++mode)
    rows.push_back(
        Same("Logic2", "mode " + std::to_string(mode), [mode](TEngineCompare& c, const S& s, const std::string& t) {
          Row(c, t, New<blocks::TLogic2>(c), {s.A, s.B})->Mode = mode;
        }));
  for (uint8_t mode = blocks::TLogic::kAnd; mode <= blocks::TLogic::kNor; ++mode)
    rows.push_back(Same("Logic", "3 inputs, mode " + std::to_string(mode),
                        [mode](TEngineCompare& c, const S& s, const std::string& t) {
                          auto* n = New<blocks::TLogic>(c);
                          n->NumInputs = 3;
                          Row(c, t, n, {s.A, s.B, s.C})->Mode = mode;
                        }));
  for (uint8_t mode = blocks::TComparator::kLess; mode <= blocks::TComparator::kGreater; ++mode)
    rows.push_back(
        Same("Comparator", "mode " + std::to_string(mode), [mode](TEngineCompare& c, const S& s, const std::string& t) {
          Row(c, t, New<blocks::TComparator>(c), {s.Steps, s.Zeros})->Mode = mode;
        }));
  for (bool emulate : {true, false})
    for (bool high : {false, true}) {
      const std::string o = std::string(emulate ? "emulated" : "plain") + (high ? ", starts high" : ", starts low");
      for (int rule :
           {blocks::TRSFlipFlop::kToggle, blocks::TRSFlipFlop::kSetDominates, blocks::TRSFlipFlop::kResetDominates})
        for (uint8_t edge : {0, 1}) {
          // Set or reset dominating has no field in the generated code: the library's flip-flop
          // toggles when both are high, as a twin of the block with the toggle rule does.
          const bool dominates = rule != blocks::TRSFlipFlop::kToggle;
          TSweepRow r = Same("RSFlipFlop", o + ", both " + std::to_string(rule) + (edge ? ", edge" : ", static"),
                             [=](TEngineCompare& c, const S& s, const std::string& t) {
                               for (const int as : dominates ? std::vector<int>{rule, blocks::TRSFlipFlop::kToggle}
                                                             : std::vector<int>{rule}) {
                                 auto* b = Row(c, t, New<blocks::TRSFlipFlop>(c), {s.B, s.C});
                                 b->RunTimeEmulation = emulate, b->InitialLevel = high, b->Triggering = edge,
                                 b->BothActiveRule = as;
                               }
                             });
          if (dominates) {
            r.Kind = TRowKind::Intended;
            r.Why = "the emitter writes no field for the rule of set and reset high together; the library toggles";
            // The levels held as high together show the rule in the diagram (with edges, set
            // and reset rise together only where the output already stands as reset leaves it).
            r.Check = [shows = edge == 0 || rule == blocks::TRSFlipFlop::kSetDominates](const TRowResult& x, const TOracle&) {
              ASSERT_EQ(x.Engine.size(), 2u);
              ASSERT_EQ(x.Compiled[0].size(), x.Engine[1].size());
              EXPECT_EQ(x.Compiled[0], x.Engine[1]) << x.Names[0] << ": the controller toggles";
              EXPECT_EQ(x.Compiled[1], x.Engine[1]) << x.Names[1];
              if (shows) {
                EXPECT_NE(x.Engine[0], x.Engine[1]) << x.Names[0] << ": the block's rule shows in the diagram";
              }
            };
          }
          rows.push_back(r);
        }
      rows.push_back(Same("DFlipFlop", o, [=](TEngineCompare& c, const S& s, const std::string& t) {
        auto* b = Row(c, t, New<blocks::TDFlipFlop>(c), {s.B, s.A});
        b->RunTimeEmulation = emulate, b->InitialLevel = high;
      }));
      rows.push_back(Same("JKFlipFlop", o, [=](TEngineCompare& c, const S& s, const std::string& t) {
        auto* b = Row(c, t, New<blocks::TJKFlipFlop>(c), {s.B, s.A, s.C});
        b->RunTimeEmulation = emulate, b->InitialLevel = high;
      }));
    }
  for (long double period : {0.375L, 0.125L})
    rows.push_back(Same("MonoFlop", "T=" + std::to_string(static_cast<double>(period)),
                        [period](TEngineCompare& c, const S& s, const std::string& t) {
                          Row(c, t, New<blocks::TMonoFlop>(c), {s.B})->T = period;
                        }));
  for (int32_t direction : {blocks::TCounter::kForwards, blocks::TCounter::kBackwards, blocks::TCounter::kByInput})
    rows.push_back(Same("Counter", "direction " + std::to_string(direction),
                        [direction](TEngineCompare& c, const S& s, const std::string& t) {
                          auto* counter = Row(c, t, New<blocks::TCounter>(c), {s.A, s.Pulse, s.C});
                          counter->Direction = direction, counter->InitialValue = -3;
                        }));
  for (uint8_t mode : {blocks::TDiscriminator::kInside, blocks::TDiscriminator::kOutside})
    rows.push_back(Same("Discriminator", mode == 0 ? "inside" : "outside",
                        [mode](TEngineCompare& c, const S& s, const std::string& t) {
                          auto* d = Row(c, t, New<blocks::TDiscriminator>(c), {s.Steps});
                          d->Mode = mode, d->xMin = -0.5L, d->xMax = 0.75L, d->TMin = 0.25L;
                        }));
  for (uint8_t mode : {blocks::TZeroDetect::kPosToNeg, blocks::TZeroDetect::kNegToPos, blocks::TZeroDetect::kBoth})
    rows.push_back(
        Same("ZeroDetect", "mode " + std::to_string(mode), [mode](TEngineCompare& c, const S& s, const std::string& t) {
          Row(c, t, New<blocks::TZeroDetect>(c), {s.Zeros})->Mode = mode;
        }));
  for (uint8_t mode : {blocks::TLogChange::kBothEdges, blocks::TLogChange::kRising, blocks::TLogChange::kFalling})
    for (uint8_t level : {0, 1})
      rows.push_back(Same("LogChange", "mode " + std::to_string(mode) + ", initial " + std::to_string(level),
                          [mode, level](TEngineCompare& c, const S& s, const std::string& t) {
                            auto* e = Row(c, t, New<blocks::TLogChange>(c), {s.C});
                            e->Mode = mode, e->InitialLevel = level;
                          }));
  rows.push_back(Same("PWM", "period 4 steps", [](TEngineCompare& c, const S& s, const std::string& t) {
    auto* p = Row(c, t, New<blocks::TPWM>(c), {s.Slow});
    p->T0 = 0.5L, p->x0 = 2;
  }));
  rows.push_back(Same("OnDelay", "T1", [](TEngineCompare& c, const S& s, const std::string& t) {
    Row(c, t, New<blocks::TOnDelay>(c), {s.C})->T1 = 0.25L;
  }));
  rows.push_back(Same("OffDelay", "T1", [](TEngineCompare& c, const S& s, const std::string& t) {
    Row(c, t, New<blocks::TOffDelay>(c), {s.C})->T1 = 0.5L;
  }));
  for (bool retrigger : {false, true})
    for (bool trigger : {false, true})
      rows.push_back(Same("OnOffDelay", std::string(retrigger ? "retrigger" : "-") + (trigger ? " trigger" : " -"),
                          [retrigger, trigger](TEngineCompare& c, const S& s, const std::string& t) {
                            auto* d = Row(c, t, New<blocks::TOnOffDelay>(c), {s.C});
                            d->T1 = 0.375L, d->T2 = 0.25L, d->RetriggerMode = retrigger, d->TriggerMode = trigger;
                          }));
}

// ---- parameter blocks: every block that exports parameters, every parameter ---------------------

struct TTarget {
  const char* Family;
  std::vector<const char*> Parameters;
  std::vector<long double> Values;  // what PARMOD writes into each
  std::function<model::TBlock*(TEngineCompare&, const S&, const std::string&)> Make;
  bool Fixed = true;
};

long double TargetQuanta(const std::string& family) {
  // The chain of lags rounds its output once (its row: 2); a time constant written while it runs
  // carries the states over by the ratio of the new to the old one, held to half a quantum
  // relative to states below 2: one more.
  if (family == "PT1T2" || family == "PTn") return 3;
  for (const char* lag : {"PT1", "PT2", "I"})
    if (family == lag) return 10;
  // The adaptive controller's parts are also scaled by its slow inputs: 4 more.
  return family == "PID" ? 16 : family == "ADAPID" ? 20 : 2;
}

template <class T>
std::function<model::TBlock*(TEngineCompare&, const S&, const std::string&)> Target(
    std::function<void(T&)> set, std::function<std::vector<model::TBlock*>(const S&)> inputs) {
  return [set, inputs](TEngineCompare& c, const S& s, const std::string& t) -> model::TBlock* {
    T* b = Row(c, t, New<T>(c), inputs(s));
    set(*b);
    b->Exported = true;
    return b;
  };
}

void AddParameterBlocks(std::vector<TSweepRow>& rows) {
  auto wave = [](const S& s) { return std::vector<model::TBlock*>{s.Wave}; };
  const std::vector<TTarget> targets = {
      {"Constant",
       {"c"},
       {0.75L},
       Target<blocks::TConst>([](auto& b) { b.C = 0.5L; }, [](const S&) { return std::vector<model::TBlock*>{}; })},
      {"P", {"K"}, {-1.5L}, Target<blocks::TP>([](auto& b) { b.KR = 2; }, wave)},
      {"PT1", {"K", "T"}, {2.5L, 0.25L}, Target<blocks::TPT1>([](auto& b) { b.K = 1, b.T = 0.5L; }, wave)},
      {"PT2",
       {"K", "Zeta", "Omega"},
       {2, 0.75L, 2},
       Target<blocks::TPT2>([](auto& b) { b.K = 1, b.Zeta = 0.5L, b.Omega = 3; }, wave)},
      {"PT1T2",
       {"K", "T1", "T2"},
       {2, 0.5L, 0.25L},
       Target<blocks::TPT1T2>([](auto& b) { b.T1 = 0.25L, b.T2 = 0.375L; }, wave)},
      {"PTn", {"K", "T", "n"}, {2, 0.25L, 3}, Target<blocks::TPTN>([](auto& b) { b.T = 0.5L, b.N = 2; }, wave)},
      {"I",
       {"TI", "y0", "yMin", "yMax"},
       {0.25L, 0.5L, -0.5L, 0.75L},
       Target<blocks::TInt>([](auto& b) { b.TI = 0.5L, b.YMin = -30, b.YMax = 30; }, wave)},
      {"PID",
       {"KR", "TN", "TV"},
       {2, 0.25L, 0.5L},
       Target<blocks::TPID>([](auto& b) { b.TN = 0.75L, b.TV = 0.25L, b.TVz = 0.0625L, b.YMin = -30, b.YMax = 30; }, wave)},
      {"ADAPID",
       {"KR", "TN", "TV"},
       {2, 0.25L, 0.5L},
       Target<blocks::TAdaPID>([](auto& b) { b.TN = 0.75L, b.TV = 0.25L, b.TVz = 0.0625L, b.YMin = -30, b.YMax = 30; },
                               [](const S& s) {
                                 return std::vector<model::TBlock*>{s.Wave, s.Slow, s.Slow, s.Slow, s.Slow};
                               })},
      {"DeadTime", {"K", "Tt"}, {-2, 0.5L}, Target<blocks::TDeadTime>([](auto& b) { b.K = 1.5L, b.Tt = 0.25L; }, wave)},
      {"Limiter",
       {"yMin", "yMax"},
       {-0.5L, 0.5L},
       Target<blocks::TLimiter>([](auto& b) { b.yMin = -1, b.yMax = 1; }, wave)},
      {"TwoPoint",
       {"yMin", "yMax"},
       {-0.5L, 0.5L},
       Target<blocks::TTwoPoint>([](auto& b) { b.yMin = -1, b.yMax = 1; }, wave)},
      {"LinSkal", {"a", "b"}, {0.5L, -0.25L}, Target<blocks::TLinSkal>([](auto& b) { b.a = 2, b.b = 1; }, wave)},
      {"OnDelay",
       {"T1"},
       {0.125L},
       Target<blocks::TOnDelay>([](auto& b) { b.T1 = 0.5L; },
                                [](const S& s) { return std::vector<model::TBlock*>{s.C}; })},
      {"OffDelay",
       {"T1"},
       {0.125L},
       Target<blocks::TOffDelay>([](auto& b) { b.T1 = 0.5L; },
                                 [](const S& s) { return std::vector<model::TBlock*>{s.C}; })},
      {"OnOffDelay",
       {"T1", "T2"},
       {0.125L, 0.25L},
       Target<blocks::TOnOffDelay>([](auto& b) { b.T1 = 0.5L, b.T2 = 0.375L; },
                                   [](const S& s) { return std::vector<model::TBlock*>{s.C}; })},
  };
  for (const TTarget& target : targets)
    for (size_t p = 0; p < target.Parameters.size(); ++p) {
      const std::string parameter = target.Parameters[p];
      const long double value = target.Values[p];
      auto make = target.Make;
      TSweepRow r = Dyn(
          "PARMOD/PARVAL", std::string("-> ") + target.Family + "." + parameter,
          [make, parameter, value](TEngineCompare& c, const S& s, const std::string& t) {
            model::TBlock* b = make(c, s, t);
            // Written while the pulse input is high (three single steps), read back every step.
            model::TBlock* v = c.Source([value](int) { return value; });
            auto aim = [&](blocks::TParameterBlock* pb) {
              pb->TargetName = t, pb->TargetTypeId = b->TypeId, pb->TargetParName = parameter,
              pb->RunWithInvalid = false;
              return pb;
            };
            Row(c, t, aim(New<blocks::TParMod>(c)), {v, s.Pulse});
            Row(c, t, aim(New<blocks::TParVal>(c)), {});
          },
          // The target's own bound: a lag's 10 (its rows above), the PID's 16 (a derivative time
          // written as 0.5: the difference quotient's gain KR TV/h = 5 passes the inputs' halves
          // as 5, and the PID's other parts), a static block's 2.
          TargetQuanta(target.Family));
      r.ExactOutputs = "PARVAL";  // the value written and read back: held to half a quantum
      r.Fixed = target.Fixed;
      // A gain written into a lag: its Runge-Kutta stage input K (2 u - u_prev) reaches 2.5 x 4.3
      // of the wave, beyond 4.12's signal range; an intermediate of the step, which the format
      // need not hold as a signal (the lag's K u stays within 5.9).
      // Limits of +-30 written into the target: a format must hold them (4.12 does not).
      if (std::string(target.Family) == "I" || std::string(target.Family) == "PID" ||
          std::string(target.Family) == "ADAPID")
        r.Range = 30;
      rows.push_back(r);
    }
}

// ---- file inputs and outputs, table blocks -------------------------------------------------------

// Their files lie in the run's folder (the engine and the compiled program both work there). The
// data are dyadic, so every format holds them exactly: the controller's values and the files it
// writes are the engine's.
void AddFiles(std::vector<TSweepRow>& rows) {
  for (uint8_t interpolation : {blocks::TFileInput::kHold, blocks::TFileInput::kLinear}) {
    rows.push_back(Same("FileInput", interpolation ? "linear" : "held",
                        [interpolation](TEngineCompare& c, const S&, const std::string& t) {
                          // A head, comma decimals, a line without a number pair, equal times and
                          // an end before the run's.
                          std::ofstream(c.Dir / "daten.sim") << "[Version]\n2.0\n! Projekt\n!\n0 1\n0,25;2\n 0.5\t-1.5 \n"
                                                                  "kein Wert\n0.5 3\n1.0 0.5\n\n1.625 -2\n2.5 4\n";
                          auto* in = Row(c, t, New<blocks::TFileInput>(c), {});
                          in->FileName = c.Dir / "daten.sim", in->Interpolation = interpolation;
                        }));
    // Linear: the slope between samples is a quotient of differences, a quantum per step.
    rows.back().Quanta = interpolation ? 2 : 0;
  }
  rows.push_back(Same("TabFileInput", "tab, head line, comma decimals", [](TEngineCompare& c, const S&, const std::string& t) {
    std::ofstream(c.Dir / "zahlen.txt", std::ios::binary) << "Zeit\tA\tB\r\n0\t1,5\t-2\r\n0.5\t\t2\r\n0.5\t3\t0.25\r\n"
                                                             "1.25\t-1\t4\r\n2\t0.25\t1\r\n1.5\t7\t6\r\n";
    auto* tab = New<blocks::TTabFileInput>(c);
    tab->FileName = c.Dir / "zahlen.txt", tab->SepMode = blocks::TTabFileInput::kTab, tab->FirstLine = 2, tab->TimeColumn = 1;
    tab->ReadTable();
    Row(c, t, tab, {});
  }));
  rows.back().Quanta = 0;
  for (bool offline : {false, true}) {
    TSweepRow r = Same("FileOutput", offline ? "offline" : "online, every second step",
                       [offline](TEngineCompare& c, const S& s, const std::string& t) {
                         auto* out = Row(c, t, New<display::TFileOutput>(c), {s.Steps});
                         out->FileName = offline ? "OFF.SIM" : "ON.SIM";
                         if (offline)
                           out->Offline = 1;
                         else
                           out->OutputInterval = 0.25L;
                       });
    r.Files = {offline ? "OFF.SIM" : "ON.SIM"};
    r.Quanta = 0;
    rows.push_back(r);
  }
  for (bool edge : {false, true}) {
    TSweepRow r = Same("TabFileOutput", edge ? "edge, fixed width, semicolons" : "level, automatic format",
                       [edge](TEngineCompare& c, const S& s, const std::string& t) {
                         auto* tab = blocks::test::Add(c.Form, New<display::TTabFileOutput>(c));
                         tab->SetDataInputCount(2);
                         for (auto [src, in] : {std::pair{s.Steps, 1}, std::pair{s.Slow, 2}, std::pair{s.B, 3}})
                           blocks::test::Wire(c.Form, src, 1, tab, in);
                         tab->SetGenerateCode(1);
                         tab->BlockName = t;
                         tab->FileName = edge ? "EDGE.XLS" : "LEVEL.XLS";
                         // The generated code knows no block names: the head line of names is
                         // the engine's only (the emitter passes no such flag).
                         tab->WriteNames = false, tab->EdgeTrigger = edge, tab->AutoFormat = !edge;
                         tab->FixedWidth = 9, tab->FixedDecimals = 4;
                         tab->SemicolonSeparator = edge, tab->FirstColumnComma = !edge;
                       });
    r.Files = {edge ? "EDGE.XLS" : "LEVEL.XLS"};
    r.Quanta = 0;
    rows.push_back(r);
  }
}

// ---- controlling elements, the controllable driving curve, the clock -------------------------------

void AddMore(std::vector<TSweepRow>& rows) {
  // Rate-limited followers: the step v h (dyadic) and the limits are exact, the input's rounding
  // is the only error (half a quantum), which the follower passes on once.
  for (uint8_t fromInput : {0, 1}) {
    rows.push_back(Same("Actuator1", fromInput ? "y0 from the input" : "y0",
                        [fromInput](TEngineCompare& c, const S& s, const std::string& t) {
                          auto* a = Row(c, t, New<blocks::TActuator1>(c), {s.Wave});
                          a->yMin = -1.5L, a->yMax = 1.75L, a->vNeg = -2, a->vPos = 3, a->y0 = 0.5L, a->y0FromInput = fromInput;
                        }));
    rows.push_back(Same("Actuator2", fromInput ? "dead zone, y0 from the input" : "dead zone, y0",
                        [fromInput](TEngineCompare& c, const S& s, const std::string& t) {
                          auto* a = Row(c, t, New<blocks::TActuator2>(c), {s.Wave});
                          a->yMin = -1, a->yMax = 1.25L, a->vNeg = -1.5L, a->vPos = 2.5L, a->DeadZone = 0.5L,
                          a->y0 = -0.25L, a->y0FromInput = fromInput;
                        }));
  }
  // Run up, dwell, brake, started again by its trigger: ramps of dyadic slopes, a quantum.
  rows.push_back(Same("CtrlDrivingCurve", "run up, dwell, brake, trigger", [](TEngineCompare& c, const S& s, const std::string& t) {
    model::TBlock* x = c.Source([](int k) { return k < 10 ? 2.0L : -1.5L; });
    auto* curve = Row(c, t, New<blocks::TCtrlDrivingCurve>(c), {x, s.Pulse});
    curve->TH = 1, curve->TB = 0.75L, curve->TW = 0.5L, curve->TV1 = 0.25L, curve->TV2 = 0.125L;
  }));
  // The braking acceleration x / TB = 2 / 0.75 is not dyadic: a quotient truncated (a quantum)
  // and its products with the run-up's slopes 1/TV1 = 4 and 1/TV2 = 8 (two more each): 6.
  rows.back().Quanta = 6;
  // The clock on a time of day that moves 7 s per reading from 11:59:20 on both sides (the alarm
  // at 12:00:00 fires once). Its outputs are whole numbers: exact.
  {
    TSweepRow r = Same("Clock", "alarm, injected time of day", [](TEngineCompare& c, const S&, const std::string& t) {
      auto* clock = Row(c, t, New<blocks::TClock>(c), {});
      clock->AlarmHour = 12, clock->AlarmMinute = 0, clock->AlarmSecond = 0;
      clock->TimeOfDay = [calls = 0]() mutable { return 43160 + 7 * calls++; };
      c.DriverPrelude = "static long FakeClock(void) { static long calls = 0; return 43160 + 7 * calls++; }";
      c.DriverHooks[0] += "KX_ClockSource = FakeClock;";
    });
    r.Quanta = 0, r.Range = 60;  // minutes and seconds up to 59
    rows.push_back(r);
  }
}

// ---- parameters that are not dyadic --------------------------------------------------------------

// A row whose parameters are not dyadic. Float and double controllers and fixed point compute
// what the engine computes; a long-double controller works with the parameters as the text writes
// them (ten digits, double constants, "%.10g"): the row asserts that form.
template <class T>
TSweepRow NonDyadic(std::string family, std::string options, std::function<void(T&)> set, long double quanta) {
  TSweepRow r = Dyn(
      std::move(family), std::move(options),
      [set](TEngineCompare& c, const S& s, const std::string& t) { set(*Row(c, t, New<T>(c), {s.Wave})); }, quanta);
  r.Kind = TRowKind::Intended;
  r.Why = "a long-double controller gets the parameters as ten-digit double constants";
  r.Check = [](const TRowResult& x, const TOracle& oracle) {
    ASSERT_EQ(x.Engine.size(), 1u);
    const long double bound = oracle.Bound(*x.Row, x.Engine[0], x.Names[0]);
    if (oracle.Fixed || oracle.FloatType != 2) {
      oracle.ExpectNear(x.Compiled[0], x.Engine[0], bound, x.Names[0]);
      return;
    }
    // Long double: as near as ten digits of the parameters allow, and farther than its own
    // last digits would be.
    long double peak = 0, apart = 0;
    for (size_t k = 0; k < x.Engine[0].size(); ++k)
      peak = std::max(peak, std::fabs(x.Engine[0][k])), apart = std::max(apart, std::fabs(x.Engine[0][k] - x.Compiled[0][k]));
    oracle.ExpectNear(x.Compiled[0], x.Engine[0], 1e-9L * peak, x.Names[0] + " within the written parameters' ten digits");
    EXPECT_GT(apart, bound) << "the exact parameters' result: the written form changed";
  };
  return r;
}

void AddNonDyadic(std::vector<TSweepRow>& rows) {
  // Euler y += h/T (K u - y): the ratio and the product each round once per step, carried with
  // the recursion's gain T/h = 2.4; the parameters' own rounding (K within half a quantum of
  // 0.7, T of 0.3) moves the steady state by at most |u| K (dq/K + dq/T) ~ 6 quanta.
  rows.push_back(NonDyadic<blocks::TPT1>(
      "PT1", "K 0.7, T 0.3, y0 0.1",
      [](blocks::TPT1& b) { b.K = 0.7L, b.T = 0.3L, b.Y0 = 0.1L; }, 8));
  // The controller's parts as in the PID rows, each parameter rounded once.
  rows.push_back(NonDyadic<blocks::TPID>(
      "PID", "KR 1.3, TN 0.7, TV 0.2, TVz 0.05",
      [](blocks::TPID& b) {
        b.KR = 1.3L, b.TN = 0.7L, b.TV = 0.2L, b.TVz = 0.05L, b.Y0 = 0.1L;
        b.YMin = -30, b.YMax = 30;
      },
      16));
  rows.back().Range = 30;
}

void AddOthers(std::vector<TSweepRow>& rows) {
  rows.push_back(Same("Label", "between two generated blocks", [](TEngineCompare& c, const S& s, const std::string& t) {
    auto* p = Row(c, t, New<blocks::TP>(c), {s.Wave});
    p->KR = 0.5L;
    auto* label = Row(c, t, New<blocks::TVeLabel>(c), {p});
    Row(c, t, New<blocks::TP>(c), {label})->KR = -2;
  }));
  // The passive flag: a passive block takes no part in the run, a block it feeds reads 0 there;
  // in the generated code that input is the controller's own (the frame gives it, here 0).
  // Through a named link the drain's flag counts as any block's: an active drain passes its
  // input on, a passive one gives its sources 0.
  for (bool passive : {false, true})
    rows.push_back(Same("NamedLink", passive ? "passive drain" : "drain", [passive](TEngineCompare& c, const S& s, const std::string& t) {
      auto* source = Row(c, t, New<blocks::TP>(c), {s.Wave});
      source->KR = 0.75L;
      auto* drain = blocks::test::Add(c.Form, new blocks::TSenke(&c.Form, 0, 0, passive, -1));
      auto* link = blocks::test::Add(c.Form, new blocks::TQuelle(&c.Form, 0, 0, false, -1));
      drain->BlockName = "x" + t, link->BlockName = "X" + t;
      drain->SetGenerateCode(1), link->SetGenerateCode(1);
      blocks::test::Wire(c.Form, source, 1, drain, 1);
      auto* fed = Row(c, t, New<blocks::TP>(c), {link});
      fed->KR = -1.5L;
      c.OpenInput(fed, 1, [](int) { return 0.0L; });
    }));
  // Two gains in a row: each product truncates once (a quantum), the second passes the first's
  // and the input's half quantum on with 1.5.
  rows[rows.size() - 2].Quanta = rows.back().Quanta = 4;
  rows.push_back(Same("Passive", "passive block feeding a generated one", [](TEngineCompare& c, const S& s, const std::string& t) {
    auto* off = blocks::test::Add(c.Form, new blocks::TP(&c.Form, true, -1));
    off->KR = 2, off->BlockName = "off" + t, off->SetGenerateCode(1);
    blocks::test::Wire(c.Form, s.Wave, 1, off, 1);
    auto* fed = Row(c, t, New<blocks::TP>(c), {off});
    fed->KR = 1.25L;
    c.OpenInput(fed, 1, [](int) { return 0.0L; });
  }));
}

}  // namespace

const std::vector<TSweepRow>& SweepRows() {
  static const std::vector<TSweepRow> rows = [] {
    std::vector<TSweepRow> r;
    AddDynamics(r);
    AddActions(r);
    AddSources(r);
    AddFunctions(r);
    AddStatics(r);
    AddLogic(r);
    AddParameterBlocks(r);
    AddFiles(r);
    AddMore(r);
    AddNonDyadic(r);
    AddOthers(r);
    return r;
  }();
  return rows;
}

}  // namespace velix::codegen::test
