// The run steps the linear dynamic blocks without a virtual call: every one of them must come
// out of a run bit for bit as out of their own BeginStep and Simulate, a class derived from one
// with a step of its own keeps it, and a method changed between two steps holds from the next.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "blocks/sources_dynamic/Lag.h"
#include "blocks/sources_dynamic/LeadLag.h"
#include "blocks/sources_dynamic/TransFct.h"
#include "model/DynamicIntegration.h"
#include "tests/sources_dynamic/RunFixture.h"

namespace velix::blocks::test {
namespace {

// A smooth input that switches the integration method once its BeginStep has run `switchAt`
// times: BeginStep runs for every block before any block steps, so the switch falls between
// two steps whatever the evaluation order.
class TSwitchingSignal : public model::TBlock {
 public:
  TSwitchingSignal(TMainForm* f, int switchAt, int method)
      : TBlock(f, "SIGNAL", 9001, 0, 1, 0, 0, 72, 52, false, -1), switchAt_(switchAt), method_(method) {}
  void InitSimulation() override {
    steps_ = 0;
    Outputs[1] = Value(0);
  }
  void BeginStep() override {
    if (++steps_ == switchAt_) Owner()->IntegrationMethod = static_cast<uint8_t>(method_);
  }
  void Simulate(long double time, long double) override { Outputs[1] = Value(time); }

 private:
  static long double Value(long double t) { return 1 + std::sin(3 * t) + t * t; }
  int switchAt_, method_, steps_ = 0;
};

// A lag with a step of its own on top of the first-order lag's: it counts its calls and adds
// an offset, so that a run that bypassed it shows.
class TCountingLag : public TPT1 {
 public:
  using TPT1::TPT1;
  int Begins = 0, Steps = 0;
  void BeginStep() override {
    ++Begins;
    TPT1::BeginStep();
  }
  void Simulate(long double time, long double stepSize) override {
    ++Steps;
    TPT1::Simulate(time, stepSize);
    Outputs[1] += 1000;
  }
};

struct TBlockCase {
  const char* Name;
  std::function<model::TBlock*(TMainForm&)> Make;
};

const std::vector<TBlockCase>& Cases() {
  static const std::vector<TBlockCase> cases = {
      {"PT1", [](TMainForm& f) { return new TPT1(&f); }},
      {"PT2", [](TMainForm& f) {
         auto* b = new TPT2(&f);
         b->Zeta = 0.3L;
         return b;
       }},
      {"PT1T2", [](TMainForm& f) { return new TPT1T2(&f); }},
      {"PTN", [](TMainForm& f) {
         auto* b = new TPTN(&f);
         b->N = 5;
         return b;
       }},
      {"DT1", [](TMainForm& f) { return new TDT1(&f); }},
      {"LEADLAG", [](TMainForm& f) { return new TLeadLag(&f); }},
      {"ALLPASS_1", [](TMainForm& f) { return new TAllpass1(&f); }},
      {"ALLPASS_2", [](TMainForm& f) { return new TAllpass2(&f); }},
      {"TF", [](TMainForm& f) { return new TTransFct(&f); }},
      {"ZTF", [](TMainForm& f) { return new TZTransFct(&f); }},
      {"counting PT1", [](TMainForm& f) { return new TCountingLag(&f); }},
  };
  return cases;
}

constexpr int kSteps = 40;
constexpr long double kH = 0.05L;

// A diagram source -> block -> probe whose source switches from method `from` to `to` before
// step `switchAt`, run through the run command or stepped by hand through the blocks' own
// operations in list order. Y: the block's output at the start and after every step.
struct TResponse {
  std::unique_ptr<TMainForm> Form = std::make_unique<TMainForm>();
  model::TBlock* Block = nullptr;
  std::vector<long double> Y;
};

TResponse Response(const TBlockCase& c, int from, int to, int switchAt, bool byRun) {
  TResponse r;
  TMainForm& f = *r.Form;
  SetRun(f, kH, kSteps, from);
  auto* src = Add(f, new TSwitchingSignal(&f, switchAt, to));
  r.Block = Add(f, c.Make(f));
  auto* probe = Add(f, new TProbe(&f));
  Wire(f, src, 1, r.Block, 1);
  Wire(f, r.Block, 1, probe, 1);
  if (byRun) {
    EXPECT_TRUE(RunSystem(f)) << c.Name;
  } else {
    InitAll(f);
    for (int k = 1; k <= kSteps; ++k) StepAll(f, k);
  }
  r.Y = (*probe)[1];
  return r;
}

TEST(DirectStep, RunMatchesTheBlocksOwnOperationsBitForBit) {
  struct TMethods {
    int From, To;
  };
  const TMethods switches[] = {
      {model::imRungeKutta, model::imEuler},
      {model::imEuler, model::imRungeKutta},
      {model::imRungeKutta, model::imRungeKutta},
  };
  for (const TBlockCase& c : Cases()) {
    for (const TMethods& m : switches) {
      const auto byRun = Response(c, m.From, m.To, 15, true).Y;
      const auto byHand = Response(c, m.From, m.To, 15, false).Y;
      ASSERT_EQ(byRun.size(), static_cast<size_t>(kSteps + 1)) << c.Name;
      ASSERT_EQ(byHand.size(), byRun.size()) << c.Name;
      for (size_t k = 0; k < byRun.size(); ++k)
        ASSERT_EQ(byRun[k], byHand[k]) << c.Name << " method " << m.From << " -> " << m.To << " at step " << k;
    }
  }
}

TEST(DirectStep, MethodSwitchedBetweenStepsChangesTheResponseFromTheNextStep) {
  const TBlockCase& pt1 = Cases()[0];
  const auto rungeKutta = Response(pt1, model::imRungeKutta, model::imRungeKutta, 15, true).Y;
  const auto switched = Response(pt1, model::imRungeKutta, model::imEuler, 15, true).Y;
  for (size_t k = 0; k < 15; ++k) ASSERT_EQ(switched[k], rungeKutta[k]) << k;
  EXPECT_NE(switched[15], rungeKutta[15]);
}

TEST(DirectStep, DerivedClassWithItsOwnStepIsCalledInEveryStep) {
  const TResponse r = Response(Cases().back(), model::imRungeKutta, model::imRungeKutta, 0, true);
  auto* lag = dynamic_cast<TCountingLag*>(r.Block);
  ASSERT_NE(lag, nullptr);
  EXPECT_EQ(lag->Begins, kSteps);
  EXPECT_EQ(lag->Steps, kSteps);
  EXPECT_GT(r.Y.back(), 1000);
}

}  // namespace
}  // namespace velix::blocks::test
