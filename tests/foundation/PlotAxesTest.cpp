// Axes, grid and curves of the plot engine, pinned by what they draw on a recording canvas.
#include <string>
#include <vector>

#include "tests/foundation/PlotFixture.h"

namespace velix::plottest {
namespace {

// Label row of a bottom x axis: PlotBottom - label height (15 px = 0.025) - the gap
// 1.2 x 0.004 x 0.7 x 6 = 0.02016, so 0.10484 up, pixel row 600 - 63 = 537.
constexpr int kXLabelRow = 537;

TEST_F(PlotTest, LinearXAxisCentresDigitsOnTicksWithTheMinusSignLeftOfThem) {
  g.SetXAxis(false, 4, -10, 10, 0.7f, 0);
  ASSERT_FLOAT_EQ(g.XScale.Step, 5);
  g.DrawXAxis("", 3);
  // Ticks at pixel columns 120, 260, 400, 540, 680; a label starts half its width (with one
  // more "-" for a negative value, 8 pixels a character) left of its tick, plus one pixel.
  struct Label {
    const char* Text;
    int X;
  };
  const Label expected[] = {{"-10", 120 - 16 + 1}, {"-5", 260 - 12 + 1}, {"0", 400 - 4 + 1},
                            {"5", 540 - 4 + 1},    {"10", 680 - 8 + 1}};
  const std::vector<TextCall> texts = TextCalls(canvas);
  ASSERT_GE(texts.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(texts[i].Text, expected[i].Text);
    EXPECT_EQ(texts[i].X, expected[i].X) << expected[i].Text;
    EXPECT_EQ(texts[i].Y, kXLabelRow) << expected[i].Text;
    EXPECT_EQ(texts[i].Size, 10);
  }
  // Major ticks reach 6 x 0.004 x 0.7 x 600 = 10 pixels down from the axis at row 510.
  EXPECT_NE(canvas.Text().find("MoveTo(260,510)\nLineTo(260,520)"), std::string::npos);
  // The axis line runs from the right end of the plot area to its left end.
  EXPECT_NE(canvas.Text().find("MoveTo(680,510)\nLineTo(120,510)"), std::string::npos);
}

TEST_F(PlotTest, LargeXAxisValuesAreWrittenInThousandsWithAFactor) {
  g.SetXAxis(false, 5, 0, 50000, 0.7f, 0);
  g.DrawXAxis("Zeit", 3);
  const std::vector<TextCall> texts = TextCalls(canvas);
  std::vector<std::string> labels;
  for (const TextCall& t : texts)
    if (t.Y == kXLabelRow) labels.push_back(t.Text);
  EXPECT_EQ(labels, (std::vector<std::string>{"0", "10", "20", "30", "40", "50"}));
  ASSERT_EQ(texts.size(), 9u);
  // Title right-aligned by its 4 characters + 5 title digits (9 px) from the right end (680),
  // on the title row 1.2 label heights below the labels (pixel 555).
  EXPECT_EQ(texts[6].Text, "Zeit");
  EXPECT_EQ(texts[6].X, 680 - 9 * 9);
  EXPECT_EQ(texts[6].Y, 555);
  EXPECT_EQ(texts[6].Size, 12);
  // " * 10" 4.5 label digits left of the right end, the exponent in the small font at the
  // right end, one label height below the labels.
  EXPECT_EQ(texts[7].Text, " * 10");
  EXPECT_EQ(texts[7].X, 680 - 36);
  EXPECT_EQ(texts[7].Y, 555);
  EXPECT_EQ(texts[8].Text, "3");
  EXPECT_EQ(texts[8].X, 680);
  EXPECT_EQ(texts[8].Y, 552);
  EXPECT_EQ(texts[8].Size, 8);
}

TEST_F(PlotTest, CrowdedXLabelsAreLeftOut) {
  // Ten intervals of 0.007 (5.6 pixels): each label needs its width + 8 pixels.
  g.SetXAxis(false, 10, 1000, 1010, 0.056f, 0);
  g.DrawXAxis("", 3);
  std::vector<int> xs;
  for (const TextCall& t : TextCalls(canvas))
    if (t.Y == kXLabelRow) xs.push_back(t.X);
  ASSERT_GE(xs.size(), 2u);
  EXPECT_LT(xs.size(), 11u);
  for (size_t i = 1; i < xs.size(); ++i) EXPECT_GE(xs[i] - xs[i - 1], 4 * 8 + 8);
}

TEST_F(PlotTest, YAxisTitleModeThreeDrawsNothingButReportsTheOrientation) {
  g.SetYAxis(false, 10, -5, 5, 0.7f, 0);
  for (const char* title : {"y", "Eine sehr lange Achsenbeschriftung"}) {
    TRecordingCanvas other;
    TKXGraphic h(other, TRect{0, 0, 800, 600});
    h.SetPlotArea(false, 0.15f, 0.15f, 0.7f, 0.7f);
    h.LabelFontSize = 10, h.SmallFontSize = 8, h.TitleFontSize = 12;
    h.SetYAxis(false, 10, -5, 5, 0.7f, 0);
    const int drawn = h.DrawYAxis(title, 1, 0);
    canvas.Clear();
    EXPECT_EQ(g.DrawYAxis(title, 1, 3), drawn) << title;
    EXPECT_TRUE(canvas.Lines().empty()) << title;
  }
}

TEST_F(PlotTest, LongLeftYTitleTurnsUnlessTitleModeOneKeepsItFlat) {
  g.SetYAxis(false, 10, -5, 5, 0.7f, 0);
  const std::string title = "Eine sehr lange Achsenbeschriftung";  // 34 x 9 = 306 pixels
  EXPECT_EQ(g.DrawYAxis(title, 1, 0), 2);
  std::vector<TextCall> texts = TextCalls(canvas);
  ASSERT_FALSE(texts.empty());
  // Turned: left/top at 0.15 - 5.5 label digits = 0.095 (pixel 76); it ends at the top of the
  // plot area, so it starts 306 / 600 below 0.85 (pixel row 396).
  EXPECT_EQ(texts.back().Text, title);
  EXPECT_EQ(texts.back().Orientation, 900);
  EXPECT_EQ(texts.back().X, 76);
  EXPECT_EQ(texts.back().Y, 396);

  canvas.Clear();
  EXPECT_EQ(g.DrawYAxis(title, 1, 1), 1);
  texts = TextCalls(canvas);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back().Text, title);
  EXPECT_EQ(texts.back().Orientation, 0);
  EXPECT_EQ(texts.back().X, 2);  // it would start left of the drawing
}

TEST_F(PlotTest, YLabelsStandLeftOfTheTicksCentredOnThem) {
  g.SetYAxis(false, 4, 0, 2, 0.7f, 0);  // labels 0, 0.5 ... 2: one decimal
  EXPECT_EQ(g.DrawYAxis("U", 1, 0), 1);
  std::vector<TextCall> labels;
  for (const TextCall& t : TextCalls(canvas))
    if (t.Size == 10) labels.push_back(t);
  ASSERT_EQ(labels.size(), 5u);
  EXPECT_EQ(labels[0].Text, "0.0");
  EXPECT_EQ(labels[1].Text, "0.5");
  EXPECT_EQ(labels[4].Text, "2.0");
  // Right end 1.2 x 0.004 x 0.7 x 4 (= 0.01344, 11 pixels) left of the edge at pixel 120; the
  // text bottom half a label height (7.5 pixels) below the tick at row 510 - 105 i.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(labels[i].X, 120 - 24 - 11) << i;
    EXPECT_NEAR(labels[i].Y, 510 - 105 * i + 7.5, 0.6) << i;
  }
}

TEST_F(PlotTest, GridModesDrawLinesCrossesOrDots) {
  // x: -10..10 with one medium tick between majors (kinds 2 1 2 1 2 1 2 1 2), y: -5..5 majors.
  g.SetXAxis(false, 4, -10, 10, 0.7f, 1);
  g.SetYAxis(false, 10, -5, 5, 0.7f, 0);
  struct Case {
    int Mode, Lines, Pixels;
  };
  // Inside the inner bounds: x majors -5, 0, 5 and four mediums; y majors -4 .. 4.
  const Case cases[] = {
      {0, 3 + 9, 0},          // solid lines through the inner majors
      {2, 3 * 9 * 2, 4 * 9},  // crosses at major pairs, dots where a medium meets a major
      {3, 3 * 9 * 2, 0},      // crosses only
      {4, 0, 7 * 9},          // a dot at every pair
      {5, 0, 0},              // no grid
  };
  for (const Case& c : cases) {
    canvas.Clear();
    g.GridMode = static_cast<uint8_t>(c.Mode);
    g.DrawGrid();
    EXPECT_EQ(CountPrefix(canvas, "LineTo"), c.Lines) << c.Mode;
    EXPECT_EQ(CountPrefix(canvas, "SetPixel"), c.Pixels) << c.Mode;
    EXPECT_EQ(CountPrefix(canvas, "Ellipse"), 0) << c.Mode;
  }
  canvas.Clear();
  g.GridMode = 4;
  g.DrawGrid();
  EXPECT_NE(canvas.Text().find("SetPixel(400,300,#808080)"), std::string::npos);
  // The dashed grid (mode 1) breaks each line into several dashes, in the grid colour.
  canvas.Clear();
  g.GridMode = 1;
  g.DrawGrid();
  EXPECT_GT(CountPrefix(canvas, "LineTo"), 12 * 5);
  EXPECT_NE(canvas.Lines().back().find("#808080/1/solid"), std::string::npos);
  // A wide grid pen makes round dots.
  canvas.Clear();
  g.GridMode = 4;
  g.GridPenWidth = 4;
  g.DrawGrid();
  EXPECT_EQ(CountPrefix(canvas, "Ellipse(398,298,402,302)"), 1);
}

TEST_F(PlotTest, CurvesDrawTheirPointsAndNothingForOnePoint) {
  g.SetXAxis(false, 10, 0, 10, 0.7f, 0);
  g.SetYAxis(false, 10, 0, 10, 0.7f, 0);
  const std::vector<float> x{0, 1, 2, 3, 4}, y{0, 2, 4, 6, 8};
  g.DrawCurve(std::span(x).first(1), std::span(y).first(1), 0, 0);
  EXPECT_TRUE(canvas.Lines().empty());
  g.DrawCurveArrays(x.data(), y.data(), 1);
  EXPECT_TRUE(canvas.Lines().empty());

  g.DrawCurve(x, y, 0, 0);
  EXPECT_EQ(CountPrefix(canvas, "LineTo"), 4);
  // Point (4, 8): 0.15 + 4 x 0.07 = 0.43 across (344), 0.15 + 8 x 0.07 = 0.71 up (row 174).
  EXPECT_EQ(canvas.Lines().back().rfind("LineTo(344,174)", 0), 0u);
  canvas.Clear();
  g.DrawCurve(x, y, 1, 3);
  EXPECT_EQ(CountPrefix(canvas, "LineTo"), 2);
  EXPECT_EQ(canvas.Lines().front(), "MoveTo(176,426)");
}

TEST_F(PlotTest, ZeroOnALogarithmicYAxisRunsDownAndIsClippedAtThePlotBottom) {
  g.SetXAxis(false, 10, 0, 1, 0.7f, 0);
  g.YLog = true;
  g.SetYRange(1, 1000, 0.7f);
  ASSERT_FALSE(TKXGraphic::IsLinearRange(g.YScale));
  const std::vector<float> x{0.5f, 0.5f}, y{10, 0};
  g.DrawCurve(x, y, 0, 0);
  // From 10 (a third of the way up, row 510 - 140 = 370) straight down to the plot bottom.
  ASSERT_EQ(canvas.Lines().size(), 2u);
  EXPECT_EQ(canvas.Lines()[0], "MoveTo(400,370)");
  EXPECT_EQ(canvas.Lines()[1].rfind("LineTo(400,510)", 0), 0u);
  // The clip rectangle is the whole drawing again afterwards.
  EXPECT_EQ(g.ClipYMax, 600);
  EXPECT_TRUE(g.YLog);
}

TEST_F(PlotTest, LogarithmicXAxisWritesDecadesAsPowersOfTen) {
  g.XLog = true;
  g.SetXRange(2, 500, 0.7f);
  g.DrawXAxis("f", 3);
  // Each decade: "10" in the label font and, two digits right of it and a little higher, its
  // exponent in the small font; the integers 2 and 5 of each decade in the small font.
  const std::vector<TextCall> texts = TextCalls(canvas);
  std::vector<std::string> exponents, integers;
  for (size_t i = 0; i < texts.size(); ++i) {
    if (texts[i].Text == "10" && texts[i].Size == 10 && i + 1 < texts.size()) {
      const TextCall& e = texts[++i];
      exponents.push_back(e.Text);
      EXPECT_EQ(e.Size, 8);
      EXPECT_EQ(e.X, texts[i - 1].X + 2 * 8 + 1);
      EXPECT_LT(e.Y, texts[i - 1].Y);
    } else if (texts[i].Size == 8) {
      integers.push_back(texts[i].Text);
    }
  }
  EXPECT_EQ(exponents, (std::vector<std::string>{"0", "1", "2", "3"}));
  EXPECT_EQ(integers, (std::vector<std::string>{"2", "5", "2", "5", "2", "5"}));
}

}  // namespace
}  // namespace velix::plottest

namespace velix::plottest {
namespace {

TEST_F(PlotTest, LargeYAxisValuesGetTheFactorBesideTheUpperLabels) {
  g.SetYAxis(false, 5, 0, 50000, 0.7f, 0);
  EXPECT_EQ(g.DrawYAxis("P", 1, 0), 1);
  const std::vector<TextCall> texts = TextCalls(canvas);
  ASSERT_EQ(texts.size(), 6u + 3u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(texts[i].Text, std::to_string(10 * i));
  // "*10" left of the label column by the width of "*103" in the title font (36 pixels),
  // midway between the second and third major ticks from the top (rows 174 and 258) less half
  // a title height; the exponent in the small font after it, half a label height lower.
  EXPECT_EQ(texts[7].Text, "*10");
  EXPECT_EQ(texts[7].X, 61);
  EXPECT_EQ(texts[7].Y, 225);
  EXPECT_EQ(texts[8].Text, "3");
  EXPECT_EQ(texts[8].Size, 8);
  EXPECT_EQ(texts[8].X, 61 + 24);
  EXPECT_NEAR(texts[8].Y, 225 - 7.5, 0.6);
}

TEST_F(PlotTest, RightYAxisWritesLabelsRightAlignedInTheWidestWidth) {
  g.SetYAxis(false, 4, -10, 10, 0.7f, 0);
  g.DrawYAxis("", 0, 0);
  std::vector<TextCall> labels;
  for (const TextCall& t : TextCalls(canvas))
    if (t.Size == 10) labels.push_back(t);
  ASSERT_EQ(labels.size(), 5u);
  const char* expected[] = {"-10", " -5", "  0", "  5", " 10"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(labels[i].Text, expected[i]);
    // 1.4 x 0.004 x 0.7 x 4 = 0.01568 right of the edge at 0.85: column 692.5.
    EXPECT_NEAR(labels[i].X, 692.5, 0.6);
  }
}

}  // namespace
}  // namespace velix::plottest
