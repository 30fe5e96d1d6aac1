// Axis scaling and ticks of the plot engine, and the label helpers.
#include <cmath>
#include <limits>
#include <vector>

#include "tests/foundation/PlotFixture.h"

namespace velix::plottest {
namespace {

TEST_F(PlotTest, DecimalXAxisOverZeroToTenTakesUnitStepsWithFiveMinorIntervals) {
  // Label digits are 8 pixels = 0.01 wide: 0.7 / (5 digits x 0.01) gives 14 intervals, capped
  // at 10; minor ticks every 0.1 would lie 5.6 pixels apart (< 8), every 0.2 they fit.
  ASSERT_FLOAT_EQ(g.DigitWidth(g.LabelFontSize), 0.01f);
  const std::vector<float> data{0, 2.5f, 10, 7};
  g.AutoScaleX(data);
  const TAxisScale& s = g.XScale;
  EXPECT_FLOAT_EQ(s.Step, 1);
  EXPECT_FLOAT_EQ(s.FirstTick, 0);
  EXPECT_FLOAT_EQ(s.Start, 0);
  EXPECT_FLOAT_EQ(s.LastTick, 10);
  EXPECT_FLOAT_EQ(s.End, 10);
  EXPECT_FLOAT_EQ(s.Scale, 0.07f);
  EXPECT_EQ(s.TickCode, 1280);

  const TTickList ticks = g.LinearTicks(TPlotAxis::X, s);
  ASSERT_EQ(ticks.Labels.size(), 11u);
  ASSERT_EQ(ticks.Ticks.size(), 11u + 10u * 4u);
  EXPECT_FLOAT_EQ(ticks.Labels[3], 3);
  // Major tick i sits at PlotLeft + i x 0.07, followed by its four minor ticks 0.014 apart.
  EXPECT_EQ(ticks.Ticks[5].Kind, tkMajor);
  EXPECT_FLOAT_EQ(ticks.Ticks[5].Position, 0.15f + 0.07f);
  EXPECT_EQ(ticks.Ticks[6].Kind, tkMinor);
  EXPECT_NEAR(ticks.Ticks[6].Position, 0.15f + 0.07f + 0.014f, 1e-6);
}

TEST_F(PlotTest, FlatDataIsWidenedBeforeScaling) {
  struct Case {
    float Value, Min, Max;
  };
  for (const Case& c : {Case{3, 2.85f, 3.15f}, Case{0, -1, 1}, Case{-2, -2.1f, -1.9f}}) {
    const std::vector<float> data(5, c.Value);
    g.AutoScaleY(data);
    EXPECT_FLOAT_EQ(g.YScale.Min, c.Min) << c.Value;
    EXPECT_FLOAT_EQ(g.YScale.Max, c.Max) << c.Value;
    EXPECT_LT(g.YScale.Start, g.YScale.End) << c.Value;
    // The axis ends on ticks at or beyond the data, within single-precision rounding.
    EXPECT_LE(g.YScale.Start, c.Min + 1e-5f) << c.Value;
    EXPECT_GE(g.YScale.End, c.Max - 1e-5f) << c.Value;
  }
}

TEST_F(PlotTest, StepTablesFollowTheAxisStepModeAndTheRange) {
  struct Case {
    int Mode, MaxTicks;
    float Max, Step, LastTick;
  };
  const Case cases[] = {
      {0, 5, 600, 200, 600},  // decimal: 120 rounds up to 2 x 100
      {1, 5, 600, 120, 600},  // time-like: 1.2 x 100
      {1, 10, 600, 60, 600},  // time-like: 6 x 10
      {1, 5, 50, 10, 50},     // time-like mode below a range of 60 steps decimally
      {2, 4, 360, 90, 360},   // angle-like: 9 x 10
      {2, 10, 180, 18, 180},  // angle-like: 1.8 x 10
      {2, 5, 80, 20, 80},     // angle-like mode below 90 steps decimally
  };
  for (const Case& c : cases) {
    g.AxisStepMode = static_cast<uint8_t>(c.Mode);
    g.MaxTicksX = c.MaxTicks;
    const std::vector<float> data{0, c.Max};
    g.AutoScaleX(data);
    EXPECT_FLOAT_EQ(g.XScale.Step, c.Step) << c.Mode << " " << c.Max;
    EXPECT_FLOAT_EQ(g.XScale.FirstTick, 0) << c.Mode << " " << c.Max;
    EXPECT_FLOAT_EQ(g.XScale.LastTick, c.LastTick) << c.Mode << " " << c.Max;
  }
}

TEST_F(PlotTest, FreeStartKeepsTheDataRangeAndPutsTicksInside) {
  g.YFreeStart = true;
  const std::vector<float> data{0.3f, 9.7f};
  g.AutoScaleY(data);
  const TAxisScale& s = g.YScale;
  EXPECT_FLOAT_EQ(s.Start, 0.3f);
  EXPECT_FLOAT_EQ(s.End, 9.7f);
  EXPECT_GE(s.FirstTick, s.Start);
  EXPECT_LE(s.LastTick, s.End);
  // Minor ticks also fill the partial intervals below the first and above the last major tick,
  // and no tick leaves the plot area.
  const TTickList ticks = g.LinearTicks(TPlotAxis::Y, s);
  ASSERT_FALSE(ticks.Ticks.empty());
  EXPECT_NE(ticks.Ticks.front().Kind, tkMajor);
  float lowest = 1, highest = 0;
  for (const TTick& t : ticks.Ticks) lowest = std::min(lowest, t.Position), highest = std::max(highest, t.Position);
  EXPECT_LT(lowest, g.YToLogical(s.FirstTick));
  EXPECT_GT(highest, g.YToLogical(s.LastTick));
  EXPECT_GE(lowest, 0.15f);
  EXPECT_LE(highest, 0.85f + 1e-6f);
}

// Data up to the largest single (the plot windows store no larger values) is scaled with a
// finite step, finite tick ends and a finite scale in every step mode and with any tick count,
// free start or not; the axis still reaches across the data it can show.
TEST_F(PlotTest, DataUpToTheLargestSingleScalesFinitely) {
  constexpr float kMax = std::numeric_limits<float>::max();
  const std::vector<std::vector<float>> ranges = {
      {-kMax, kMax}, {0, kMax}, {-kMax, 0}, {kMax, kMax}, {-kMax, -kMax}, {1e37f, kMax}, {-3e38f, 1.5e38f}, {2e38f, 3e38f},
  };
  for (int mode = 0; mode <= 2; ++mode) {
    for (int maxTicks : {1, 2, 4, 10}) {
      for (bool freeStart : {false, true}) {
        for (const std::vector<float>& data : ranges) {
          SCOPED_TRACE(::testing::Message() << "mode " << mode << " ticks " << maxTicks << " free " << freeStart
                                            << " data " << data[0] << " .. " << data[1]);
          g.AxisStepMode = static_cast<uint8_t>(mode);
          g.MaxTicksY = maxTicks;
          g.YFreeStart = freeStart;
          g.AutoScaleY(data);
          const TAxisScale& s = g.YScale;
          for (float v : {s.Step, s.FirstTick, s.LastTick, s.Start, s.End, s.Scale, s.Min, s.Max})
            EXPECT_TRUE(std::isfinite(v)) << v;
          EXPECT_GT(s.Step, 0);
          EXPECT_LT(s.Start, s.End);
          EXPECT_GT(s.Scale, 0);
          // The pixel rows of the data are ordinary integers, the larger value higher up.
          EXPECT_GE(g.YToPixel(data[0]), g.YToPixel(data[1]));
        }
      }
    }
  }
}

// Data far beyond a ninth of the largest single still gets the axis whose step and end ticks
// a single holds, not one clamped below the data (nine intervals on the fixture's y axis).
TEST_F(PlotTest, LargeDataGetsTheAxisItsTicksFitInSingles) {
  struct Case {
    float Low, High, Step, LastTick;
  };
  for (const Case& c : {Case{0, 1e38f, 2e37f, 1e38f}, Case{0, 3e38f, 5e37f, 3e38f}, Case{0, 4e37f, 5e36f, 4e37f}}) {
    SCOPED_TRACE(::testing::Message() << c.Low << " .. " << c.High);
    const std::vector<float> data{c.Low, c.High};
    g.AutoScaleY(data);
    const TAxisScale& s = g.YScale;
    EXPECT_FLOAT_EQ(s.Min, c.Low);
    EXPECT_FLOAT_EQ(s.Max, c.High);
    EXPECT_FLOAT_EQ(s.Step, c.Step);
    EXPECT_FLOAT_EQ(s.FirstTick, 0);
    EXPECT_FLOAT_EQ(s.Start, 0);
    EXPECT_FLOAT_EQ(s.LastTick, c.LastTick);
    EXPECT_FLOAT_EQ(s.End, c.LastTick);
    EXPECT_FLOAT_EQ(s.Scale, static_cast<float>(0.7L / c.LastTick));
    // The largest value sits at the top of the plot area, not beyond it.
    EXPECT_EQ(g.YToPixel(c.High), g.LogicalToPixelY(0.85L));
  }
}

TEST(PlotScaleTest, IsLinearRangeNeedsPositiveEndsTenfoldApart) {
  struct Case {
    float Min, Max;
    bool Linear;
  };
  for (const Case& c : {Case{1, 9.99f, true}, Case{1, 10, false}, Case{0.1f, 100, false},
                        Case{0, 100, true}, Case{-1, 100, true}}) {
    TAxisScale s;
    s.Min = c.Min, s.Max = c.Max;
    EXPECT_EQ(TKXGraphic::IsLinearRange(s), c.Linear) << c.Min << ".." << c.Max;
  }
}

TEST_F(PlotTest, LogarithmicDataSpanWholeDecades) {
  g.XLog = true;
  const std::vector<float> data{2, 40, 500};
  g.AutoScaleX(data);
  const TAxisScale& s = g.XScale;
  EXPECT_FLOAT_EQ(s.FirstTick, 0);
  EXPECT_FLOAT_EQ(s.LastTick, 3);
  EXPECT_FLOAT_EQ(s.Start, 0);
  EXPECT_FLOAT_EQ(s.End, 3);
  EXPECT_FLOAT_EQ(s.Step, 3);
  // A decade is 0.7 / 3 wide. Two digits (0.02) do not fit into its narrowest part, 9 to 10
  // (0.0107), three digits (0.03) fit into 1 to 2 (0.070): labels at 2 and 5. Half a digit
  // fits everywhere: ticks at every integer.
  EXPECT_EQ(s.TickCode, 3 * 256 + 10);

  const TTickList ticks = g.LogTicks(TPlotAxis::X, s);
  std::vector<float> decades, labelled;
  for (size_t i = 0, label = 0; i < ticks.Ticks.size(); ++i) {
    const TTick& t = ticks.Ticks[i];
    if (t.Kind == tkDecade) decades.push_back(ticks.Labels[label++]);
    if (t.Kind == tkMajor) labelled.push_back(ticks.Labels[label++]);
  }
  EXPECT_EQ(decades, (std::vector<float>{0, 1, 2, 3}));
  EXPECT_EQ(labelled, (std::vector<float>{2, 5, 2, 5, 2, 5}));
  // The tick of 20 lies log10(2) decades right of the tick of 10.
  EXPECT_NEAR(g.XToLogical(20), 0.15f + (1 + std::log10(2.0f)) * 0.7f / 3, 1e-6);
}

TEST_F(PlotTest, FixedYAxisFromMinusFiveToFive) {
  g.SetYAxis(false, 10, -5, 5, 0.7f, 0);
  const TAxisScale& s = g.YScale;
  EXPECT_FLOAT_EQ(s.Step, 1);
  EXPECT_FLOAT_EQ(s.Start, -5);
  EXPECT_FLOAT_EQ(s.End, 5);
  EXPECT_EQ(s.TickCode, 257);
  const TTickList ticks = g.LinearTicks(TPlotAxis::Y, s);
  EXPECT_EQ(ticks.Ticks.size(), 11u);  // ten major intervals, no minor ticks
  EXPECT_EQ(ticks.Labels.front(), -5);
  EXPECT_EQ(ticks.Labels.back(), 5);
}

TEST_F(PlotTest, FixedAxisFromAValueToItselfIsWidenedLikeAutomaticScaling) {
  struct Case {
    float Value, Min, Max;
  };
  for (const Case& c : {Case{3, 2.85f, 3.15f}, Case{0, -1, 1}, Case{-4, -4.2f, -3.8f}}) {
    g.SetXAxis(true, 0, c.Value, c.Value, 0.7f, 1);
    EXPECT_FLOAT_EQ(g.XScale.Min, c.Min);
    EXPECT_FLOAT_EQ(g.XScale.Max, c.Max);
    EXPECT_TRUE(std::isfinite(g.XScale.Scale));
    EXPECT_GT(g.XScale.Step, 0);
    canvas.Clear();
    g.DrawXAxis("x", 3);  // finishes, with labels
    EXPECT_GE(CountPrefix(canvas, "TextOut"), 2);
  }
}

TEST(PlotLabelTest, LabelFormatGivesWidthAndDecimalsOfTheWidestLabel) {
  struct Case {
    int N;
    float First, Last;
    int Decimals, Width;
  };
  const Case cases[] = {
      {6, 0, 1, 1, 3},       // 0, 0.2 ... 1
      {5, -10, 10, 0, 3},    // -10 ... 10
      {5, 0, 0.004f, 3, 5},  // 0, 0.001 ... 0.004
      {3, 0, 50, 0, 2},      // 0, 25, 50
      {5, 0, 1, 2, 4},       // 0, 0.25 ... 1
      {6, 0.5f, 0.25f, 0, 0},  // a reversed axis: the loop ends before its first value
      {3, 2, 2, 0, 0},         // an empty axis alike
      {1, 0.5f, 0.25f, 1, 3},  // a single label has no step: it takes the first value
  };
  for (const Case& c : cases) {
    const int32_t f = LabelFormat(c.N, c.First, c.Last);
    EXPECT_EQ(f & 0xFF, c.Decimals) << c.First << ".." << c.Last;
    EXPECT_EQ(f >> 8, c.Width) << c.First << ".." << c.Last;
  }
}

TEST(PlotLabelTest, RoundingAndDecimalsOfLabelValues) {
  EXPECT_FLOAT_EQ(RoundTo(0, 2.5L), 3);
  EXPECT_FLOAT_EQ(RoundTo(0, -2.5L), -3);
  EXPECT_FLOAT_EQ(RoundTo(1, 0.25L), 0.3f);
  EXPECT_FLOAT_EQ(RoundTo(9, 1.2345678L), 1.23457f);  // more than 5 decimals count as 5
  struct Case {
    long double X;
    int Decimals;
  };
  for (const Case& c : {Case{0.5L, 1}, Case{0.25L, 2}, Case{3, 0}, Case{12.5L, 1}, Case{0.001L, 3},
                        Case{1.0L / 3, 5}, Case{250.125L, 2}}) {
    EXPECT_EQ(DecimalsNeeded(c.X), c.Decimals) << static_cast<double>(c.X);
  }
}

TEST(PlotLabelTest, EngineeringExponentFactorsThousandsOut) {
  struct Case {
    long double A, B;
    int E;
  };
  const Case cases[] = {{0, 50000, 3},    {0.0001L, 0.0005L, -3}, {0, 5, 0},     {0.001L, 5000, 0},
                        {-20000, 5, 3},   {1e-7L, 0, -6},         {0, 2e7L, 6},  {0, 0, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(EngineeringExponent(c.A, c.B), c.E) << static_cast<double>(c.A) << " " << static_cast<double>(c.B);
}

}  // namespace
}  // namespace velix::plottest
