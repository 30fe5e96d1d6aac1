// The steps of a run: step count and time, stop and abort inside a step, pause, single step
// and breakpoint, progress display, and the timing of a run on a fake clock.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <future>
#include <thread>
#include <limits>

#include "blocks/sources_dynamic/Lag.h"
#include "model/DynamicIntegration.h"
#include "shell/CalculateSimulation.h"
#include "shell/RunMessages.h"
#include "tests/shell/RunFixture.h"

namespace velix::shell::test {
namespace {

TEST(Steps, StepTotalRoundsHalvesToEvenAndRefusesWhatCannotRun) {
  struct TCase {
    long double EndTime, StepSize;
    TStepTotalCheck Check;
    int32_t Total;
  };
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  const TCase cases[] = {
      {10, 0.1L, TStepTotalCheck::Ok, 100},
      {0.25L, 0.1L, TStepTotalCheck::Ok, 2},
      {0.625L, 0.25L, TStepTotalCheck::Ok, 2},  // exactly 2.5
      {0.875L, 0.25L, TStepTotalCheck::Ok, 4},  // exactly 3.5
      {0, 0.1L, TStepTotalCheck::Ok, 0},
      {2147483647.0L, 1, TStepTotalCheck::Ok, 2147483647},
      {2147483648.0L, 1, TStepTotalCheck::OutOfRange, 0},
      {1e300L, 1e-300L, TStepTotalCheck::OutOfRange, 0},
      {-1, 0.1L, TStepTotalCheck::OutOfRange, 0},
      {nan, 0.1L, TStepTotalCheck::OutOfRange, 0},
      {10, 0, TStepTotalCheck::StepSizeNotPositive, 0},
      {10, -0.1L, TStepTotalCheck::StepSizeNotPositive, 0},
      {10, nan, TStepTotalCheck::StepSizeNotPositive, 0},
  };
  for (const TCase& c : cases) {
    int32_t total = 0;
    EXPECT_EQ(ComputeStepTotal(c.EndTime, c.StepSize, total), c.Check) << static_cast<double>(c.EndTime);
    EXPECT_EQ(total, c.Total) << static_cast<double>(c.EndTime);
  }
}

TEST(Steps, HundredStepsEndAtTimeComputedFromTheStepNumber) {
  TRunBench bench;
  auto* a = bench.Add("A", 0, 1);
  bench.Add("Inner", 0, 1)->ParentIndex = 0;  // expanded contents show no values of their own
  ASSERT_TRUE(bench.Run.RunToEnd());
  EXPECT_EQ(bench.Env.Refreshed, std::vector<std::string>(100, "A"));
  EXPECT_EQ(bench.Form.StepTotal, 100);
  EXPECT_EQ(bench.Form.StepCount, 100);
  ASSERT_EQ(a->Times.size(), 101u);  // the initialisation at 0, then 100 steps
  for (size_t k = 0; k < a->Times.size(); ++k) ASSERT_EQ(a->Times[k], static_cast<long double>(k) * 0.1L) << k;
  EXPECT_EQ(bench.Form.CurrentTime, 100 * 0.1L);
}

TEST(Steps, StopOrAbortInsideAStepSkipsTheBlocksAfterIt) {
  for (bool abort : {false, true}) {
    TRunBench bench;
    auto* first = bench.Add("First", 0, 1);
    bench.Add("Stopper", 0, 1)->OnSimulate = [&](TTestBlock&, long double) {
      if (bench.Form.StepCount != 2) return;
      if (abort)
        bench.Form.AbortRequested = true;
      else
        bench.Form.StopRequested = true;
    };
    auto* last = bench.Add("Last", 0, 1);
    bench.Run.RunToEnd();
    EXPECT_EQ(bench.Form.StepCount, 2);
    EXPECT_EQ(first->Times.size(), 3u);
    EXPECT_EQ(last->Times.size(), 2u);  // initialisation and step 1 only
    EXPECT_FALSE(bench.Form.Running);
  }
}

// A stop taken while the run's checks go on (the stop command is answered "OK" once a start is
// under way; a check that waits serves the program's events) stands: the run ends before its
// first step, its start pass made and its end passes run.
TEST(Steps, AStopDuringTheChecksEndsTheRunBeforeItsFirstStep) {
  TRunBench bench;
  auto* block = bench.Add("Geprüft", 0, 1);
  block->OnCheck = [&](TTestBlock&) { bench.Run.Stopp1Click(); };
  EXPECT_TRUE(bench.Run.RunToEnd());
  EXPECT_EQ(bench.Form.StepCount, 0);
  EXPECT_EQ(block->Times.size(), 1u);  // the start pass only
  EXPECT_FALSE(bench.Form.Running);
  // The next run starts afresh: the stop of the one before does not stand for it.
  block->OnCheck = nullptr;
  block->Times.clear();
  EXPECT_TRUE(bench.Run.RunToEnd());
  EXPECT_EQ(bench.Form.StepCount, bench.Form.StepTotal);
}

TEST(Steps, EndlessRunGoesPastTheEndTimeUntilStopped) {
  TRunBench bench;
  bench.Form.EndTime = 1;
  bench.Env.User = true;
  bench.Env.OnMessages = [&] {
    if (bench.Form.StepCount == 50) bench.Run.Stopp1Click();
  };
  bench.Add("A", 0, 1);
  bench.Run.StartEndlossimulation1Click();
  EXPECT_EQ(bench.Form.StepCount, 50);
  EXPECT_FALSE(bench.Form.Endless);
}

// ---- pause, single step, breakpoint --------------------------------------------------------------

TEST(Steps, BreakpointPausesOnceAtItsTime) {
  TRunBench bench;
  bench.Form.EndTime = 2;
  bench.Form.BreakpointTime = 1.0L;
  bench.Env.User = true;
  std::vector<int64_t> pausedAt;
  // The user switches pause off each time the run pauses.
  bench.Env.OnMessages = [&] {
    if (!bench.Form.Paused) return;
    pausedAt.push_back(bench.Form.StepCount);
    if (pausedAt.size() % 3 == 0) bench.Run.PauseEinzelschrittmodus1Click();
  };
  bench.Add("A", 0, 1);
  bench.Run.RunToEnd();
  EXPECT_EQ(pausedAt, (std::vector<int64_t>{10, 10, 10}));
  EXPECT_EQ(bench.Form.StepCount, 20);
}

TEST(Steps, BreakpointAtZeroOrBelowNeverPauses) {
  for (long double breakpoint : {0.0L, -1.0L}) {
    TRunBench bench;
    bench.Form.BreakpointTime = breakpoint;
    bench.Env.User = true;
    bool paused = false;
    bench.Env.OnMessages = [&] { paused = paused || bench.Form.Paused; };
    bench.Add("A", 0, 1);
    bench.Run.RunToEnd();
    EXPECT_FALSE(paused);
    EXPECT_EQ(bench.Form.StepCount, 100);
  }
}

TEST(Steps, SingleStepStartRunsTheFirstStepAndWaitsForTheNext) {
  TRunBench bench;
  bench.Form.EndTime = 0.3L;
  bench.Form.Paused = true;
  bench.Env.User = true;
  std::vector<int64_t> seen;
  int64_t askedAt = -1;
  // The user asks for the next step after watching the same step for three rounds; the step
  // runs in the round after the request.
  bench.Env.OnMessages = [&] {
    seen.push_back(bench.Form.StepCount);
    const size_t n = seen.size();
    if (n >= 3 && seen[n - 1] == seen[n - 2] && seen[n - 2] == seen[n - 3] && askedAt != seen[n - 1]) {
      askedAt = seen[n - 1];
      bench.Run.Einzelschrittausfhren1Click();
    }
  };
  bench.Add("A", 0, 1);
  ASSERT_TRUE(bench.Run.Einzelschrittausfhren1Click());
  EXPECT_EQ(seen, (std::vector<int64_t>{0, 1, 1, 1, 1, 2, 2, 2, 2}));
  EXPECT_EQ(bench.Form.StepCount, 3);
  EXPECT_TRUE(bench.Form.Paused);
}

// The run looks its blocks up once and steps the lags without a call per block; what it looked
// up must follow the diagram. A chain constant -> lag A -> lag B, single-stepped: A is made
// passive between two steps (B then reads its input's default), B's time constant is changed
// between two steps, and before a second run B is wired to the constant. Every step's outputs
// are compared bit for bit with the general Runge-Kutta step and output of the two lags, each
// input latched at the step's start.
TEST(Steps, LagChainFollowsPassiveBlocksParametersAndWiresChangedBetweenSteps) {
  TRunBench bench;
  TMainForm& f = bench.Form;
  f.IntegrationMethod = model::imRungeKutta;
  f.StepSize = 0.01L;
  f.EndTime = 0.06L;
  f.Paused = true;
  bench.Env.User = true;
  auto* source = bench.Add("Constant", 0, 1);
  source->OnSimulate = [](TTestBlock& b, long double) { b.Outputs[1] = 1; };
  auto* a = new blocks::TPT1(&f);
  a->BlockName = "A";
  a->T = 0.05L;
  auto* b = new blocks::TPT1(&f);
  b->BlockName = "B";
  b->T = 0.1L;
  f.BlockList.Add(a);
  f.BlockList.Add(b);
  TRunBench::Wire(source, a);
  TRunBench::Wire(a, b);

  struct TLagState {
    model::TVector x{};
    long double uPrev = model::kUPrevUnset, y = 0;
  };
  const auto step = [&f](const blocks::TPT1& lag, TLagState& s, long double u) {
    model::TVector next{};
    model::RungeKuttaStep(1, lag.A, s.x, u, s.uPrev, f.StepSize, next);
    s.x = next;
    s.uPrev = u;
    s.y = model::CanonicalOutput(1, lag.A, lag.B, s.x, 0);
  };
  const auto bits = [](long double v) {
    unsigned char c[10];
    std::memcpy(c, &v, sizeof c);
    return std::string(reinterpret_cast<const char*>(c), sizeof c);
  };
  TLagState refA, refB;
  int64_t checked = 0;
  // The step just done against the reference; the last step is checked after the run.
  const auto check = [&](const char* run) {
    checked = f.StepCount;
    // Both inputs are latched before any block steps; a passive source gives the default 0.
    const long double uA = 1, uB = b->Inputs[1].Source == source ? 1 : a->Passive ? 0 : refA.y;
    if (!a->Passive) step(*a, refA, uA);
    step(*b, refB, uB);
    EXPECT_EQ(bits(a->Outputs[1]), bits(refA.y)) << run << " step " << checked;
    EXPECT_EQ(bits(b->Outputs[1]), bits(refB.y)) << run << " step " << checked;
  };
  // Between the steps: the check, then the diagram changed for the next step, which is asked for.
  bench.Env.OnMessages = [&] {
    if (f.StepCount == checked) return;
    check("first run");
    if (checked == 2) a->Passive = true;
    if (checked == 4) {
      b->T = 0.02L;
      b->CalculateParameters();
    }
    bench.Run.Einzelschrittausfhren1Click();
  };
  ASSERT_TRUE(bench.Run.Einzelschrittausfhren1Click());
  ASSERT_EQ(f.StepCount, 6);
  check("first run");
  EXPECT_NE(bits(refB.y), bits(0)) << "the chain must carry a value to B";

  // Second run: A stays passive and keeps its output, B reads the constant.
  TRunBench::Wire(source, b);
  b->T = 0.1L;
  refB = {};
  checked = 0;
  bench.Env.OnMessages = [&] {
    if (f.StepCount == checked) return;
    check("second run");
    bench.Run.Einzelschrittausfhren1Click();
  };
  ASSERT_TRUE(bench.Run.Einzelschrittausfhren1Click());
  ASSERT_EQ(f.StepCount, 6);
  check("second run");
}

// Without a display a pause still holds the run (an outside program asked for it and can end
// it): the steps wait until the pause is switched off.
TEST(Steps, PauseHoldsARunWithoutADisplayToo) {
  TRunBench bench;
  bench.Form.Paused = true;
  bench.Form.BreakpointTime = 0.5L;
  std::vector<int64_t> whilePaused;
  bench.Env.OnMessages = [&] {
    if (!bench.Form.Paused) return;
    whilePaused.push_back(bench.Form.StepCount);
    if (whilePaused.size() % 5 == 0) bench.Run.PauseEinzelschrittmodus1Click();
  };
  bench.Add("A", 0, 1);
  bench.Run.RunToEnd();
  // Started in pause mode the first step runs at once, then the run waits; after the pause is
  // switched off the breakpoint at 0.5 holds it again.
  EXPECT_EQ(whilePaused, (std::vector<int64_t>{0, 1, 1, 1, 1, 5, 5, 5, 5, 5}));
  EXPECT_EQ(bench.Form.StepCount, 100);
}

// A pacing thread waits for the step event; ReleaseStep and Terminate wake it at once.
TEST(Steps, StepEventWakesAWaitingPacingThread) {
  TMainForm form;
  TFakeClock clock;
  TRunEnvironment env;
  TCalculateSimulation steps(form, clock, env);
  EXPECT_TRUE(steps.WaitForStepEvent(std::chrono::milliseconds(0)));  // created set
  form.Paused = true;
  form.Endless = true;
  steps.FreeRound(true);  // a step in pause mode leaves the event reset
  EXPECT_FALSE(steps.StepEventSet());
  EXPECT_FALSE(steps.WaitForStepEvent(std::chrono::milliseconds(1)));

  auto waited = std::async(std::launch::async, [&] { return steps.WaitForStepEvent(std::chrono::seconds(30)); });
  steps.ReleaseStep();
  EXPECT_TRUE(waited.get());
  steps.FreeRound(true);
  ASSERT_FALSE(steps.Terminated());
  auto ended = std::async(std::launch::async, [&] { return steps.WaitForStepEvent(std::chrono::seconds(30)); });
  steps.Terminate();
  EXPECT_FALSE(ended.get());
  EXPECT_FALSE(steps.KeepRunning());
}

// Rounds taken one after the other on the main thread, as one hand-over of a free run: they go on
// exactly while the pacing thread's next wait would have found the event set, the run goes on and
// the caller lets them; every step runs once, in order.
TEST(Steps, FreeRoundsGoOnWhileTheEventStaysSet) {
  struct TCase {
    const char* Name;
    bool EventWasSet;
    bool PausedBefore;
    long double Breakpoint;
    int64_t StopInStep;    // a block requests the stop in this step (0: never)
    int MoreAnswers;       // the caller lets the rounds go on this many times (-1: always)
    int Rounds;
    int64_t Steps;
    bool PausedAfter;
  };
  const TCase cases[] = {
      {"to the end", true, false, 0, 0, -1, 100, 100, false},
      {"the caller ends them", true, false, 0, 0, 3, 4, 4, false},
      {"breakpoint", true, false, 0.5L, 0, -1, 5, 5, true},
      {"single step in pause mode", true, true, 0, 0, -1, 1, 1, true},
      {"wait timed out in pause mode", false, true, 0, 0, -1, 1, 0, true},
      {"stop from a block", true, false, 0, 7, -1, 7, 7, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TRunBench bench;
    bench.Form.BreakpointTime = c.Breakpoint;
    bench.Add("A", 0, 1)->OnSimulate = [&](TTestBlock&, long double) {
      if (bench.Form.StepCount == c.StopInStep) bench.Form.StopRequested = true;
    };
    ASSERT_TRUE(bench.Run.Prepare());
    ASSERT_TRUE(bench.Run.PreparationPasses());
    TCalculateSimulation& steps = *bench.Run.Stepper();
    steps.Begin();
    bench.Form.Paused = c.PausedBefore;
    int asked = 0;
    const int rounds = steps.FreeRounds(c.EventWasSet, [&] { return c.MoreAnswers < 0 || asked++ < c.MoreAnswers; });
    EXPECT_EQ(rounds, c.Rounds);
    EXPECT_EQ(bench.Form.StepCount, c.Steps);
    EXPECT_EQ(static_cast<bool>(bench.Form.Paused), c.PausedAfter);
    if (c.EventWasSet) {
      EXPECT_EQ(steps.StepEventSet(), !c.PausedAfter);
    }
    std::vector<long double> times{0};  // the initialisation
    for (int64_t k = 1; k <= c.Steps; ++k) times.push_back(static_cast<long double>(k) * bench.Form.StepSize);
    EXPECT_EQ(dynamic_cast<TTestBlock*>(bench.Form.BlockList.Get(0))->Times, times);
    steps.Terminate();
    bench.Run.Finish();
  }
}

// A pacing thread of its own: it waits for the step event or the deadline and hands every
// step to the main thread, which runs the loop without pacing and handles the hand-overs as
// its messages.
class TMainThreadQueue {
 public:
  // Pacing thread: runs `call` on the main thread and waits for it.
  void Synchronize(std::function<void()> call) {
    std::packaged_task<void()> task(std::move(call));
    auto done = task.get_future();
    {
      std::lock_guard lock(mutex_);
      calls_.push_back(std::move(task));
    }
    done.get();
  }
  // Main thread: runs the waiting calls.
  void Process() {
    std::deque<std::packaged_task<void()>> calls;
    {
      std::lock_guard lock(mutex_);
      calls.swap(calls_);
    }
    for (auto& call : calls) call();
  }

 private:
  std::mutex mutex_;
  std::deque<std::packaged_task<void()>> calls_;
};

void PacingThread(TCalculateSimulation& steps, TMainThreadQueue& main) {
  steps.Begin();
  while (steps.KeepRunning()) {
    switch (steps.Pacing()) {
      case TPacing::Free: {
        const bool set = steps.WaitForStepEvent(std::chrono::milliseconds(500));
        main.Synchronize([&] { steps.FreeRound(set); });
        break;
      }
      case TPacing::RealTimeFast:
        main.Synchronize([&] { steps.PaceFast(); });
        break;
      case TPacing::RealTimeSlow:
        if (steps.PaceSlowWait()) main.Synchronize([&] { steps.PaceSlowStep(); });
        break;
    }
  }
}

TEST(Steps, PacingThreadHandsEveryStepToTheMainThread) {
  for (long double stepSize : {0.0L, 0.05L, 0.5L}) {  // 0: free run
    TRunBench bench;
    bench.Form.RealTime = stepSize > 0;
    bench.Form.StepSize = stepSize > 0 ? stepSize : 0.1L;
    bench.Form.EndTime = 10 * bench.Form.StepSize;
    bench.Env.User = true;
    TMainThreadQueue main;
    bench.Env.OnMessages = [&] { main.Process(); };
    std::vector<std::thread::id> threads;
    bench.Add("A", 0, 1)->OnSimulate = [&](TTestBlock&, long double) { threads.push_back(std::this_thread::get_id()); };

    ASSERT_TRUE(bench.Run.Prepare());
    ASSERT_TRUE(bench.Run.PreparationPasses());
    TCalculateSimulation& steps = *bench.Run.Stepper();
    std::thread pacer([&] { PacingThread(steps, main); });
    bench.Run.RunLoop(false);
    steps.Terminate();
    // A hand-over the loop did not take any more must still run before the thread can end.
    auto finished = std::async(std::launch::async, [&] { pacer.join(); });
    while (finished.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) main.Process();
    steps.End();
    bench.Run.Finish();

    EXPECT_EQ(bench.Form.StepCount, 10);
    EXPECT_EQ(threads, std::vector<std::thread::id>(11, std::this_thread::get_id()));
    EXPECT_FALSE(bench.Form.Running);
  }
}

// ---- progress display -------------------------------------------------------------------------------

TEST(Steps, TimeFormatFollowsTheStepSize) {
  struct TCase {
    long double StepSize;
    const char* Format;
  };
  for (const TCase& c : {TCase{0.001L, "%-20.3f"}, TCase{1e-5L, "%-g"}, TCase{0.1L, "%-20.1f"}, TCase{1, "%-20.0f"},
                         TCase{0.25L, "%-20.2f"}})
    EXPECT_EQ(TRunTimeFormat::For(c.StepSize).FormatText(), c.Format) << static_cast<double>(c.StepSize);
  EXPECT_EQ(TRunTimeFormat::For(0.001L).Format(1.5L), "1.500               ");
  EXPECT_EQ(TRunTimeFormat::For(1e-5L).Format(2e-5L), "2E-5");
}

TEST(Steps, ProgressBarOrTimeTextForEndlessRuns) {
  for (bool endless : {false, true}) {
    TRunBench bench;
    bench.Form.EndTime = 0.4L;
    bench.Form.Endless = endless;
    bench.Add("A", 0, 1)->OnSimulate = [&](TTestBlock&, long double) {
      if (bench.Form.StepCount == 4) bench.Form.StopRequested = true;
    };
    bench.Run.RunToEnd();
    std::vector<std::string> shown;
    for (const auto& e : bench.Env.Events)
      if (e.rfind("Progress", 0) == 0 || e.rfind("Time", 0) == 0) shown.push_back(e);
    auto time = [](std::string text) { return "Time " + text + std::string(20 - text.size(), ' '); };
    if (endless)
      EXPECT_EQ(shown, (std::vector<std::string>{time("0.0"), time("0.1"), time("0.2"), time("0.3")}));
    else
      EXPECT_EQ(shown, (std::vector<std::string>{"Progress 0", "Progress 25", "Progress 50", "Progress 75"}));
  }
}

TEST(Steps, LastRunStepTimeIsTheMeanWallClockTimePerStep) {
  TRunBench bench;
  bench.Form.EndTime = 1;
  bench.Add("A", 0, 1)->OnSimulate = [&](TTestBlock&, long double) { bench.Clock.Advance(20'000); };
  bench.Run.RunToEnd();
  // Ten steps of 2 ms each, plus the initialisation before the timing started.
  EXPECT_NEAR(static_cast<double>(bench.Form.LastRunStepTime), 0.002, 1e-15);
}

}  // namespace
}  // namespace velix::shell::test
