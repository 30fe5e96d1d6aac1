// The dynamic block base stepping a transfer function with each integration method.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "ModelFixture.h"
#include "model/DynamicBlock.h"
#include "model/DynamicBlockStep.h"
#include "model/DynamicIntegration.h"

using namespace velix;
using namespace velix::model;
using namespace velix::model::test;

namespace {

// (b0 + b1 s) / (a0 + a1 s) with the contract of CalculateParameters; with order 2 the
// denominator is a0 + a1 s + s^2.
struct FirstOrder : TDynamicBlock {
  FirstOrder(TMainForm* f, long double b0, long double b1, long double a0, long double a1, int order = 1)
      : TDynamicBlock(f, "LEADLAG", 316, 1, 1, 0, 0, 72, 52, false, -1) {
    Set(b0, b1, a0, a1, order);
  }
  // New coefficients during a run, formed as a parameter change forms them.
  void Change(long double b0, long double b1, long double a0, long double a1, int order) {
    Set(b0, b1, a0, a1, order);
    CalculateParameters();
  }
  void ComputeTransferFunction() override {
    Order = order_;
    NumDegree = B[1] != 0 ? 1 : 0;
    if (Owner()->IntegrationMethod == imMatrixExp) BuildDiscreteModel();
  }
  void Set(long double b0, long double b1, long double a0, long double a1, int order) {
    order_ = order;
    B[0] = b0;
    B[1] = b1;
    A[0] = a0;
    A[1] = a1;
    A[2] = order == 2 ? 1 : 0;
  }
  int order_ = 1;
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

// The Runge-Kutta step of order 1 and 2 gives the general step's state and output bit for bit,
// the sign of a zero included (the stages' sums start from +0, which turns a product of -0 into
// +0), through the block's Simulate and through the run's step alike. The input present when the
// block steps (v) may differ from the one latched at the step's start (u): a feed-through of
// weight zero still turns an input that is no finite number into not-a-number.
TEST(DynamicBlock, RungeKuttaMatchesTheGeneralStepBitForBit) {
  enum TSource { kConnected, kPassive, kUnconnected };
  const long double inf = std::numeric_limits<long double>::infinity();
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  // 80-bit forms no arithmetic makes: an unnormal (integer bit clear, exponent not zero), which
  // makes any arithmetic invalid, and a pseudo-denormal (integer bit set, exponent zero), which
  // the processor takes as the denormal of the same value.
  const auto extended = [](uint64_t significand, uint16_t signAndExponent) {
    long double v = 0;
    std::memcpy(&v, &significand, 8);
    std::memcpy(reinterpret_cast<unsigned char*>(&v) + 8, &signAndExponent, 2);
    return v;
  };
  const long double unnormal = extended(0x4000000000000000ULL, 0x3fff);
  const long double pseudoDenormal = extended(0x8000000000000001ULL, 0);
  const long double nextToUnset = std::nextafter(kUPrevUnset, inf);
  struct TCase {
    int order;
    long double x, uPrev, u, v, h, b0, b1, a0;
    TSource source;
  };
  const TCase cases[] = {
      {1, -0.0L, 0.0L, -0.0L, -0.0L, 0.1L, 1, 0, 1, kConnected},     // every stage -0 - (+0), the state stays -0
      {1, 0.0L, -0.0L, -0.0L, -0.0L, 0.1L, 1, 0, -1, kConnected},    // -0 latched, +0 state, negative quotient
      {1, -0.0L, kUPrevUnset, -0.0L, -0.0L, 0.1L, 1, 0, 1, kConnected},
      {1, 0.3L, 0.2L, -0.0L, -0.0L, 0.1L, 1, 0, 20, kConnected},      // -0 latched, a state
      {1, -0.0L, 1, 0.0L, 0.0L, 0.1L, 1, 0, 1, kConnected},           // +0 latched
      {1, 0.3L, kUPrevUnset, 1, 1, 0.1L, 1, 0, 20, kConnected},      // first step: no previous input yet
      {1, 0.3L, nextToUnset, 1, 1, 0.1L, 1, 0, 20, kConnected},      // next to the mark: a previous input
      {1, -2.5L, 3, -7, -7, 0.25L, 0.5L, 2, 3, kConnected},          // with feed-through
      {1, 1e300L, -1e300L, 2, 2, 1e-3L, 1, 0, 1e-3L, kConnected},    // far from 1 in both directions
      {1, 1e-4940L, 0, 1e-4945L, 1e-4945L, 0.001L, 1, 0, 0.5L, kConnected},  // subnormal state and input
      {1, 0.3L, 0.2L, 1, inf, 0.1L, 1, 0, 20, kConnected},           // present input infinite, no feed-through
      {1, 0.3L, 0.2L, 1, -inf, 0.1L, 1, 0, 20, kConnected},
      {1, 0.3L, 0.2L, 1, nan, 0.1L, 1, 0, 20, kConnected},
      {1, 0.3L, 0.2L, 1, unnormal, 0.1L, 1, 0, 20, kConnected},
      {1, 0.3L, 0.2L, 1, pseudoDenormal, 0.1L, 1, 0, 20, kConnected},
      {1, 0.3L, 0.2L, 1, -0.0L, 0.1L, 1, 0, 20, kConnected},
      {1, 0.3L, 0.2L, 1, inf, 0.1L, 1, 2, 20, kConnected},           // present input infinite, feed-through
      {1, 0.3L, 0.2L, nan, nan, 0.1L, 1, 0, 20, kConnected},         // latched not-a-number
      {1, 0.3L, 0.2L, 5, 5, 0.1L, 1, 2, 20, kPassive},               // a passive source gives 0
      {1, 0.3L, 0.2L, 5, 5, 0.1L, 1, 0, 20, kUnconnected},
      {2, 0.3L, kUPrevUnset, 1, 1, 0.1L, 1, 0, 20, kConnected},
      {2, -0.0L, 0.0L, -0.0L, -0.0L, 0.1L, 1, 0, 1, kConnected},
      {2, 0.3L, 0.2L, 1, inf, 0.1L, 1, 0, 20, kConnected},
      {2, 0.3L, 0.2L, 1, unnormal, 0.1L, 1, 0, 20, kConnected},
      {2, 0.3L, 0.2L, 1, 4, 0.1L, 1, 0, 20, kConnected},
  };
  const auto bits = [](long double v) {
    unsigned char b[10];
    std::memcpy(b, &v, sizeof b);
    return std::string(reinterpret_cast<const char*>(b), sizeof b);
  };
  for (const TCase& c : cases) {
    for (const bool runStep : {false, true}) {
      SCOPED_TRACE(testing::Message() << "order " << c.order << " x " << c.x << " u " << c.u << " v " << c.v
                                      << " source " << c.source << (runStep ? " run step" : " Simulate"));
      TMainForm form;
      form.IntegrationMethod = imRungeKutta;
      TBlock* src = AddBlock(form, 0, 0, 0, 1);
      auto* lag = new FirstOrder(&form, c.b0, c.b1, c.a0, 1, c.order);
      form.BlockList.Add(lag);
      if (c.source != kUnconnected) Connect(form, src, 1, lag, 1);
      src->Passive = c.source == kPassive;
      lag->InitSimulation();
      for (int i = 1; i <= c.order; ++i) At(lag->X, i) = c.x;
      std::memcpy(&lag->UPrev, &c.uPrev, sizeof(long double));
      src->Outputs[1] = c.u;
      lag->BeginStep();
      src->Outputs[1] = c.v;
      const long double h = c.h;
      if (runStep)
        lag->StepRungeKuttaHere(h);
      else
        lag->Simulate(0, h);

      const bool given = c.source == kConnected;
      TVector x{}, expect{};
      for (int i = 1; i <= c.order; ++i) At(x, i) = c.x;
      RungeKuttaStep(c.order, lag->A, x, given ? c.u : 0, c.uPrev, c.h, expect);
      const long double y = CanonicalOutput(c.order, lag->A, lag->B, expect, given ? c.v : 0);
      for (int i = 1; i <= c.order; ++i) EXPECT_EQ(bits(At(lag->X, i)), bits(At(expect, i))) << "x" << i;
      EXPECT_EQ(bits(lag->Outputs[1]), bits(y));
      EXPECT_EQ(bits(lag->UPrev), bits(given ? c.u : 0));
    }
  }
}

// A block whose transfer function changes between two steps of a run (a parameter changed by a
// PARMOD or an outside program) steps with the new one: a feed-through that comes or goes, an
// order that changes. Both steps are compared with the general step bit for bit.
TEST(DynamicBlock, RunStepFollowsATransferFunctionChangedBetweenSteps) {
  struct TCoefficients {
    long double b0, b1, a0;
    int order;
  };
  struct TCase {
    TCoefficients before, after;
  };
  const TCase cases[] = {
      {{1, 0, 20, 1}, {1, 2, 20, 1}},  // a feed-through comes
      {{1, 2, 20, 1}, {1, 0, 20, 1}},  // and goes
      {{1, 0, 20, 1}, {1, 0, 20, 2}},  // the order rises
      {{1, 0, 20, 2}, {1, 0, 20, 1}},  // and falls
  };
  const auto bits = [](long double v) {
    unsigned char b[10];
    std::memcpy(b, &v, sizeof b);
    return std::string(reinterpret_cast<const char*>(b), sizeof b);
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "b1 " << c.before.b1 << " -> " << c.after.b1 << ", order " << c.before.order
                                    << " -> " << c.after.order);
    TMainForm form;
    form.IntegrationMethod = imRungeKutta;
    TBlock* src = AddBlock(form, 0, 0, 0, 1);
    auto* lag = new FirstOrder(&form, c.before.b0, c.before.b1, c.before.a0, 1, c.before.order);
    form.BlockList.Add(lag);
    Connect(form, src, 1, lag, 1);
    lag->InitSimulation();
    const long double h = 0.1L;
    TVector x{};
    long double uPrev = kUPrevUnset;
    const long double inputs[2][2] = {{1, 3}, {2, 5}};  // latched, present
    for (int step = 0; step < 2; ++step) {
      const TCoefficients& k = step == 0 ? c.before : c.after;
      if (step == 1) lag->Change(k.b0, k.b1, k.a0, 1, k.order);
      src->Outputs[1] = inputs[step][0];
      lag->BeginStep();
      src->Outputs[1] = inputs[step][1];
      lag->StepRungeKuttaHere(h);

      TVector expect{};
      RungeKuttaStep(k.order, lag->A, x, inputs[step][0], uPrev, h, expect);
      const long double y = CanonicalOutput(k.order, lag->A, lag->B, expect, inputs[step][1]);
      for (int i = 1; i <= k.order; ++i) EXPECT_EQ(bits(At(lag->X, i)), bits(At(expect, i))) << "step " << step;
      EXPECT_EQ(bits(lag->Outputs[1]), bits(y)) << "step " << step;
      x = lag->X;
      uPrev = inputs[step][0];
    }
  }
}
