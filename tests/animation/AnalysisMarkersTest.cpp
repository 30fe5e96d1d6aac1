// The analysis view's markers on a headless plot engine: start places, limits, dragging to
// chosen pixels and the read-out fields, against tests/data/animation/marker_cases.txt
// (tools/make_anx_marker_cases.py, numpy in single precision).
#include "animation/elements/operator/AnalysisMarkers.h"
#include "animation/Variables.h"
#include "platform/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace velix::anx {
namespace {

TManualAxes Axes(long double t0, long double t1, long double y0, long double y1) {
  TManualAxes a;
  a.Time = a.Value = true;
  a.TMin = t0;
  a.TMax = t1;
  a.YMin = y0;
  a.YMax = y1;
  return a;
}

long double FieldValue(const std::string& text) {
  long double v = 0;
  EXPECT_TRUE(TryParseFloat(text, v)) << text;
  return v;
}

TEST(AnalysisMarkers, StartAtOneEighthAndOneSixteenthOfThePlotArea) {
  TRecordingCanvas canvas;
  const TRect client{0, 0, 400, 300};
  TKXGraphic g(canvas, client);
  SetUpAnalysisEngine(g, canvas, client, nullptr, Axes(0, 16, 0, 32));
  TAnalysisMarkers m;
  m.InitCursors(g);
  // 12.5 % and 87.5 % of the time axis, 6.25 % and 81.25 % of the value axis
  EXPECT_NEAR(m.T1, 2.0, 1e-5);
  EXPECT_NEAR(m.Y1, 2.0, 1e-5);
  EXPECT_NEAR(m.T2, 14.0, 1e-5);
  EXPECT_NEAR(m.Y2, 26.0, 1e-5);
}

TEST(AnalysisMarkers, ManualAxisWithoutRangeStaysAutomatic) {
  TRecordingCanvas canvas;
  const TRect client{0, 0, 400, 300};
  TKXGraphic g(canvas, client);
  int scaled = 0;
  auto own = [&scaled](TKXGraphic& e) {
    ++scaled;
    e.SetXAxis(true, 0, 0, 8, kAreaWidth, 0);
  };
  SetUpAnalysisEngine(g, canvas, client, own, Axes(5, 2, 0, 1));  // tMax below tMin
  EXPECT_EQ(scaled, 1);
  EXPECT_NEAR(g.LogicalToX(0.9L), 8.0, 1e-5);
  SetUpAnalysisEngine(g, canvas, client, own, Axes(2, 5, 0, 1));
  EXPECT_NEAR(g.LogicalToX(0.9L), 5.0, 1e-5);

  // a marker at t = 1 moves onto the left edge at t = 2 when the view is limited
  TAnalysisMarkers m;
  m.T1 = 1;
  m.Y1 = 0.5F;
  m.T2 = 4;
  m.Y2 = 7;  // above the top edge
  m.Limit(g);
  EXPECT_NEAR(m.T1, 2.0, 1e-5);
  EXPECT_NEAR(m.Y2, 1.0, 1e-5);
  EXPECT_EQ(m.T2, 4.0F);
}

TEST(AnalysisMarkers, DraggedToPixelsAgainstTheReference) {
  std::ifstream in(std::string(VELIX_TEST_DATA) + "/animation/marker_cases.txt");
  ASSERT_TRUE(in.good());
  std::string line;
  int cases = 0;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    double w, h, t0, t1, y0, y1, px1, py1, px2, py2;
    double e[9];
    s >> w >> h >> t0 >> t1 >> y0 >> y1 >> px1 >> py1 >> px2 >> py2;
    for (double& v : e) s >> v;
    TRecordingCanvas canvas;
    const TRect client{0, 0, static_cast<int>(w), static_cast<int>(h)};
    TKXGraphic g(canvas, client);
    SetUpAnalysisEngine(g, canvas, client, nullptr, Axes(t0, t1, y0, y1));
    TAnalysisMarkers m;
    m.InitCursors(g);
    // marker 1 lies left of marker 2, so a press at its own column takes it
    m.Press(g, g.XToPixel(m.T1));
    ASSERT_TRUE(m.DragCursor1);
    ASSERT_TRUE(m.Move(g, canvas, static_cast<int>(px1), static_cast<int>(py1)));
    m.Release();
    m.Press(g, g.XToPixel(m.T2) + 1);
    ASSERT_TRUE(m.DragCursor2);
    m.Move(g, canvas, static_cast<int>(px2), static_cast<int>(py2));
    m.Release();
    const double tol = 1e-5;
    EXPECT_NEAR(m.T1, e[0], tol * (1 + std::fabs(e[0]))) << line;
    EXPECT_NEAR(m.Y1, e[1], tol * (1 + std::fabs(e[1]))) << line;
    EXPECT_NEAR(m.T2, e[2], tol * (1 + std::fabs(e[2]))) << line;
    EXPECT_NEAR(m.Y2, e[3], tol * (1 + std::fabs(e[3]))) << line;
    const TMarkerFields f = m.Fields();
    const std::string* texts[9] = {&f.T1, &f.Y1, &f.T2, &f.Y2, &f.Dt, &f.Dy, &f.DyDt, &f.DtDy, &f.Y2Y1};
    for (int k = 0; k < 9; ++k) {
      // every field shows the reference's three significant digits (halves away from zero)
      double shown3 = 0;
      s >> shown3;
      EXPECT_NEAR(FieldValue(*texts[k]), shown3, 1e-12 + 1e-12 * std::fabs(shown3)) << k << " " << line;
    }
    ++cases;
  }
  EXPECT_EQ(cases, 6);
}

TEST(AnalysisMarkers, QuotientsFailToTheMarkerValue) {
  const struct {
    float T1, Y1, T2, Y2;
    bool DyDtFails, DtDyFails, Y2Y1Fails;
  } cases[] = {
      {1, 0, 2, 3, false, false, true},     // y1 = 0
      {2, 1, 2, 3, true, false, false},     // same time
      {1, 2, 3, 2, false, true, false},     // same value
  };
  for (const auto& c : cases) {
    const TMarkerFields f = MarkerFieldsOf(c.T1, c.Y1, c.T2, c.Y2);
    const std::string failed = MarkerFieldText(kFailedQuotient);
    EXPECT_EQ(f.DyDt == failed, c.DyDtFails) << f.DyDt;
    EXPECT_EQ(f.DtDy == failed, c.DtDyFails) << f.DtDy;
    EXPECT_EQ(f.Y2Y1 == failed, c.Y2Y1Fails) << f.Y2Y1;
  }
  EXPECT_NEAR(FieldValue(MarkerFieldText(kFailedQuotient)), 1e5, 1);
  // the quotients divide the differences as their fields show them: 1 / 0.0004, not 1 / 0.00039995
  const TMarkerFields shown = MarkerFieldsOf(1, 1, 1.0004F, 2);
  EXPECT_EQ(FieldValue(shown.Dt), 0.0004L);
  EXPECT_EQ(FieldValue(shown.DyDt), 2500);
}

TEST(AnalysisMarkers, XorDrawingOnTheScreenPlainOnThePrinter) {
  for (bool printer : {false, true}) {
    TRecordingCanvas canvas;
    canvas.Printer = printer;
    const TRect client{0, 0, 400, 300};
    TKXGraphic g(canvas, client);
    SetUpAnalysisEngine(g, canvas, client, nullptr, Axes(0, 10, 0, 1));
    TAnalysisMarkers m;
    m.InitCursors(g);
    canvas.Clear();
    m.Draw(g, canvas);
    int lines = 0, xor_ = 0;
    for (const std::string& l : canvas.Lines()) {
      if (l.rfind("LineTo", 0) != 0) continue;
      ++lines;
      if (l.find("/xor") != std::string::npos) ++xor_;
    }
    EXPECT_EQ(lines, 5) << canvas.Text();
    EXPECT_EQ(xor_, printer ? 0 : 5) << canvas.Text();
    const std::string link = printer ? "#000000" : "#FFFFFF";
    EXPECT_NE(canvas.Lines().back().find(link), std::string::npos) << canvas.Lines().back();
    EXPECT_EQ(canvas.Pen.Mode, pmCopy);
  }
}

}  // namespace
}  // namespace velix::anx
