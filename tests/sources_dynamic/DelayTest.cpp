// Dead time and unit delay: exact shifts of their input.
#include <gtest/gtest.h>

#include <cmath>

#include "RunFixture.h"
#include "blocks/sources_dynamic/BlockSupport.h"
#include "blocks/sources_dynamic/Delay.h"
#include "blocks/sources_dynamic/TransFct.h"

using namespace velix;
using namespace velix::blocks;
using namespace velix::blocks::test;

namespace {

long double Wave(long double t) { return std::sin(3 * t) + 0.25L * t; }

}  // namespace

TEST(DeadTime, DelaysByRoundedStepsExactly) {
  struct TCase {
    long double Tt, H;
    int N;
  };
  // 1.25/0.5 = 2.5 and 1.75/0.5 = 3.5 round to the even 2 and 4.
  for (const TCase c : {TCase{1, 0.1L, 10}, TCase{1.25L, 0.5L, 2}, TCase{1.75L, 0.5L, 4},
                        TCase{0.1L, 0.1L, 1}}) {
    TMainForm form;
    SetRun(form, c.H, 40, 0);
    auto* src = Add(form, new TSignal(&form, Wave));
    auto* dt = Add(form, new TDeadTime(&form));
    dt->K = 2, dt->Tt = c.Tt, dt->Y0 = 1;
    auto* probe = Add(form, new TProbe(&form));
    auto* in = Add(form, new TProbe(&form));
    Wire(form, src, 1, dt, 1);
    Wire(form, dt, 1, probe, 1);
    Wire(form, src, 1, in, 1);
    EXPECT_TRUE(dt->HasDelay());
    ASSERT_TRUE(RunSystem(form));
    const auto& y = (*probe)[1];
    const auto& u = (*in)[1];
    EXPECT_EQ(y[0], 1) << "y(t=0) is Y0 itself";
    for (int k = 1; k < c.N; ++k) EXPECT_EQ(y[k], 2) << k;
    for (int k = c.N; k <= 40; ++k) EXPECT_EQ(y[k], 2 * u[k - c.N]) << c.Tt << " " << k;
    EXPECT_TRUE(dt->Buffer.empty()) << "the buffer lives only during a run";
  }
}

TEST(DeadTime, WithoutBufferPassesTheInputOfTheSameStep) {
  TMainForm form;
  SetRun(form, 0.1L, 10, 0);
  auto* src = Add(form, new TSignal(&form, Wave));
  auto* dt = Add(form, new TDeadTime(&form));
  dt->K = -3, dt->Tt = 0.05L;  // not more than h/2
  auto* probe = Add(form, new TProbe(&form));
  Wire(form, src, 1, dt, 1);
  Wire(form, dt, 1, probe, 1);
  EXPECT_FALSE(dt->HasDelay());
  ASSERT_TRUE(RunSystem(form));
  for (int k = 0; k <= 10; ++k) EXPECT_EQ((*probe)[1][k], -3 * Wave(k * 0.1L)) << k;
}

TEST(UnitDelay, SamplesAndHoldsEachChannel) {
  struct TCase {
    long double T, H;
    bool SampleIsStep;
    int Period;  // in steps
  };
  for (const TCase c : {TCase{1, 1, false, 1}, TCase{0.5L, 0.1L, false, 5},
                        TCase{7, 0.01L, true, 1}, TCase{0.3L, 0.1L, false, 3}}) {
    TMainForm form;
    SetRun(form, c.H, 30, 0);
    auto* ud = Add(form, new TUnitDelay(&form));
    ud->NumInputs = ud->NumOutputs = 5;
    ud->T = c.T, ud->SampleIsStep = c.SampleIsStep;
    auto* probe = Add(form, new TProbe(&form, 5));
    auto* in = Add(form, new TProbe(&form, 5));
    for (int ch = 1; ch <= 5; ++ch) {
      ud->Y0[ch] = -ch;
      auto* src = Add(form, new TSignal(&form, [ch](long double t) { return Wave(t * ch); }));
      Wire(form, src, 1, ud, ch);
      Wire(form, src, 1, in, ch);
      Wire(form, ud, ch, probe, ch);
    }
    TScriptedUiServices ui;
    form.Ui = &ui;
    ASSERT_TRUE(RunSystem(form, ui));
    EXPECT_TRUE(ui.Boxes().empty());
    form.Ui = nullptr;
    if (c.SampleIsStep) {
      EXPECT_EQ(ud->T, c.H);
    }
    const int p = c.Period;
    for (int ch = 1; ch <= 5; ++ch) {
      const auto& y = (*probe)[ch];
      const auto& u = (*in)[ch];
      for (int k = 0; k < p; ++k) EXPECT_EQ(y[k], -ch) << k;
      // Sample s at step s p shows the input at the start of its period, step (s - 1) p.
      for (int k = p; k <= 30; ++k) EXPECT_EQ(y[k], u[(k / p - 1) * p]) << ch << " " << k;
    }
  }
}

TEST(UnitDelay, SampleTimeThatIsNoMultipleOfTheStepAsks) {
  // The unit delay and the z-transfer function ask the same question; 0.3 = 3 h passes.
  for (bool z : {false, true}) {
    for (int answer : {IDYES, IDNO}) {
      TMainForm form;
      UseNumberedTexts();
      SetRun(form, 0.1L, 10, 0);
      model::TBlock* b;
      if (z) {
        auto* ok = Add(form, new TZTransFct(&form));
        ok->T = 0.3L;
        auto* ztf = Add(form, new TZTransFct(&form));
        ztf->T = 0.25L;
        b = ztf;
      } else {
        auto* ud = Add(form, new TUnitDelay(&form));
        ud->T = 0.25L;
        b = ud;
      }
      TScriptedUiServices ui;
      ui.QueueAnswer(answer);
      form.Ui = &ui;
      EXPECT_EQ(RunSystem(form, ui), answer == IDYES);
      ASSERT_EQ(ui.Boxes().size(), 1u);
      EXPECT_EQ(ui.Boxes()[0].Text, b->BlockName + ": #1106");
      EXPECT_EQ(ui.Boxes()[0].Caption, "#1001");
      EXPECT_EQ(ui.Boxes()[0].Flags, MB_YESNO | MB_ICONQUESTION);
      form.Ui = nullptr;
    }
  }
}

TEST(UnitDelay, LongPeriodsSampleOnTheirStepDespiteRoundingOfTheElapsedTime) {
  // The elapsed time of a period is a sum of many step sizes; its rounding error must not move
  // a sample to the next step.
  for (const auto& [T, h] : {std::pair{10.0L, 1e-4L}, std::pair{1000.0L, 0.1L}, std::pair{5000.0L, 0.05L}}) {
    TMainForm form;
    const int period = static_cast<int>(std::lround(T / h));
    SetRun(form, h, 2 * period, 0);
    auto* src = Add(form, new TSignal(&form, [](long double t) { return t; }));
    auto* ud = Add(form, new TUnitDelay(&form));
    auto* z = Add(form, new TZTransFct(&form));
    ud->T = T;
    z->T = T;
    z->A = {0, 1, 0, 0, 0, 0, 0, 0, 0};  // 1/z
    Wire(form, src, 1, ud, 1);
    Wire(form, src, 1, z, 1);
    InitAll(form);
    std::vector<int> udSteps, zSteps;
    long double udLast = ud->Outputs[1], zLast = z->Outputs[1];
    for (int k = 1; k <= 2 * period; ++k) {
      StepAll(form, k);
      if (ud->Outputs[1] != udLast) udSteps.push_back(k), udLast = ud->Outputs[1];
      if (z->Outputs[1] != zLast) zSteps.push_back(k), zLast = z->Outputs[1];
    }
    EXPECT_EQ(udSteps, (std::vector<int>{2 * period})) << T << " " << h;  // first sample holds u(0) = 0
    EXPECT_EQ(zSteps, (std::vector<int>{2 * period})) << T << " " << h;
  }
}

TEST(UnitDelay, AnUnevenPeriodSamplesAtTheFirstStepAfterItHasPassed) {
  // A period just above a whole number of steps is not due at that step: the tolerance is the
  // rounding of the summed steps, not a share of the step. With h = 1 and T = 1.0000005 the
  // samples fall on steps 2, 4, 6, ...; with h = 0.1 and T = 0.20000005 on steps 3, 6, ...
  // Each holds the input from the start of its period (the step count), so the output first
  // changes at the second sample.
  struct Case {
    long double T, h;
    std::vector<int> Changes;
  };
  for (const Case& c : {Case{1.0000005L, 1.0L, {4, 6, 8}}, Case{0.20000005L, 0.1L, {6}}}) {
    const long double T = c.T, h = c.h;
    TMainForm form;
    SetRun(form, h, 8, 0);
    auto* src = Add(form, new TSignal(&form, [h](long double t) { return std::round(t / h); }));
    auto* ud = Add(form, new TUnitDelay(&form));
    auto* z = Add(form, new TZTransFct(&form));
    ud->T = T;
    z->T = T;
    z->A = {0, 1, 0, 0, 0, 0, 0, 0, 0};  // 1/z
    Wire(form, src, 1, ud, 1);
    Wire(form, src, 1, z, 1);
    InitAll(form);
    std::vector<int> udSteps, zSteps;
    long double udLast = ud->Outputs[1], zLast = z->Outputs[1];
    for (int k = 1; k <= 8; ++k) {
      StepAll(form, k);
      if (ud->Outputs[1] != udLast) udSteps.push_back(k), udLast = ud->Outputs[1];
      if (z->Outputs[1] != zLast) zSteps.push_back(k), zLast = z->Outputs[1];
    }
    EXPECT_EQ(udSteps, c.Changes) << static_cast<double>(T);
    EXPECT_EQ(zSteps, c.Changes) << static_cast<double>(T);
  }
}
