// The table element: layout of the master's grid (columns, widths, header), rows written per
// step and per interval, groups sharing the master's grid, and a member writing into the row its
// master opened last. Cells are checked against texts printed by Python.
#include "animation/ElementFactory.h"
#include "animation/Picture.h"
#include "animation/elements/display/MsgListGraph.h"
#include "animation/elements/display/TableGraph.h"
#include "animation/elements/display/WallClock.h"
#include "tests/animation/FakeChildHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace velix::anx {
namespace {

TTableGraph& AddTable(TPicture& p, int32_t group = -1) {
  auto& t = static_cast<TTableGraph&>(p.Add(std::make_unique<TTableGraph>(p, p.Values)));
  t.Group = group;
  return t;
}

// Runs the picture: StartRun (its step at t = 0), then steps at k * h.
void RunPicture(TPicture& p, const std::vector<long double>& i1, long double h = 0.1L) {
  long double in[1] = {i1[0]};
  long double out[1] = {};
  p.Settings.InCount = 1;
  p.StartRun(h, in, out);
  for (std::size_t k = 1; k < i1.size(); ++k) {
    in[0] = i1[k];
    p.StepRun(static_cast<long double>(k) * h, in, out);
  }
}

std::vector<std::string> Row(TStringGridContent& g, int r) {
  std::vector<std::string> cells;
  for (int c = 0; c < g.ColCount(); ++c) cells.push_back(g.Cell(c, r));
  return cells;
}

TEST(TableElement, DefaultsWriteTimeAndValueRows) {
  TPicture p;
  test::TFakeChildHost host;
  p.ChildControls.SetHost(&host);
  TTableGraph& t = AddTable(p);
  EXPECT_EQ(t.Grid().RowCount(), 11);  // the header and ten empty rows before any run
  p.UpdateOutputs();
  auto& log = host.ViewOf(t.Control())->Log;
  EXPECT_EQ(log.front(), "bounds 20,30,220,150");
  EXPECT_EQ(t.Control().Font().Name, "COURIER NEW");
  EXPECT_EQ(t.Control().Font().Size, 8);
  EXPECT_EQ(t.Control().Color(), clWhite);
  RunPicture(p, {1.5L});
  TStringGridContent& g = t.Grid();
  ASSERT_EQ(g.ColCount(), 2);
  EXPECT_EQ(Row(g, 0), (std::vector<std::string>{"  t", "Caption"}));
  EXPECT_EQ(Row(g, 1), (std::vector<std::string>{"  0.00", "   1.500"}));
  EXPECT_EQ(Row(g, 2), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(g.RowCount(), 3);
  EXPECT_EQ(g.ColWidth(0), 60);
  EXPECT_EQ(g.RowHeight(), 15);
  EXPECT_TRUE(t.Control().Visible());
  EXPECT_GT(host.ViewOf(t.Control())->Aspects.size(), 0u);
}

// The background of the table and of the message list is a Windows colour number: a system
// colour (the button face the operator elements use) gives that colour, as a plain number gives
// its red, green and blue.
TEST(TableElement, BackgroundTakesSystemColoursAsTheOtherControlsDo) {
  const struct {
    const char* Fill;
    TColor Expected;
  } cases[] = {{"-2147483633", clBtnFace}, {"-2147483643", clWhite}, {"255", clRed}, {"16777215", clWhite}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Fill);
    TPicture p;
    auto& table = AddTable(p);
    auto& list = static_cast<TMsgListGraph&>(p.Add(std::make_unique<TMsgListGraph>(p, p.Values)));
    table.RGBFill = c.Fill;
    list.RGBFill = c.Fill;
    p.UpdateOutputs();
    EXPECT_EQ(table.Control().Color(), c.Expected);
    EXPECT_EQ(list.Control().Color(), c.Expected);
  }
}

TEST(TableElement, CellsEqualPythonFormatting) {
  // tools/anx_table_cells.py: "%8.3f" % v for these doubles (widened as the inputs are). Exact
  // decimal halves and results that round to zero are left out: there the run-time library's
  // Format (halves away from zero, no sign on zero) and C's printf differ by design.
  struct TCase {
    double V;
    const char* Cell;
  };
  const TCase cases[] = {
      {1.5, "   1.500"},    {-2.0626, "  -2.063"}, {12345.6789, "12345.679"},
      {0.0005, "   0.001"}, {-7.0004999, "  -7.000"}, {1e9, "1000000000.000"},
  };
  for (const TCase& c : cases) {
    TPicture p;
    TTableGraph& t = AddTable(p);
    t.TimeMode = 0;
    RunPicture(p, {static_cast<long double>(c.V)});
    EXPECT_EQ(t.Grid().Cell(0, 1), c.Cell) << c.V;
  }
  TPicture p;
  TTableGraph& t = AddTable(p);
  RunPicture(p, {0, 0, 0, 0}, 0.125L);
  EXPECT_EQ(t.Grid().Cell(0, 4), "  0.38");  // "%6.2f" % 0.375: halves of binary exact values to even
}

TEST(TableElement, GroupsShareTheMasterGridInListOrder) {
  TPicture p;
  test::TFakeChildHost host;
  p.ChildControls.SetHost(&host);
  TTableGraph& a = AddTable(p, 2);
  TTableGraph& b = AddTable(p, 2);
  TTableGraph& c = AddTable(p, 2);
  a.Caption = "A";
  b.Caption = "B";
  c.Caption = "C";
  b.ColumnWidth = 40;
  b.Input = "I1*2";
  c.Input = "I1*3";
  p.UpdateOutputs();
  TStringGridContent& g = a.Grid();
  EXPECT_EQ(g.ColCount(), 4);
  EXPECT_EQ(Row(g, 0), (std::vector<std::string>{"  t", "A", "B", "C"}));
  EXPECT_EQ(g.ColWidth(2), 40);
  EXPECT_TRUE(a.Control().Visible());
  EXPECT_FALSE(b.Control().Visible());
  EXPECT_FALSE(c.Control().Visible());
  EXPECT_EQ(b.GetBounds(), (TRect{-1, -1, 0, 0}));
  RunPicture(p, {1, 2});
  EXPECT_EQ(Row(g, 1), (std::vector<std::string>{"  0.00", "   1.000", "   2.000", "   3.000"}));
  EXPECT_EQ(Row(g, 2), (std::vector<std::string>{"  0.10", "   2.000", "   4.000", "   6.000"}));
  EXPECT_EQ(b.Grid().RowCount(), 11);  // a member's own grid is left alone
}

TEST(TableElement, MembersWriteIntoTheRowTheMasterOpenedLast) {
  struct TCase {
    const char* Name;
    std::vector<long double> I1;  // the master's input; -99999 is no signal
    std::vector<std::vector<std::string>> Rows;
  };
  const TCase cases[] = {
      // the master without signal at t = 0.1 opens no row: the member writes into row 1 again
      {"gap", {5, -99999, 7},
       {{"  t", "Caption", "Caption"},
        {"  0.00", "   5.000", "-99899.000"},
        {"  0.20", "   7.000", " 107.000"},
        {"", "", ""}}},
      // right after Reset the member writes into the header, whose caption the output restores
      {"first step", {-99999, 5},
       {{"  t", "Caption", "Caption"}, {"  0.10", "   5.000", " 105.000"}, {"", "", ""}}},
      // a master that never has a signal leaves only the header and the empty row
      {"never", {-99999, -99999}, {{"  t", "Caption", "Caption"}, {"", "", ""}}},
  };
  for (const TCase& c : cases) {
    TPicture p;
    TTableGraph& a = AddTable(p, 1);
    TTableGraph& b = AddTable(p, 1);
    a.Input = "I1";
    b.Input = "I1+100";
    RunPicture(p, c.I1);
    TStringGridContent& g = a.Grid();
    ASSERT_EQ(g.RowCount(), static_cast<int>(c.Rows.size())) << c.Name;
    for (std::size_t r = 0; r < c.Rows.size(); ++r)
      EXPECT_EQ(Row(g, static_cast<int>(r)), c.Rows[r]) << c.Name << " row " << r;
    EXPECT_EQ(b.LastSampleTime, (c.I1.size() - 1) * 0.1L) << c.Name;  // the member wrote each step
  }
  // Between a step and the next output the member's value stands in the header.
  TPicture p;
  TTableGraph& a = AddTable(p, 1);
  TTableGraph& b = AddTable(p, 1);
  a.Input = "77";  // no signal
  b.Input = "3";
  p.Values[3] = 2.5L;
  a.Reset();
  b.Reset();
  a.Step(0);
  b.Step(0);
  EXPECT_EQ(a.Grid().Cell(2, 0), "   2.500");
  p.UpdateOutputs();
  EXPECT_EQ(a.Grid().Cell(2, 0), "Caption");
}

TEST(TableElement, IntervalFormatsAndTimeModes) {
  {
    TPicture p;
    TTableGraph& t = AddTable(p);
    t.OutputInterval = 0.5L;
    RunPicture(p, std::vector<long double>(13, 1.0L));  // t = 0 .. 1.2
    TStringGridContent& g = t.Grid();
    EXPECT_EQ(g.RowCount(), 4);  // rows near 0.5 and 1.0, none at t = 0
    EXPECT_EQ(g.Cell(0, 1), "  0.50");
    EXPECT_EQ(g.Cell(0, 2), "  1.00");
  }
  {
    TPicture p;
    TTableGraph& t = AddTable(p);
    t.Format = "%d";  // no text for a real: rows open, cells stay empty
    RunPicture(p, {1, 2, 3});
    EXPECT_EQ(t.Grid().RowCount(), 5);
    EXPECT_EQ(Row(t.Grid(), 2), (std::vector<std::string>{"  0.10", ""}));
  }
  {
    SetWallClock([] { return rtl::TDateTime(46000.75L); });  // 9 Dec 2025, 18:00
    TPicture p;
    TTableGraph& t = AddTable(p);
    TTableGraph& u = AddTable(p);
    t.TimeMode = 2;
    u.TimeMode = 3;
    RunPicture(p, {1});
    SetWallClock(nullptr);
    EXPECT_EQ(t.Grid().Cell(0, 1), "18:00:00");
    EXPECT_EQ(u.Grid().Cell(0, 1), "09.12.2025 18:00:00");
  }
  {
    TPicture p;
    TTableGraph& t = AddTable(p);
    t.TimeMode = 0;
    p.UpdateOutputs();
    EXPECT_EQ(t.Grid().ColCount(), 1);
    EXPECT_EQ(t.Grid().Cell(0, 0), "Caption");
    RunPicture(p, {4});
    EXPECT_EQ(t.Grid().Cell(0, 1), "   4.000");
  }
}

// A design-mode drag moves the element by the mouse delta and carries its hidden grid to the
// mouse point; a table so wide that an edge would leave the int range stays where it is.
TEST(TableElement, DraggingMovesTheTableUnlessAnEdgeWouldLeaveTheIntRange) {
  struct TCase {
    const char* W;
    const char* MovedX;
    TRect Grid;  // the grid's bounds after the move
  };
  const TCase cases[] = {
      {"100", "5", {10, 5, 110, 15}},
      {"2147483647", "0", {0, 0, 2147483647, 10}},
  };
  for (const TCase& c : cases) {
    TPicture p;
    test::TFakeChildHost host;
    p.ChildControls.SetHost(&host);
    p.DesignMode = true;
    TTableGraph& t = AddTable(p);
    t.X = "0";
    t.Y = "10";
    t.W = c.W;
    t.H = "10";
    t.WriteOutput(0);
    t.MouseDown(5, 5, false, false);
    ASSERT_TRUE(p.ElementHoldsMouse) << c.W;
    t.MouseMove(10, 5);
    EXPECT_EQ(t.X, c.MovedX) << c.W;
    EXPECT_EQ(t.Y, "10") << c.W;
    EXPECT_EQ(t.Control().Bounds(), c.Grid) << c.W;
    EXPECT_FALSE(t.Control().Visible()) << c.W;
  }
}

}  // namespace
}  // namespace velix::anx
