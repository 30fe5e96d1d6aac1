// The simulation-parameter rules: the step limits in and out of real time (worked out by hand
// for the nominal 10 MHz counter and for a nanosecond counter), the step count and its "*****",
// the real-time process switch, what OK refuses and stores, the breakpoint command and the
// last-run figures.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Clock.h"
#include "shell/MainForm.h"
#include "shell/SimParameters.h"

namespace velix::shell::test {
namespace {

// Relative closeness for limits that are decimal numbers.
void ExpectDecimal(long double got, long double want) {
  EXPECT_LE(std::fabs(got - want), std::fabs(want) * 1e-17L) << static_cast<double>(got) << " vs " << static_cast<double>(want);
}

TEST(SimParameters, StepLimitsFollowTheRealTimeSwitchAndTheCounter) {
  struct Case {
    bool realTime;
    int64_t frequency;
    long double min, max;
  };
  // 10 MHz: one tick 1e-7 s; (2^31 - 1) ticks = 214.7483647 s, cut to three digits: 214.
  // 1 GHz: 1e-9 s; 2.147483647 s cut to 2.14. 3 MHz: 3.33e-7 rounds to 3e-7; 715.8 s to 715.
  const Case cases[] = {
      {true, 10'000'000, 1e-7L, 214.0L},
      {true, 1'000'000'000, 1e-9L, 2.14L},
      {true, 3'000'000, 3e-7L, 715.0L},
      {false, 10'000'000, 1e-15L, 1e30L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frequency);
    const TStepLimits l = StepLimits(c.realTime, c.frequency);
    ExpectDecimal(l.Min, c.min);
    ExpectDecimal(l.Max, c.max);
  }
  // The program paces with the steady clock, a counter of nanoseconds: real-time steps run from
  // 1e-9 s to 2.14 s.
  ExpectDecimal(StepLimits(true, TSteadyClock().Frequency()).Min, 1e-9L);
  ExpectDecimal(StepLimits(true, TSteadyClock().Frequency()).Max, 2.14L);
}

TEST(SimParameters, StepCountTextAndTheProcessSwitch) {
  struct Case {
    std::optional<long double> end, step;
    const char* text;
  };
  const Case cases[] = {
      {10.0L, 0.1L, "100"},  {10.0L, 0.0L, "*****"}, {0.0L, 0.0L, "*****"},
      {1e30L, 1e-15L, "*****"},  // beyond 64 bits
      {10.0L, 0.3L, "33"},   {10.0L, std::nullopt, "*****"},  // a step text that is no number
      {2.5L, 1.0L, "2"},     // halves to even
  };
  for (const Case& c : cases) EXPECT_EQ(StepCountText(c.end, c.step), c.text);

  EXPECT_TRUE(RealTimeProcessAllowed(0.05L, true));
  EXPECT_FALSE(RealTimeProcessAllowed(0.2L, true));
  EXPECT_FALSE(RealTimeProcessAllowed(0.1L, true));
  EXPECT_FALSE(RealTimeProcessAllowed(0.05L, false));
  EXPECT_FALSE(RealTimeProcessAllowed(std::nullopt, true));
}

TEST(SimParameters, OkRefusesAStepCountThatCannotBeFormedAndStoresTheRest) {
  TMainForm form;
  TSimParameters p = SimParametersOf(form);
  p.EndTime = 10;
  p.StepSize = 0;
  EXPECT_EQ(CheckSimParameters(p), std::optional<std::string>("Schrittweite zu klein oder Endzeit zu groß!"));
  p.StepSize = 0.01L;
  EXPECT_EQ(CheckSimParameters(p), std::nullopt);

  // The process switch holds only with real time; the lateness box is the opposite of tolerating.
  p.RealTime = false;
  p.RealTimeProcess = true;
  p.AbortOnLateness = true;
  p.IntegrationMethod = 2;
  p.ThreadPriority = 6;
  StoreSimParameters(form, p);
  EXPECT_FALSE(form.RealTimeProcess);
  EXPECT_FALSE(form.TolerateLateness);
  EXPECT_EQ(form.StepSize, 0.01L);
  EXPECT_EQ(form.IntegrationMethod, 2);
  EXPECT_EQ(form.ThreadPriority, 6);
  form.RealTime = true;
  form.RealTimeProcess = true;
  EXPECT_TRUE(SimParametersOf(form).RealTimeProcess);
  form.RealTime = false;
  EXPECT_FALSE(SimParametersOf(form).RealTimeProcess) << "loaded only together with real time";
}

TEST(SimParameters, BreakpointIsStoredOnlyOnOk) {
  TMainForm form;
  form.BreakpointTime = 3;
  int updates = 0;
  form.OnUpdateControls = [&] { ++updates; };
  Breakpointsetzen1Click(form, [](long double& t) {
    EXPECT_EQ(t, 3) << "the dialog shows the current time";
    t = 7.5L;
    return false;
  });
  EXPECT_EQ(form.BreakpointTime, 3);
  EXPECT_EQ(updates, 0);
  Breakpointsetzen1Click(form, [](long double& t) {
    t = 0;
    return true;
  });
  EXPECT_EQ(form.BreakpointTime, 0) << "0 = no breakpoint";
  EXPECT_EQ(updates, 1);
}

TEST(SimParameters, LastRunFigures) {
  TMainForm form;
  using A = std::array<std::string, 3>;
  EXPECT_EQ(LastRunFigures(form), (A{"*****", "*****", "*****"})) << "no run yet";
  form.StepCount = 200;
  form.LastRunStepTime = 1.25e-5L;
  EXPECT_EQ(LastRunFigures(form), (A{"200", "    0.0025", "   1.25E-5"}));
  form.AbortRequested = true;  // e.g. ended by a real-time violation
  EXPECT_EQ(LastRunFigures(form), (A{"*****", "*****", "*****"}));
}

}  // namespace
}  // namespace velix::shell::test
