// Device mapping, transforms, clipping, markers and the tool bracketing of the plot engine.
#include <cmath>
#include <string>
#include <vector>

#include "foundation/Settings.h"
#include "tests/foundation/PlotFixture.h"

namespace velix::plottest {
namespace {

TEST(KXGraphicDeviceTest, EmptyScreenRectangleCountsAsOnePixel) {
  TRecordingCanvas canvas;
  TKXGraphic g(canvas, TRect{0, 0, 0, 0});
  EXPECT_EQ(g.DeviceWidth, 1);
  EXPECT_EQ(g.DeviceHeight, 1);
  EXPECT_EQ(canvas.Font.Name, "Arial");
}

TEST(KXGraphicDeviceTest, PortraitPrinterPageIsMappedLikeTheLandscapePageAfterConstruction) {
  TRecordingCanvas printer(nullptr, TRect{0, 0, 4800, 6600});
  printer.Printer = true;
  printer.Resolution = {600, 600};
  TKXGraphic g(printer, TRect{0, 0, 10, 10});  // the rectangle is not used on a printer
  EXPECT_TRUE(g.IsPrinter);
  EXPECT_EQ(g.DeviceWidth, 4800);
  EXPECT_EQ(g.DeviceHeight, 6600);  // the constructor's own binding maps the page as it is
  g.SetDevice(printer, TRect{0, 0, 10, 10}, 1, 1);
  EXPECT_EQ(g.DeviceWidth, 4800);
  EXPECT_EQ(g.DeviceHeight, 3491);  // Round(4800 x 4800 / 6600)
  // Non-square printer pixels scale the height by their aspect.
  printer.Resolution = {600, 300};
  g.SetDevice(printer, TRect{}, 1, 1);
  EXPECT_EQ(g.DeviceHeight, 1745);  // Round(300/600 x 4800 x 4800 / 6600)
}

TEST(KXGraphicDeviceTest, GridModeStartsAtTheUsersDefault) {
  const TKXOptions saved = GeneralSettings();
  for (uint8_t mode : {0, 2, 4}) {
    TKXOptions options = saved;
    options.DefaultGridMode = mode;
    SetGeneralSettings(options);
    TRecordingCanvas canvas;
    TKXGraphic g(canvas, TRect{0, 0, 800, 600});
    EXPECT_EQ(g.GridMode, mode);
  }
  SetGeneralSettings(saved);
}

TEST(KXGraphicDeviceTest, MinimumFontSizeIsSharedByAllEngines) {
  MinFontSizeShared = 0;
  TRecordingCanvas a, b;
  TKXGraphic first(a, TRect{0, 0, 800, 600});
  TKXGraphic second(b, TRect{0, 0, 800, 600});
  // A narrow plot area asks for tiny fonts; without a minimum it gets them.
  second.SetPlotArea(true, 0.1f, 0.1f, 0.05f, 0.5f);
  EXPECT_LT(second.LabelFontSize, 8);
  first.SetMinFontSize(8);
  first.SetPlotArea(false, 0.1f, 0.1f, 0.8f, 0.8f);
  second.SetPlotArea(true, 0.1f, 0.1f, 0.05f, 0.5f);
  EXPECT_EQ(second.LabelFontSize, 8);
  EXPECT_EQ(second.SmallFontSize, 8);
  EXPECT_EQ(second.TitleFontSize, 8);
  MinFontSizeShared = 0;
}

TEST(KXGraphicDeviceTest, AutomaticFontSizesSpanAFractionOfThePlotWidth) {
  MinFontSizeShared = 0;
  TRecordingCanvas canvas;
  TKXGraphic g(canvas, TRect{0, 0, 800, 600});
  g.SetPlotArea(true, 0.15f, 0.15f, 0.7f, 0.7f);
  // Ten digits at size 20 are 150 pixels (0.1875): 0.7 x 20/7 / 0.1875 = 10.67 -> 11.
  EXPECT_EQ(g.LabelFontSize, 11);
  EXPECT_EQ(g.SmallFontSize, 9);   // 0.7 x 20/8.5 / 0.1875 = 8.78
  EXPECT_EQ(g.TitleFontSize, 11);  // 0.7 x 20/6.5 / 0.1875 = 11.49
}

TEST_F(PlotTest, TransformsMapValuesThroughLogicalUnitsToPixels) {
  g.SetXAxis(false, 10, 0, 10, 0.7f, 0);
  g.SetYAxis(false, 10, -5, 5, 0.7f, 0);
  EXPECT_FLOAT_EQ(g.XToLogical(5), 0.5f);
  EXPECT_EQ(g.XToPixel(5), 400);
  EXPECT_EQ(g.YToPixel(0), 300);
  EXPECT_EQ(g.YToPixel(5), 90);
  EXPECT_EQ(g.LogicalToPixelY(0), 600);
  EXPECT_NEAR(g.PixelToX(400), 5, 1e-5);
  EXPECT_NEAR(g.PixelToY(90), 5, 1e-5);
  // Pixels saturate at the 32-bit limits instead of overflowing.
  EXPECT_EQ(g.XToPixel(1e30L), 2147483647);
  EXPECT_EQ(g.XToPixel(-1e30L), -2147483647);
  EXPECT_EQ(g.YToPixel(-1e30L), 2147483647);
  // Halves round to the even pixel, as everywhere in the program; not-a-number gives 0.
  g.PixelsPerUnitX = 1;
  const std::pair<long double, int> rounding[] = {{2.5L, 2},   {3.5L, 4},  {-2.5L, -2}, {-3.5L, -4}, {0.5L, 0},
                                                  {2.4999999L, 2}, {2.5000001L, 3}, {-0.5L, 0}, {NAN, 0}};
  for (const auto& [v, px] : rounding) EXPECT_EQ(g.LogicalToPixelX(v), px) << static_cast<double>(v);
  g.PixelsPerUnitX = 800;
  // A logarithmic axis maps decades.
  g.XLog = true;
  g.SetXRange(1, 100, 0.7f);
  EXPECT_FLOAT_EQ(g.XToLogical(10), 0.5f);
  EXPECT_NEAR(g.LogicalToX(0.5f), 10, 1e-4);
}

TEST_F(PlotTest, LineFarOutsideIsHeldAtTwentyDrawingsAndClipped) {
  g.MoveTo(0.5f, 0.5f);
  g.LineTo(1E10f, 0.5f);
  ASSERT_EQ(canvas.Lines().size(), 2u);
  EXPECT_EQ(canvas.Lines()[0], "MoveTo(400,300)");
  EXPECT_EQ(canvas.Lines()[1].rfind("LineTo(800,300)", 0), 0u);
  EXPECT_EQ(g.CurrentX, 20 * 800);  // the current point is the held, unclipped point
}

TEST_F(PlotTest, SegmentsAreClippedWithTruncatedIntersections) {
  g.SetClipPixels(100, 100, 700, 500, true);
  g.MoveTo(0, 0);  // pixel (0, 600)
  g.LineTo(1, 1);  // pixel (800, 0)
  ASSERT_EQ(canvas.Lines().size(), 2u);
  // The start moves to x = 100 (y 525), then to y = 500 (x 133.3 -> 133); the end to x = 700
  // (y 74.96 -> 74), then to y = 100 (x 665.4 -> 665).
  EXPECT_EQ(canvas.Lines()[0], "MoveTo(133,500)");
  EXPECT_EQ(canvas.Lines()[1].rfind("LineTo(665,100)", 0), 0u);

  canvas.Clear();
  g.LineTo(0, 0.1f);  // from (800, 0) to (0, 540): crosses the box
  EXPECT_EQ(canvas.Lines().size(), 2u);
  canvas.Clear();
  g.LineTo(0.05f, 0.95f);  // outside on the left, both ends: rejected
  EXPECT_TRUE(canvas.Lines().empty());

  // Skipping outside segments: both ends outside draws nothing even when the segment crosses.
  g.SkipOutsideSegments = true;
  g.MoveTo(0, 0.5f);
  g.LineTo(1, 0.5f);
  EXPECT_TRUE(canvas.Lines().empty());
  EXPECT_EQ(g.CurrentX, 800);
}

TEST_F(PlotTest, MarkersOfEachKind) {
  canvas.Brush.Color = clYellow;
  struct Case {
    int Kind;
    int LineTos;
    const char* First;
  };
  // size 0.02: 16 pixels across, d' = 0.01 x 800/600 up and down = 8 pixels each way.
  const Case cases[] = {{0, 4, "MoveTo(392,308)"}, {1, 0, "Ellipse(392,308,408,292)"},
                        {2, 2, "MoveTo(392,308)"}, {3, 3, "MoveTo(392,308)"},
                        {4, 3, "MoveTo(392,292)"}, {5, 0, nullptr}};
  for (const Case& c : cases) {
    canvas.Clear();
    g.DrawMarker(c.Kind, clRed, 0.5f, 0.5f, 0.02f, 2);
    EXPECT_EQ(CountPrefix(canvas, "LineTo"), c.LineTos) << c.Kind;
    if (!c.First) {
      EXPECT_TRUE(canvas.Lines().empty());
      continue;
    }
    ASSERT_FALSE(canvas.Lines().empty()) << c.Kind;
    EXPECT_EQ(canvas.Lines()[0].rfind(c.First, 0), 0u) << c.Kind << " " << canvas.Lines()[0];
  }
  canvas.Clear();
  g.DrawMarker(1, clRed, 0.5f, 0.5f, 0.02f, 2);
  EXPECT_NE(canvas.Lines()[0].find("pen=#FF0000/2/solid/copy brush=#FFFF00/solid"), std::string::npos);
  canvas.Clear();
  g.DrawMarker(3, clRed, 0.5f, 0.5f, 0.02f, 1);
  EXPECT_EQ(canvas.Lines()[1].rfind("LineTo(400,292)", 0), 0u);  // apex over the middle
  EXPECT_EQ(canvas.Pen.Color, clBlack);                           // the caller's pen is back
}

// A marker far beyond the drawing has its columns held at the 32-bit limit; the apex column of
// the triangles, halfway between them, stays there instead of wrapping round to the other side.
TEST_F(PlotTest, TriangleApexOfAFarMarkerStaysOnItsSide) {
  struct Case {
    int Kind;
    float X;
    size_t ApexLine;  // kind 3 goes up to the apex second, kind 4 down to it third
    const char* Apex;
  };
  const Case cases[] = {{3, 1E10f, 1, "LineTo(2147483647,"},
                        {4, 1E10f, 2, "LineTo(2147483647,"},
                        {3, -1E10f, 1, "LineTo(-2147483647,"},
                        {4, -1E10f, 2, "LineTo(-2147483647,"}};
  for (const Case& c : cases) {
    canvas.Clear();
    g.DrawMarker(c.Kind, clRed, c.X, 0.5f, 0.02f, 1);
    ASSERT_EQ(canvas.Lines().size(), 4u) << c.Kind << " " << c.X;
    EXPECT_EQ(canvas.Lines()[c.ApexLine].rfind(c.Apex, 0), 0u) << c.Kind << " " << c.X << " "
                                                               << canvas.Lines()[c.ApexLine];
  }
}

TEST_F(PlotTest, ZeroLinesOnlyWhereZeroLiesInsideALinearAxis) {
  g.SetXAxis(false, 10, -1, 1, 0.7f, 0);
  g.SetYAxis(false, 9, 1, 10, 0.7f, 0);
  g.DrawZeroLines();
  ASSERT_EQ(CountPrefix(canvas, "LineTo"), 1);  // the vertical one only
  EXPECT_EQ(canvas.Lines()[0], "MoveTo(400,510)");
  canvas.Clear();
  g.SetYAxis(false, 10, -1, 1, 0.7f, 0);
  g.YLog = true;
  g.XLog = true;
  g.DrawZeroLines();
  EXPECT_TRUE(canvas.Lines().empty());
}

TEST_F(PlotTest, FrameAndPanelOutlines) {
  g.DrawFrame();
  EXPECT_EQ(CountPrefix(canvas, "LineTo"), 4);
  EXPECT_EQ(canvas.Lines()[0], "MoveTo(120,510)");
  EXPECT_EQ(canvas.Lines()[1].rfind("LineTo(681,510) pen=#000000/2/solid", 0), 0u);
  canvas.Clear();
  TBrush face;
  face.Color = clBtnFace;
  g.DrawPanel(TRect{10, 10, 50, 30}, face, 0);
  EXPECT_EQ(canvas.Lines()[0].rfind("FillRect(10,10,50,30) brush=#C0C0C0/solid", 0), 0u);
  EXPECT_EQ(canvas.Lines()[1], "MoveTo(9,31)");
  EXPECT_EQ(CountPrefix(canvas, "LineTo"), 8);
  EXPECT_EQ(canvas.Brush.Color, clWhite);  // restored
}

TEST_F(PlotTest, BackupIsOneSlotSoABracketedDrawingOverwritesASavedState) {
  g.SetXAxis(false, 10, 0, 10, 0.7f, 0);
  g.SetYAxis(false, 10, 0, 10, 0.7f, 0);
  canvas.Pen.Color = clRed;
  g.LineStyle = 3;
  g.SaveState();
  canvas.Pen.Color = clBlue;
  g.LineStyle = 4;
  g.GridMode = 0;
  g.DrawGrid();  // saves the blue pen into the same slot
  EXPECT_EQ(canvas.Pen.Color, clBlue);
  EXPECT_EQ(g.LineStyle, 4);
  canvas.Pen.Color = clGreen;
  g.RestoreState();
  EXPECT_EQ(canvas.Pen.Color, clBlue);
  EXPECT_EQ(g.LineStyle, 3);
}

TEST_F(PlotTest, TextsAreWrittenTransparentlyAndTurnedOnRequest) {
  canvas.Font.Size = 9;
  canvas.TextAlign = TA_LEFT | TA_TOP;
  g.TextOut("abc", 0, 0.5f, 0.5f, 14);
  g.TextOut("abc", 90, 0.25f, 0.5f, 14);
  ASSERT_EQ(canvas.Lines().size(), 2u);
  EXPECT_EQ(canvas.Lines()[0],
            "TextOut(400,300,\"abc\") font=Arial/14/#000000/-/0 brush=#FFFFFF/clear align=left/bottom");
  EXPECT_EQ(canvas.Lines()[1],
            "TextOut(200,300,\"abc\") font=Arial/14/#000000/-/900 brush=#FFFFFF/clear align=left/top");
  EXPECT_EQ(canvas.Font.Size, 9);
  EXPECT_EQ(canvas.TextAlign, TA_LEFT | TA_TOP);
  EXPECT_EQ(canvas.Brush.Style, bsSolid);
  // Text measures in logical units at a given font size, leaving the canvas font alone.
  EXPECT_FLOAT_EQ(g.TextWidth(10, "abcd"), 32.0f / 800);
  EXPECT_FLOAT_EQ(g.TextHeight(10), 15.0f / 600);
  EXPECT_FLOAT_EQ(g.TextExtentY(10, "abcd", 90), 32.0f / 600);
  EXPECT_EQ(canvas.Font.Size, 9);
}

TEST_F(PlotTest, FitTextShortensWithATrailingDot) {
  canvas.Font.Size = 8;  // 6 pixels a character
  EXPECT_EQ(g.FitText("Signal", 36), "Signal");
  EXPECT_EQ(g.FitText("Signal", 30), "Sign.");
  EXPECT_EQ(g.FitText("Signal", 3), "S.");
  EXPECT_EQ(g.FitText("Größe", 24), "Grö.");
}

}  // namespace
}  // namespace velix::plottest

namespace velix::plottest {
namespace {

// A list of boxed singles as display blocks keep their samples: Count and GetValue only.
class SampleList {
 public:
  explicit SampleList(std::vector<float> v) : values_(std::move(v)) {}
  int Count() const { return static_cast<int>(values_.size()); }
  long double GetValue(int i) const { return values_.at(static_cast<size_t>(i)); }

 private:
  std::vector<float> values_;
};

TEST_F(PlotTest, ListsAreScaledAndDrawnInPlaceLikeArrays) {
  const SampleList x({0, 1, 2, 3}), y({1, 3, 2, 9});
  g.AutoScaleX(x);
  g.AutoScaleY(y);
  EXPECT_FLOAT_EQ(g.YScale.Min, 1);
  EXPECT_FLOAT_EQ(g.YScale.Max, 9);
  g.DrawCurve(x, y, 0, 0);
  const std::string fromList = canvas.Text();
  canvas.Clear();
  const std::vector<float> ax{0, 1, 2, 3}, ay{1, 3, 2, 9};
  g.DrawCurveArrays(ax.data(), ay.data(), 4);
  EXPECT_EQ(canvas.Text(), fromList);
  EXPECT_EQ(CountPrefix(canvas, "LineTo"), 3);
  // A last index beyond the shorter list is cut to it.
  canvas.Clear();
  g.DrawCurve(x, SampleList({1, 3, 2}), 1, 3);
  EXPECT_EQ(CountPrefix(canvas, "LineTo"), 1);
  // An empty list scales like the list class reports it: 1E30 .. -1E30, swapped.
  g.AutoScaleY(SampleList({}));
  EXPECT_LT(g.YScale.Start, g.YScale.End);
}

TEST_F(PlotTest, LineToWithPenKeepsThePenModeAndRestoresTheTools) {
  canvas.Pen.Mode = pmXor;
  canvas.Pen.Style = psDot;
  g.MoveTo(0.25f, 0.5f);
  g.LineToWithPen(3, clRed, 0.75f, 0.5f);
  ASSERT_EQ(canvas.Lines().size(), 2u);
  EXPECT_EQ(canvas.Lines()[1], "LineTo(600,300) pen=#FF0000/3/solid/xor");
  EXPECT_EQ(canvas.Pen.Style, psDot);
  EXPECT_EQ(canvas.Pen.Color, clBlack);
  EXPECT_EQ(g.CurrentX, 600);
}

}  // namespace
}  // namespace velix::plottest

namespace velix::plottest {
namespace {

// Scaling takes an axis as logarithmic from a tenfold range (9.999) on, the value transforms and
// the grid a little earlier (9.99): a range just below a decade is scaled linearly but mapped and
// gridded in decades. An axis whose Min is 0 or below maps linearly whatever its quotient.
TEST_F(PlotTest, ARangeJustBelowADecadeIsScaledLinearlyButMappedAndGriddedInDecades) {
  g.XLog = true;
  g.SetXRange(1, 9.995f, 0.7f);  // ratio 9.995: scaled linearly
  ASSERT_TRUE(TKXGraphic::IsLinearRange(g.XScale));
  const long double start = g.XScale.Start, scale = g.XScale.Scale;
  const float mapped = static_cast<float>(0.15L + (std::log10(5.0L) - start) * scale);
  EXPECT_FLOAT_EQ(g.XToLogical(5), mapped);
  EXPECT_NEAR(g.LogicalToX(mapped), 5, 1e-4);
  EXPECT_EQ(g.XToPixel(5), g.LogicalToPixelX(mapped));
  // The grid takes the decade ticks, turned back into values and drawn by the curve drawing,
  // which maps them linearly (the curves' own test): here every one of them lies beyond the
  // plot's right edge, so no vertical line shows where the linear major ticks stand.
  g.SetYAxis(false, 1, 0, 1, 0.7f, 0);
  g.GridMode = 0;
  canvas.Clear();
  g.DrawGrid();
  int expected = 0;
  for (const TTick& t : g.LogTicks(TPlotAxis::X, g.XScale).Ticks) {
    if ((t.Kind != tkMajor && t.Kind != tkDecade) || t.Position <= 0.15f + 0.002f || t.Position >= 0.85f - 0.002f)
      continue;
    const long double linear = 0.15L + (g.LogicalToX(t.Position) - start) * scale;
    if (linear >= 0.15L && linear <= 0.85L) ++expected;
  }
  int vertical = 0;
  for (const std::string& line : canvas.Lines())
    if (line.rfind("MoveTo(", 0) == 0 && line.find(",509)") != std::string::npos) ++vertical;
  EXPECT_EQ(vertical, expected);
  EXPECT_EQ(expected, 0);

  // Ends at 0 or below are mapped linearly (log10 cannot be taken of them).
  struct Case {
    float Min, Max;
  };
  for (const Case c : {Case{0, 50}, Case{-100, -1}}) {
    g.XScale.Min = c.Min;
    g.XScale.Max = c.Max;
    g.XScale.Start = c.Min;
    g.XScale.Scale = 0.7f / (c.Max - c.Min);
    const float x = (c.Min + c.Max) / 2;
    EXPECT_FLOAT_EQ(g.XToLogical(x), static_cast<float>(0.15L + (x - c.Min) * static_cast<long double>(g.XScale.Scale)))
        << c.Min << ".." << c.Max;
  }
}
}  // namespace
}  // namespace velix::plottest

namespace velix::plottest {
namespace {

// A dashed curve out to a point far outside the plot draws what a point just beyond the plot
// draws, and the walk does not go on dash by dash out to the far point (a diverged run froze
// the window; 1E12 never came back).
TEST_F(PlotTest, DashedCurveToAFarPointDrawsWhatShowsAndEndsAtOnce) {
  g.SetXAxis(false, 10, 0, 10, 0.7f, 0);
  g.SetYAxis(false, 10, 0, 10, 0.7f, 0);
  g.LineStyle = 1;
  auto draw = [&](float farX, float farY) {
    canvas.Clear();
    const std::vector<float> x{0, 5, farX}, y{5, 5, farY};
    g.DrawCurve(std::span<const float>(x), std::span<const float>(y), 0, 0);
    return canvas.Lines();
  };
  const struct {
    float X, Y, NearX, NearY;
  } cases[] = {{5, 1e5f, 5, 200}, {5, -1e9f, 5, -150}, {5, 1e12f, 5, 150}, {1e12f, 1e12f, 150, 150}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "far point " << c.X << ", " << c.Y);
    // Unclipped, nothing is drawn beyond the move limits, where every point lands on the limit.
    g.ClipCurves = false;
    ASSERT_LT(draw(c.X, c.Y).size(), 2000u);
    g.ClipCurves = true;
    const std::vector<std::string> near = draw(c.NearX, c.NearY);
    EXPECT_GT(near.size(), 10u);
    EXPECT_EQ(draw(c.X, c.Y), near);
  }
}

}  // namespace
}  // namespace velix::plottest
