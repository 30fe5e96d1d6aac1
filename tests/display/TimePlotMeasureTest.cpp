// Measuring in the time plot, headless: cursor read-outs of a recorded ramp and a PT1 response,
// dragging to a time column and against the edges, "***" where no value exists, the tangent
// kept with Shift, XOR drawing that erases itself pixel for pixel, grabbing by diagram, and the
// tolerance band's lines on the rows the axis range gives.
#include <cmath>

#include "blocks/display/TimePlotMeasure.h"
#include "platform/RasterCanvas.h"
#include "tests/display/DisplayFixture.h"

namespace velix::display::test {
namespace {

constexpr int kW = 800, kH = 600;

bool SameImage(const TBitmap& a, const TBitmap& b) {
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
  return true;
}

int Differences(const TBitmap& a, const TBitmap& b) {
  int n = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) n += a.Pixel(x, y) != b.Pixel(x, y);
  return n;
}

long double Value(const std::string& text) { return std::stold(text); }

// Ramp y = t on input 1, PT1 step response 1 - e^(-t/tau) on input 3; input 2 unwired.
struct TMeasureFixture : ::testing::Test {
  static constexpr long double kTau = 0.5L, kH0 = 0.01L;
  TDisplayForm F;
  TZeitverlauf* Plot = nullptr;
  TBitmap Bmp{kW, kH, clBtnFace};
  std::unique_ptr<TRasterCanvas> Canvas;
  std::unique_ptr<TTimePlotPainter> Painter;
  std::unique_ptr<TTimePlotMeasuring> M;

  void SetUp() override {
    MinFontSizeShared = 0;
    auto* ramp = Add(F.Form, new TSignal(&F.Form, [](long double t) { return t; }));
    auto* pt1 = Add(F.Form, new TSignal(&F.Form, [](long double t) { return 1 - std::exp(-t / kTau); }));
    Plot = Add(F.Form, new TZeitverlauf(&F.Form));
    Wire(F.Form, ramp, 1, Plot, 1);
    Wire(F.Form, pt1, 1, Plot, 3);
    blocks::test::SetRun(F.Form, kH0, 1000, 1);
    Plot->Plot.ManualScaling = 1;
    Plot->Plot.TMin = 0, Plot->Plot.TMax = 10;
    Plot->Plot.YMin = {0, -1, 0, 0}, Plot->Plot.YMax = {0, 1, 1, 1};
    ASSERT_TRUE(RunSystem(F.Form));
    Canvas = std::make_unique<TRasterCanvas>(Bmp);
    Painter = std::make_unique<TTimePlotPainter>(*Plot);
    M = std::make_unique<TTimePlotMeasuring>(*Plot, *Painter);
  }
  void Paint() {
    Bmp.SetSize(kW, kH, clBtnFace);
    Painter->PrintPaint(*Canvas, {0, 0, kW, kH}, TPlotTarget::Screen, true);
  }
  // The engine set for the diagram of input i.
  TKXGraphic Engine(int i) {
    TKXGraphic g(*Canvas, {0, 0, kW, kH});
    Painter->SelectDiagram(g, i);
    return g;
  }
  int MidRow(int i) {
    TKXGraphic g = Engine(i);
    return g.LogicalToPixelY(g.PlotBottom + g.PlotHeight / 2);
  }
};

TEST_F(TMeasureFixture, ReadoutsFollowTheCursorsAndTheCurves) {
  Paint();
  ASSERT_TRUE(M->Toggle(*Canvas));
  EXPECT_EQ(Plot->Measure.Measuring, 1);
  // Cursors at 1/3 and 2/3 of the time axis; the ramp reads Y = T, the PT1 within the chord
  // error h^2 / (8 tau^2) plus single rounding.
  const TMeasureReadout ramp = M->Readout(1, false);
  ASSERT_TRUE(ramp.Enabled);
  const long double t1 = Value(ramp.Texts[0]), t2 = Value(ramp.Texts[1]);
  EXPECT_NEAR(static_cast<double>(t1), 10.0 / 3, 0.02);
  EXPECT_NEAR(static_cast<double>(t2), 20.0 / 3, 0.02);
  EXPECT_NEAR(static_cast<double>(Value(ramp.Texts[2])), static_cast<double>(t2 - t1), 1e-6);
  EXPECT_NEAR(static_cast<double>(Value(ramp.Texts[3])), static_cast<double>(t1), 2e-6);
  EXPECT_NEAR(static_cast<double>(Value(ramp.Texts[4])), static_cast<double>(t2), 4e-6);
  EXPECT_NEAR(static_cast<double>(Value(ramp.Texts[5])), static_cast<double>(t2 - t1), 6e-6);
  const TMeasureReadout lag = M->Readout(3, false);
  const double chord = static_cast<double>(kH0 * kH0 / (8 * kTau * kTau)) + 2e-7;
  for (int j : {0, 1}) {
    const double t = static_cast<double>(Value(lag.Texts[j]));
    EXPECT_NEAR(static_cast<double>(Value(lag.Texts[3 + j])), 1 - std::exp(-t / static_cast<double>(kTau)), chord);
  }
  // Unwired input: disabled, all "***"; the old curve without a frozen one: values "***".
  const TMeasureReadout none = M->Readout(2, false);
  EXPECT_FALSE(none.Enabled);
  for (const std::string& t : none.Texts) EXPECT_EQ(t, "***");
  Plot->Plot.FreezeCurves = 1;
  const TMeasureReadout old = M->Readout(1, true);
  EXPECT_EQ(old.Texts[0], ramp.Texts[0]);
  for (int j : {3, 4, 5}) EXPECT_EQ(old.Texts[j], "***");
  // Cursor beyond the record (axis to 20, record to 10): no values.
  Plot->Plot.TMax = 20;
  Paint();
  const TMeasureReadout late = M->Readout(1, false);
  EXPECT_NEAR(static_cast<double>(Value(late.Texts[1])), 40.0 / 3, 0.04);
  EXPECT_EQ(late.Texts[4], "***");
  EXPECT_EQ(late.Texts[5], "***");
  EXPECT_NE(late.Texts[3], "***");
}

TEST_F(TMeasureFixture, DragToAColumnAndAgainstTheEdges) {
  Paint();
  M->Toggle(*Canvas);
  TKXGraphic g = Engine(1);
  const int row = MidRow(1);
  int cursorX = -1;
  // Nearer to cursor 1 (at 1/3): grabbed, pointer column reported.
  ASSERT_EQ(M->Grab(g.LogicalToPixelX(Plot->Measure.Cursor1[1]) - 20, row, &cursorX), 1);
  EXPECT_EQ(cursorX, g.LogicalToPixelX(Plot->Measure.Cursor1[1]));
  const float column = 10.0f / (0.8f * kW);  // seconds per pixel column
  M->DragTo(*Canvas, g.XToPixel(2), false);
  EXPECT_NEAR(static_cast<double>(Value(M->Readout(1, false).Texts[0])), 2.0, column);
  struct TCase {
    int X;
    double T;
  } cases[] = {{-40, 0}, {3, 0}, {kW + 40, 10}, {kW - 2, 10}};
  for (const TCase& c : cases) {
    M->DragTo(*Canvas, c.X, false);
    EXPECT_NEAR(static_cast<double>(Value(M->Readout(1, false).Texts[0])), c.T, column) << c.X;
  }
  // Equal distances grab cursor 2.
  Plot->Measure.Cursor1[1] = 0.3f, Plot->Measure.Cursor2[1] = 0.5f;
  EXPECT_EQ(M->Grab(g.LogicalToPixelX(0.4f), row), 2);
  // Outside every plot area: nothing.
  EXPECT_EQ(M->Grab(g.LogicalToPixelX(0.4f), 5), 0);
}

TEST_F(TMeasureFixture, XorDrawingErasesItselfAndShiftKeepsTheTangent) {
  Paint();
  const TBitmap before = Bmp;
  M->TangentOnOff();
  ASSERT_TRUE(M->Toggle(*Canvas));
  EXPECT_GT(Differences(before, Bmp), 300);  // two cursor lines and the tangent
  TKXGraphic g = Engine(1);
  const int row = MidRow(1);
  ASSERT_EQ(M->Grab(g.LogicalToPixelX(Plot->Measure.Cursor1[1]), row), 1);
  const float foot = Plot->Measure.TangentLow[1];
  M->DragTo(*Canvas, g.XToPixel(1), true);  // Shift held: the tangent stays
  EXPECT_EQ(Plot->Measure.TangentLow[1], foot);
  EXPECT_NE(Plot->Measure.Cursor1[1], foot);
  M->DragTo(*Canvas, g.XToPixel(1.5), false);  // coupled again
  EXPECT_EQ(Plot->Measure.TangentLow[1], Plot->Measure.Cursor1[1]);
  // A full repaint shows the same picture as the XOR updates did.
  const TBitmap dragged = Bmp;
  Paint();
  EXPECT_TRUE(SameImage(dragged, Bmp));
  ASSERT_TRUE(M->Toggle(*Canvas));
  EXPECT_EQ(Plot->Measure.Measuring, 0);
  EXPECT_TRUE(SameImage(before, Bmp));
}

TEST_F(TMeasureFixture, SwitchingOnNeedsAConnectedInputSwitchingOffAlwaysWorks) {
  Paint();
  ASSERT_TRUE(M->Toggle(*Canvas));
  Plot->Inputs[1] = {};
  Plot->Inputs[3] = {};
  EXPECT_TRUE(M->Toggle(*Canvas));
  EXPECT_EQ(Plot->Measure.Measuring, 0);
  EXPECT_FALSE(M->Toggle(*Canvas));
  EXPECT_EQ(Plot->Measure.Measuring, 0);
}

TEST_F(TMeasureFixture, SeparateDiagramsGrabTheirOwnSet) {
  Plot->Plot.OneDiagram = 0;
  Paint();
  M->Toggle(*Canvas);
  // Inputs 1 and 3: two diagrams; a click in the lower one grabs a cursor of set 3.
  TKXGraphic g = Engine(3);
  EXPECT_EQ(M->Grab(g.LogicalToPixelX(Plot->Measure.Cursor2[3]) + 3, MidRow(3)), 6);
  EXPECT_EQ(M->Grab(g.LogicalToPixelX(Plot->Measure.Cursor1[1]), MidRow(1)), 1);
  // Between the diagrams (a quarter of a diagram height apart) nothing is grabbed.
  TKXGraphic upper = Engine(1);
  const int gap = (upper.LogicalToPixelY(upper.PlotBottom) + g.LogicalToPixelY(g.PlotBottom + g.PlotHeight)) / 2;
  EXPECT_EQ(M->Grab(g.LogicalToPixelX(0.5f), gap), 0);
}

TEST_F(TMeasureFixture, ToleranceBandLinesLieOnTheRowsOfTheAxisRange) {
  Plot->Plot.OneDiagram = 0;
  Plot->Plot.ToleranceOn = {0, 1, 0, 1};
  Plot->Plot.ToleranceRef = {0, 1, 0, -2};
  Plot->Plot.TolerancePercent = {0, 10, 0, 10};
  Plot->Plot.YMin[1] = -2, Plot->Plot.YMax[1] = 2;
  Plot->Plot.YMin[3] = -3, Plot->Plot.YMax[3] = 0;
  Paint();
  // The rows from the axis range alone: diagram of input 1 spans -2..2, input 3 spans -3..0.
  const float area = 0.64f / 2;
  struct TCase {
    double Bottom, Lo, Hi, Value;
  } cases[] = {{0.11 + 1.25 * area, -2, 2, 1.1}, {0.11 + 1.25 * area, -2, 2, 0.9},
               {0.11, -3, 0, -2.2},              {0.11, -3, 0, -1.8}};
  const int left = static_cast<int>(0.12 * kW) + 4, right = static_cast<int>(0.92 * kW) - 4;
  for (const TCase& c : cases) {
    const double logical = c.Bottom + area * (c.Value - c.Lo) / (c.Hi - c.Lo);
    const int row = static_cast<int>(std::lround(kH - kH * logical));
    int grey = 0;
    for (int y = row - 1; y <= row + 1; ++y)
      for (int x = left; x < right; ++x) grey += Bmp.Pixel(x, y) == clGray;
    // A broken line across the whole width, on that row alone.
    EXPECT_GT(grey, (right - left) / 4) << c.Value;
    EXPECT_LT(grey, right - left) << c.Value;
  }
  // Switched off: no band.
  Plot->Plot.ToleranceOn = {};
  const TBitmap with = Bmp;
  Paint();
  EXPECT_GT(Differences(with, Bmp), right - left);
}

}  // namespace
}  // namespace velix::display::test
