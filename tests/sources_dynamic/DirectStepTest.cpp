// The run steps the linear dynamic blocks without a virtual call: every one of them must come
// out of a run bit for bit as out of their own BeginStep and Simulate, a class derived from one
// with a step of its own keeps it, and a method changed between two steps holds from the next.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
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

long double Smooth(long double t) { return 1 + std::sin(3 * t) + t * t; }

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
  static long double Value(long double t) { return Smooth(t); }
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

// ---- a block's order changed between two steps ----------------------------------------------

// 0 until step `from`, a smooth signal from then on; its BeginStep of step `changeAt` (it runs
// before any block steps) changes the parameters of a block as its dialog would.
class TChangingSignal : public model::TBlock {
 public:
  TChangingSignal(TMainForm* f, int from, int changeAt, std::function<void()> change)
      : TBlock(f, "SIGNAL", 9001, 0, 1, 0, 0, 72, 52, false, -1), from_(from), changeAt_(changeAt),
        change_(std::move(change)) {}
  void InitSimulation() override {
    steps_ = 0;
    Outputs[1] = 0;
  }
  void BeginStep() override {
    if (++steps_ == changeAt_) change_();
  }
  void Simulate(long double time, long double) override { Outputs[1] = steps_ >= from_ ? Smooth(time) : 0; }

 private:
  int from_, changeAt_, steps_ = 0;
  std::function<void()> change_;
};

struct TOrderChange {
  const char* Name;
  std::function<model::TDynamicBlock*(TMainForm&)> Make;
  std::function<void(model::TDynamicBlock&)> Change;  // sets the new order and forms it
};

void SetTransferFunction(model::TDynamicBlock& b, std::vector<long double> num, std::vector<long double> den) {
  b.NumDegree = static_cast<int32_t>(num.size()) - 1;
  b.Order = static_cast<int32_t>(den.size()) - 1;
  for (size_t i = 0; i < num.size(); ++i) b.B[i] = num[i];
  for (size_t i = 0; i < den.size(); ++i) b.A[i] = den[i];
  b.CalculateParameters();
}

// The block's output from the start and after every step, in a run where the input is 0 until
// step 15 and the change comes in the BeginStep of step `changeAt` (0: before the run); by
// the run command or by the blocks' own operations.
std::vector<long double> OrderResponse(const TOrderChange& c, int changeAt, bool byRun) {
  TMainForm f;
  SetRun(f, kH, kSteps, model::imRungeKutta);
  model::TDynamicBlock* block = nullptr;
  auto* src = Add(f, new TChangingSignal(&f, 15, changeAt, [&] { c.Change(*block); }));
  block = Add(f, c.Make(f));
  if (changeAt == 0) c.Change(*block);
  auto* probe = Add(f, new TProbe(&f));
  Wire(f, src, 1, block, 1);
  Wire(f, block, 1, probe, 1);
  if (byRun) {
    EXPECT_TRUE(RunSystem(f)) << c.Name;
  } else {
    InitAll(f);
    for (int k = 1; k <= kSteps; ++k) StepAll(f, k);
  }
  return (*probe)[1];
}

// The run forms a block's step once for its order; an order changed while the run is paused
// (a dialog, a parameter change of a study) holds from the next step. With the input 0 until
// the change, the run must also equal one whose block had the new order from the start.
TEST(DirectStep, OrderChangedBetweenStepsHoldsFromTheNextStep) {
  const auto ptn = [](int n) {
    return [n](TMainForm& f) -> model::TDynamicBlock* {
      auto* b = new TPTN(&f);
      b->N = n;
      return b;
    };
  };
  const auto setN = [](int n) {
    return [n](model::TDynamicBlock& b) {
      static_cast<TPTN&>(b).N = n;
      b.CalculateParameters();
    };
  };
  const auto tf = [](TMainForm& f) -> model::TDynamicBlock* {
    auto* b = new TTransFct(&f);
    SetTransferFunction(*b, {2, 1}, {1, 3, 2});
    return b;
  };
  const TOrderChange changes[] = {
      {"PTN 5 -> 2", ptn(5), setN(2)},
      {"PTN 1 -> 8", ptn(1), setN(8)},
      {"TF 2 -> 3", tf, [](model::TDynamicBlock& b) { SetTransferFunction(b, {1, 0, 1}, {4, 2, 3, 1}); }},
      {"TF 2 -> 1", tf, [](model::TDynamicBlock& b) { SetTransferFunction(b, {1, 5}, {2, 1}); }},
      {"TF 2 -> 0", tf, [](model::TDynamicBlock& b) { SetTransferFunction(b, {3}, {2}); }},
  };
  for (const TOrderChange& c : changes) {
    const auto changed = OrderResponse(c, 15, true);
    const auto byHand = OrderResponse(c, 15, false);
    const auto fromStart = OrderResponse(c, 0, true);
    const auto unchanged = OrderResponse(c, -1, true);
    ASSERT_EQ(changed.size(), static_cast<size_t>(kSteps + 1)) << c.Name;
    ASSERT_EQ(byHand.size(), changed.size()) << c.Name;
    ASSERT_EQ(fromStart.size(), changed.size()) << c.Name;
    for (size_t k = 0; k < changed.size(); ++k) {
      ASSERT_EQ(changed[k], byHand[k]) << c.Name << " at step " << k;
      ASSERT_EQ(changed[k], fromStart[k]) << c.Name << " at step " << k;
    }
    EXPECT_NE(changed.back(), unchanged.back()) << c.Name;  // the change shows at all
  }
}

// ---- range check of a directly stepped block ----------------------------------------------

// The run checks the output a directly stepped block returns: the limit, infinity and
// not-a-number end the step and the run at the step that produced them, and name the block;
// without range checking the run goes on. A block with a second output (out of range here)
// has all of them checked.
TEST(DirectStep, RangeCheckSeesTheOutputOfADirectStep) {
  // x' = u + 1e4000 x overflows in the first step with an input; the output weight of x is
  // 1e4000 (infinity comes out) or 0 (0 * infinity: not a number).
  const std::vector<long double> unstable{-1e4000L, 1};
  struct TCase {
    const char* Name;
    std::vector<long double> Num, Den;
    long double Before, After;  // the input before step 3 and from step 3 on
    bool SecondOutput;          // a second output of 1e30 beside the first
    bool RangeCheck;
    int64_t StepsRun;
  };
  const TCase cases[] = {
      {"limit, order 0", {1e10L}, {1}, 9.99e9L, 1e10L, false, true, 3},
      {"limit, order 1", {1e10L, 1e10L}, {1, 1}, 9.99e9L, 1e10L, false, true, 3},
      {"minus limit", {-1e10L, -1e10L}, {1, 1}, 9.99e9L, 1e10L, false, true, 3},
      {"below the limit", {1e10L, 1e10L}, {1, 1}, 9.99e9L, 9.999e9L, false, true, kSteps},
      {"infinity", {0, 1}, unstable, 0, 1, false, true, 4},  // the state takes the input a step later
      {"not a number", {-1e4000L, 1}, unstable, 0, 1, false, true, 4},
      {"unchecked", {0, 1}, unstable, 0, 1, false, false, kSteps},
      {"second output", {1}, {1}, 1, 1, true, true, 1},
  };
  for (const TCase& c : cases) {
    TMainForm f;
    SetRun(f, kH, kSteps, model::imRungeKutta);
    f.RangeCheck = c.RangeCheck;
    auto* src = Add(f, new TSignal(&f, [&c](long double t) { return t > 2.5L * kH ? c.After : c.Before; }));
    auto* block = Add(f, new TTransFct(&f));
    block->BlockName = "Tested";
    SetTransferFunction(*block, c.Num, c.Den);
    if (c.SecondOutput) block->NumOutputs = 2;
    auto* probe = Add(f, new TProbe(&f));
    Wire(f, src, 1, block, 1);
    Wire(f, block, 1, probe, 1);
    block->Outputs[2] = 1e30L;  // kept by the run, which writes output 1 only
    TScriptedUiServices ui;
    RunSystem(f, ui);
    const bool exceeded = c.StepsRun < kSteps;
    EXPECT_EQ(f.StepCount, c.StepsRun) << c.Name;
    EXPECT_EQ(f.RangeExceeded, exceeded) << c.Name;
    // The probe after the block records the start and the steps before the one that failed.
    EXPECT_EQ((*probe)[1].size(), static_cast<size_t>(exceeded ? c.StepsRun : kSteps + 1)) << c.Name;
    EXPECT_EQ(f.RangeFaultBlock, exceeded ? "Tested (ÜFKT)" : "") << c.Name;
  }
}

}  // namespace
}  // namespace velix::blocks::test
