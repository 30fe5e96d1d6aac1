// The element base with a small test element: canvas preparation, visibility, the selection
// frame on a raster canvas, design-mode clicks, drags and the property grid round.
#include "animation/DesignerLink.h"
#include "animation/Graph.h"
#include "animation/Picture.h"
#include "animation/PicturePaint.h"
#include "animation/PropertyChecks.h"
#include "foundation/RunTimeErrors.h"
#include "platform/RasterCanvas.h"
#include "platform/RecordingCanvas.h"
#include "tests/animation/ReportingWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <memory>
#include <string>
#include <vector>

namespace velix::anx {
namespace {

// A box at (X, Y) of 20 x 10 pixels; movable while X and Y are plain integers.
class TBoxGraph : public TGraph {
 public:
  TBoxGraph(TPicture& w, TVariableValues& v) : TGraph(w, v) { Keyword = "BOX"; }
  std::string X = "10", Y = "10";
  TRect Geometry() { return {NInt(Value(X)), NInt(Value(Y)), NInt(Value(X)) + 20, NInt(Value(Y)) + 10}; }
  void DrawSelection(TCanvas& c) override {
    SelRect = Geometry();
    DrawSelectionFrame(c);
  }
  void Paint(TCanvas& c) override {
    TGraph::Paint(c);
    if (!IsShownByInput()) return;
    try {
      const TRect r = Geometry();
      c.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
    } catch (const EElementError&) {
    }
  }
  bool PositionIsConstant() override {
    int32_t v;
    return TryParseInt32(X, v) && TryParseInt32(Y, v);
  }
  TRect GetBounds() override {
    try {
      LastBounds = Geometry();
    } catch (const EElementError&) {
      LastBounds = {-1, -1, 0, 0};
    }
    return LastBounds;
  }
  void SetBounds(const TRect& r) override {
    X = std::to_string(std::stoi(X) + r.Left - LastBounds.Left);
    Y = std::to_string(std::stoi(Y) + r.Top - LastBounds.Top);
  }
};

using test::TReportingWindow;

class TFakeDesigner : public TDesignerLink {
 public:
  TStringGrid Elements, Properties;
  int SelectedRow = 0;
  bool Locked = false;
  int PropertyRepaints = 0;
  TStringGrid& ElementGrid() override { return Elements; }
  TStringGrid& PropertyGrid() override { return Properties; }
  void SelectElementRow(int row) override { SelectedRow = row; }
  bool LockButtonDown() const override { return Locked; }
  void RepaintPropertyGrid() override { ++PropertyRepaints; }
  std::optional<std::string> Typed;
  std::optional<std::string> HelpFileText() const override { return Typed; }
  std::string Position;
  void ShowMousePosition(const std::string& text) override { Position = text; }
};

struct TFixture {
  TPicture Picture;
  TFakeDesigner Designer;
  std::vector<TBoxGraph*> Boxes;
  TFixture() {
    Picture.DesignMode = true;
    Picture.Designer = &Designer;
    for (int k = 0; k < 3; ++k) {
      auto b = std::make_unique<TBoxGraph>(Picture, Picture.Values);
      b->X = std::to_string(10 + 40 * k);
      Boxes.push_back(b.get());
      Picture.Add(std::move(b));
    }
  }
  // What the window does with a left press: every element from the last to the first.
  void Press(int x, int y, bool shift = false, bool ctrl = false) {
    Picture.ElementHoldsMouse = false;
    for (auto it = Picture.Elements.rbegin(); it != Picture.Elements.rend(); ++it)
      (*it)->MouseDown(x, y, shift, ctrl);
  }
  void Move(int x, int y) {
    for (auto& e : Picture.Elements) e->MouseMove(x, y);
  }
  void Release() {
    for (auto& e : Picture.Elements) e->MouseUp();
  }
  std::string Selection() const {
    std::string s;
    for (auto* b : Boxes) s += b->Selected ? 'S' : '-';
    return s;
  }
};

// "Hilfe" opens, in design mode, the help file typed into the designer (before its OK takes
// it over); otherwise the setting.
TEST(PictureHelp, DesignModeTakesTheDesignersHelpFileEdit) {
  TPicture p;
  TFakeDesigner d;
  p.Settings.HelpFile = "alt.htm#3";
  d.Typed = "neu.htm";
  EXPECT_EQ(PictureHelpFileName(p), "alt.htm#3");  // no designer
  p.Designer = &d;
  EXPECT_EQ(PictureHelpFileName(p), "alt.htm#3");  // not in design mode
  p.DesignMode = true;
  EXPECT_EQ(PictureHelpFileName(p), "neu.htm");
  d.Typed.reset();
  EXPECT_EQ(PictureHelpFileName(p), "alt.htm#3");  // a designer without the edit
}

TEST(Graph, CanvasPreparationFollowsColoursAndLineType) {
  TPicture p;
  TBoxGraph box(p, p.Values);
  p.Values[1] = 2.5;  // halves go to the even neighbour
  struct {
    const char* stroke;
    const char* fill;
    int16_t ltype;
    const char* expected;
  } cases[] = {
      {"255", "16777215", 1, "Rectangle(10,10,30,20) pen=#FF0000/1/solid/copy brush=#FFFFFF/solid"},
      {"0", "-1", 0, "Rectangle(10,10,30,20) pen=#000000/1/clear/copy brush=#FFFFFF/clear"},
      {"0", "0", 5, "Rectangle(10,10,30,20) pen=#000000/5/solid/copy brush=#000000/solid"},
      {"I1", "65280", -1, "Rectangle(10,10,30,20) pen=#020000/1/dash/copy brush=#00FF00/solid"},
      {"0", "0", -2, "Rectangle(10,10,30,20) pen=#000000/1/dot/copy brush=#000000/solid"},
      {"0", "0", -3, "Rectangle(10,10,30,20) pen=#000000/1/dashdot/copy brush=#000000/solid"},
      {"0", "0", -4, "Rectangle(10,10,30,20) pen=#000000/1/dashdotdot/copy brush=#000000/solid"},
  };
  for (const auto& c : cases) {
    box.RGBStroke = c.stroke;
    box.RGBFill = c.fill;
    box.LType = c.ltype;
    TRecordingCanvas canvas;
    box.Paint(canvas);
    ASSERT_EQ(canvas.Lines().size(), 1u) << c.stroke;
    EXPECT_EQ(canvas.Lines()[0], c.expected);
  }
  // A colour that is no 32-bit number ends the preparation quietly; the paint still runs.
  box.RGBStroke = "1E20";
  TRecordingCanvas canvas;
  EXPECT_NO_THROW(box.Paint(canvas));
}

TEST(Graph, VisibilityByInput) {
  TPicture p;
  TBoxGraph box(p, p.Values);
  struct {
    const char* cin;
    const char* low;
    const char* high;
    long double i3;
    bool shown;
  } cases[] = {
      {"-1", "0", "0", 0, true},   {"3", "1", "2", 1, true},     {"3", "1", "2", 2, true},
      {"3", "1", "2", 2.5L, false}, {"3", "1", "2", 0.5L, false}, {"3.0", "1", "2", 1.5L, false},
      {"60", "0", "0", 0, false},   {"I3*2", "2", "4", 1.5L, true}, {"3", "1,5", " 2", 1.75L, true},
      {"3", "1,5", "2", 1.25L, false},
  };
  for (const auto& c : cases) {
    box.CIn = c.cin;
    box.CInMin = c.low;
    box.CInMax = c.high;
    p.Values[3] = c.i3;
    EXPECT_EQ(box.IsShownByInput(), c.shown) << c.cin << " " << c.low << " " << c.high;
  }
  // The bounds are plain numbers: an expression or other text hides the element, whatever the
  // input's value, and its conversion error goes to the window's error report.
  const struct {
    const char* low;
    const char* high;
    const char* report;
  } refused[] = {{"x?", "5", "'x?' ist kein gültiger Gleitkommawert"},
                 {"I3-1", "I3", "'I3-1' ist kein gültiger Gleitkommawert"},
                 {"0", "2 ", "'2 ' ist kein gültiger Gleitkommawert"},
                 {"", "1", "'' ist kein gültiger Gleitkommawert"}};
  for (const auto& c : refused) {
    TPicture q;
    TReportingWindow window;
    q.Effects = &window;
    auto& shown = *static_cast<TBoxGraph*>(q.Elements.emplace_back(std::make_unique<TBoxGraph>(q, q.Values)).get());
    shown.CIn = "3";
    shown.CInMin = c.low;
    shown.CInMax = c.high;
    q.Values[3] = 1;
    EXPECT_FALSE(shown.IsShownByInput()) << c.low << " " << c.high;
    TBitmap bitmap(60, 40, clWhite);
    TRasterCanvas canvas(bitmap);
    EXPECT_NO_THROW(PaintPicture(q, canvas, 60, 40));
    EXPECT_EQ(bitmap.Pixel(10, 10), clWhite) << c.low << " " << c.high;  // the box's corner
    EXPECT_EQ(window.Reports, std::vector<std::string>{c.report}) << "once, however often it is painted";
    shown.CInMin = "1";
    shown.CInMax = "1";
    PaintPicture(q, canvas, 60, 40);
    EXPECT_EQ(bitmap.Pixel(10, 10), clBlack);  // with plain bounds it is drawn there
  }
}

// The report comes once per element and bound text: repaints say nothing more, another text
// (in either bound) or the same text after valid bounds is reported again, and each element
// reports its own.
TEST(Graph, AVisibilityBoundThatIsNoNumberIsReportedOncePerElementAndText) {
  TPicture q;
  TReportingWindow window;
  q.Effects = &window;
  auto add = [&q] {
    auto& g = *static_cast<TBoxGraph*>(q.Elements.emplace_back(std::make_unique<TBoxGraph>(q, q.Values)).get());
    g.CIn = "I1";
    g.CInMin = "I1-5";
    g.CInMax = "10";
    return &g;
  };
  TBoxGraph* a = add();
  TBoxGraph* b = add();
  TBitmap bitmap(60, 40, clWhite);
  TRasterCanvas canvas(bitmap);
  auto paint = [&](int times) {
    for (int i = 0; i < times; ++i) PaintPicture(q, canvas, 60, 40);
  };
  const std::string minText = "'I1-5' ist kein gültiger Gleitkommawert";
  paint(5);
  EXPECT_EQ(window.Reports, (std::vector<std::string>{minText, minText})) << "one for each element";
  window.Reports.clear();
  a->CInMin = "I1-6";
  paint(3);
  EXPECT_EQ(window.Reports, std::vector<std::string>{"'I1-6' ist kein gültiger Gleitkommawert"});
  window.Reports.clear();
  a->CInMin = "0";
  a->CInMax = "zehn";
  paint(3);
  EXPECT_EQ(window.Reports, std::vector<std::string>{"'zehn' ist kein gültiger Gleitkommawert"});
  window.Reports.clear();
  a->CInMax = "10";
  paint(1);
  EXPECT_TRUE(window.Reports.empty());
  a->CInMax = "zehn";
  paint(2);
  EXPECT_EQ(window.Reports, std::vector<std::string>{"'zehn' ist kein gültiger Gleitkommawert"})
      << "the same text after valid bounds is reported again";
  window.Reports.clear();
  b->CIn = "-1";  // always shown: the bounds are not read
  b->CInMin = "nichts";
  paint(2);
  EXPECT_TRUE(window.Reports.empty());
  // Without a window (a headless picture) nothing is shown and nothing raised.
  q.Effects = nullptr;
  a->CInMax = "elf";
  EXPECT_NO_THROW(paint(1));
}

TEST(Graph, SelectionFrameIsDottedXorOfTheBackground) {
  TFixture f;
  f.Picture.Settings.BackColor = 0x00FFFFFF;
  TBoxGraph& box = *f.Boxes[0];  // 10,10 .. 30,20 -> frame 4,4 .. 36,26
  box.Selected = true;
  for (bool active : {false, true}) {
    box.Active = active;
    for (const char* x : {"10", "I1+10"}) {
      box.X = x;
      TBitmap bitmap(60, 40, clWhite);
      TRasterCanvas canvas(bitmap);
      box.Paint(canvas);
      const TColor colour = std::string(x) != "10" ? 0x808080 : active ? 0xFFFF00 : 0x00FF00;
      const TColor dot = colour ^ 0x00FFFFFF;
      EXPECT_EQ(bitmap.Pixel(4, 4), dot) << x;
      EXPECT_EQ(bitmap.Pixel(5, 4), clWhite) << x;  // every second pixel
      EXPECT_EQ(bitmap.Pixel(6, 4), dot) << x;
      EXPECT_EQ(bitmap.Pixel(36, 26), dot) << x;
      EXPECT_EQ(bitmap.Pixel(4, 26), dot) << x;
      EXPECT_EQ(bitmap.Pixel(3, 4), clWhite) << x;
    }
  }
  // Outside design mode no frame is drawn.
  f.Picture.DesignMode = false;
  TBitmap bitmap(60, 40, clWhite);
  TRasterCanvas canvas(bitmap);
  box.Paint(canvas);
  EXPECT_EQ(bitmap.Pixel(4, 4), clWhite);
}

// A box whose selection rectangle is given outright, as a damaged element may leave it.
class TFramedBox : public TBoxGraph {
 public:
  using TBoxGraph::TBoxGraph;
  TRect Frame;
  void DrawSelection(TCanvas& c) override {
    SelRect = Frame;
    DrawSelectionFrame(c);
  }
};

// The frame is set only where it shows, so damaged coordinates cost no more than the canvas;
// the dots that show are exactly those of the whole dotted frame (checked pixel by pixel against
// a description of that frame, which stays small for any coordinates).
TEST(Graph, SelectionFrameIsClippedToTheCanvas) {
  constexpr int kMax = 2147483647, kMin = -2147483647 - 1;
  const TRect frames[] = {
      {10, 10, 30, 20}, {30, 20, 10, 10}, {-9, -3, 25, 50}, {7, -40, 70, 13}, {-100, -100, -20, 5},
      {1, 1, 999999999, 999999999}, {-999999999, 3, 999999999, 17}, {kMin, kMin, kMax, kMax},
      {kMax, 5, kMin, 30}, {-999999999, -999999999, 9, 9},
  };
  TFixture f;
  f.Picture.Settings.BackColor = 0x00FFFFFF;
  const TColor dot = 0x00FF00 ^ 0x00FFFFFF;
  for (const TRect& frame : frames) {
    TFramedBox box(f.Picture, f.Picture.Values);
    box.Selected = true;
    box.Frame = frame;
    TBitmap bitmap(40, 30, clWhite);
    TRasterCanvas canvas(bitmap);
    box.DrawSelection(canvas);
    const long long l = std::min(frame.Left, frame.Right) - 6LL, r = std::max(frame.Left, frame.Right) + 6LL;
    const long long t = std::min(frame.Top, frame.Bottom) - 6LL, b = std::max(frame.Top, frame.Bottom) + 6LL;
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 40; ++x) {
        const bool row = (y == t || y == b) && x >= l && x <= r && (x - l) % 2 == 0;
        const bool column = (x == l || x == r) && y >= t && y <= b && (y - t) % 2 == 0;
        EXPECT_EQ(bitmap.Pixel(x, y), row || column ? dot : clWhite)
            << frame.Left << "," << frame.Top << "," << frame.Right << "," << frame.Bottom << " at " << x << "," << y;
      }
    }
  }
}

TEST(Graph, ClicksShiftCtrlAndDrags) {
  struct TStep {
    char action;  // p press, s shift-press, c ctrl-press, m move, r release
    int x, y;
    const char* selection;
    const char* positions;  // X of the three boxes
  };
  const std::vector<std::vector<TStep>> scripts = {
      // a plain click selects one box only
      {{'p', 15, 15, "S--", "10 50 90"}, {'r', 0, 0, "S--", "10 50 90"},
       {'p', 55, 15, "-S-", "10 50 90"}},
      // shift and ctrl add to the selection; a plain click on a selected box keeps it
      {{'p', 15, 15, "S--", ""}, {'r', 0, 0, "", ""}, {'s', 55, 15, "SS-", ""},
       {'r', 0, 0, "", ""}, {'c', 95, 15, "SSS", ""}, {'r', 0, 0, "", ""},
       {'p', 55, 15, "SSS", ""}},
      // a press on nothing changes nothing; dragging moves every selected movable box
      {{'p', 15, 15, "S--", ""}, {'r', 0, 0, "", ""}, {'s', 95, 15, "S-S", ""},
       {'m', 100, 18, "S-S", "15 50 95"}, {'r', 0, 0, "", ""}, {'m', 120, 18, "S-S", "15 50 95"},
       {'p', 200, 200, "S-S", "15 50 95"}},
  };
  for (std::size_t k = 0; k < scripts.size(); ++k) {
    TFixture f;
    for (const TStep& s : scripts[k]) {
      switch (s.action) {
        case 'p': f.Press(s.x, s.y); break;
        case 's': f.Press(s.x, s.y, true); break;
        case 'c': f.Press(s.x, s.y, false, true); break;
        case 'm': f.Move(s.x, s.y); break;
        case 'r': f.Release(); break;
      }
      if (*s.selection) {
        EXPECT_EQ(f.Selection(), s.selection) << "script " << k << " " << s.action;
      }
      if (*s.positions) {
        const std::string xs = f.Boxes[0]->X + " " + f.Boxes[1]->X + " " + f.Boxes[2]->X;
        EXPECT_EQ(xs, s.positions) << "script " << k << " " << s.action;
      }
    }
  }
}

TEST(Graph, ExpressionPositionsDoNotMoveAndTheTopmostHitWins) {
  TFixture f;
  f.Boxes[1]->X = "10";  // boxes 0 and 1 overlap
  f.Boxes[2]->X = "I1+90";
  f.Press(15, 15);
  EXPECT_EQ(f.Selection(), "-S-");  // the later element is on top
  EXPECT_EQ(f.Designer.SelectedRow, 2);
  EXPECT_TRUE(f.Boxes[0]->HoldsMouse);  // hit, but took nothing
  f.Release();
  f.Press(95, 15, true);
  EXPECT_EQ(f.Selection(), "-SS");
  f.Move(105, 20);
  EXPECT_EQ(f.Boxes[1]->X, "20");
  EXPECT_EQ(f.Boxes[2]->X, "I1+90");
  EXPECT_EQ(f.Designer.PropertyRepaints, 1);  // box 1, still active, moved; box 2 did not
  // The lock button stops dragging; a pending refused property stops selecting.
  f.Release();
  f.Designer.Locked = true;
  f.Press(25, 15);
  f.Move(35, 15);
  EXPECT_EQ(f.Boxes[1]->X, "20");
  f.Release();
  PropertyErrors().ErrorElementRow = 1;
  f.Press(95, 15);
  EXPECT_EQ(f.Selection(), "-SS");
  PropertyErrors().ErrorElementRow = -1;
}

TEST(Graph, RubberBandSelectsWhatLiesWhollyInside) {
  struct TMove {
    int x, y;
  };
  struct {
    int x0, y0;                // press on empty space
    std::vector<TMove> moves;  // then the moves, then release
    const char* thirdX;        // box 2's x
    const char* selection;
    int activeRow;
  } cases[] = {
      {0, 0, {{5, 5}, {75, 30}}, "90", "SS-", 2},     // boxes 0 and 1 lie inside, the last one is active
      {75, 30, {{70, 25}, {0, 0}}, "90", "SS-", 2},   // dragged the other way round
      {0, 0, {{5, 5}, {65, 30}}, "90", "S--", 1},     // box 1 only partly inside
      {0, 0, {}, "90", "---", 0},                     // a click on empty space deselects all
      {0, 0, {{75, 30}}, "90", "---", 0},             // the first move only collapses the band
      {200, 200, {{190, 190}, {-20, -20}}, "1e20", "SSS", 3},  // bounds (-1, -1, 0, 0) inside too
  };
  for (const auto& c : cases) {
    TFixture f;
    f.Boxes[2]->X = c.thirdX;
    f.Boxes[1]->Selected = f.Boxes[2]->Selected = true;
    f.Designer.SelectedRow = 0;
    f.Picture.MousePress(c.x0, c.y0, false, false);
    EXPECT_TRUE(f.Picture.RubberBand);
    EXPECT_EQ(f.Designer.SelectedRow, 4);  // the empty row after the last element
    f.Designer.SelectedRow = 0;
    for (const TMove& m : c.moves) f.Picture.MouseMove(m.x, m.y);
    f.Picture.MouseRelease();
    EXPECT_FALSE(f.Picture.RubberBand);
    EXPECT_EQ(f.Selection(), c.selection) << c.moves.size() << " " << c.thirdX;
    EXPECT_EQ(f.Designer.SelectedRow, c.activeRow) << c.moves.size() << " " << c.thirdX;
    for (std::size_t k = 0; k < f.Boxes.size(); ++k)
      EXPECT_EQ(f.Boxes[k]->Active, static_cast<int>(k) + 1 == c.activeRow) << k;
  }
}

// A movable element with a fixed rectangle anywhere in the 32-bit range; it counts the moves
// it is given.
class TEdgeGraph : public TGraph {
 public:
  TEdgeGraph(TPicture& w, TVariableValues& v, TRect bounds) : TGraph(w, v), Bounds(bounds) {}
  TRect Bounds;
  int Moves = 0;
  bool PositionIsConstant() override { return true; }
  TRect GetBounds() override { return LastBounds = Bounds; }
  void SetBounds(const TRect& r) override {
    ++Moves;
    Bounds = r;
  }
};

// Dragging shifts each selected element's rectangle by the mouse's way; a rectangle that would
// leave the 32-bit range is not handed on, so that element stays while the others move, and
// it follows again, from where the drag began, once the way fits.
TEST(Graph, DraggingStopsAtTheEdgeOfTheCoordinateRange) {
  constexpr int kMax = INT32_MAX, kMin = INT32_MIN;
  struct {
    TRect bounds;
    TPoint first, second;  // two moves after the press at (0, 0)
    TRect afterFirst, afterSecond;
  } cases[] = {
      {{kMax - 30, 0, kMax - 10, 10}, {8, 0}, {10, 0}, {kMax - 22, 0, kMax - 2, 10}, {kMax - 20, 0, kMax, 10}},
      {{kMax - 30, 0, kMax - 10, 10}, {40, 0}, {10, 0}, {kMax - 30, 0, kMax - 10, 10}, {kMax - 20, 0, kMax, 10}},
      {{kMin + 10, 0, kMin + 30, 10}, {-40, 0}, {-10, 0}, {kMin + 10, 0, kMin + 30, 10}, {kMin, 0, kMin + 20, 10}},
      {{0, kMax - 5, 20, kMax}, {0, 1}, {0, -3}, {0, kMax - 5, 20, kMax}, {0, kMax - 8, 20, kMax - 3}},
      {{0, kMin, 20, kMin + 10}, {0, -1}, {3, 2}, {0, kMin, 20, kMin + 10}, {3, kMin + 2, 23, kMin + 12}},
  };
  auto same = [](const TRect& a, const TRect& b) {
    return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
  };
  for (const auto& c : cases) {
    TPicture p;
    p.DesignMode = true;
    auto edge = std::make_unique<TEdgeGraph>(p, p.Values, c.bounds);
    auto plain = std::make_unique<TEdgeGraph>(p, p.Values, TRect{100, 100, 120, 110});
    TEdgeGraph& e = *edge;
    TEdgeGraph& n = *plain;
    p.Add(std::move(edge));
    p.Add(std::move(plain));
    e.Selected = n.Selected = true;
    p.ElementHoldsMouse = true;  // a press on one of them, at (0, 0)
    p.MouseMove(c.first.X, c.first.Y);
    EXPECT_TRUE(same(e.Bounds, c.afterFirst)) << e.Bounds.Left << "," << e.Bounds.Top;
    EXPECT_EQ(e.Moves, same(c.afterFirst, c.bounds) ? 0 : 1);
    EXPECT_TRUE(same(n.Bounds, {100 + c.first.X, 100 + c.first.Y, 120 + c.first.X, 110 + c.first.Y}));
    p.MouseMove(c.second.X, c.second.Y);
    EXPECT_TRUE(same(e.Bounds, c.afterSecond)) << e.Bounds.Left << "," << e.Bounds.Top;
    EXPECT_TRUE(same(n.Bounds, {100 + c.second.X, 100 + c.second.Y, 120 + c.second.X, 110 + c.second.Y}));
  }
}

// Every move in design mode shows the mouse position in the designer's status bar.
TEST(Graph, DesignModeMovesShowTheMousePosition) {
  TFixture f;
  f.Picture.MouseMove(12, -3);
  EXPECT_EQ(f.Designer.Position, "12, -3");
  f.Picture.DesignMode = false;
  f.Picture.MouseMove(40, 41);
  EXPECT_EQ(f.Designer.Position, "12, -3");
}

// The rulers' numbers stand on y 10 (their baseline), right of their tick.
TEST(Graph, RulerNumbersStandOnTheirBaseline) {
  TPicture p;
  p.DesignMode = true;
  TRecordingCanvas canvas;
  PaintPicture(p, canvas, 230, 60);
  const auto lines = canvas.Lines();
  const auto number = std::find_if(lines.begin(), lines.end(),
                                   [](const std::string& l) { return l.rfind("TextOut(101,10,\"100\")", 0) == 0; });
  ASSERT_NE(number, lines.end());
  EXPECT_NE(number->find("align=left/baseline"), std::string::npos) << *number;
}

TEST(Graph, PropertyGridRoundAndRefusal) {
  TPicture p;
  TBoxGraph box(p, p.Values);
  TStringGrid el, prop;
  box.InitPropertyGrid(el, prop, 4, true);
  EXPECT_EQ(prop.RowCount, 7);
  EXPECT_EQ(prop.Cell(0, 3), "LType");
  EXPECT_EQ(prop.Cell(1, 2), "16777215");
  EXPECT_EQ(el.Cell(0, 4), "BOX");
  el.SetCell(1, 4, "mein Kasten");
  prop.SetCell(1, 1, "i1*255");
  prop.SetCell(1, 3, "3");
  prop.SetCell(1, 4, "i2");
  box.TakeProperties(el, prop, 4);
  EXPECT_EQ(box.RGBStroke, "I1*255");
  EXPECT_EQ(box.LType, 3);
  EXPECT_EQ(box.CIn, "I2");
  EXPECT_EQ(box.Comment, "mein Kasten");
  prop.SetCell(1, 2, "7");
  prop.SetCell(1, 3, "I1");  // the line type takes no expression
  prop.SetCell(1, 4, "5");
  EXPECT_THROW(box.TakeProperties(el, prop, 4), EConvertError);
  EXPECT_EQ(box.RGBFill, "7");  // taken before the refused row
  EXPECT_EQ(box.CIn, "I2");     // after it: unchanged
  EXPECT_EQ(PropertyErrors().ErrorPropertyRow, 3);
  TStringGrid el2, prop2;
  box.ShowProperties(el2, prop2, 1);
  EXPECT_EQ(prop2.Cell(1, 2), "7");
  EXPECT_EQ(el2.Cell(1, 1), "mein Kasten");
  std::string line;
  box.WriteLine(line);
  EXPECT_EQ(line, "BOX\tI1*255\t7\t3\tI2\t0\t0\tmein Kasten");
  TBoxGraph copy(p, p.Values);
  std::string rest = line.substr(4);
  copy.ReadLine(rest);
  std::string again;
  copy.WriteLine(again);
  EXPECT_EQ(again, line);
  PropertyErrors().ErrorElementRow = -1;
}

TEST(Graph, NIntHalvesToEvenAndRefusesWhatDoesNotFit) {
  EXPECT_EQ(NInt(2.5L), 2);
  EXPECT_EQ(NInt(3.5L), 4);
  EXPECT_EQ(NInt(-2.5L), -2);
  EXPECT_EQ(NInt(2147483647.4L), 2147483647);
  EXPECT_THROW(NInt(2147483647.6L), EElementError);
  EXPECT_THROW(NInt(2147483647.5L), EElementError);   // the even neighbour is 2^31
  EXPECT_EQ(NInt(-2147483648.5L), -2147483647 - 1);   // the even neighbour is -2^31
  EXPECT_EQ(NInt(-2147483647.5L), -2147483647 - 1);
  EXPECT_THROW(NInt(-2147483648.6L), EElementError);
  // Coordinate sums refuse what leaves 32 bits instead of wrapping.
  EXPECT_EQ(AddCoordinates(-5, 3), -2);
  EXPECT_EQ(SubtractCoordinates(2147483647, 2147483647), 0);
  EXPECT_THROW(AddCoordinates(2147483647, 1), EElementError);
  EXPECT_THROW(SubtractCoordinates(-2147483647 - 1, 1), EElementError);
  EXPECT_THROW(NInt(std::numeric_limits<long double>::quiet_NaN()), EElementError);
  EXPECT_THROW(NInt(std::numeric_limits<long double>::infinity()), EElementError);
  // The 80-bit value is rounded, not a double made of it.
  EXPECT_EQ(NInt(0.49999999999999999997L), 0);
  EXPECT_EQ(NInt(0.50000000000000000003L), 1);
  EXPECT_EQ(NInt(-0.5L), 0);
  EXPECT_EQ(NInt(-1.5L), -2);
  EXPECT_EQ(NInt(1e9L + 0.5L), 1000000000);
}

// Cosine and sine for the geometry: exactly the 80-bit results where a multiple can be a tie
// (cosine or sine 0, 1/2 or 1 in size) and beyond a million radians; elsewhere within a double's
// rounding of them.
TEST(Graph, CosSinKeepsThe80BitResultsWhereAPixelCouldDependOnThem) {
  constexpr long double pi = std::numbers::pi_v<long double>;
  for (const long double a : {0.0L, pi / 6, pi / 3, pi / 2, 2 * pi / 3, 5 * pi / 6, pi, -pi / 6, 7 * pi / 6,
                              3 * pi / 2, 2 * pi, 13 * pi / 6, 0.7L + pi / 3 - 0.7L, 2e6L, -3.5e7L}) {
    SCOPED_TRACE(static_cast<double>(a));
    const TCosSin t = CosSin(a);
    EXPECT_EQ(t.Cos, std::cos(a));
    EXPECT_EQ(t.Sin, std::sin(a));
  }
  for (const long double a : {0.3L, 1.1L, 2.5L, -4.0L, 100.25L, 999999.0L}) {
    SCOPED_TRACE(static_cast<double>(a));
    const TCosSin t = CosSin(a);
    EXPECT_NEAR(static_cast<double>(t.Cos - std::cos(a)), 0.0, 4e-16);
    EXPECT_NEAR(static_cast<double>(t.Sin - std::sin(a)), 0.0, 4e-16);
  }
  // A wheel's spoke at 30 degrees on a radius of 25: the tie 12.5 rounds as the 80-bit sine says.
  EXPECT_EQ(NInt(25 * CosSin(pi / 6).Sin), NInt(25 * std::sin(pi / 6)));
}

}  // namespace
}  // namespace velix::anx
