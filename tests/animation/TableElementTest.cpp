// The table element: layout of the master's grid (columns, widths, header), rows written per
// step and per interval, groups sharing the master's grid, and a member never writing into the
// header or an earlier row. Cells are checked against texts printed by Python.
#include "animation/ElementFactory.h"
#include "animation/Picture.h"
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

TEST(TableElement, MembersWriteOnlyIntoTheRowTheMasterOpenedNow) {
  TPicture p;
  TTableGraph& a = AddTable(p, 1);
  TTableGraph& b = AddTable(p, 1);
  a.Input = "77";  // no signal: the master opens no row
  b.Input = "I1";
  RunPicture(p, {5, 6});
  TStringGridContent& g = a.Grid();
  EXPECT_EQ(Row(g, 0), (std::vector<std::string>{"  t", "Caption", "Caption"}));
  EXPECT_EQ(g.RowCount(), 2);
  EXPECT_EQ(Row(g, 1), (std::vector<std::string>{"", "", ""}));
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

}  // namespace
}  // namespace velix::anx
