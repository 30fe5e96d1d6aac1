// Sampling of the recorder, sweeps of the oscilloscope, the x-y trajectory's thinning, and the
// 1-2-5 steps of their up-down buttons.
#include <chrono>
#include <cmath>

#include "blocks/display/Recorder.h"
#include "blocks/display/Scope.h"
#include "blocks/display/StepSequence.h"
#include "blocks/display/XYPlot.h"
#include "tests/display/DisplayFixture.h"

namespace velix::display::test {
namespace {

TEST(StepSequence, OneTwoFiveUpAndDown) {
  struct Case {
    long double V, Up, Down;
  } cases[] = {{1, 2, 0.5L}, {2, 5, 1}, {5, 10, 2}, {10, 20, 5}, {3, 5, 2}, {7, 10, 5},
               {0.1L, 0.2L, 0.05L}, {1e-20L, 2e-20L, 5e-21L}, {1e20L, 2e20L, 5e19L}};
  for (const Case& c : cases) {
    EXPECT_NEAR(static_cast<double>(StepUp(c.V) / c.Up), 1, 1e-12) << c.V;
    EXPECT_NEAR(static_cast<double>(StepDown(c.V) / c.Down), 1, 1e-12) << c.V;
  }
  // Values no button can reach (from a file) give 1 instead of looping.
  for (long double v : {0.0L, -3.0L, static_cast<long double>(NAN), static_cast<long double>(INFINITY)}) {
    EXPECT_EQ(StepUp(v), 1);
    EXPECT_EQ(StepDown(v), 1);
  }
}

TEST(RecorderSampling, IntervalAndScreenLength) {
  struct Case {
    long double T, H;
    float Interval;
    int32_t Max;
  } cases[] = {{1, 0.001L, 0.001f, 10001}, {10, 0.001L, 0.004f, 25001}, {3.2L, 0.001L, 0.001f, 32001},
               {0, 0.001L, 0.001f, 1}, {-1, 0.001L, 0.001f, 1}};
  for (const Case& c : cases) {
    const TRecorderSampling s = ComputeRecorderSampling(c.T, c.H);
    EXPECT_FLOAT_EQ(s.SampleInterval, c.Interval) << c.T;
    EXPECT_EQ(s.MaxSamples, c.Max) << c.T;
  }
  // A huge time base returns at once with fewer than 32002 samples per screen.
  const TRecorderSampling big = ComputeRecorderSampling(1e20L, 0.001L);
  EXPECT_LE(big.MaxSamples, 32001);
  EXPECT_GT(big.SampleInterval, 1e15f);
}

// The interval is the sum of k single-precision step sizes and the sample clock adds the same
// single steps: a sample is stored every k steps, and the samples lie as far apart as their ages
// say. (k from 10 T / (k h) < 32000; at 3.2 s/div the single step 0.001 is a little larger than
// 0.001, so one step is already enough.)
TEST(RecorderSampling, StoredEveryKStepsAtTheAgesDrawn) {
  struct Case {
    long double T, H;
    int K;
  } cases[] = {{5, 1e-4L, 16}, {7, 3e-4L, 8}, {1, 1e-5L, 32}, {3.2L, 1e-3L, 1}, {1, 1e-3L, 1}, {10, 1e-3L, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.T));
    TDisplayForm f;
    auto* src = Add(f.Form, new TSignal(&f.Form, [](long double t) { return t; }));
    auto* rec = Add(f.Form, new TRecorder(&f.Form));
    Wire(f.Form, src, 1, rec, 1);
    rec->TimePerDiv = c.T;
    constexpr int kSteps = 3000;
    blocks::test::SetRun(f.Form, c.H, kSteps, 0);
    blocks::test::InitAll(f.Form);
    for (int k = 1; k <= kSteps; ++k) blocks::test::StepAll(f.Form, k);
    ASSERT_EQ(rec->SampleCount(), 1 + kSteps / c.K);
    const double apart = rec->Channels[1][0] - rec->Channels[1][1];
    EXPECT_NEAR(apart, static_cast<double>(c.K * c.H), 1e-6);
    EXPECT_NEAR(rec->SampleAge(1), apart, 1e-6);
  }
}

TEST(RecorderSampling, NewestFirstAndBoundedByTheScreen) {
  TDisplayForm f;
  auto* src = Add(f.Form, new TSignal(&f.Form, [](long double t) { return t; }));
  auto* rec = Add(f.Form, new TRecorder(&f.Form));
  Wire(f.Form, src, 1, rec, 1);
  rec->TimePerDiv = 0.1L;  // one screen: 1 s, h = 0.01 s: 101 samples
  blocks::test::SetRun(f.Form, 0.01L, 300, 0);
  ASSERT_TRUE(RunSystem(f.Form));
  ASSERT_EQ(rec->SampleCount(), 101);
  EXPECT_NEAR(rec->Channels[1][0], 3.0, 1e-5);
  EXPECT_NEAR(rec->Channels[1][100], 2.0, 1e-4);
  EXPECT_FLOAT_EQ(rec->SampleAge(100), 100 * 0.01f);
  // Unwired channels are filled with zeros.
  EXPECT_EQ(rec->Channels[2].size(), 101u);
  EXPECT_EQ(rec->Channels[3][50], 0);
  // A time base from a file that is not usable stores nothing beyond the first sample.
  rec->TimePerDiv = -1;
  ASSERT_TRUE(RunSystem(f.Form));
  EXPECT_EQ(rec->SampleCount(), 1);
}

TEST(RecorderSampling, ScrollCarriesTheFraction) {
  TDisplayForm f;
  TRecorder rec(&f.Form);
  rec.Sampling.SampleInterval = 0.01f;
  float total = 0;
  for (int i = 0; i < 10; ++i) {
    total += rec.AdvanceScroll(35.0);  // 0.35 pixels a sample
    rec.PendingScroll = 0;             // consumed by the paint
  }
  EXPECT_EQ(total, 3);
  EXPECT_NEAR(rec.PixelRemainder, 0.5, 1e-4);
}

TEST(ScopeSweeps, CarriedPointAndThinning) {
  TDisplayForm f;
  f.Form.EndTime = 10;
  auto* src = Add(f.Form, new TSignal(&f.Form, [](long double t) { return t; }));
  auto* scope = Add(f.Form, new TScope(&f.Form));
  Wire(f.Form, src, 1, scope, 1);
  EXPECT_EQ(scope->TimePerDiv, 1);  // a tenth of the end time at creation
  blocks::test::SetRun(f.Form, 0.001L, 8000, 0);
  ASSERT_TRUE(RunSystem(f.Form));
  EXPECT_EQ(scope->Compressed, 0);
  // The second sweep starts where the first left off, at 6 s.
  EXPECT_NEAR(scope->SweepStart, 6.0, 2e-3);
  EXPECT_EQ(scope->TimeList.front(), static_cast<float>(scope->SweepStart));
  EXPECT_NEAR(scope->Channels[1].front(), scope->TimeList.front(), 1e-6);
  EXPECT_NEAR(static_cast<double>(scope->TimeList.size()), 2001, 1);
  // 60000 steps a sweep: thinned to one sample per 60/32000 s.
  scope->TimePerDiv = 10;
  blocks::test::SetRun(f.Form, 0.001L, 30000, 0);
  ASSERT_TRUE(RunSystem(f.Form));
  EXPECT_EQ(scope->Compressed, 1);
  float least = 1e9f;
  for (size_t i = 2; i < scope->TimeList.size(); ++i) least = std::min(least, scope->TimeList[i] - scope->TimeList[i - 1]);
  EXPECT_GE(least, 60.0f / 32000 - 1e-4f);
  EXPECT_LT(least, 60.0f / 32000 + 1.1e-3f);
  // A time base of 0 from a file: no samples, no endless sweeps.
  scope->TimePerDiv = 0;
  blocks::test::SetRun(f.Form, 0.01L, 100, 0);
  ASSERT_TRUE(RunSystem(f.Form));
  EXPECT_EQ(scope->TimeList.size(), 1u);
}

// A time base changed during a run thins the sweep from the same sample cap on, up to the time
// bases the dialog admits, where the rounded ratio saturates at the largest 64-bit value (an
// addition to it would overflow; clang's undefined-behaviour sanitizer reports that row).
TEST(ScopeSweeps, TimeBaseChangedDuringARunCompressesFromTheSampleCapToTheLargestRatios) {
  TDisplayForm f;
  auto* scope = Add(f.Form, new TScope(&f.Form));
  const struct {
    long double TimePerDiv, StepSize;
    int32_t Compressed;
  } cases[] = {{31999.0L / 6, 1, 0}, {31999.4L / 6, 1, 0}, {31999.5L / 6, 1, 1}, {32000.0L / 6, 1, 1},
               {1e20L, 0.01L, 1},    {1e30L, 1e-30L, 1},  {1e20L, 0, 0}};
  f.Form.Running = true;
  for (const auto& c : cases) {
    scope->TimeList.assign(1, 0.0f);
    scope->TimePerDiv = c.TimePerDiv;
    f.Form.StepSize = c.StepSize;
    scope->Freshup();
    EXPECT_EQ(scope->Compressed, c.Compressed) << static_cast<double>(c.TimePerDiv) << " / " << static_cast<double>(c.StepSize);
  }
  f.Form.Running = false;
}

// Compressed when Round(EndTime / StepSize) + 1 exceeds the 32000 samples, up to the ratios a
// file or an endless run may hold, where Round gives the largest 64-bit value.
TEST(XYTrajectory, CompressedFromTheSampleCapToTheLargestRatios) {
  TDisplayForm f;
  auto* xy = Add(f.Form, new TXYPlot(&f.Form));
  const struct {
    long double EndTime, StepSize;
    int32_t Compressed;
  } cases[] = {{31998, 1, 0},        {31999, 1, 0},      {31999.4L, 1, 0}, {31999.5L, 1, 1},
               {32000, 1, 1},        {1e10L, 1e-9L, 1},  {1e30L, 1e-30L, 1}, {1e4000L, 1e-4000L, 1},
               {1e10L, 0, 0},        {1e10L, -1, 0}};
  for (const auto& c : cases) {
    f.Form.EndTime = c.EndTime;
    f.Form.StepSize = c.StepSize;
    xy->InitSimulation();
    EXPECT_EQ(xy->Compressed, c.Compressed) << static_cast<double>(c.EndTime) << " / " << static_cast<double>(c.StepSize);
  }
}

TEST(XYTrajectory, ThinningCapAndOneWire) {
  TDisplayForm f;
  auto* x = Add(f.Form, new TSignal(&f.Form, [](long double t) { return std::cos(t); }));
  auto* y = Add(f.Form, new TSignal(&f.Form, [](long double t) { return std::sin(t); }));
  auto* xy = Add(f.Form, new TXYPlot(&f.Form));
  Wire(f.Form, x, 1, xy, 1);
  blocks::test::SetRun(f.Form, 0.01L, 1000, 0);
  ASSERT_TRUE(RunSystem(f.Form));
  EXPECT_EQ(xy->YList.size(), 1u);  // one wire: nothing recorded
  EXPECT_EQ(xy->Recorded, 0);
  Wire(f.Form, y, 1, xy, 2);
  // End time 100 s, h 0.001: compressed, a sample at most every 100/32000 s.
  blocks::test::SetRun(f.Form, 0.001L, 100000, 0);
  ASSERT_TRUE(RunSystem(f.Form));
  EXPECT_EQ(xy->Compressed, 1);
  EXPECT_GT(xy->YList.size(), 24000u);
  EXPECT_LE(xy->YList.size(), 32000u);
  // Freeze keeps the previous trajectory; the automatic range covers both.
  xy->Freeze = 1;
  f.Form.EndTime = 100;
  blocks::test::SetRun(f.Form, 0.01L, 100, 0);
  ASSERT_TRUE(RunSystem(f.Form));
  EXPECT_EQ(xy->FrozenValid, 1);
  EXPECT_GT(xy->FrozenYList.size(), 24000u);
  xy->AutoScale();
  EXPECT_NEAR(xy->AutoXMin, -1, 1e-3);
  EXPECT_NEAR(xy->AutoYMax, 1, 1e-3);
  EXPECT_FALSE(XYRangesValid(1, 1, 0, 1));
  EXPECT_TRUE(XYRangesValid(-1, 1, 0, 1));
}

}  // namespace
}  // namespace velix::display::test
