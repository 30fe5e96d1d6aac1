// P, I, resettable I, D and the PID controllers against their closed forms.
#include <gtest/gtest.h>

#include <cmath>

#include "RunFixture.h"
#include "blocks/sources_dynamic/Elementary.h"
#include "blocks/sources_dynamic/InduPID.h"
#include "blocks/sources_dynamic/PID.h"

using namespace velix;
using namespace velix::blocks;
using namespace velix::blocks::test;

namespace {

constexpr long double kEps = 1e-15L;

}  // namespace

TEST(Integrator, EulerAndTwoStepFormulaWithLimits) {
  for (int method : {0, 1}) {
    TMainForm form;
    SetRun(form, 0.1L, 40, method);
    // A ramp: Euler sums h u_(k-1); the two-step formula is exact for it after the first step.
    auto* src = Add(form, new TSignal(&form, [](long double t) { return t; }));
    auto* in = Add(form, new TInt(&form));
    in->TI = 2, in->Y0 = 0.5L, in->YMax = 1;
    Wire(form, src, 1, in, 1);
    InitAll(form);
    EXPECT_EQ(in->Outputs[1], 0.5L);
    long double expected = 0.5L;
    for (int k = 1; k <= 40; ++k) {
      StepAll(form, k);
      const long double u = (k - 1) * 0.1L, uPrev = k == 1 ? u : (k - 2) * 0.1L;
      expected += method == 0 ? 0.1L / 2 * u : 0.1L / 2 * (1.5L * u - 0.5L * uPrev);
      expected = std::min(expected, 1.0L);
      EXPECT_NEAR(in->Outputs[1], expected, kEps) << method << " " << k;
    }
    EXPECT_EQ(in->Outputs[1], 1) << "stops at the limit exactly";
  }
}

TEST(Integrator, NegativeInputLeavesTheLimitAtOnceAndOutsideStartIsKept) {
  TMainForm form;
  SetRun(form, 0.1L, 10, 0);
  long double level = 1;
  auto* src = Add(form, new TSignal(&form, [&level](long double) { return level; }));
  auto* in = Add(form, new TInt(&form));
  in->YMax = 1, in->Y0 = 3;  // starts above the limit
  Wire(form, src, 1, in, 1);
  InitAll(form);
  StepAll(form, 1);
  EXPECT_EQ(in->Outputs[1], 3) << "held: outside and still pushing outwards";
  level = -1;
  StepAll(form, 2);  // the latched input is still +1
  EXPECT_EQ(in->Outputs[1], 3);
  StepAll(form, 3);
  EXPECT_NEAR(in->Outputs[1], 2.9L, kEps) << "not pulled in to the limit";
}

TEST(ResettableIntegrator, RisingEdgeResetsOnceAfterTheStepsIntegration) {
  TMainForm form;
  SetRun(form, 0.5L, 12, 0);
  auto* one = Add(form, new TSignal(&form, [](long double) { return 1.0L; }));
  auto* reset = Add(form, new TSignal(&form, [](long double t) { return t >= 3 ? 5.0L : 0.0L; }));
  auto* ri = Add(form, new TResInt(&form));
  ri->Y0 = 10;
  Wire(form, one, 1, ri, 1);
  Wire(form, reset, 1, ri, 2);
  InitAll(form);
  for (int k = 1; k <= 12; ++k) {
    StepAll(form, k);
    const long double t = k * 0.5L;
    const long double expected = t < 3 ? 10 + t : (t == 3 ? 10 : 10 + (t - 3));
    EXPECT_NEAR(ri->Outputs[1], expected, kEps) << t;
  }
}

TEST(Differentiator, BackwardDifferenceOfOneStep) {
  TMainForm form;
  SetRun(form, 0.1L, 5, 0);
  auto* src = Add(form, new TSignal(&form, [](long double t) { return 2 * t; }));
  auto* d = Add(form, new TD(&form));
  d->TV = 3, d->Y0 = 7;
  auto* open = Add(form, new TD(&form));
  Wire(form, src, 1, d, 1);
  InitAll(form);
  EXPECT_EQ(d->Outputs[1], 7);
  for (int k = 1; k <= 5; ++k) {
    StepAll(form, k);
    EXPECT_NEAR(d->Outputs[1], 6, 1e-14L) << k;
    EXPECT_EQ(open->Outputs[1], 0);
  }
  EXPECT_FALSE(d->HasDelay());
}

TEST(Proportional, GainWithoutDelay) {
  TMainForm form;
  SetRun(form, 0.1L, 3, 0);
  auto* src = Add(form, new TSignal(&form, [](long double t) { return 1 + t; }));
  auto* p = Add(form, new TP(&form));
  p->KR = -1;
  auto* probe = Add(form, new TProbe(&form));
  Wire(form, src, 1, p, 1);
  Wire(form, p, 1, probe, 1);
  ASSERT_TRUE(RunSystem(form));
  for (int k = 0; k <= 3; ++k) EXPECT_EQ((*probe)[1][k], -(1 + k * 0.1L));
}

TEST(PID, DefaultsWithAConstantError) {
  TMainForm form;
  SetRun(form, 0.1L, 5, 0);
  auto* src = Add(form, new TSignal(&form, [](long double) { return 1.0L; }));
  auto* pid = Add(form, new TPID(&form));
  Wire(form, src, 1, pid, 1);
  InitAll(form);
  EXPECT_EQ(pid->Alpha, 0) << "TVz below h/ln(1.7e38): ideal difference quotient";
  EXPECT_NEAR(pid->Outputs[1], 11, kEps);
  for (int k = 1; k <= 5; ++k) {
    StepAll(form, k);
    EXPECT_NEAR(pid->Outputs[1], 1 + 0.1L * k, 4 * kEps) << k;
  }
}

TEST(PID, PartsMatchTheirClosedFormsOnARamp) {
  // e = r t. P = KR r t; I by Euler = Y0 + KR h/TN r h k(k-1)/2; the lagged derivative of a
  // ramp is KR TV r (1 - e^(-t/TVz)) exactly at the sampling instants.
  const long double r = 0.7L, h = 0.05L, KR = 2, TN = 1.5L, TV = 0.8L, TVz = 0.3L, Y0 = 0.25L;
  struct TParts {
    bool P, I, D;
  };
  for (const TParts parts : {TParts{true, false, false}, TParts{false, true, false},
                             TParts{false, false, true}, TParts{true, true, true}}) {
    TMainForm form;
    SetRun(form, h, 100, 0);
    auto* src = Add(form, new TSignal(&form, [r](long double t) { return r * t; }));
    auto* pid = Add(form, new TPID(&form));
    pid->KR = KR, pid->TN = TN, pid->TV = TV, pid->TVz = TVz, pid->Y0 = Y0;
    pid->POn = parts.P, pid->IOn = parts.I, pid->DOn = parts.D;
    auto* probe = Add(form, new TProbe(&form));
    Wire(form, src, 1, pid, 1);
    Wire(form, pid, 1, probe, 1);
    EXPECT_EQ(pid->HasDelay(), !parts.P && !parts.D);
    ASSERT_TRUE(RunSystem(form));
    for (int k = 0; k <= 100; ++k) {
      const long double t = k * h;
      long double y = 0;
      if (parts.P) y += KR * r * t;
      if (parts.I) y += Y0 + KR * h / TN * r * h * k * (k - 1) / 2;
      if (parts.D) y += KR * TV * r * -std::expm1(-t / TVz);
      EXPECT_NEAR((*probe)[1][k], y, 1e-14L * (1 + std::fabs(y)))
          << parts.P << parts.I << parts.D << " k=" << k;
    }
  }
}

TEST(PID, LimitsWithHaltAndResetAntiWindup) {
  // KR = 0.5, TN = 1, h = 0.1 (CI = 0.05), limits -1 .. 1; the error is +1 until t = 3, then -1.
  for (uint8_t mode : {0, 1}) {
    TMainForm form;
    SetRun(form, 0.1L, 40, 0);
    auto* src = Add(form, new TSignal(&form, [](long double t) { return t < 2.95L ? 1.0L : -1.0L; }));
    auto* pid = Add(form, new TPID(&form));
    pid->KR = 0.5L, pid->TN = 1, pid->DOn = false, pid->Limit = true, pid->AWMode = mode;
    pid->YMin = -1, pid->YMax = 1;
    Wire(form, src, 1, pid, 1);
    InitAll(form);
    EXPECT_NEAR(pid->Outputs[1], 0.5L, kEps);
    for (int k = 1; k <= 31; ++k) {
      StepAll(form, k);
      if (k >= 10 && k < 30) {
        EXPECT_EQ(pid->Outputs[1], 1) << int(mode) << " " << k;
        if (mode == 1) {
          EXPECT_NEAR(pid->YI, 0.5L, kEps) << "P + I held at the limit";
        }
        if (mode == 0 && k >= 20) {
          EXPECT_EQ(pid->YI, 1) << "I held inside the limits";
        }
      }
    }
    // Step 30 still integrates the +1 latched at its start; then the error's sign shows.
    const long double at31 = mode == 0 ? 0.45L : 0.0L;
    EXPECT_NEAR(pid->Outputs[1], at31, 4 * kEps) << "reset leaves the limit at once";
  }
}

// The limitation with the anti-windup modes as stored: halt clamps the integral part, reset
// sets it to y - YP, any other mode (only an edited file holds one) leaves it as it is. The PID,
// the adaptive and the industrial PID share this step.
TEST(PID, AntiWindupActsOnlyForModesZeroAndOne) {
  struct Case {
    uint8_t Mode;
    bool IOn;
    long double Out, YI;
  };
  // YP 0.5 and YI 1.5 against the limits -1 .. 1, no D part.
  const Case cases[] = {{0, true, 1, 1}, {1, true, 1, 0.5L}, {2, true, 1, 1.5L},
                        {255, true, 1, 1.5L}, {1, false, 1, 1.5L}, {0, false, 1, 1.5L}};
  for (const Case& c : cases) {
    long double yi = 1.5L;
    EXPECT_EQ(CombinePidParts(0.5L, yi, 0, true, c.IOn, c.Mode, -1, 1), c.Out) << int(c.Mode) << c.IOn;
    EXPECT_EQ(yi, c.YI) << int(c.Mode) << c.IOn;
  }
  // A PID with mode 2 integrates on at the limit: YI grows by CI = 0.05 every step.
  TMainForm form;
  SetRun(form, 0.1L, 40, 0);
  auto* src = Add(form, new TSignal(&form, [](long double) { return 1.0L; }));
  auto* pid = Add(form, new TPID(&form));
  pid->KR = 0.5L, pid->TN = 1, pid->DOn = false, pid->Limit = true, pid->AWMode = 2;
  pid->YMin = -1, pid->YMax = 1;
  Wire(form, src, 1, pid, 1);
  InitAll(form);
  for (int k = 1; k <= 30; ++k) StepAll(form, k);
  EXPECT_EQ(pid->Outputs[1], 1);
  EXPECT_NEAR(pid->YI, 1.5L, 1e-15L);
}

TEST(AdaptivePID, FollowsItsSchedulingInputs) {
  // Unconnected scheduling inputs: the plain PID.
  auto run = [](uint8_t variation, long double in2, long double in3, long double in5,
                bool connect) {
    TMainForm form;
    SetRun(form, 0.1L, 10, 0);
    auto* e = Add(form, new TSignal(&form, [](long double t) { return 1 + t; }));
    auto* s2 = Add(form, new TSignal(&form, [in2](long double) { return in2; }));
    auto* s3 = Add(form, new TSignal(&form, [in3](long double) { return in3; }));
    auto* s5 = Add(form, new TSignal(&form, [in5](long double) { return in5; }));
    auto* pid = Add(form, new TAdaPID(&form));
    pid->Variation = variation;
    pid->KR = 2, pid->TN = 0.5L, pid->TV = 0.2L, pid->TVz = 0.05L;
    pid->Limit = true, pid->YMin = -10, pid->YMax = 10;
    auto* probe = Add(form, new TProbe(&form));
    Wire(form, e, 1, pid, 1);
    if (connect) {
      Wire(form, s2, 1, pid, 2);
      Wire(form, s3, 1, pid, 3);
      Wire(form, s5, 1, pid, 5);
    }
    Wire(form, pid, 1, probe, 1);
    EXPECT_TRUE(RunSystem(form));
    // The form owns the block: hand back copies of what the checks need.
    struct TResult {
      std::vector<long double> Y;
      long double KREff, TNEff, CI;
    };
    return TResult{(*probe)[1], pid->KREff, pid->TNEff, pid->CI};
  };
  TMainForm plainForm;
  SetRun(plainForm, 0.1L, 10, 0);
  auto* e = Add(plainForm, new TSignal(&plainForm, [](long double t) { return 1 + t; }));
  auto* plain = Add(plainForm, new TPID(&plainForm));
  plain->KR = 2, plain->TN = 0.5L, plain->TV = 0.2L, plain->TVz = 0.05L;
  plain->Limit = true, plain->YMin = -10, plain->YMax = 10;
  auto* probe = Add(plainForm, new TProbe(&plainForm));
  Wire(plainForm, e, 1, plain, 1);
  Wire(plainForm, plain, 1, probe, 1);
  ASSERT_TRUE(RunSystem(plainForm));
  EXPECT_EQ(run(0, 0, 0, 0, false).Y, (*probe)[1]);
  EXPECT_EQ(run(0, 1, 1, 1, true).Y, (*probe)[1]);

  // Additive with input 2 at -KR: no P part and no integration, only the derivative part.
  const auto additive = run(1, -2, 0, 1, true);
  EXPECT_EQ(additive.KREff, 0);
  EXPECT_EQ(additive.CI, 0);
  EXPECT_EQ(additive.Y.back(), 0);
  // Input 3 at 0, multiplicative: TN is kept at 1e-20, the coefficient large but finite.
  const auto tnZero = run(0, 1, 0, 1, true);
  EXPECT_EQ(tnZero.TNEff, 1e-20L);
  EXPECT_TRUE(std::isfinite(tnZero.CI));
  // Input 5 at 0.5 halves both limits: held at 5.
  EXPECT_EQ(run(0, 1, 1, 0.5L, true).Y.back(), 5);
  // Input 2 at 3, multiplicative: three times the gain.
  EXPECT_EQ(run(0, 3, 1, 1, true).KREff, 6);
}

TEST(IndustrialPID, EqualsThePidOnTheErrorAndFollowsSlidersAndManualMode) {
  auto build = [](TMainForm& form, TInduPID*& pid, TProbe*& probe) {
    SetRun(form, 0.1L, 20, 0);
    auto* w = Add(form, new TSignal(&form, [](long double t) { return 2 + std::sin(t); }));
    auto* x = Add(form, new TSignal(&form, [](long double t) { return 0.5L * t; }));
    pid = Add(form, new TInduPID(&form));
    pid->KR = 1.5L, pid->TN = 0.7L, pid->TV = 0.3L, pid->TVz = 0.2L;
    probe = Add(form, new TProbe(&form, 2));
    Wire(form, w, 1, pid, 1);
    Wire(form, x, 1, pid, 2);
    Wire(form, pid, 1, probe, 1);
    Wire(form, pid, 2, probe, 2);
  };
  TMainForm form;
  TInduPID* indu = nullptr;
  TProbe* probe = nullptr;
  build(form, indu, probe);
  ASSERT_TRUE(RunSystem(form));

  TMainForm ref;
  SetRun(ref, 0.1L, 20, 0);
  auto* err = Add(ref, new TSignal(&ref, [](long double t) { return 2 + std::sin(t) - 0.5L * t; }));
  auto* pid = Add(ref, new TPID(&ref));
  pid->KR = 1.5L, pid->TN = 0.7L, pid->TV = 0.3L, pid->TVz = 0.2L;
  auto* refProbe = Add(ref, new TProbe(&ref));
  Wire(ref, err, 1, pid, 1);
  Wire(ref, pid, 1, refProbe, 1);
  ASSERT_TRUE(RunSystem(ref));
  for (int k = 0; k <= 20; ++k) {
    EXPECT_NEAR((*probe)[1][k], (*refProbe)[1][k], 1e-14L) << k;
    EXPECT_EQ((*probe)[2][k], 2 + std::sin(k * 0.1L)) << k;
  }

  // Sliders scale the parameters; a TN slider at 0 keeps TN at 0.001.
  indu->SliderKR = 0.5L, indu->SliderTN = 0, indu->SliderTV = 0.25L;
  indu->CalculateParameters();
  EXPECT_EQ(indu->KREff, 0.75L);
  EXPECT_EQ(indu->TNEff, 0.001L);
  EXPECT_EQ(indu->TVEff, 0.075L);

  // Manual mode: 0.3 * 10 whatever w and x are; the internal set point 0.3 * 50 = 15 at output 2.
  TMainForm manual;
  build(manual, indu, probe);
  indu->Manual = true, indu->SliderW = 0.3L, indu->WInternal = true, indu->WMax = 50;
  ASSERT_TRUE(RunSystem(manual));
  for (int k = 0; k <= 20; ++k) {
    EXPECT_EQ((*probe)[1][k], 0.3L * 10);
    EXPECT_EQ((*probe)[2][k], 0.3L * 50);
  }
  // The parts ran on meanwhile: the integral part holds the error integrated over the run.
  EXPECT_GT(indu->YI, 0);
}
