// The variable dead time, the quantizer and the controlled driving curve against the tables of
// tools/make_data_block_tables.py, their edge cases and the faults that end a run.
#include <cmath>

#include "DataBlockFixture.h"
#include "blocks/static_logic/CtrlDrivingCurve.h"
#include "blocks/static_logic/Quantizer.h"
#include "blocks/static_logic/VarDelay.h"
#include "shell/SimulationRun.h"

using namespace velix;
using namespace velix::blocks;
using namespace velix::blocks::test;

namespace {

// Rounds t / h to the nearest step, so floating error in t still gives the exact index. For
// example, t = 0.37 and h = 0.01 give 37.
long double StepOf(long double t, long double h) { return std::nearbyintl(t / h); }

// The integer input of the dead-time model after step k.
long double DelaySignal(long double k) {
  // For n ≥ 0 the remainder lies in 0..100, so the signal stays within -50..50. For example, n = 0
  // gives -50, n = 1 gives (7 + 3) % 101 - 50 = -40, and n = 2 gives 34 - 50 = -16.
  const long long n = static_cast<long long>(k);
  return static_cast<long double>((n * n * 7 + 3 * n) % 101 - 50);
}

// The last entry whose From is at most k sets the delay, giving a piecewise-constant schedule. For
// example, k = 45 gives 0.05, k = 150 gives 0 and k = 165 gives -0.3.
long double DelayInput(long double k) {
  static const struct {
    int From;
    long double Delay;
  } schedule[] = {{0, 0.1L},    {40, 0.05L}, {70, 0.1L},    {110, 0.015L}, {130, 0.025L},
                  {150, 0.0L},  {160, -0.3L}, {170, 0.07L}, {200, 0.03L},  {220, 0.1L}};
  long double d = schedule[0].Delay;
  for (const auto& s : schedule)
    if (k >= s.From) d = s.Delay;
  return d;
}

}  // namespace

// Drives the dead time with per-step integer signals and a delay schedule that includes zero and
// negative delays. Each step's output must equal the reference table exactly. The table has 260
// rows for steps 1 through 260, and the probe has 261 samples because step 0 is included.
TEST(VarDelay, EqualsTheResamplingModelExactly) {
  TMainForm form;
  SetRun(form, 0.01L, 260, 0);
  auto* u = Add(form, new TSignal(&form, [](long double t) { return DelaySignal(StepOf(t, 0.01L)); }));
  auto* d = Add(form, new TSignal(&form, [](long double t) { return DelayInput(StepOf(t, 0.01L)); }));
  auto* vd = Add(form, new TVarDelay(&form));
  vd->K = 2, vd->y0 = -3;
  auto* probe = Add(form, new TProbe(&form));
  Wire(form, u, 1, vd, 1);
  Wire(form, d, 1, vd, 2);
  Wire(form, vd, 1, probe, 1);
  ASSERT_TRUE(RunSystem(form));
  const auto ref = RefLines("data_blocks/var_delay.ref");
  ASSERT_EQ(ref.size(), 260u);
  ASSERT_EQ((*probe)[1].size(), 261u);
  // At step 0 the output is y0 itself (-3), not K times y0 (-6).
  EXPECT_EQ((*probe)[1][0], -3) << "before the first step: y0, unscaled";
  for (const auto& line : ref) {
    const int k = std::stoi(line[0]);
    EXPECT_EQ((*probe)[1][k], Real(line[1])) << "step " << k;
  }
}

// A delay of 0.1 s at h = 0.01 is 10 steps. Steps 1 to 9 give K·y0 = 2. Step k ≥ 10 gives 0.5(k -
// 9), so step 10 gives 0.5 and step 30 gives 10.5.
TEST(VarDelay, ConstantDelayIsThatManyStepsAndCarriesItsEndIntoY0) {
  TMainForm form;
  SetRun(form, 0.01L, 30, 0);
  auto* u = Add(form, new TSignal(&form, [](long double t) { return StepOf(t, 0.01L) + 1; }));
  auto* d = Add(form, new TSignal(&form, [](long double) { return 0.1L; }));
  auto* vd = Add(form, new TVarDelay(&form));
  vd->K = 0.5L, vd->y0 = 4;
  auto* probe = Add(form, new TProbe(&form));
  Wire(form, u, 1, vd, 1);
  Wire(form, d, 1, vd, 2);
  Wire(form, vd, 1, probe, 1);
  ASSERT_TRUE(RunSystem(form));
  for (int k = 1; k <= 30; ++k) {
    // The input latched in step j is the signal after step j - 1, i.e. j; ten steps later.
    const long double expected = k < 10 ? 0.5L * 4 : 0.5L * (k - 10 + 1);
    EXPECT_EQ((*probe)[1][k], expected) << k;
  }
  // Copies the run's end into y0, so y0 must become the last output, 10.5.
  vd->StateToInitialValues();
  EXPECT_EQ(vd->y0, (*probe)[1][30]);
}

// NaN, a delay of 1e6 s and infinity must each throw an exception whose message names "Förderband
// (VARDELAY)". The form must also stop running. A return without a throw is reported as a failure.
TEST(VarDelay, UnusableDelayEndsTheRunNamingTheBlock) {
  for (const long double delay : {std::nanl(""), 1e6L, std::numeric_limits<long double>::infinity()}) {
    TMainForm form;
    form.RangeCheck = false;  // else the source's own output would end the run first
    SetRun(form, 0.01L, 5, 0);
    auto* d = Add(form, new TSignal(&form, [delay](long double) { return delay; }));
    auto* vd = Add(form, new TVarDelay(&form));
    vd->BlockName = "Förderband";
    Wire(form, d, 1, vd, 2);
    try {
      RunSystem(form);
      ADD_FAILURE() << "the run went on with delay " << static_cast<double>(delay);
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find("Förderband (VARDELAY)"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(form.Running);
  }
}

// Each reference row holds Mode, QuantMode, Bits, Res, Min, Max, the input and the expected
// output. The quantized value must match exactly.
TEST(Quantizer, MatchesLongDoubleTruncAndRint) {
  TMainForm form;
  TQuantizer q(&form);
  const auto ref = RefLines("data_blocks/quantizer.ref");
  ASSERT_GE(ref.size(), 15u);
  for (const auto& c : ref) {
    q.Mode = std::stoi(c[0]), q.QuantMode = std::stoi(c[1]), q.Bits = std::stoi(c[2]);
    q.Res = Real(c[3]), q.Min = Real(c[4]), q.Max = Real(c[5]);
    EXPECT_EQ(q.Quantize(Real(c[6])), Real(c[7])) << c[0] << " " << c[1] << " " << c[2] << " x = " << c[6];
  }
}

// Each setting leaves no usable quantization step: zero resolution in mode 0, Min = Max in mode 1,
// or a word length whose step is not finite. Each must throw ESimulationFault and stop the run.
TEST(Quantizer, StepsThatCannotBeFormedEndTheRun) {
  const struct {
    const char* What;
    int32_t Mode, Bits;
    long double Res, Min, Max;
  } cases[] = {
      {"zero resolution", 0, 12, 0, 0, 10},
      {"empty range", 1, 12, 0.1L, 2, 2},
      {"word length without a finite step", 1, 100000, 0.1L, 0, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TMainForm form;
    SetRun(form, 0.1L, 3, 0);
    auto* src = Add(form, new TSignal(&form, [](long double) { return 1.0L; }));
    auto* q = Add(form, new TQuantizer(&form));
    q->BlockName = "Wandler";
    q->Mode = c.Mode, q->Bits = c.Bits, q->Res = c.Res, q->Min = c.Min, q->Max = c.Max;
    Wire(form, src, 1, q, 1);
    EXPECT_THROW(RunSystem(form), shell::ESimulationFault);
    EXPECT_FALSE(form.Running);
  }
}

// Mode 7 matches none of the handled modes, so Simulate leaves the earlier output 42 unchanged.
TEST(Quantizer, OtherModesLeaveTheOutput) {
  TMainForm form;
  TQuantizer q(&form);
  q.Mode = 7;
  q.Outputs[1] = 42;
  q.Simulate(0, 0.1L);
  EXPECT_EQ(q.Outputs[1], 42);
}

// With x = 2 and a trigger that rises at step 1301, output 1 must follow the reference table
// within 1e-12. Output 2 is the rate: at step 1 it is y / h from a start of 0, and at step 1301 it
// is the difference quotient across the restart.
TEST(CtrlDrivingCurve, FollowsTheIntegratedRateAndRestartsOnTheTrigger) {
  TMainForm form;
  SetRun(form, 0.01L, 2000, 0);
  auto* x = Add(form, new TSignal(&form, [](long double) { return 2.0L; }));
  // The trigger rises in step 1301 and stays high.
  auto* r = Add(form, new TSignal(&form, [](long double t) { return StepOf(t, 0.01L) > 1300 ? 5.0L : 0.0L; }));
  auto* fk = Add(form, new TCtrlDrivingCurve(&form));
  fk->TV1 = 1, fk->TH = 10, fk->TW = 1, fk->TV2 = 1.5L, fk->TB = 5;
  auto* probe = Add(form, new TProbe(&form, 2));
  Wire(form, x, 1, fk, 1);
  Wire(form, r, 1, fk, 2);
  Wire(form, fk, 1, probe, 1);
  Wire(form, fk, 2, probe, 2);
  ASSERT_TRUE(RunSystem(form));
  const auto ref = RefLines("data_blocks/ctrl_curve.ref");
  ASSERT_EQ(ref.size(), 2000u);
  EXPECT_EQ((*probe)[1][0], 0) << "no step at time 0";
  for (const auto& line : ref) {
    const int k = std::stoi(line[0]);
    EXPECT_NEAR((*probe)[1][k], Real(line[1]), 1e-12L) << "step " << k;
  }
  EXPECT_EQ((*probe)[2][1], (*probe)[1][1] / 0.01L) << "the rate of the first step: y / h";
  EXPECT_NEAR((*probe)[2][1301], ((*probe)[1][1301] - (*probe)[1][1300]) / 0.01L, 1e-9L);
}

// The default times are 1, 10, 1, 1 and 5, with x = 1. At T = 1, the first rounding row gives 1² /
// (2·(10 - 1)·1) = 1/18. Braking starts at 11, so at T = 12 the row gives 1 - 1/(2·(5 - 1)·1) =
// 7/8.
TEST(CtrlDrivingCurve, TheStatedValuesAtDefaults) {
  TMainForm form;
  SetRun(form, 0.5L, 40, 0);
  auto* x = Add(form, new TSignal(&form, [](long double) { return 1.0L; }));
  auto* fk = Add(form, new TCtrlDrivingCurve(&form));
  auto* probe = Add(form, new TProbe(&form));
  Wire(form, x, 1, fk, 1);
  Wire(form, fk, 1, probe, 1);
  ASSERT_TRUE(RunSystem(form));
  const auto& y = (*probe)[1];
  EXPECT_NEAR(y[2], 1.0L / 18, 1e-18L);   // T = 1
  EXPECT_NEAR(y[10], 0.5L, 1e-18L);       // T = 5
  for (int k = 20; k <= 22; ++k) EXPECT_EQ(y[k], 1) << k;  // T = 10 .. 11
  EXPECT_NEAR(y[24], 1 - 1.0L / 8, 1e-18L);  // T = 12
  for (int k = 32; k <= 40; ++k) EXPECT_EQ(y[k], 0) << k;  // T >= 16
}

TEST(CtrlDrivingCurve, StraightRampWithoutRoundingAndBrakingRightAfterIt) {
  TMainForm form;
  TCtrlDrivingCurve fk(&form);
  fk.TV1 = 0, fk.TH = 4, fk.TW = 0, fk.TV2 = 0, fk.TB = 2;
  for (long double T : {0.0L, 1.0L, 2.5L, 3.999L}) EXPECT_NEAR(fk.Profile(8, T), 2 * T, 1e-15L);
  EXPECT_EQ(fk.Profile(8, 4), 8 - 0.0L);
  EXPECT_NEAR(fk.Profile(8, 5), 4, 1e-15L);
  EXPECT_EQ(fk.Profile(8, 6), 0);
}

TEST(CtrlDrivingCurve, RecordsWhoseRoundingDividesByZeroAreRefused) {
  // TH = TV1 > 0 (TB = TV2 > 0): the first rounding row divides by TH - TV1 (TB - TV2) = 0.
  UseNumberedDataTexts();
  // The cases are TH = TV1 = 1, TB = TV2 = 2 and a NaN TV1. Each must be refused with one box,
  // "Profil: #1115", under caption #1100.
  for (auto times : {std::array<long double, 5>{1, 1, 1, 1, 5}, std::array<long double, 5>{1, 10, 1, 2, 2},
                     std::array<long double, 5>{std::nanl(""), 10, 1, 1, 5}}) {
    TMainForm form;
    TScriptedUiServices ui;
    form.Ui = &ui;
    TCtrlDrivingCurve fk(&form);
    fk.BlockName = "Profil";
    fk.TV1 = times[0], fk.TH = times[1], fk.TW = times[2], fk.TV2 = times[3], fk.TB = times[4];
    EXPECT_FALSE(fk.CanSimulate());
    ASSERT_EQ(ui.Boxes().size(), 1u);
    EXPECT_EQ(ui.Boxes()[0].Text, "Profil: #1115");
    EXPECT_EQ(ui.Boxes()[0].Caption, "#1100");
  }
}

TEST(CtrlDrivingCurve, RecordsTheDialogWouldNotTakeStillRunByTheFormulas) {
  // Ramps shorter than twice their roundings (only a record can hold them) jump, but nothing
  // divides by zero: the run starts and the rows give their values. Expected values worked by
  // hand from the rows with x = 1.
  struct Case {
    std::array<long double, 5> Times;  // TV1, TH, TW, TV2, TB
    long double T, Y;
  };
  const Case cases[] = {
      {{1, 1.5L, 1, 1, 5}, 0.5L, 0.25L},   // row 1: T^2 / (2 (TH - TV1) TV1)
      {{1, 1.5L, 1, 1, 5}, 1.2L, 0.91L},   // row 3: (1 - 0.09) A1 + A1 + B1, A1 = 1, B1 = -1
      {{2, 1, 1, 1, 5}, 1, -0.25L},        // row 1 with TH < TV1: 1 / (2 (-1) 2)
      {{1, 10, 1, 3, 5}, 12, 1 - 1.0L / 12},  // braking row 1: 1 - T'^2 / (2 (TB - TV2) TV2), T' = 1
      {{1, 10, 1, 3, 5}, 15.5L, 1.0L / 48},  // braking row 3, T' = 4.5: 1 - ((1 - 0.25 / 9) A2 + A2 + B2), A2 = 0.75, B2 = -0.5
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "TV1 " << c.Times[0] << " TH " << c.Times[1] << " T " << c.T);
    TMainForm form;
    TScriptedUiServices ui;
    form.Ui = &ui;
    SetRun(form, 0.01L, 100, 0);
    auto* x = Add(form, new TSignal(&form, [](long double) { return 1.0L; }));
    auto* fk = Add(form, new TCtrlDrivingCurve(&form));
    fk->TV1 = c.Times[0], fk->TH = c.Times[1], fk->TW = c.Times[2], fk->TV2 = c.Times[3], fk->TB = c.Times[4];
    Wire(form, x, 1, fk, 1);
    auto* probe = Add(form, new TProbe(&form));
    Wire(form, fk, 1, probe, 1);
    // The run must start without any box, and all 101 samples must stay finite.
    EXPECT_TRUE(RunSystem(form, ui));
    EXPECT_TRUE(ui.Boxes().empty());
    ASSERT_EQ((*probe)[1].size(), 101u);
    for (long double y : (*probe)[1]) ASSERT_TRUE(std::isfinite(y));
    EXPECT_NEAR(static_cast<double>(fk->Profile(1, c.T)), static_cast<double>(c.Y), 1e-15);
  }
}

TEST(CtrlDrivingCurve, RampsExactlyTwiceTheirRoundingsRunWithoutAJump) {
  // TH = 2 TV1 and TB = 2 TV2 (and both zero) are the shortest ramps the profile joins smoothly.
  for (auto times : {std::array<long double, 5>{1, 2, 1, 1, 2}, std::array<long double, 5>{0, 0, 1, 0, 0}}) {
    TMainForm form;
    TScriptedUiServices ui;
    form.Ui = &ui;
    TCtrlDrivingCurve fk(&form);
    fk.TV1 = times[0], fk.TH = times[1], fk.TW = times[2], fk.TV2 = times[3], fk.TB = times[4];
    EXPECT_TRUE(fk.CanSimulate());
    EXPECT_TRUE(ui.Boxes().empty());
    // Samples the profile every 1 ms up to T = 6 with x = 4 and requires finite values.
    long double last = fk.Profile(4, 0);
    for (int k = 1; k <= 6000; ++k) {
      const long double y = fk.Profile(4, k * 1e-3L);
      ASSERT_TRUE(std::isfinite(y)) << k;
      // The 0.01 jump bound is checked only when TH > 0. The all-zero case is checked for
      // finiteness alone.
      if (fk.TH > 0) {
        ASSERT_LT(std::fabs(y - last), 0.01L) << k;
      }
      last = y;
    }
  }
}

// The trigger output is set to 5 before InitSimulation. The first step counts it as a rising edge
// and sets Tau to 0. Tau then grows by h each step, reaching 0.2 two steps later with no further
// restart.
TEST(CtrlDrivingCurve, OnlyARisingEdgeRestarts) {
  TMainForm form;
  auto* r = Add(form, new TSignal(&form, [](long double) { return 5.0L; }));
  auto* fk = Add(form, new TCtrlDrivingCurve(&form));
  Wire(form, r, 1, fk, 2);
  r->Outputs[1] = 5;
  fk->InitSimulation();
  fk->Simulate(0.1L, 0.1L);
  EXPECT_EQ(fk->Tau, 0) << "a trigger already high at the first step is an edge";
  fk->Simulate(0.2L, 0.1L);
  fk->Simulate(0.3L, 0.1L);
  EXPECT_NEAR(fk->Tau, 0.2L, 1e-18L) << "held high: no further restart";
}
