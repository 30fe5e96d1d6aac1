// The structure overview's layout (extent, scale, page grid, page offsets, the options dialog's
// preview) and what DrawSystem and the canvas page breaks draw. Expected numbers follow by hand
// from the layout rules: 600 dpi at 100 % is 600 * 0.012 = 7.2 printer pixels per diagram pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <set>
#include <tuple>

#include "ModelFixture.h"
#include "model/Overview.h"
#include "model/PaintWindow.h"
#include "model/RecordBounds.h"
#include "platform/RecordingCanvas.h"

using namespace velix;
using namespace velix::model;
using namespace velix::model::test;

namespace {

// A 72 x 52 block whose right and bottom edges (inclusive) are at (right, bottom).
TBlock* BlockEndingAt(TMainForm& form, int right, int bottom) {
  return AddBlock(form, right - 71, bottom - 51);
}

void PrintLayout(TMainForm& form, uint8_t format, int percent, TPrinterMetrics printer) {
  form.PrintOptions.Format = format;
  form.PrintOptions.SizePercent = percent;
  form.Overview.Printer = printer;
  form.Overview.Printing = true;
  form.Overview.CalcPageCount();
}

}  // namespace

TEST(OverviewLayout, EmptySystemHasUnitExtentAndFiniteScales) {
  TMainForm form;
  TOverviewForm& ov = form.Overview;
  for (bool margin : {false, true}) {
    ov.CalcSystemExtent(margin);
    EXPECT_EQ(ov.Extent, (TRect{0, 0, 1, 1}));
  }
  ov.ClientWidth = 200, ov.ClientHeight = 100;
  ov.CalcPageCount();
  EXPECT_FLOAT_EQ(ov.Scale, 100.0f);
}

TEST(OverviewLayout, FixedSizeColumnsAndRowsFromTheScaledExtent) {
  struct Case {
    int right, bottom, columns, rows;
  } cases[] = {
      {1500, 400, 3, 1},   // Round(1500 * 7.2) = 10800 div 4800 = 2
      {2000, 400, 4, 1},   // 14400: three full pages and a fourth
      {600, 1000, 1, 2},   // 1000 * 7.2 = 7200 div 7000 = 1
      {666, 972, 1, 1},    // 4795 and 6998 stay inside one page
  };
  for (const Case& c : cases) {
    TMainForm form;
    BlockEndingAt(form, c.right, c.bottom);
    PrintLayout(form, 1, 100, {4800, 7000, 600, false});
    SCOPED_TRACE(c.right);
    EXPECT_FLOAT_EQ(form.Overview.Scale, 7.2f);
    EXPECT_EQ(form.Overview.Extent, (TRect{0, 0, c.right, c.bottom}));  // no margin at fixed size
    EXPECT_EQ(form.Overview.PageRect, (TRect{0, 0, 4800, 7000}));
    EXPECT_EQ(form.Overview.PageColumns, c.columns);
    EXPECT_EQ(form.Overview.PageRows, c.rows);
  }
}

TEST(OverviewLayout, FitToPageUsesItsShareOfThePageAndOnePage) {
  TMainForm form;
  BlockEndingAt(form, 2975, 975);  // with margin 3000 x 1000
  PrintLayout(form, 2, 50, {4800, 7000, 600, false});
  const TOverviewForm& ov = form.Overview;
  EXPECT_EQ(ov.Extent, (TRect{0, 0, 3000, 1000}));
  EXPECT_EQ(ov.PageRect, (TRect{0, 0, 2400, 3500}));
  EXPECT_FLOAT_EQ(ov.Scale, 0.8f);  // min(3500 / 1000, 2400 / 3000)
  EXPECT_EQ(ov.PageColumns, 1);
  EXPECT_EQ(ov.PageRows, 1);
}

TEST(OverviewLayout, BitmapAndWindowScalesFitTheExtentWithMargin) {
  TMainForm form;
  BlockEndingAt(form, 375, 175);  // 400 x 200 with margin
  TOverviewForm& ov = form.Overview;
  form.BMPExportOptions.Width = 800, form.BMPExportOptions.Height = 800;
  ov.BitmapExport = true;
  ov.CalcPageCount();
  EXPECT_EQ(ov.BitmapRect, (TRect{0, 0, 800, 800}));
  EXPECT_FLOAT_EQ(ov.Scale, 2.0f);
  ov.BitmapExport = false;
  ov.ClientWidth = 100, ov.ClientHeight = 100;
  ov.CalcPageCount();
  EXPECT_FLOAT_EQ(ov.Scale, 0.25f);
}

TEST(OverviewLayout, PagesArePrintedRowByRow) {
  TMainForm form;
  TOverviewForm& ov = form.Overview;
  ov.PageRect = {0, 0, 4800, 7000};
  ov.PageColumns = 3, ov.PageRows = 2;
  struct Case {
    int page, column, row;
  } cases[] = {{1, 1, 1}, {3, 3, 1}, {4, 1, 2}, {6, 3, 2}};
  for (const Case& c : cases) {
    ov.SetPageOffset(c.page);
    EXPECT_EQ(ov.OffsetX, -4800 * (c.column - 1)) << c.page;
    EXPECT_EQ(ov.OffsetY, -7000 * (c.row - 1)) << c.page;
  }
}

TEST(OverviewLayout, PreviewCellsCentredInThePaintBox) {
  // Extent 1500 x 600 at 7.2 (products truncated): 10799 div 4800 + 1 = 3 columns,
  // 4319 div 3600 + 1 = 2 rows; m = 14400; cells 60 x 45 centred in 300 x 200.
  const TPagePreview p = ComputePagePreview({0, 0, 1500, 600}, {4800, 3600, 600, false}, {100, 1}, 300, 200);
  EXPECT_EQ(p.Columns, 3);
  EXPECT_EQ(p.Rows, 2);
  ASSERT_EQ(p.Cells.size(), 6u);
  EXPECT_EQ(p.Cells[0], (TRect{60, 55, 120, 100}));
  EXPECT_EQ(p.Cells[2], (TRect{180, 55, 240, 100}));
  EXPECT_EQ(p.Cells[3], (TRect{60, 100, 120, 145}));
  const TPagePreview fit = ComputePagePreview({0, 0, 1500, 600}, {4800, 3600, 600, false}, {50, 2}, 300, 200);
  ASSERT_EQ(fit.Cells.size(), 1u);
  EXPECT_EQ(fit.Cells[0], (TRect{60, 32, 240, 167}));  // 180 x 135 for a 2400 x 1800 page
}

// A diagram far out (the records hold places up to 2^29) needs more pages than an int counts;
// the last page still shows the last column of the last row.
TEST(OverviewLayout, FarDiagramHasMorePagesThanAnIntCounts) {
  TMainForm form;
  BlockEndingAt(form, 300000000, 300000000);
  PrintLayout(form, 1, 100, {4960, 7016, 600, false});
  TOverviewForm& ov = form.Overview;
  const int64_t pages = ov.PageCount();
  EXPECT_GT(pages, int64_t{INT32_MAX});
  EXPECT_EQ(pages, static_cast<int64_t>(ov.PageColumns) * ov.PageRows);
  ov.SetPageOffset(pages);
  EXPECT_EQ(ov.OffsetX, -4960 * (ov.PageColumns - 1));
  EXPECT_EQ(ov.OffsetY, -7016 * (ov.PageRows - 1));
  ov.SetPageOffset(pages - ov.PageColumns + 1);  // first page of the last row
  EXPECT_EQ(ov.OffsetX, 0);
  EXPECT_EQ(ov.OffsetY, -7016 * (ov.PageRows - 1));
}

// The preview of a grid with more pages than the paint box has pixels: cells of no width (or no
// height) fall on one place. The picture is that of one cell per page, each place listed once.
TEST(OverviewLayout, PreviewOfAFarDiagramListsEachPlaceOnce) {
  struct Case {
    const char* name;
    TRect extent;
    TPrinterMetrics printer;
  } cases[] = {
      {"cells of no width and no height", {0, 0, 1000000, 1000000}, {4960, 7016, 600, false}},
      {"cells of no height only", {0, 0, 1000, 100000}, {7016, 100, 600, false}},
      {"cells of both sizes", {0, 0, 1500, 600}, {4800, 3600, 600, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TPagePreview p = ComputePagePreview(c.extent, c.printer, {100, 1}, 300, 200);
    // One cell per page as the dialog draws it: the grid centred in the paint box.
    const TPoint page = PageSize(c.printer, {100, 1});
    const long double m = std::max(static_cast<long double>(p.Columns) * page.X, static_cast<long double>(p.Rows) * page.Y);
    const long double cw = std::trunc(200 * 0.9L * page.X / m), ch = std::trunc(200 * 0.9L * page.Y / m);
    const long double x0 = (300 - p.Columns * cw) * 0.5L, y0 = (200 - p.Rows * ch) * 0.5L;
    std::set<std::tuple<int, int, int, int>> drawn;
    for (int e = 1; e <= p.Rows; ++e)
      for (int b = 1; b <= p.Columns; ++b)
        drawn.insert({static_cast<int>(std::trunc(x0 + (b - 1) * cw)), static_cast<int>(std::trunc(y0 + (e - 1) * ch)),
                      static_cast<int>(std::trunc(x0 + b * cw)), static_cast<int>(std::trunc(y0 + e * ch))});
    std::set<std::tuple<int, int, int, int>> listed;
    for (const TRect& r : p.Cells) listed.insert({r.Left, r.Top, r.Right, r.Bottom});
    EXPECT_EQ(listed, drawn);
    EXPECT_EQ(p.Cells.size(), listed.size());
  }
}

// At the record bound the scaled extent is beyond an int: the preview holds it at 2^30 before
// the division as the page count does, and shows a positive grid, the same as the print's.
TEST(OverviewLayout, PreviewAtTheRecordBoundHoldsTheScaledExtent) {
  const TPrinterMetrics printer{4800, 6800, 600, false};
  const TPagePreview p = ComputePagePreview({0, 0, 536870911, 536870911}, printer, {100, 1}, 300, 200);
  EXPECT_EQ(p.Columns, (1 << 30) / 4800 + 1);
  EXPECT_EQ(p.Rows, (1 << 30) / 6800 + 1);

  TMainForm form;
  BlockEndingAt(form, 536870911, 536870911);
  PrintLayout(form, 1, 100, printer);
  EXPECT_EQ(p.Columns, form.Overview.PageColumns);
  EXPECT_EQ(p.Rows, form.Overview.PageRows);
}

TEST(CanvasPageBreaks, LabelsNumberThePagesRowByRow) {
  TMainForm form;
  BlockEndingAt(form, 1500, 1000);
  form.PrintOptions = {};
  form.PrintOptions.Format = 1, form.PrintOptions.SizePercent = 100, form.PrintOptions.ShowBreaks = true;
  form.Overview.Printer = {4800, 7000, 600, false};
  TRecordingCanvas canvas;
  DrawCanvasPageBreaks(form, canvas);
  std::vector<std::string> labels;
  const std::regex labelCall(R"(TextRect\((-?\d+),(-?\d+),[^"]*"(\d+/\d+)\")");
  std::vector<std::pair<int, int>> origins;
  for (const std::string& line : canvas.Lines()) {
    std::smatch m;
    if (std::regex_search(line, m, labelCall)) {
      labels.push_back(m[3]);
      origins.push_back({std::stoi(m[1]), std::stoi(m[2])});
    }
  }
  // Drawn column by column; the numbers run row by row.
  EXPECT_EQ(labels, (std::vector<std::string>{"1/6", "4/6", "2/6", "5/6", "3/6", "6/6"}));
  EXPECT_FALSE(form.Overview.Printing);
  // Page width 4800 / 7.2 = 666.67 diagram pixels, height 972.2: the label boxes start there.
  // A label of 3 characters (24 x 15) sits centred in its box of Round(1.3 * 24) x Round(1.3 * 15)
  // = 31 x 20, that is 3 and 2 pixels in. The first page's right edge is dotted on odd rows only.
  EXPECT_EQ(origins[1], (std::pair{0 + 3, 972 + 2}));
  EXPECT_EQ(origins[2], (std::pair{666 + 3, 0 + 2}));
  const std::string text = canvas.Text();
  EXPECT_NE(text.find("SetPixel(666,1,#C0C0C0)"), std::string::npos);
  EXPECT_EQ(text.find("SetPixel(666,2,"), std::string::npos);
}

// A far diagram has more pages than the canvas has pixels (up to 2^29 / 667 columns and as many
// rows): the canvas gets the breaks and labels of the pages it shows, drawn inside it, and the
// numbers count all pages.
TEST(CanvasPageBreaks, AFarDiagramDrawsThePagesTheCanvasShows) {
  for (const auto& [right, bottom] : {std::pair{200000, 1000}, std::pair{kMaxRecordCoordinate, kMaxRecordCoordinate}}) {
    SCOPED_TRACE(right);
    TMainForm form;
    BlockEndingAt(form, right, bottom);
    form.PrintOptions.Format = 1, form.PrintOptions.SizePercent = 100, form.PrintOptions.ShowBreaks = true;
    form.Overview.Printer = {4800, 7000, 600, false};
    TPaintWindow paintWindow(form);  // keeps the page grid the canvas drew
    form.PaintWindow = &paintWindow;
    TRecordingCanvas canvas(nullptr, {0, 0, 2000, 1500});
    DrawCanvasPageBreaks(form, canvas);
    const int64_t columns = paintWindow.PageColumns, total = columns * paintWindow.PageRows;
    ASSERT_GT(columns, 300);
    const std::regex call(R"re(^(SetPixel|TextRect)\((-?\d+),(-?\d+),(?:[^"]*"(\d+)/(\d+)")?)re");
    std::vector<int64_t> labels;
    int pixels = 0;
    for (const std::string& line : canvas.Lines()) {
      std::smatch m;
      if (!std::regex_search(line, m, call)) continue;
      const int x = std::stoi(m[2]), y = std::stoi(m[3]);
      EXPECT_TRUE(x >= 0 && x < 2000 && y >= 0 && y < 1500) << line;
      if (m[1] == "SetPixel") {
        ++pixels;
      } else {
        labels.push_back(std::stoll(m[4]));
        EXPECT_EQ(std::stoll(m[5]), total) << line;
      }
    }
    // Pages 1..3 of the first two rows (page width 666.67, height 972.2 diagram pixels).
    EXPECT_EQ(labels, (std::vector<int64_t>{1, 1 + columns, 2, 2 + columns, 3, 3 + columns}));
    EXPECT_GT(pixels, 0);
    EXPECT_NE(canvas.Text().find("SetPixel(666,1,#C0C0C0)"), std::string::npos);
  }
}

// The canvas paints whenever the window system asks, also in the middle of a print, a bitmap
// export or the overview window's own paint. Its page breaks compute the print layout in the
// printing mode and hand the overview back as they found it: the mode flags and the layout that
// drawing goes on with.
TEST(CanvasPageBreaks, LeaveTheOverviewsModeAsTheyFoundIt) {
  struct Case {
    const char* what;
    bool printing, bitmap;
  } cases[] = {
      {"printing", true, false},
      {"a bitmap export", false, true},
      {"the overview window", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TMainForm form;
    BlockEndingAt(form, 1500, 1000);
    form.BMPExportOptions.Width = 640, form.BMPExportOptions.Height = 480;
    form.PrintOptions.Format = 1, form.PrintOptions.SizePercent = 100, form.PrintOptions.ShowBreaks = true;
    TOverviewForm& ov = form.Overview;
    ov.Printer = {4800, 7000, 600, false};
    ov.ClientWidth = 300, ov.ClientHeight = 200;
    ov.Printing = c.printing, ov.BitmapExport = c.bitmap;
    ov.CalcPageCount();
    const auto state = [&ov] {
      return std::make_tuple(ov.Printing, ov.BitmapExport, ov.Extent, ov.PageRect, ov.BitmapRect, ov.PageRows,
                             ov.PageColumns, ov.Scale);
    };
    const auto before = state();
    TRecordingCanvas canvas;
    DrawCanvasPageBreaks(form, canvas);
    EXPECT_NE(canvas.Text().find("\"6/6\""), std::string::npos);  // the canvas got its 3 x 2 pages
    EXPECT_EQ(ov.Printing, c.printing);
    EXPECT_EQ(ov.BitmapExport, c.bitmap);
    EXPECT_EQ(ov.Scale, std::get<7>(before));
    EXPECT_TRUE(state() == before);
  }
}

TEST(CanvasPageBreaks, NothingWithoutTheOptionOrAtFitToPage) {
  TMainForm form;
  BlockEndingAt(form, 1500, 1000);
  TRecordingCanvas canvas;
  for (auto [format, breaks] : {std::pair{1, false}, std::pair{2, true}}) {
    form.PrintOptions.Format = static_cast<uint8_t>(format), form.PrintOptions.ShowBreaks = breaks;
    DrawCanvasPageBreaks(form, canvas);
  }
  EXPECT_TRUE(canvas.Lines().empty());
}

TEST(DrawSystem, PrinterFrameAndLegendOnTheFirstPageOfAFixedSizePrint) {
  TMainForm form;
  form.MessageText = [](int id) { return "T" + std::to_string(id); };
  BlockEndingAt(form, 75, 75);  // extent 75 x 75
  form.SystemFileName = "/tmp/anlage.bsy";
  form.ProjectInfo.SetLine(6, "Projekt X");
  form.PrintOptions.FrameAroundDrawing = form.PrintOptions.Legend = true;
  form.PrintOptions.FrameWidth = form.PrintOptions.SeparatorWidth = form.PrintOptions.ConnectionWidth = 1;
  PrintLayout(form, 1, 100, {4800, 7000, 600, false});
  form.Overview.SetPageOffset(1);
  TRecordingCanvas canvas;
  canvas.Printer = true;
  form.Overview.DrawSystem(canvas);
  const std::string text = canvas.Text();
  // R = (0, 0, Round(100 * 7.2), Round(100 * 7.2)); legend L: left 720 - Round(0.5 * 720), top
  // 720 - Round(0.08 * 720).
  EXPECT_NE(text.find("Rectangle(0,0,720,720) pen=#000000/3"), std::string::npos) << text;
  EXPECT_NE(text.find("Rectangle(360,662,720,720) pen=#000000/3"), std::string::npos) << text;
  for (const char* piece : {"\"T1581:\"", "\"T1582:\"", "\"T1583:\"", "\"T1584:\"", "\"/tmp/anlage.bsy\"",
                            "\"Projekt X\""})
    EXPECT_NE(text.find(piece), std::string::npos) << piece;
}

TEST(DrawSystem, BitmapExportFillsWhiteAndLeavesOutFrameAndLegend) {
  TMainForm form;
  BlockEndingAt(form, 75, 75);
  form.PrintOptions.FrameAroundDrawing = form.PrintOptions.Legend = true;
  form.BMPExportOptions = {2, 1, 1, 200, 100, true};
  TOverviewForm& ov = form.Overview;
  ov.BitmapExport = true;
  ov.CalcPageCount();
  TRecordingCanvas canvas;
  ov.DrawSystem(canvas);
  const std::string text = canvas.Text();
  EXPECT_EQ(text.find("FillRect(0,0,200,100) brush=#FFFFFF/solid"), 0u) << text;
  EXPECT_EQ(text.find("#800000"), std::string::npos) << text;  // no maroon decoration
  EXPECT_EQ(text.find("1581"), std::string::npos);
  // The face at scale 1 (100 / 100) with the BMP frame width 2.
  EXPECT_NE(text.find("Rectangle(4,24,76,76) pen=#000000/2"), std::string::npos) << text;
}

// The window's page breaks of a diagram with many pages: the same dotted lines as every page's
// right and bottom edge give, each line drawn once (a far diagram has more pages than pixels).
TEST(DrawSystem, WindowPageBreaksOfManyPagesDrawEachLineOnce) {
  TMainForm form;
  BlockEndingAt(form, 100000, 100000);
  form.PrintOptions.Format = 1;
  form.PrintOptions.SizePercent = 100;
  form.PrintOptions.ShowBreaks = true;
  TOverviewForm& ov = form.Overview;
  ov.Printer = {4960, 7016, 600, false};
  ov.ClientWidth = 300, ov.ClientHeight = 200;
  ov.Printing = true;
  ov.CalcPageCount();
  const float scale = ov.Scale;
  const int columns = ov.PageColumns, rows = ov.PageRows;
  ov.Printing = false;
  ov.CalcPageCount();
  const float s0 = ov.Scale;
  ASSERT_GT(columns * rows, 10000);

  std::set<std::pair<int, int>> expected;
  auto edge = [&](int n, int size) { return static_cast<int>(std::trunc(n * static_cast<long double>(size) / scale * s0)); };
  // Where a right edge (odd y) crosses a bottom edge (odd x) the pixel belongs to both lines.
  std::set<int> oddColumns, oddRows;
  for (int b = 1; b <= columns; ++b)
    if (edge(b, 4960) & 1) oddColumns.insert(edge(b, 4960));
  for (int e = 1; e <= rows; ++e)
    if (edge(e, 7016) & 1) oddRows.insert(edge(e, 7016));
  for (int b = 1; b <= columns; ++b)
    for (int e = 1; e <= rows; ++e) {
      const int x0 = edge(b - 1, 4960), x1 = edge(b, 4960), y0 = edge(e - 1, 7016), y1 = edge(e, 7016);
      for (int y = y0; y <= y1; ++y)
        if (y & 1) expected.insert({x1, y});
      for (int x = x0; x <= x1; ++x)
        if (x & 1) expected.insert({x, y1});
    }

  TRecordingCanvas canvas;
  ov.DrawSystem(canvas);
  const std::regex pixel(R"(SetPixel\((-?\d+),(-?\d+),#808080\))");
  std::set<std::pair<int, int>> set;
  size_t calls = 0;
  for (const std::string& line : canvas.Lines()) {
    std::smatch m;
    if (!std::regex_match(line, m, pixel)) continue;
    ++calls;
    set.insert({std::stoi(m[1]), std::stoi(m[2])});
  }
  EXPECT_EQ(set, expected);
  // Each line drawn once: every pixel once, a crossing once for each of its two lines.
  EXPECT_EQ(calls, set.size() + oddColumns.size() * oddRows.size());
}

TEST(DrawSystem, NothingWhileAWireIsDrawn) {
  TMainForm form;
  BlockEndingAt(form, 75, 75);
  form.ConnectingActive = true;
  TRecordingCanvas canvas;
  form.Overview.DrawSystem(canvas);
  EXPECT_TRUE(canvas.Lines().empty());
}
