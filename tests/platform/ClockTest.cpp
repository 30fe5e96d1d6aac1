/*
 * Checks two clocks that count time in integer ticks at a rate set per clock: TFakeClock, whose
 * time moves only through Advance, Spin and its sleeps and which counts and reports those calls,
 * and TSteadyClock, which really sleeps. Conversions from milliseconds, microseconds and to
 * seconds go through each clock's tick rate.
 */
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace velix {
namespace {

TEST(ClockTest, FakeClockMovesOnlyWhenAdvancedOrSlept) {
  TFakeClock clock(1000, 50);  // 1 kHz, starting at tick 50
  EXPECT_EQ(clock.Now(), 50);
  clock.Advance(25);
  EXPECT_EQ(clock.Now(), 75);
  clock.Advance(-10);  // time never runs back
  EXPECT_EQ(clock.Now(), 75);

  clock.SleepFor(100);
  EXPECT_EQ(clock.Now(), 175);
  clock.SleepUntil(150);  // already past: returns at once
  EXPECT_EQ(clock.Now(), 175);
  clock.SleepUntil(400);
  EXPECT_EQ(clock.Now(), 400);
  clock.SleepFor(0);
  // Every sleep call counts, also those that moved no time; the ticks slept are 100 + 0 + 225 + 0.
  EXPECT_EQ(clock.SleepCount(), 4);
  EXPECT_EQ(clock.SleptTicks(), 325);
  // At 1000 ticks per second one tick is one millisecond.
  EXPECT_EQ(clock.TicksFromMilliseconds(250), 250);
  EXPECT_DOUBLE_EQ(clock.Seconds(500), 0.5);
}

TEST(ClockTest, FakeClockSpinsByItsStepAndShowsWhereItSleeps) {
  TFakeClock clock(1'000'000, 0);
  std::vector<std::int64_t> sleeps;
  clock.OnSleep = [&](std::int64_t until) { sleeps.push_back(until); };
  // Without SetSpinStep a spin moves one tick.
  clock.Spin();
  clock.Spin();
  EXPECT_EQ(clock.Now(), 2);
  clock.SetSpinStep(5);
  clock.Spin();
  EXPECT_EQ(clock.Now(), 7);
  EXPECT_EQ(clock.SpinCount(), 3);
  clock.SleepUntil(20);
  clock.SleepFor(10);
  clock.SleepUntil(3);  // already past: reported as asked, the time stays
  // OnSleep gets the target tick: SleepFor(10) at tick 20 reports 30.
  EXPECT_EQ(sleeps, (std::vector<std::int64_t>{20, 30, 3}));
  EXPECT_EQ(clock.Now(), 30);
  EXPECT_EQ(clock.TicksFromMicroseconds(2500), 2500);
}

TEST(ClockTest, FakeClockIsSafeAcrossThreads) {
  TFakeClock clock;
  std::thread other([&] {
    for (int i = 0; i < 10000; ++i) clock.SleepFor(1);
  });
  for (int i = 0; i < 10000; ++i) clock.Advance(1);
  other.join();
  // All 20000 one-tick steps must arrive, so no step from either thread may be lost.
  EXPECT_EQ(clock.Now(), 20000);
}

TEST(ClockTest, SteadyClockSleepsAtLeastTheTimeAsked) {
  TSteadyClock clock;
  const std::int64_t t0 = clock.Now();
  clock.SleepFor(clock.TicksFromMilliseconds(5));
  const std::int64_t t1 = clock.Now();
  // Only a lower bound: a real sleep may overshoot.
  EXPECT_GE(t1 - t0, clock.TicksFromMilliseconds(5));
  clock.SleepUntil(t1 + clock.TicksFromMilliseconds(3));
  EXPECT_GE(clock.Now(), t1 + clock.TicksFromMilliseconds(3));
}

}  // namespace
}  // namespace velix
