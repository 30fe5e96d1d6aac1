// The driving curve against the integral of its speed profile and smooth at its joins, its
// refusal of unusable records; the VCO against the closed form for constant inputs and its
// step-size control across runs (tools/make_source_tables.py).
#include <cmath>
#include <limits>
#include <map>

#include "SourcesFixture.h"
#include "blocks/sources_dynamic/ConstTimeClock.h"
#include "blocks/sources_dynamic/DrivingCurve.h"
#include "blocks/sources_dynamic/Vco.h"

using namespace velix;
using namespace velix::blocks;
using namespace velix::blocks::test;

TEST(DrivingCurve, MatchesTheIntegralOfItsSpeedProfile) {
  TSourceForm f;
  auto* c = f.Add<TDrivingCurve>();
  const auto rows = ReadTable("driving_curve.csv");
  ASSERT_EQ(rows.size(), 200u);
  for (const auto& r : rows) {
    c->Amplitude = Num(r[0]);
    c->TSmooth = Num(r[1]);
    c->TRunUp = Num(r[2]);
    c->Simulate(Num(r[3]), 0.1L);
    EXPECT_NEAR(c->Outputs[1], Num(r[4]), 1e-12L) << "TH " << r[2] << " t = " << r[3];
  }
}

TEST(DrivingCurve, DefaultsGiveTheDocumentedValues) {
  TSourceForm f;
  auto* c = f.Add<TDrivingCurve>();
  const std::pair<long double, long double> samples[] = {
      {0, 0}, {1, 1.0L / 18}, {5, 0.5L}, {9, 1 - 1.0L / 18}, {10, 1}, {25, 1}};
  for (auto [t, y] : samples) EXPECT_NEAR(c->ValueAt(t), y, 1e-18L) << t;
}

TEST(DrivingCurve, ValueAndSlopeAreContinuousAtTheJoins) {
  TSourceForm f;
  auto* c = f.Add<TDrivingCurve>();
  const auto rows = ReadTable("driving_curve.csv");
  for (const auto& r : rows) {
    c->Amplitude = Num(r[0]);
    c->TSmooth = Num(r[1]);
    c->TRunUp = Num(r[2]);
    const long double tv = c->TSmooth, th = c->TRunUp;
    const long double slope = c->Amplitude / (th - tv);
    for (long double join : {tv, th - tv, th}) {
      const long double h = 1e-6L;
      const long double left = (c->ValueAt(join) - c->ValueAt(join - h)) / h;
      const long double right = (c->ValueAt(join + h) - c->ValueAt(join)) / h;
      EXPECT_NEAR(c->ValueAt(join - h * 1e-6L), c->ValueAt(join), 1e-10L) << join;
      // One-sided difference quotients differ by O(h) times the acceleration.
      EXPECT_NEAR(left, right, 1e-5L * std::fabs(slope) + 1e-12L) << "join " << join;
      // The speed of the reference profile at the join.
      const long double speed = join == th ? 0 : slope;
      EXPECT_NEAR(left, speed, 1e-5L * std::fabs(slope)) << "join " << join;
    }
  }
}

TEST(DrivingCurve, UnusableRecordValuesAreRefusedAndStayFinite) {
  // Overlapping pieces (TH <= 2 TV), D = TH - TV = 0, and values that are no number.
  const std::pair<long double, long double> cases[] = {
      {1, 2}, {1, 1.5L}, {1, 1}, {0, 0}, {0, -1}, {-1, -1}, {std::nanl(""), 10}, {1, std::nanl("")}};
  for (auto [tv, th] : cases) {
    TSourceForm f;
    auto* c = f.Add<TDrivingCurve>();
    c->TSmooth = tv;
    c->TRunUp = th;
    EXPECT_FALSE(c->CanSimulate()) << tv << " " << th;
    ASSERT_EQ(f.Ui.Boxes().size(), 1u);
    EXPECT_EQ(f.Ui.Boxes()[0].Text, "FAHRKURVE: " + Txt(1115));
    for (long double t : {-1.0L, 0.0L, 0.5L, 1.0L, 1.75L, 2.0L, 30.0L})
      EXPECT_TRUE(std::isfinite(c->ValueAt(t))) << tv << " " << th << " t = " << t;
  }
  TSourceForm f;
  EXPECT_TRUE(f.Add<TDrivingCurve>()->CanSimulate());
}

TEST(DrivingCurve, RecordsOutsideTheRefusedOnesRunByTheTable) {
  // A = 1. TV = -1, TH = 10: D = 11, d = -1/22, so the middle piece -1/22 + (t + 1)/11 runs
  // up to t = TH - TV = 11. An infinite TH: D infinite, the curve stays 0. TV = 0, TH = 10: the
  // pieces that divide by TV cover no time of a run, the middle piece is the ramp t / 10.
  const long double inf = std::numeric_limits<long double>::infinity();
  struct TCase {
    long double TV, TH, T, Y;
  } cases[] = {
      {-1, 10, 0, 1.0L / 22},  {-1, 10, 5, 0.5L},  {-1, 10, 10, 21.0L / 22},
      {-1, 10, 11, 1},         {-1, 10, 20, 1},    {1, inf, 0, 0},
      {1, inf, 5, 0},          {1, inf, 1e6L, 0},
      {0, 10, 0, 0},           {0, 10, 1, 0.1L},   {0, 10, 9.5L, 0.95L},
      {0, 10, 10, 1},          {0, 10, 30, 1},     {0, 10, -1, 0},
  };
  for (const auto& k : cases) {
    TSourceForm f;
    auto* c = f.Add<TDrivingCurve>();
    c->TSmooth = k.TV;
    c->TRunUp = k.TH;
    EXPECT_TRUE(c->CanSimulate()) << k.TV << " " << k.TH;
    EXPECT_TRUE(f.Ui.Boxes().empty());
    EXPECT_NEAR(c->ValueAt(k.T), k.Y, 1e-18L) << k.TV << " " << k.TH << " t = " << k.T;
  }
}

TEST(Vco, ConstantInputMatchesTheClosedForm) {
  const auto rows = ReadTable("vco.csv");
  ASSERT_FALSE(rows.empty());
  size_t r = 0;
  while (r < rows.size()) {
    TSourceForm f;
    auto* u = f.Add<TConst>();
    auto* v = f.Add<TVCO>();
    v->BaseOmega = Num(rows[r][0]);
    v->Amplitude = Num(rows[r][1]);
    v->Offset = Num(rows[r][2]);
    v->Exponential = static_cast<uint8_t>(std::stoi(rows[r][3]));
    const long double input = Num(rows[r][4]);
    f.Form.StepSize = Num(rows[r][5]);
    u->Outputs[1] = input;
    Wire(u, 1, v, 1);
    const std::string key = rows[r][0] + rows[r][3] + rows[r][4];
    std::map<int, long double> expected;
    for (; r < rows.size() && rows[r][0] + rows[r][3] + rows[r][4] == key; ++r)
      expected[std::stoi(rows[r][6])] = Num(rows[r][7]);
    v->InitSimulation();
    EXPECT_EQ(v->Outputs[1], v->Offset);
    const int last = expected.rbegin()->first;
    for (int n = 1; n <= last; ++n) {
      v->Simulate(n * f.Form.StepSize, f.Form.StepSize);
      EXPECT_GE(v->PhaseAngle, 0);
      EXPECT_LT(v->PhaseAngle, 2 * 3.14159265358979323846L);
      if (expected.count(n)) {
        EXPECT_NEAR(v->Outputs[1], expected[n], 1e-10L) << key << " step " << n;
      }
    }
  }
}

TEST(Vco, UnconnectedInputCountsAsOne) {
  for (uint8_t expo : {0, 1}) {
    TSourceForm f;
    f.Form.StepSize = 0.01L;
    auto* v = f.Add<TVCO>();
    v->Exponential = expo;
    v->BaseOmega = 2;
    v->InitSimulation();
    v->Simulate(0.01L, 0.01L);
    EXPECT_NEAR(v->LastOmega, expo ? 20 : 2, 1e-15L);
    EXPECT_NEAR(v->Outputs[1], std::sin(0.01L * v->LastOmega), 1e-15L);
  }
}

TEST(Vco, StepControlUsesTheLastOmegaOfThePreviousRunAndRestores) {
  TSourceForm f;
  f.Form.StepSize = 0.1L;
  auto* u = f.Add<TConst>();
  auto* v = f.Add<TVCO>();
  v->StepControl = 1;
  Wire(u, 1, v, 1);
  auto run = [&](long double input) {
    u->Outputs[1] = input;
    v->PrepareSimulation2();
    const long double used = f.Form.StepSize;
    v->InitSimulation();
    for (int n = 1; n <= 3; ++n) v->Simulate(n * used, used);
    v->AfterSimulation();
    return used;
  };
  v->BaseOmega = 10;
  EXPECT_EQ(run(1), 0.1L);                // first run: the user's step size
  EXPECT_NEAR(run(1), 0.002L, 1e-18L);     // w / omega = 0.02 / 10
  EXPECT_EQ(f.Form.StepSize, 0.1L);        // restored after the run
  v->ResetLastFrequency();                 // a cleared Bode plot
  EXPECT_EQ(run(-1), 0.1L);
  EXPECT_EQ(run(1), 0.1L);                 // the last omega (-10) was not positive
  v->StepControl = 0;
  EXPECT_EQ(run(1), 0.1L);                 // control off
}
