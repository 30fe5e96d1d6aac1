// Real-time pacing on a fake clock: deadlines on the grid, the lateness check, the wait that
// sleeps to a margin before each deadline and spins for the rest, a stop during a long wait,
// and the priorities each kind of pacing asks for.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "shell/CalculateSimulation.h"
#include "shell/RunMessages.h"
#include "tests/shell/RunFixture.h"

namespace velix::shell::test {
namespace {

struct TRealTimeRun {
  TRunBench Bench;
  std::vector<int64_t> Starts;  // clock at the start of each step's Simulate
  TRealTimeRun(long double stepSize, long double endTime, bool tolerate) {
    Bench.Form.RealTime = true;
    Bench.Form.StepSize = stepSize;
    Bench.Form.EndTime = endTime;
    Bench.Form.TolerateLateness = tolerate;
  }
  int64_t Ticks() const { return static_cast<int64_t>(std::llround(Bench.Form.StepSize * 1e7L)); }
  // Step `step` takes `duration` steps of wall-clock time.
  void Load(int64_t step, long double duration) {
    auto* load = Bench.Add("Load", 0, 1);
    load->OnSimulate = [this, step, duration](TTestBlock&, long double) {
      if (Bench.Form.StepCount >= 1) Starts.push_back(Bench.Clock.Now());
      if (Bench.Form.StepCount == step) Bench.Clock.Advance(static_cast<int64_t>(std::llround(duration * Ticks())));
    };
  }
};

TEST(RealTime, DeadlinesStayOnTheGridAfterALateStep) {
  TRealTimeRun run(0.05L, 0.3L, false);
  run.Load(2, 1.5L);  // step 3 starts half a step late
  run.Bench.Run.RunToEnd();
  const int64_t t = run.Ticks();
  EXPECT_EQ(run.Starts, (std::vector<int64_t>{t, 2 * t, 3 * t + t / 2, 4 * t, 5 * t, 6 * t}));
  EXPECT_FALSE(run.Bench.Form.RealTimeViolated);
}

TEST(RealTime, LatenessAboveOneStepAbortsUnlessTolerated) {
  struct TCase {
    long double StepSize;  // below 0.1: paced on the main thread; else by the pacing thread
    long double Duration;  // of step 3, in steps: the lateness of step 4 is one less
    bool Tolerate;
    const char* Lateness;  // in the message; nullptr: the run goes to its end
  };
  const TCase cases[] = {
      {0.05L, 2.5L, false, "0.075"}, {0.05L, 2.5L, true, nullptr}, {0.05L, 2.0L, false, nullptr},
      {0.5L, 2.5L, false, "0.75"},   {0.5L, 2.5L, true, nullptr},  {0.5L, 2.0L, false, nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<double>(c.StepSize)) + " " + std::to_string(static_cast<double>(c.Duration)));
    TRealTimeRun run(c.StepSize, 10 * c.StepSize, c.Tolerate);
    run.Load(3, c.Duration);
    run.Bench.Run.RunToEnd();
    const auto& boxes = run.Bench.Ui.Boxes();
    if (!c.Lateness) {
      EXPECT_EQ(run.Bench.Form.StepCount, 10);
      EXPECT_TRUE(boxes.empty());
      continue;
    }
    EXPECT_EQ(run.Bench.Form.StepCount, 4);  // step 4 ran, then the lateness ended the run
    EXPECT_TRUE(run.Bench.Form.RealTimeViolated && run.Bench.Form.AbortRequested);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, LoadResString(kMsgRealTimeViolation) + c.Lateness);
    EXPECT_EQ(boxes[0].Caption, "RT-VELIX");
    EXPECT_EQ(boxes[0].Flags, MB_ICONWARNING);
  }
}

// The margin before a deadline where the wait stops sleeping: 2 ms, at most half a step.
int64_t Margin(const TRealTimeRun& run) {
  return std::min<int64_t>(run.Bench.Clock.TicksFromMicroseconds(kSpinMarginMicroseconds), run.Ticks() / 2);
}

// Every wait sleeps until the margin before its deadline and spins on the clock for the rest, so
// each step starts at its deadline exactly; a step that runs into the next step's margin leaves
// only the spin.
TEST(RealTime, WaitSleepsToTheMarginAndSpinsToTheDeadline) {
  struct TCase {
    long double StepSize;
    long double Step2Duration;  // in steps
  };
  for (const TCase& c : {TCase{0.01L, 0}, TCase{0.001L, 0}, TCase{0.01L, 0.9L}, TCase{0.05L, 0.99L}}) {
    SCOPED_TRACE(std::to_string(static_cast<double>(c.StepSize)) + " " + std::to_string(static_cast<double>(c.Step2Duration)));
    TRealTimeRun run(c.StepSize, 5 * c.StepSize, false);
    std::vector<int64_t> sleeps;
    run.Bench.Clock.OnSleep = [&](int64_t until) { sleeps.push_back(until); };
    run.Load(2, c.Step2Duration);
    run.Bench.Run.RunToEnd();

    const int64_t t = run.Ticks(), m = Margin(run);
    const int64_t step2 = std::llround(c.Step2Duration * t);
    std::vector<int64_t> expectedSleeps;
    int64_t spun = 0;
    for (int64_t k = 1; k <= 5; ++k) {
      const int64_t awake = k == 3 ? 2 * t + step2 : (k - 1) * t;  // when the wait begins
      if (awake < k * t - m) expectedSleeps.push_back(k * t - m);
      spun += std::min(m, k * t - awake);
    }
    EXPECT_EQ(sleeps, expectedSleeps);
    EXPECT_EQ(run.Starts, (std::vector<int64_t>{t, 2 * t, 3 * t, 4 * t, 5 * t}));
    EXPECT_EQ(run.Bench.Clock.SpinCount(), spun);
    EXPECT_EQ(run.Bench.Form.StepCount, 5);
    EXPECT_TRUE(run.Bench.Ui.Boxes().empty());
  }
}

// Steps of 0.1 s and more wait in slices, so that a stop is seen soon; the last slice ends at the
// margin and the spin at the deadline.
TEST(RealTime, LongStepsSleepInSlicesUpToTheMargin) {
  TRealTimeRun run(0.5L, 1.0L, false);
  std::vector<int64_t> sleeps;
  run.Bench.Clock.OnSleep = [&](int64_t until) { sleeps.push_back(until); };
  run.Load(99, 0);
  run.Bench.Run.RunToEnd();
  const int64_t t = run.Ticks(), m = Margin(run), slice = run.Bench.Clock.TicksFromMilliseconds(20);
  std::vector<int64_t> expected;
  for (int64_t k = 1; k <= 2; ++k) {
    for (int64_t at = (k - 1) * t + slice; at < k * t - m; at += slice) expected.push_back(at);
    expected.push_back(k * t - m);
  }
  EXPECT_EQ(sleeps, expected);
  EXPECT_EQ(run.Starts, (std::vector<int64_t>{t, 2 * t}));
  EXPECT_EQ(run.Bench.Clock.SpinCount(), 2 * m);
}

// A stop while a long step's wait sleeps ends the wait after that slice, without the step.
TEST(RealTime, StopDuringALongWaitEndsItWithoutTheStep) {
  TRealTimeRun run(0.5L, 5.0L, false);
  const int64_t t = run.Ticks(), slice = run.Bench.Clock.TicksFromMilliseconds(20);
  int64_t stoppedAt = -1;
  run.Bench.Clock.OnSleep = [&](int64_t until) {
    if (stoppedAt < 0 && until > t + t / 2) {
      stoppedAt = until;
      run.Bench.Form.StopRequested = true;
    }
  };
  run.Load(99, 0);
  run.Bench.Run.RunToEnd();
  ASSERT_GT(stoppedAt, 0);
  EXPECT_EQ(run.Bench.Form.StepCount, 1);
  EXPECT_EQ(run.Starts, (std::vector<int64_t>{t}));
  EXPECT_EQ(run.Bench.Clock.Now(), stoppedAt) << "the wait went on after the stop";
  EXPECT_LT(stoppedAt, t + t / 2 + slice);
  EXPECT_EQ(run.Bench.Clock.SpinCount(), Margin(run));  // the first step's only
  EXPECT_FALSE(run.Bench.Form.RealTimeViolated);
  EXPECT_TRUE(run.Bench.Ui.Boxes().empty());
}

// A step whose deadline lies beyond the counter's 64-bit range (its tick count does not fit, or
// the clock plus one step does not) is a deadline that never comes: the run waits for it until
// it is stopped, and no step starts early.
TEST(RealTime, DeadlinesBeyondTheCounterRangeAreWaitedFor) {
  struct TCase {
    long double StepSize;  // seconds; the fake clock counts 1e7 ticks a second
    int64_t ClockStart;
  };
  const TCase cases[] = {
      {1e12L, 0},                 // 1e19 ticks: more than 64 bits hold
      {1e12L, 1'000'000},         // and the clock already on
      {9e11L, 500'000'000'000'000'000},  // 9e18 ticks fit; the clock plus one step does not
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<double>(c.StepSize)) + " from " + std::to_string(c.ClockStart));
    TRealTimeRun run(c.StepSize, 10 * c.StepSize, false);
    run.Bench.Clock.Advance(c.ClockStart);
    int64_t firstSleep = -1;
    run.Bench.Clock.OnSleep = [&](int64_t until) {
      if (firstSleep < 0) firstSleep = until;
      run.Bench.Form.StopRequested = true;
    };
    run.Load(99, 0);
    run.Bench.Run.RunToEnd();
    EXPECT_GT(firstSleep, c.ClockStart) << "no wait before the first step";
    EXPECT_EQ(run.Bench.Form.StepCount, 0);
    EXPECT_TRUE(run.Starts.empty());
    EXPECT_FALSE(run.Bench.Form.RealTimeViolated);
    EXPECT_TRUE(run.Bench.Ui.Boxes().empty());
  }
}

// The pacing thread's priority in a free run is the run's own, normal while paused; real-time
// steps below 0.1 s wait in the high class, or the real-time class when the run asks for it.
TEST(RealTime, PacingAsksForThePrioritiesOfItsKind) {
  TMainForm form;
  TFakeClock clock;
  TRunEnvironment env;
  form.ThreadPriority = 1;
  form.Endless = true;
  {
    TCalculateSimulation free(form, clock, env);
    EXPECT_EQ(free.FreeRunThreadPriority(), 1);
    form.Paused = true;
    free.FreeRound(true);
    EXPECT_EQ(free.FreeRunThreadPriority(), kThreadPriorityNormal);
    form.Paused = false;
    free.FreeRound(true);
    EXPECT_EQ(free.FreeRunThreadPriority(), 1);
  }
  form.RealTime = true;
  form.StepSize = 0.01L;
  for (bool process : {false, true}) {
    form.RealTimeProcess = process;
    TCalculateSimulation steps(form, clock, env);
    EXPECT_EQ(steps.Pacing(), TPacing::RealTimeFast);
    EXPECT_EQ(steps.RealTimeClass(), process ? TPriorityClass::RealTime : TPriorityClass::High);
  }
}

}  // namespace
}  // namespace velix::shell::test
