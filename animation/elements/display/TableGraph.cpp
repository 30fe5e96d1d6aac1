/*
 * A table element. Tables of one group write into the master's string grid. Property rows 7 to 19
 * go through the typed-row helpers, and rows 20 to 22 are handled here, in the same order for
 * grid, write and read. WriteOutput sets up the master's grid: columns, widths, colour, font and
 * header. On each Step the master opens a row with its time stamp, and every member fills its own
 * column of the last opened row. LastSampleTime is kept per element but is compared against the
 * master's OutputInterval.
 */
#include "animation/elements/display/TableGraph.h"

#include "animation/Picture.h"
#include "animation/PropertyChecks.h"
#include "animation/elements/display/ShapeSupport.h"
#include "animation/elements/display/TypedRows.h"
#include "animation/elements/display/ValueFormat.h"
#include "animation/elements/display/WallClock.h"
#include "foundation/FloatText.h"

#include <array>

namespace velix::anx {

namespace {

using K = TRowKind;

// The grid rows 7 to 19; rows 20 to 22 (OutputInterval, TimeColumnWidth, TimeFormat) follow.
std::array<TTypedRow, 13> Rows(TTableGraph& t) {
  // Built afresh on each call with pointers into t. Integer rows point into the fourth slot and
  // text rows into the third.
  return {{{"x", K::IntegerOrExpression, &t.X, nullptr, "20"},
           {"y", K::IntegerOrExpression, &t.Y, nullptr, "100"},
           {"w", K::IntegerOrExpression, &t.W, nullptr, "100"},
           {"h", K::IntegerOrExpression, &t.H, nullptr, "80"},
           {"Input", K::RealOrExpression, &t.Input, nullptr, "1"},
           {"Group", K::Integer, nullptr, &t.Group, "-1"},
           {"Caption", K::Text, &t.Caption, nullptr, "Caption"},
           {"ColumnWidth", K::Integer, nullptr, &t.ColumnWidth, "60"},
           {"RowHeight", K::Integer, nullptr, &t.RowHeight, "15"},
           {"Format", K::Text, &t.Format, nullptr, "%8.3f"},
           {"Font", K::Text, &t.Font, nullptr, "COURIER NEW"},
           {"FontSize", K::Integer, nullptr, &t.FontSize, "8"},
           {"TimeMode", K::Integer, nullptr, &t.TimeMode, "1"}}};
}

}  // namespace

TTableGraph::TTableGraph(TPicture& window, TVariableValues& vars)
    : TGroupControlGraph(window, vars, "TABLE", std::make_unique<TStringGridContent>()) {
  // These starting values differ from the grid defaults in Rows, which are written only into the
  // property grid.
  X = "20";
  Y = "150";
  W = "200";
  H = "120";
  Grid().SetColCount(5);
  // Five columns and eleven rows.
  Grid().SetRowCount(11);  // the header and ten empty rows until the first run
}

void TTableGraph::InitPropertyGrid(TStringGrid& elements, TStringGrid& properties,
                                   int elementRow, bool withDefaults) {
  // 23 rows: rows 7 to 19 from the typed rows, then rows 20 to 22 here.
  InitTypedRows(*this, elements, properties, elementRow, withDefaults, 23, Rows(*this));
  const char* const labels[3] = {"OutputInterval", "TimeColumnWidth", "TimeFormat"};
  const char* const defaults[3] = {"0", "60", "%6.2f"};
  for (int k = 0; k < 3; ++k) {
    properties.SetCell(0, 20 + k, labels[k]);
    if (withDefaults) properties.SetCell(1, 20 + k, defaults[k]);
  }
}

void TTableGraph::ShowProperties(TStringGrid& elements, TStringGrid& properties,
                                 int elementRow) {
  ShowTypedRows(*this, elements, properties, elementRow, Rows(*this));
  properties.SetCell(1, 20, FloatToStrCfgEx(true, OutputInterval));
  properties.SetCell(1, 21, std::to_string(TimeColumnWidth));
  properties.SetCell(1, 22, TimeFormat);
}

void TTableGraph::TakeProperties(TStringGrid& elements, TStringGrid& properties,
                                 int elementRow) {
  TakeTypedRows(*this, elements, properties, elementRow, Rows(*this));
  // Taken in order: a refused TimeColumnWidth raises after OutputInterval has already been taken.
  OutputInterval = TakePlainRealRow(elements, properties, 20, elementRow, OutputInterval);
  TimeColumnWidth = TakeIntegerRow(elements, properties, 21, elementRow);
  TimeFormat = properties.Cell(1, 22);
}

void TTableGraph::WriteLine(std::string& line) {
  WriteTypedRows(*this, line, Rows(*this));
  line += '\t' + FloatToStrCfgExact(OutputInterval) + '\t' + std::to_string(TimeColumnWidth) +
          '\t' + TimeFormat;
}

void TTableGraph::ReadLine(std::string& line) {
  ReadTypedRows(*this, line, Rows(*this));
  // Read in the order WriteLine writes them. A width that is not an integer raises EConvertError.
  OutputInterval = ParseFloat(NextTabField(line));
  TimeColumnWidth = ReadIntegerField(line);
  TimeFormat = NextTabField(line);
}

int TTableGraph::ValueColumn() {
  const int p = GroupPosition();
  // With the master's time column, column 0 holds the time, so group position p maps to column p.
  // Without it, p maps to column p - 1. Position 2 gives column 2 or 1.
  return MasterAs<TTableGraph>().TimeMode != 0 ? p : p - 1;
}

void TTableGraph::WriteOutput(int32_t) {
  TTableGraph& master = MasterAs<TTableGraph>();
  try {
    PlaceOwnControl();
    TChildControl& grid = master.Control();
    TStringGridContent& content = master.Grid();
    const bool timeColumn = master.TimeMode != 0;
    // One column per group member, plus one when there is a time column.
    content.SetColCount(GroupSize() + (timeColumn ? 1 : 0));
    content.SetRowHeight(master.RowHeight);
    grid.SetColor(ElementColor(NInt(CheckedValue(master, master.RGBFill))));
    TFont font = grid.Font();
    font.Name = master.Font;
    font.Size = master.FontSize;
    grid.SetFont(font);
    if (timeColumn) {
      content.SetCell(0, 0, "  t");
      content.SetColWidth(0, master.TimeColumnWidth);
    }
    // The width and caption are this element's own, not the master's.
    content.SetColWidth(ValueColumn(), ColumnWidth);
    content.SetCell(ValueColumn(), 0, Caption);
  } catch (const std::exception&) {
    // a position or colour that cannot be evaluated leaves the table where it was
  }
  // Outside a run, a member's output also reruns the master's, which refreshes the shared grid.
  // The check against this stops the master from calling itself.
  if (&master != this && !Window->Running) master.WriteOutput(0);
  if (Window->RepaintOnOutput) Window->Repaint();
}

void TTableGraph::Reset() {
  TGroupControlGraph::Reset();
  LastSampleTime = 0;
  TStringGridContent& content = MasterAs<TTableGraph>().Grid();
  // Leaves the header row and one empty row for the first step to fill.
  content.ClearRowsFrom(1);
  content.SetRowCount(2);
}

void TTableGraph::Step(long double time) {
  const long double v = SignalOrExpressionValue(Input);
  if (v == kNoSignal) return;
  TTableGraph& master = MasterAs<TTableGraph>();
  // An interval of 0 takes every step. With interval 0.5 and a last sample at 1.0, a step at 1.4
  // is skipped and one at 1.5 is taken.
  if (master.OutputInterval != 0 && time - LastSampleTime < master.OutputInterval) return;
  TStringGridContent& content = master.Grid();
  if (&master == this) {
    // The stamp goes into the last row, r - 1, and then one empty row is added. Right after Reset,
    // r = 2: the stamp goes into row 1, the count becomes 3, and the value row below is 3 - 2 = 1.
    const int r = content.RowCount();
    std::optional<std::string> stamp;
    // Mode 1 formats the simulated time, mode 2 the wall-clock time and mode 3 the wall-clock date
    // and time. Any other mode opens a row without a stamp.
    if (TimeMode == 1) {
      stamp = FormatReal(TimeFormat, time);
      if (!stamp) return;  // a time format that cannot take a real opens no row
    } else if (TimeMode == 2) {
      stamp = rtl::TimeToStr(WallClockNow());
    } else if (TimeMode == 3) {
      stamp = rtl::DateTimeToStr(WallClockNow());
    }
    if (stamp) content.SetCell(0, r - 1, *stamp);
    content.SetRowCount(r + 1);
  }
  // The value goes into the last row the master opened: in this step, as the master steps
  // first; after a master step without a row, the row of its previous step (right after Reset
  // the header row, whose caption the next output writes again).
  const int row = content.RowCount() - 2;
  // Happens only when the grid holds fewer than two rows.
  if (row < 0) return;
  const auto text = FormatReal(Format, v);
  if (!text) return;  // the cell stays empty and the time is not taken
  content.SetCell(ValueColumn(), row, *text);
  // The time is recorded only when a value was written, so a skipped or failed step does not
  // restart the interval.
  LastSampleTime = time;
}

}  // namespace velix::anx
