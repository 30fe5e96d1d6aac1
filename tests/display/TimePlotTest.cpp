// Recording of the time plot during runs: sample spacing and the 32000 cap, the thinning mark,
// trigger restarts, frozen curves, and a plot without wired inputs.
#include <cmath>
#include <limits>

#include "blocks/display/TimePlot.h"
#include "blocks/sources_dynamic/SourceSupport.h"
#include "tests/display/DisplayFixture.h"

namespace velix::display::test {
namespace {

struct TPlotRun {
  TDisplayForm F;
  TSignal* Src;
  TZeitverlauf* Plot;
  explicit TPlotRun(std::function<long double(long double)> fn) {
    Src = Add(F.Form, new TSignal(&F.Form, std::move(fn)));
    Plot = Add(F.Form, new TZeitverlauf(&F.Form));
  }
};

TEST(TimePlot, SampleSpacingAndCap) {
  struct Case {
    long double End;
    int Steps;
    int Samples;     // entries of TimeValues after the run
    int Every;       // steps between samples
    uint8_t TooMany;
  } cases[] = {{10, 10000, 10001, 1, 0}, {100, 100000, 25001, 4, 1}, {200, 200000, 28572, 7, 1}};
  for (const Case& c : cases) {
    TPlotRun r([](long double t) { return std::sin(t); });
    Wire(r.F.Form, r.Src, 1, r.Plot, 1);
    blocks::test::SetRun(r.F.Form, c.End / c.Steps, c.Steps, 1);
    ASSERT_TRUE(RunSystem(r.F.Form));
    const TTimePlotData& p = r.Plot->Plot;
    EXPECT_EQ(p.TimeValues.Count(), c.Samples) << c.End;
    EXPECT_EQ(p.SignalValues[1].Count(), c.Samples) << c.End;
    EXPECT_EQ(p.TooManySteps, c.TooMany) << c.End;
    const float h = static_cast<float>(c.End / c.Steps);
    EXPECT_NEAR(p.TimeValues.GetValue(1), c.Every * h, h * 1e-3) << c.End;
    EXPECT_NEAR(p.SignalValues[1].GetValue(1), std::sin(c.Every * h), 1e-5) << c.End;
    EXPECT_EQ(p.CurveEmpty[1], 0);
    EXPECT_EQ(p.CurveEmpty[2], 1);
  }
}

// Samples never come closer than 1/32000 of the end time, so only a run beyond its end time
// (an endless run) meets the cap: the recording stops at 32000 entries.
TEST(TimePlot, RecordingStopsAt32000Entries) {
  TPlotRun r([](long double t) { return t; });
  Wire(r.F.Form, r.Src, 1, r.Plot, 1);
  r.F.Form.EndTime = 1, r.F.Form.StepSize = 1e-4L;
  r.Src->InitSimulation();
  r.Plot->InitSimulation();
  for (int k = 1; k <= 40000; ++k) {
    r.Src->Simulate(k * 1e-4L, 1e-4L);
    r.Plot->Simulate(k * 1e-4L, 1e-4L);
  }
  EXPECT_EQ(r.Plot->Plot.TimeValues.Count(), kMaxPlotSamples);
  EXPECT_EQ(r.Plot->Plot.SignalValues[1].Count(), kMaxPlotSamples);
  EXPECT_NEAR(r.Plot->Plot.TimeValues.GetValue(kMaxPlotSamples - 1), 3.1999, 1e-3);
}

TEST(TimePlot, NothingRecordedWithoutWiredSignal) {
  TPlotRun r([](long double) { return 1; });
  Wire(r.F.Form, r.Src, 1, r.Plot, 4);  // only the trigger
  blocks::test::SetRun(r.F.Form, 0.01L, 5000, 1);
  ASSERT_TRUE(RunSystem(r.F.Form));
  EXPECT_EQ(r.Plot->Plot.TimeValues.Count(), 1);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(r.Plot->Plot.SignalValues[i].Count(), 1);
}

// The time axis is kept in single precision. A record whose tmin or tmax does not round to a
// finite single is refused like a malformed number (kept, it would be saved as "INF"); the real
// text of the largest single still reads. An end time beyond the single range gives the axis
// the largest single.
TEST(TimePlot, TimeAxisHoldsOnlyFiniteSingles) {
  constexpr float kMax = std::numeric_limits<float>::max();
  struct Case {
    const char* Stored;  // in place of tmin (item 1) or tmax (item 2)
    bool Tmax;
    bool Reads;
  } cases[] = {{" 1.00000000000000E+0040", true, false},
               {"-1.00000000000000E+0039", false, false},
               {" 3.40282346638529E+0038", true, true},
               {"-3.40282346638529E+0038", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Stored);
    TDisplayForm f;
    TZeitverlauf written(&f.Form);
    written.Plot.TMin = -12345, written.Plot.TMax = 12345;
    std::string record = RecordOf(written);
    const size_t at = record.find(c.Tmax ? " 1.23450000000000E+0004" : "-1.23450000000000E+0004");
    ASSERT_NE(at, std::string::npos);
    record.replace(at, 23, c.Stored);
    TZeitverlauf read(&f.Form);
    if (!c.Reads) {
      EXPECT_THROW(ReadRecord(read, record), model::ERecordError);
      continue;
    }
    ASSERT_NO_THROW(ReadRecord(read, record));
    EXPECT_EQ(c.Tmax ? read.Plot.TMax : -read.Plot.TMin, kMax);
    TZeitverlauf again(&f.Form);
    EXPECT_NO_THROW(ReadRecord(again, RecordOf(read)));
  }

  TDisplayForm f;
  f.Form.EndTime = 1e39L;
  TZeitverlauf plot(&f.Form);
  EXPECT_EQ(plot.Plot.TMax, kMax);
  EXPECT_EQ(plot.Plot.AutoTMax, kMax);
  f.Form.EndTime = 1e300L;
  plot.InitSimulation();
  EXPECT_EQ(plot.Plot.AutoTMax, kMax);
  EXPECT_EQ(RecordOf(plot).find("INF"), std::string::npos);
}

TEST(TimePlot, RisingTriggerRestartsAtRelativeTimeZero) {
  TDisplayForm f;
  auto* sig = Add(f.Form, new TSignal(&f.Form, [](long double t) { return 10 * t; }));
  // Square wave: HIGH (5) in [1, 2) and [3, 4), LOW otherwise.
  auto* trig = Add(f.Form, new TSignal(&f.Form, [](long double t) {
    const long double x = std::fmod(t + 1e-9L, 2.0L);
    return (t > 0.5L && x >= 1) ? 5.0L : 0.0L;
  }));
  auto* plot = Add(f.Form, new TZeitverlauf(&f.Form));
  Wire(f.Form, sig, 1, plot, 2);
  Wire(f.Form, trig, 1, plot, 4);
  blocks::test::SetRun(f.Form, 0.1L, 45, 1);
  ASSERT_TRUE(RunSystem(f.Form));
  // The last rising edge came at t = 3: samples at relative 0, 0.1, ..., 1.5.
  EXPECT_NEAR(static_cast<double>(plot->TriggerTime), 3.0, 1e-9);
  const TTimePlotData& p = plot->Plot;
  ASSERT_EQ(p.TimeValues.Count(), 16);
  EXPECT_EQ(p.TimeValues.GetValue(0), 0);
  EXPECT_NEAR(p.SignalValues[2].GetValue(0), 30, 1e-4);  // the value at the edge
  EXPECT_NEAR(p.TimeValues.GetValue(15), 1.5, 1e-5);
  EXPECT_NEAR(p.SignalValues[2].GetValue(15), 45, 1e-4);
}

TEST(TimePlot, FrozenCurvesKeepThePreviousRun) {
  TPlotRun r([](long double t) { return t; });
  Wire(r.F.Form, r.Src, 1, r.Plot, 1);
  blocks::test::SetRun(r.F.Form, 0.1L, 10, 1);
  ASSERT_TRUE(RunSystem(r.F.Form));
  r.Plot->Plot.FreezeCurves = 1;
  blocks::test::SetRun(r.F.Form, 0.1L, 20, 1);
  ASSERT_TRUE(RunSystem(r.F.Form));
  const TTimePlotData& p = r.Plot->Plot;
  EXPECT_EQ(p.FrozenTimeValues.Count(), 11);
  EXPECT_EQ(p.FrozenValid[1], 1);
  EXPECT_EQ(p.FrozenValid[2], 0);  // input 2 never recorded
  EXPECT_EQ(p.TimeValues.Count(), 21);
  EXPECT_EQ(p.SkipCurrent[1], 0);
  EXPECT_FLOAT_EQ(p.AutoTMax, 2.0f);
}

TEST(TimePlot, LogAxisNeedsPositiveBounds) {
  TDisplayForm f;
  TScriptedUiServices ui;
  f.Form.Ui = &ui;
  auto* plot = Add(f.Form, new TZeitverlauf(&f.Form));
  EXPECT_TRUE(plot->CheckLogBounds());
  plot->Plot.LogScale[2] = 1;
  plot->Plot.YMin[2] = 0;  // refused even under automatic scaling
  plot->Plot.ManualScaling = 0;
  EXPECT_FALSE(plot->CheckLogBounds());
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].Flags & MB_ICONMASK, MB_ICONERROR);
  f.Form.Ui = nullptr;
}

}  // namespace
}  // namespace velix::display::test
