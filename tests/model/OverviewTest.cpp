// The structure overview's layout (extent, scale, page grid, page offsets, the options dialog's
// preview) and what DrawSystem and the canvas page breaks draw. Expected numbers follow by hand
// from the layout rules: 600 dpi at 100 % is 600 * 0.012 = 7.2 printer pixels per diagram pixel.
#include <gtest/gtest.h>

#include <regex>

#include "ModelFixture.h"
#include "model/Overview.h"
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

TEST(DrawSystem, NothingWhileAWireIsDrawn) {
  TMainForm form;
  BlockEndingAt(form, 75, 75);
  form.ConnectingActive = true;
  TRecordingCanvas canvas;
  form.Overview.DrawSystem(canvas);
  EXPECT_TRUE(canvas.Lines().empty());
}
