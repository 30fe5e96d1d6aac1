// The dynamic block base stepping a transfer function with each integration method.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>

#include "ModelFixture.h"
#include "model/DynamicBlock.h"
#include "model/DynamicIntegration.h"

using namespace velix;
using namespace velix::model;
using namespace velix::model::test;

namespace {

// (b0 + b1 s) / (a0 + a1 s) with the contract of CalculateParameters.
struct FirstOrder : TDynamicBlock {
  FirstOrder(TMainForm* f, long double b0, long double b1, long double a0, long double a1)
      : TDynamicBlock(f, "LEADLAG", 316, 1, 1, 0, 0, 72, 52, false, -1) {
    B[0] = b0;
    B[1] = b1;
    A[0] = a0;
    A[1] = a1;
  }
  void ComputeTransferFunction() override {
    Order = 1;
    NumDegree = B[1] != 0 ? 1 : 0;
    if (Owner()->IntegrationMethod == imMatrixExp) BuildDiscreteModel();
  }
  void InitSimulation() override {
    TDynamicBlock::InitSimulation();
    CalculateParameters();
    Outputs[1] = 0;
  }
};

struct Gain : TDynamicBlock {
  explicit Gain(TMainForm* f) : TDynamicBlock(f, "P", 317, 1, 1, 0, 0, 72, 52, false, -1) {
    A[0] = 4;
    B[0] = 2;
  }
};

}  // namespace

TEST(DynamicBlock, FirstOrderLagFirstStepByMethod) {
  // The matrix exponential's series for A = (-1), h = 0.1 ends after the term for i = 6: the
  // state is the integral's sum 0.1 - 0.1^2/2! + ... - 0.1^6/6!, within 1e-10 of 1 - e^(-0.1).
  long double series = 0, term = 1;
  for (int i = 1; i <= 6; ++i) {
    term *= 0.1L / i;
    series += i % 2 ? term : -term;
  }
  ASSERT_NEAR(series, -std::expm1(-0.1L), 1e-10L);
  const long double expected[3] = {0.1L, 0.0951625L, series};
  for (int method = 0; method < 3; ++method) {
    TMainForm form;
    form.IntegrationMethod = static_cast<uint8_t>(method);
    TBlock* src = AddBlock(form, 0, 0, 0, 1);
    auto* lag = new FirstOrder(&form, 1, 0, 1, 1);
    form.BlockList.Add(lag);
    Connect(form, src, 1, lag, 1);
    src->Outputs[1] = 1;
    lag->InitSimulation();
    lag->BeginStep();
    src->Outputs[1] = 0;  // the state advances with the latched input
    lag->Simulate(0, 0.1L);
    EXPECT_NEAR(At(lag->X, 1), expected[method], 8 * LDBL_EPSILON) << method;
    EXPECT_NEAR(lag->Outputs[1], expected[method], 8 * LDBL_EPSILON) << method;
  }
}

TEST(DynamicBlock, FeedThroughUsesThePresentInput) {
  TMainForm form;
  TBlock* src = AddBlock(form, 0, 0, 0, 1);
  auto* dt = new FirstOrder(&form, 0, 1, 1, 1);  // s / (1 + s)
  form.BlockList.Add(dt);
  Connect(form, src, 1, dt, 1);
  dt->InitSimulation();
  src->Outputs[1] = 1;
  dt->BeginStep();
  src->Outputs[1] = 3;
  dt->Simulate(0, 0.1L);
  // Euler: x* = 0.1 * 1; y = (b0 - b1 a0) x* + b1 v = -0.1 + 3.
  EXPECT_NEAR(dt->Outputs[1], 2.9L, 4 * LDBL_EPSILON);
  src->Passive = true;  // a passive source reads as 0
  dt->Simulate(0, 0.1L);
  EXPECT_LT(std::fabs(dt->Outputs[1]), 0.2L);
}

TEST(DynamicBlock, OrderZeroIsAGainOnThePresentInput) {
  for (uint8_t method : {0, 1, 2}) {
    TMainForm form;
    form.IntegrationMethod = method;
    TBlock* src = AddBlock(form, 0, 0, 0, 1);
    auto* g = new Gain(&form);
    form.BlockList.Add(g);
    Connect(form, src, 1, g, 1);
    g->InitSimulation();
    src->Outputs[1] = 3;
    g->BeginStep();
    g->Simulate(0, 0.1L);
    EXPECT_EQ(g->Outputs[1], 1.5L);
  }
}

TEST(DynamicBlock, RungeKuttaExtrapolatesFromThePreviousInput) {
  TMainForm form;
  form.IntegrationMethod = imRungeKutta;
  TBlock* src = AddBlock(form, 0, 0, 0, 1);
  auto* lag = new FirstOrder(&form, 1, 0, 1, 1);
  form.BlockList.Add(lag);
  Connect(form, src, 1, lag, 1);
  lag->InitSimulation();
  EXPECT_EQ(lag->UPrev, kUPrevUnset);
  src->Outputs[1] = 1;
  lag->BeginStep();
  lag->Simulate(0, 0.1L);
  EXPECT_EQ(lag->UPrev, 1.0L);
  const long double x1 = At(lag->X, 1);
  src->Outputs[1] = 2;
  lag->BeginStep();
  lag->Simulate(0.1L, 0.1L);
  TVector x{}, expect{};
  At(x, 1) = x1;
  RungeKuttaStep(1, lag->A, x, 2, 1, 0.1L, expect);
  EXPECT_EQ(At(lag->X, 1), At(expect, 1));
  lag->StateToInitialValues();
  EXPECT_EQ(At(lag->X0, 1), At(expect, 1));
}

// Coefficients left above the degrees (a degree lowered in a dialog) are cleared by the step, with
// every method; those up to the degrees stay.
TEST(DynamicBlock, StepClearsTheCoefficientsAboveTheDegrees) {
  for (uint8_t method : {0, 1, 2}) {
    TMainForm form;
    form.IntegrationMethod = method;
    auto* lag = new FirstOrder(&form, 1, 0, 1, 2);  // 1 / (1 + 2 s)
    form.BlockList.Add(lag);
    for (int i = 2; i <= kMaxOrder; ++i) {
      lag->B[i] = 7;
      lag->A[i] = 9;
    }
    lag->InitSimulation();
    lag->BeginStep();
    lag->Simulate(0, 0.1L);
    EXPECT_EQ(lag->B[0], 1.0L) << int{method};
    EXPECT_EQ(lag->A[0], 1.0L) << int{method};
    EXPECT_EQ(lag->A[1], 2.0L) << int{method};
    for (int i = 1; i <= kMaxOrder; ++i) EXPECT_EQ(lag->B[i], 0.0L) << int{method} << " b" << i;
    for (int i = 2; i <= kMaxOrder; ++i) EXPECT_EQ(lag->A[i], 0.0L) << int{method} << " a" << i;
  }
}

// A parameter change in a paused run (CalculateParameters) clears what lies above the new
// degrees at once: the code generator may read the coefficients before the next step.
TEST(DynamicBlock, ParameterChangeClearsTheCoefficientsAboveTheDegrees) {
  TMainForm form;
  form.IntegrationMethod = imRungeKutta;
  auto* lag = new FirstOrder(&form, 1, 3, 1, 2);  // (1 + 3 s) / (1 + 2 s)
  form.BlockList.Add(lag);
  lag->InitSimulation();
  ASSERT_EQ(lag->NumDegree, 1);
  lag->B[1] = 0;  // the numerator's degree lowered, a stale coefficient left above both degrees
  lag->A[4] = 9;
  lag->CalculateParameters();
  EXPECT_EQ(lag->NumDegree, 0);
  for (int i = 1; i <= kMaxOrder; ++i) EXPECT_EQ(lag->B[i], 0.0L) << "b" << i;
  for (int i = 2; i <= kMaxOrder; ++i) EXPECT_EQ(lag->A[i], 0.0L) << "a" << i;
  EXPECT_EQ(lag->A[1], 2.0L);
}

// Coefficients whose quotient overflows the extended range (a0 = 1e4000, a1 = 1e-4000, both
// readable from a record) give an infinite state matrix: the matrix-exponential preparation
// still returns, and the run's range check then stops the run at this block.
TEST(DynamicBlock, QuotientsBeyondTheExtendedRangeAreLeftToTheRangeCheck) {
  for (uint8_t method : {0, 1, 2}) {
    TMainForm form;
    form.IntegrationMethod = method;
    TBlock* src = AddBlock(form, 0, 0, 0, 1);
    auto* lag = new FirstOrder(&form, 1, 0, 1e4000L, 1e-4000L);
    form.BlockList.Add(lag);
    Connect(form, src, 1, lag, 1);
    src->Outputs[1] = 1;
    lag->InitSimulation();
    lag->BeginStep();
    lag->Simulate(0, 0.1L);
    EXPECT_FALSE(lag->OutputsInRange()) << int{method};
  }
}

// The first-order Runge-Kutta step gives the general step's state and output bit for bit, the
// sign of a zero included (the stages' sums start from +0, which turns a product of -0 into +0).
TEST(DynamicBlock, FirstOrderRungeKuttaMatchesTheGeneralStepBitForBit) {
  struct TCase {
    long double x, uPrev, u, h, b0, b1, a0;
  };
  const TCase cases[] = {
      {-0.0L, 0.0L, -0.0L, 0.1L, 1, 0, 1},         // every stage -0 - (+0), the state stays -0
      {0.3L, kUPrevUnset, 1, 0.1L, 1, 0, 20},       // first step: no previous input yet
      {-2.5L, 3, -7, 0.25L, 0.5L, 2, 3},            // with feed-through
      {1e300L, -1e300L, 2, 1e-3L, 1, 0, 1e-3L},     // far from 1 in both directions
      {1e-4940L, 0, 1e-4945L, 0.001L, 1, 0, 0.5L},  // subnormal state and input
  };
  for (const TCase& c : cases) {
    TMainForm form;
    form.IntegrationMethod = imRungeKutta;
    TBlock* src = AddBlock(form, 0, 0, 0, 1);
    auto* lag = new FirstOrder(&form, c.b0, c.b1, c.a0, 1);
    form.BlockList.Add(lag);
    Connect(form, src, 1, lag, 1);
    lag->InitSimulation();
    At(lag->X, 1) = c.x;
    lag->UPrev = c.uPrev;
    src->Outputs[1] = c.u;
    lag->BeginStep();
    lag->Simulate(0, c.h);

    TVector x{}, expect{};
    At(x, 1) = c.x;
    RungeKuttaStep(1, lag->A, x, c.u, c.uPrev, c.h, expect);
    const long double y = CanonicalOutput(1, lag->A, lag->B, expect, c.u);
    const auto bits = [](long double v) {
      unsigned char b[10];
      std::memcpy(b, &v, sizeof b);
      return std::string(reinterpret_cast<const char*>(b), sizeof b);
    };
    EXPECT_EQ(bits(At(lag->X, 1)), bits(At(expect, 1))) << c.x << " " << c.u;
    EXPECT_EQ(bits(lag->Outputs[1]), bits(y)) << c.x << " " << c.u;
    EXPECT_EQ(lag->UPrev, c.u);
  }
}
