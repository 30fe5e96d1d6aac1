// What the plot elements draw, on the recording canvas: a table of kinds and states, curve
// pixels where the plot area's numbers put them, the printout of a group on one page and the
// drawing into a foreign canvas.
#include "PlotFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>

namespace velix::anx {
namespace {

using namespace plottest;

// The calls of one paint sorted by what they draw.
struct TDrawn {
  // Each segment runs from the pen position before a LineTo to that LineTo's end point, kept only
  // when the pen colour string equals the one asked for.
  std::vector<std::pair<TPoint, TPoint>> Curve;  // segments in the curve colour
  std::string CurvePen;                          // the pen of the first curve segment
  // MakeScene gives every plot FrameWidth 2, so the frame is told from other black lines by its
  // width.
  int FrameLines = 0;                            // black lines 2 pixels wide
  int Texts = 0;
  bool Titles = false;  // both axis titles
  int GridLines = 0;    // grey lines
  // Counts SetPixel calls of any colour, not only those of the selection frame.
  int Dots = 0;         // selection frame pixels
};

// Walks the recorded calls in order and keeps the current pen position. MoveTo sets it, and every
// LineTo ends a segment at its end point and moves the position there. A polyline of n points thus
// gives n - 1 segments. A LineTo in a colour that is neither the curve's, black at width 2, nor
// grey still moves the position but is counted nowhere. An empty title only matches a TextOut
// whose text is empty.
TDrawn Sort(const TRecordingCanvas& canvas, const std::string& curveColour,
            const std::string& xTitle, const std::string& yTitle) {
  // Groups 1 and 2 are the end point, 3 the colour as #RRGGBB, 4 the pen width and 5 the style;
  // the last pen field is not checked.
  static const std::regex line(R"(LineTo\((-?\d+),(-?\d+)\) pen=(#[0-9A-F]{6})/(\d+)/(\w+)/\w+)");
  static const std::regex move(R"(MoveTo\((-?\d+),(-?\d+)\))");
  TDrawn d;
  TPoint from{};
  bool sawX = false, sawY = false;
  for (const std::string& l : canvas.Lines()) {
    std::smatch m;
    // MoveTo is tried first; regex_search matches anywhere in the recorded line, not only at its
    // start.
    if (std::regex_search(l, m, move)) {
      from = {std::stoi(m[1]), std::stoi(m[2])};
    } else if (std::regex_search(l, m, line)) {
      const TPoint to{std::stoi(m[1]), std::stoi(m[2])};
      if (m[3] == curveColour) {
        // Only the first curve segment sets the pen, as width/style, for example "1/solid"; later
        // curve segments are not compared.
        if (d.Curve.empty()) d.CurvePen = std::string(m[4]) + "/" + std::string(m[5]);
        d.Curve.push_back({from, to});
      } else if (m[3] == "#000000" && m[4] == "2") {
        ++d.FrameLines;
      } else if (m[3] == "#808080") {
        ++d.GridLines;
      }
      // The position moves on after every LineTo, whatever its colour, so each next segment starts
      // where the last drawn line ended.
      from = to;
    } else if (l.rfind("TextOut", 0) == 0) {
      ++d.Texts;
      sawX = sawX || l.find(",\"" + xTitle + "\")") != std::string::npos;
      sawY = sawY || l.find(",\"" + yTitle + "\")") != std::string::npos;
    } else if (l.rfind("SetPixel", 0) == 0) {
      ++d.Dots;
    }
  }
  // The two titles may come from different TextOut calls; both have to appear somewhere in the
  // paint.
  d.Titles = sawX && sawY;
  return d;
}

// A plot at x 20, y 150, w 200, h 120 (L 20, T 30, R 220, B 150) with fixed axes 0..10 and
// 0..1: the plot area runs from x 20 + 0.15 * 200 = 50 to 50 + 0.8 * 200 = 210 and from
// y 150 - 0.2 * 120 = 126 up to 126 - 0.8 * 120 = 30.
TPoint Expected(long double t, long double v) {
  // The plot area is 160 wide and 96 high. For example, (5, 0.5) gives (50 + 80, 126 - 48) = (130,
  // 78) and (10, 1) gives (210, 30).
  return {static_cast<int>(std::lround(50 + t / 10 * 160)), static_cast<int>(std::lround(126 - v * 96))};
}

// Master and Member point into P's element list, so they stay valid only while P lives; W becomes
// P's effects in MakeScene.
struct TScene {
  TPicture P;
  TPlotWindow W;
  TPlotGraph* Master = nullptr;
  TPlotGraph* Member = nullptr;
};

// The master records (0, 0), (5, 0.5), (10, 1); a member of its group (placed elsewhere, which
// is never used) records (0, 1), (10, 0).
void Record(TPlotGraph& g, std::initializer_list<std::pair<long double, long double>> samples) {
  // Reset drops what was recorded before. Each sample writes Values 1 and 2 of the plot's Window
  // and then steps at time a. A y(t) plot with Input 2 thus records (a, b), and an XY plot with
  // its default inputs 1 and 2 records the same pair.
  g.Reset();
  for (auto [a, b] : samples) {
    g.Window->Values[1] = a;
    g.Window->Values[2] = b;
    g.Step(a);
  }
}

// Builds two plots of one kind in group 1. The first gets stroke 255, which the tests match as
// #FF0000, and becomes Master. The second gets 65280, matched as #00FF00, and becomes Member.
void MakeScene(TScene& s, const char* keyword) {
  s.P.Effects = &s.W;
  for (int k = 0; k < 2; ++k) {
    auto& g = dynamic_cast<TPlotGraph&>(s.P.Add(CreateElement(s.P, keyword)));
    g.Group = 1;
    g.FrameWidth = 2;
    g.RGBStroke = k == 0 ? "255" : "65280";
    // y(t) plots read input 2 and keep the fixed axes of their defaults, 0..10 and 0..1. XY plots
    // turn off AutoScale and widen xMax to 10, so both kinds share the axes Expected assumes.
    if (auto* t = dynamic_cast<TYTPlotGraph*>(&g)) {
      t->Input = "2";
      t->AutoTimeScale = t->AutoAmpScale = 0;
    } else if (auto* x = dynamic_cast<TXYPlotGraph*>(&g)) {
      x->AutoScale = 0;
      x->XMax = "10";
    }
    (k == 0 ? s.Master : s.Member) = &g;
  }
  // The member is moved away from the master; the cases below expect its curve and selection
  // rectangle at the master's place anyway.
  s.Member->X = "300";
  for (auto& e : s.P.Elements) e->Reset();
  Record(*s.Master, {{0, 0}, {5, 0.5L}, {10, 1}});
  Record(*s.Member, {{0, 1}, {10, 0}});
}

// Every case builds a fresh scene, so changes never carry over between cases. The Change hook runs
// after recording, which lets a case re-record or alter properties before the single paint.
TEST(PlotPaint, KindsAndStatesOnTheRecordingCanvas) {
  struct TCase {
    const char* What;
    std::function<void(TScene&)> Change;
    bool PaintMember;
    size_t Segments;       // curve segments in the element's colour
    const char* Pen;       // width/style of the curve pen ("" when none)
    bool Axes;             // titles and tick labels
    int FrameLines;
    bool Grid;
    bool Dots;
  };
  // With the defaults, the master's three samples give two segments and the frame gives four black
  // lines, one per side.
  const TCase cases[] = {
      {"defaults", {}, false, 2, "1/solid", true, 4, false, false},
      {"hidden by CIn", [](TScene& s) { s.Master->CIn = "1"; s.P.Values[1] = 5; }, false, 0, "", false, 0, false, false},
      {"selected in design mode", [](TScene& s) { s.P.DesignMode = s.Master->Selected = true; }, false, 2, "1/solid", true, 4, false, true},
      {"DrawAxes 0: only the curve", [](TScene& s) { s.Master->DrawAxes = 0; }, false, 2, "1/solid", false, 0, false, false},
      {"FrameWidth 0", [](TScene& s) { s.Master->FrameWidth = 0; }, false, 2, "1/solid", true, 0, false, false},
      {"grid", [](TScene& s) { s.Master->DrawGrid = 1; }, false, 2, "1/solid", true, 4, true, false},
      {"LType 3: solid, 3 wide", [](TScene& s) { s.Master->LType = 3; }, false, 2, "3/solid", true, 4, false, false},
      {"LType 0: solid, 1 wide", [](TScene& s) { s.Master->LType = 0; }, false, 2, "1/solid", true, 4, false, false},
      {"one sample: no curve", [](TScene& s) { Record(*s.Master, {{1, 0.5L}}); }, false, 0, "", true, 4, false, false},
      {"place cannot be evaluated", [](TScene& s) { s.Master->W = "3+("; }, false, 0, "", false, 0, false, false},
      {"member: its curve only", {}, true, 1, "1/solid", false, 0, false, false},
      {"member whose master is hidden", [](TScene& s) { s.Master->CIn = "1"; s.P.Values[1] = 5; }, true, 1, "1/solid", false, 0, false, false},
      {"member selected: the master's place", [](TScene& s) { s.P.DesignMode = s.Member->Selected = true; }, true, 1, "1/solid", false, 0, false, true},
  };
  // The same table is checked for both kinds; only the horizontal axis title differs, "t" for y(t)
  // and "x" for XY.
  for (const char* keyword : {"YTPLOT", "XYPLOT"}) {
    const bool yt = std::string(keyword) == "YTPLOT";
    for (const TCase& c : cases) {
      TScene s;
      MakeScene(s, keyword);
      if (c.Change) c.Change(s);
      TPlotGraph& painted = c.PaintMember ? *s.Member : *s.Master;
      TRecordingCanvas canvas(nullptr, {0, 0, 400, 300});
      painted.Paint(canvas);
      // The colour chosen is the painted element's own, so a member's paint is searched for green
      // and a master's for red.
      const TDrawn d = Sort(canvas, c.PaintMember ? "#00FF00" : "#FF0000", yt ? "t" : "x", "y");
      const std::string what = std::string(keyword) + ": " + c.What;
      // On failure the whole recording is printed, to show what was drawn instead.
      EXPECT_EQ(d.Curve.size(), c.Segments) << what << "\n" << canvas.Text();
      // The pen is compared only when a curve was drawn, since cases without a curve give no pen.
      if (!d.Curve.empty()) {
        EXPECT_EQ(d.CurvePen, c.Pen) << what;
      }
      EXPECT_EQ(d.Titles, c.Axes) << what;
      // Axes covers both titles and any text at all, so a case without axes must draw no tick
      // label either.
      EXPECT_EQ(d.Texts > 0, c.Axes) << what;
      EXPECT_EQ(d.FrameLines, c.FrameLines) << what;
      EXPECT_EQ(d.GridLines > 0, c.Grid) << what;
      EXPECT_EQ(d.Dots > 0, c.Dots) << what;
      if (c.Dots) {
        // Even for the member, which was moved to x 300, the selection rectangle is the master's
        // place L 20, T 30, R 220, B 150.
        EXPECT_EQ(painted.SelRect, (TRect{20, 30, 220, 150})) << what;
      }
    }
  }
}

// Every end point must lie within one pixel of Expected, for both kinds. The member is drawn in
// the master's area and axes: (0, 1) at (50, 30) and (10, 0) at (210, 126).
TEST(PlotPaint, CurvePixelsLieWhereThePlotAreaPutsThem) {
  for (const char* keyword : {"YTPLOT", "XYPLOT"}) {
    TScene s;
    MakeScene(s, keyword);
    for (TPlotGraph* g : {s.Master, s.Member}) {
      TRecordingCanvas canvas(nullptr, {0, 0, 400, 300});
      g->Paint(canvas);
      const bool master = g == s.Master;
      // Only the curve is looked at here, so the titles are left empty.
      const TDrawn d = Sort(canvas, master ? "#FF0000" : "#00FF00", "", "");
      const std::vector<std::pair<TPoint, TPoint>> expected =
          master ? std::vector<std::pair<TPoint, TPoint>>{{Expected(0, 0), Expected(5, 0.5L)},
                                                          {Expected(5, 0.5L), Expected(10, 1)}}
                 : std::vector<std::pair<TPoint, TPoint>>{{Expected(0, 1), Expected(10, 0)}};
      ASSERT_EQ(d.Curve.size(), expected.size()) << keyword;
      for (size_t i = 0; i < expected.size(); ++i) {
        for (auto [got, want] : {std::pair{d.Curve[i].first, expected[i].first},
                                 std::pair{d.Curve[i].second, expected[i].second}}) {
          EXPECT_NEAR(got.X, want.X, 1) << keyword << " segment " << i;
          EXPECT_NEAR(got.Y, want.Y, 1) << keyword << " segment " << i;
        }
      }
    }
  }
}

// A negative line type is drawn as many short solid segments one pixel wide, not with a dashed pen
// style.
TEST(PlotPaint, DashedCurveOfNegativeLineTypes) {
  TScene s;
  MakeScene(s, "YTPLOT");
  s.Master->LType = -2;
  TRecordingCanvas canvas(nullptr, {0, 0, 400, 300});
  s.Master->Paint(canvas);
  const TDrawn d = Sort(canvas, "#FF0000", "t", "y");
  EXPECT_GT(d.Curve.size(), 2u);  // broken into dashes
  EXPECT_EQ(d.CurvePen, "1/solid");
  // Every dash lies on the straight curve from (50, 126) to (210, 30).
  for (const auto& [a, b] : d.Curve)
    for (const TPoint& q : {a, b}) EXPECT_NEAR(q.Y, 126 - (q.X - 50) * 0.6, 1.5);
}

// A fresh element keeps its default automatic scales. With no samples, SetScales leaves both axes
// at 0..1, even though the y(t) default TimeMax is 10.
TEST(PlotPaint, WithoutSamplesBothAxesRunFromZeroToOne) {
  for (const char* keyword : {"YTPLOT", "XYPLOT"}) {
    TPicture p;
    auto& g = dynamic_cast<TPlotGraph&>(p.Add(CreateElement(p, keyword)));
    TRecordingCanvas canvas(nullptr, {0, 0, 400, 300});
    TKXGraphic engine(canvas, {0, 0, 400, 300});
    // The plot area's numbers do not matter here; only the scale ranges are checked.
    engine.SetPlotArea(true, 0.1f, 0.1f, 0.8f, 0.8f);
    g.SetScales(engine);
    EXPECT_EQ(engine.XScale.Min, 0.0f) << keyword;
    EXPECT_EQ(engine.XScale.Max, 1.0f) << keyword;
    EXPECT_EQ(engine.YScale.Min, 0.0f) << keyword;
    EXPECT_EQ(engine.YScale.Max, 1.0f) << keyword;
  }
}

TEST(PlotPaint, PrintingPutsTheGroupOnOnePage) {
  for (const char* keyword : {"YTPLOT", "XYPLOT"}) {
    TScene s;
    MakeScene(s, keyword);
    // A member alone prints nothing; a cancelled printer dialog prints nothing.
    s.Member->Print(nullptr);
    // With Cancel set, BeginDoc returns null before counting, so neither Begun nor Ended moves.
    s.W.PagePrinter.Cancel = true;
    s.Master->Print(nullptr);
    EXPECT_EQ(s.W.PagePrinter.Ended, 0);
    EXPECT_TRUE(s.W.PagePrinter.Page.Lines().empty());

    s.W.PagePrinter.Cancel = false;
    s.Master->Print(nullptr);
    EXPECT_EQ(s.W.PagePrinter.Begun, 1);
    EXPECT_EQ(s.W.PagePrinter.Ended, 1);
    const bool yt = std::string(keyword) == "YTPLOT";
    const TDrawn master = Sort(s.W.PagePrinter.Page, "#FF0000", yt ? "t" : "x", "y");
    // One page holds both curves, told apart by colour; the member's paint draws no titles, so its
    // titles are left empty.
    const TDrawn member = Sort(s.W.PagePrinter.Page, "#00FF00", "", "");
    EXPECT_TRUE(master.Titles) << keyword;
    EXPECT_EQ(master.FrameLines, 4) << keyword;
    // Plot area 0.15 .. 0.95 of the 3000 x 2000 page, both curves in the master's axes.
    ASSERT_EQ(master.Curve.size(), 2u) << keyword;
    ASSERT_EQ(member.Curve.size(), 1u) << keyword;
    // The 3000-wide page with the plot area from 0.15 to 0.95 puts t 0 at 450 and t 10 at 2850.
    // Vertically, value 0 lies at 2000 - 0.15 * 2000 = 1700 and value 1 at 1700 - 0.8 * 2000 =
    // 100.
    EXPECT_NEAR(master.Curve[0].first.X, 450, 1);
    EXPECT_NEAR(master.Curve[0].first.Y, 1700, 1);
    EXPECT_NEAR(master.Curve[1].second.X, 2850, 1);
    EXPECT_NEAR(master.Curve[1].second.Y, 100, 1);
    // The member's first sample has value 1, so it lands at the top of the master's axis, y 100.
    EXPECT_NEAR(member.Curve[0].first.Y, 100, 1);
  }
}

// DrawInto takes its axis ranges from the arguments. Each override is a flag with a minimum and a
// maximum, and the expected end point shows which range was used.
TEST(PlotPaint, DrawIntoAForeignCanvasWithAxisOverrides) {
  struct TCase {
    bool SetTime;
    long double TimeMin, TimeMax;
    bool SetAmp;
    long double AmpMin, AmpMax;
    // The rectangle gives x from 50 to 450 and y from 340 up to 20. Time 0..20 puts t 10 at 50 +
    // 10 / 20 * 400 = 250; amplitude 0..2 puts 1 at 340 - 0.5 * 320 = 180.
    int LastX, LastY;  // where (10, 1) lands on a 500 x 400 rectangle, plot area 0.1/0.15/0.8/0.8
  };
  const TCase cases[] = {
      {false, 0, 0, false, 0, 0, 450, 20},
      {true, 0, 20, false, 0, 0, 250, 20},
      {true, 5, 5, false, 0, 0, 450, 20},  // an override whose maximum is not above is ignored
      {false, 0, 0, true, 0, 2, 450, 180},
  };
  for (const TCase& c : cases) {
    TScene s;
    MakeScene(s, "YTPLOT");
    // visibility is not consulted:
    s.Master->CIn = "1";
    // With CIn "1" and Values[1] 5 the master's own Paint draws nothing (see the table); DrawInto
    // draws it all the same.
    s.P.Values[1] = 5;
    auto& plot = dynamic_cast<TYTPlotGraph&>(*s.Master);
    TRecordingCanvas canvas(nullptr, {0, 0, 500, 400});
    plot.DrawInto(canvas, {0, 0, 500, 400}, false, c.SetTime, c.TimeMin, c.TimeMax, c.SetAmp,
                  c.AmpMin, c.AmpMax);
    const TDrawn d = Sort(canvas, "#FF0000", "t", "y");
    ASSERT_EQ(d.Curve.size(), 2u);
    EXPECT_NEAR(d.Curve[1].second.X, c.LastX, 1) << c.TimeMax << " " << c.AmpMax;
    EXPECT_NEAR(d.Curve[1].second.Y, c.LastY, 1) << c.TimeMax << " " << c.AmpMax;
    EXPECT_TRUE(d.Titles);
    // No grid is drawn, although the plot's DrawGrid stays 0 in these cases too; the printer case
    // below turns it on.
    EXPECT_EQ(d.GridLines, 0);
  }
  // On a printer canvas the whole page is used, whatever rectangle is given.
  TScene s;
  MakeScene(s, "YTPLOT");
  auto& plot = dynamic_cast<TYTPlotGraph&>(*s.Master);
  plot.DrawGrid = 1;  // DrawInto draws no grid
  TRecordingPrinter printer;
  // The given rectangle of 10 x 10 is ignored: with the printer flag the 3000 x 2000 page is used.
  // The plot area 0.1 .. 0.9 across gives t 10 at 300 + 2400 = 2700, and value 1 lies at 1700 -
  // 1600 = 100.
  plot.DrawInto(printer.Page, {0, 0, 10, 10}, true, false, 0, 0, false, 0, 0);
  const TDrawn d = Sort(printer.Page, "#FF0000", "t", "y");
  ASSERT_EQ(d.Curve.size(), 2u);
  EXPECT_NEAR(d.Curve[1].second.X, 2700, 1);
  EXPECT_NEAR(d.Curve[1].second.Y, 100, 1);
  EXPECT_EQ(d.GridLines, 0);
}

}  // namespace
}  // namespace velix::anx
