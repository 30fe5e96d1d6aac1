// The structure overview's layout and DrawSystem.
#include "model/Overview.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>

#include "model/Block.h"
#include "model/ConnectionDrawing.h"
#include "model/Frame.h"
#include "model/PaintWindow.h"
#include "model/Rounding.h"
#include "platform/rtl/Rounding.h"
#include "shell/MainForm.h"

namespace velix::model {

namespace {

constexpr int kMargin = 25;
constexpr int kTextLegendFirst = 1580;  // + 1..4: "Systemdatei", "Projekt", ...
constexpr TColor kBreakColour = 0x808080;

int Trunc(long double x) { return static_cast<int>(rtl::Trunc(x)); }

// One pixel on every odd coordinate of a horizontal or vertical line, as far as the canvas can
// show it: the lines of a far diagram's pages reach beyond any canvas, and beyond an int.
void DottedLine(TCanvas& canvas, int64_t x0, int64_t y0, int64_t x1, int64_t y1, TColor colour) {
  const TRect clip = canvas.ClipRect();
  if (y0 == y1) {
    if (y0 < clip.Top || y0 >= clip.Bottom) return;
    const int64_t to = std::min<int64_t>(std::max(x0, x1), int64_t{clip.Right} - 1);
    for (int64_t x = std::max<int64_t>(std::min(x0, x1), clip.Left); x <= to; ++x)
      if (x & 1) canvas.SetPixel(static_cast<int>(x), static_cast<int>(y0), colour);
  } else {
    if (x0 < clip.Left || x0 >= clip.Right) return;
    const int64_t to = std::min<int64_t>(std::max(y0, y1), int64_t{clip.Bottom} - 1);
    for (int64_t y = std::max<int64_t>(std::min(y0, y1), clip.Top); y <= to; ++y)
      if (y & 1) canvas.SetPixel(static_cast<int>(x0), static_cast<int>(y), colour);
  }
}

// The first and last of the pages 1..count whose span [(n - 1) * size, n * size + reach] meets
// [from, to) (size > 0), with some to spare at the start.
std::pair<int64_t, int64_t> PagesMeeting(int64_t from, int64_t to, long double size, int64_t reach, int64_t count) {
  const long double first = std::floor((from - reach) / size), last = std::floor((to - 1) / size) + 1;
  return {first < 1 ? 1 : static_cast<int64_t>(std::min<long double>(first, count + 1.0L)),
          last > count ? count : static_cast<int64_t>(std::max<long double>(last, 0))};
}

// The overview's mode and layout as a drawing pass found them, put back when the pass ends. The
// canvas paints whenever the window system asks, also while a print or an export is drawing
// with its own mode and layout; its page breaks must not hand that drawing the canvas's.
class TKeptOverviewState {
 public:
  explicit TKeptOverviewState(TOverviewForm& ov)
      : ov_(ov), printing_(ov.Printing), bitmap_(ov.BitmapExport), extent_(ov.Extent), pageRect_(ov.PageRect),
        bitmapRect_(ov.BitmapRect), rows_(ov.PageRows), columns_(ov.PageColumns), scale_(ov.Scale) {}
  TKeptOverviewState(const TKeptOverviewState&) = delete;
  TKeptOverviewState& operator=(const TKeptOverviewState&) = delete;
  ~TKeptOverviewState() {
    ov_.Printing = printing_, ov_.BitmapExport = bitmap_;
    ov_.Extent = extent_, ov_.PageRect = pageRect_, ov_.BitmapRect = bitmapRect_;
    ov_.PageRows = rows_, ov_.PageColumns = columns_, ov_.Scale = scale_;
  }

 private:
  TOverviewForm& ov_;
  bool printing_, bitmap_;
  TRect extent_, pageRect_, bitmapRect_;
  int32_t rows_, columns_;
  float scale_;
};

}  // namespace

TPoint PageSize(const TPrinterMetrics& printer, const TPageSettings& settings) {
  if (settings.Format != 2) return {printer.HorzRes, printer.VertRes};
  const long double share = settings.SizePercent * 0.01L;
  return {RoundHalfEven(printer.HorzRes * share), RoundHalfEven(printer.VertRes * share)};
}

TPageSettings TOverviewForm::Settings() const {
  return {form_.PrintOptions.SizePercent, form_.PrintOptions.Format};
}

void TOverviewForm::RefreshOverview() {
  if (OnRefresh) OnRefresh();
}

void TOverviewForm::CalcSystemExtent(bool withMargin) {
  int right = 0, bottom = 0;
  bool any = false;
  for (int b = 0; b < form_.BlockList.Count(); ++b) {
    const TBlock* block = form_.BlockList.Get(b);
    if (block->ParentIndex >= 0) continue;
    any = true;
    right = std::max(right, block->Right());
    bottom = std::max(bottom, block->Bottom());
  }
  if (!any) {
    Extent = {0, 0, 1, 1};
    return;
  }
  if (withMargin) right += kMargin, bottom += kMargin;
  Extent = {0, 0, right, bottom};
}

void TOverviewForm::CalcScale() {
  const long double w = std::max(1, Extent.Right), h = std::max(1, Extent.Bottom);
  if (Printing && Settings().Format == 1) {
    Scale = static_cast<float>(Printer.LogPixelsX * Settings().SizePercent * 0.012L * 0.01L);
  } else if (Printing) {
    Scale = static_cast<float>(std::min(PageRect.Height() / h, PageRect.Width() / w));
  } else if (BitmapExport) {
    Scale = static_cast<float>(std::min(BitmapRect.Height() / h, BitmapRect.Width() / w));
  } else {
    Scale = static_cast<float>(std::min(ClientHeight / h, ClientWidth / w));
  }
}

void TOverviewForm::CalcPageRect() {
  CalcSystemExtent(!(Printing && Settings().Format == 1));
  const TPoint page = PageSize(Printer, Settings());
  PageRect = {0, 0, page.X, page.Y};
  BitmapRect = {0, 0, form_.BMPExportOptions.Width, form_.BMPExportOptions.Height};
}

void TOverviewForm::CalcPageCount() {
  CalcPageRect();
  CalcScale();
  if (Settings().Format == 2) {
    PageRows = PageColumns = 1;
    return;
  }
  PageColumns = RoundHalfEven(static_cast<long double>(Extent.Right) * Scale) / std::max(1, PageRect.Width()) + 1;
  PageRows = RoundHalfEven(static_cast<long double>(Extent.Bottom) * Scale) / std::max(1, PageRect.Height()) + 1;
}

int64_t TOverviewForm::PageCount() const { return static_cast<int64_t>(PageRows) * PageColumns; }

void TOverviewForm::SetPageOffset(int64_t page) {
  const int64_t columns = std::max(1, PageColumns);
  const int64_t c = (page - 1) / columns;
  // Page column times page width and row times page height stay within the scaled extent,
  // which the layout holds in an int.
  OffsetX = static_cast<int32_t>(PageRect.Width() * (c * columns - page + 1));
  OffsetY = static_cast<int32_t>(-PageRect.Height() * c);
}

void TOverviewForm::DrawWindowPageBreaks(TCanvas& canvas) {
  const float s0 = Scale;
  Printing = true;
  CalcPageCount();
  // Every page draws its right edge (x1, y0..y1) and its bottom edge (x0..x1, y1). The pages of a
  // column meet end to end, so their right edges together are one line from the top to the last
  // row's bottom; the bottom edges of a row likewise. Each distinct line is drawn once: a far
  // diagram has more pages than the window has pixels, and they fall on the same lines.
  auto edge = [&](int64_t n, int32_t pageSize) { return Trunc(n * static_cast<long double>(pageSize) / Scale * s0); };
  const int right = edge(PageColumns, PageRect.Width());
  const int bottom = edge(PageRows, PageRect.Height());
  for (int64_t b = 1, last = 0; b <= PageColumns; ++b) {
    const int x1 = edge(b, PageRect.Width());
    if (b > 1 && x1 == last) continue;
    DottedLine(canvas, x1, 0, x1, bottom, kBreakColour);
    last = x1;
  }
  for (int64_t e = 1, last = 0; e <= PageRows; ++e) {
    const int y1 = edge(e, PageRect.Height());
    if (e > 1 && y1 == last) continue;
    DottedLine(canvas, 0, y1, right, y1, kBreakColour);
    last = y1;
  }
  Printing = false;
  CalcPageCount();
}

TRect TOverviewForm::DrawingFrame(const TCanvas& canvas) const {
  if (!canvas.IsPrinter()) return {0, 0, ClientWidth, ClientHeight};
  if (Settings().Format == 2) return PageRect;
  return {PageRect.Left + OffsetX, PageRect.Top + OffsetY,
          RoundHalfEven(static_cast<long double>(Extent.Right + kMargin) * Scale) + OffsetX,
          RoundHalfEven(static_cast<long double>(Extent.Bottom + kMargin) * Scale) + OffsetY};
}

void TOverviewForm::DrawLegend(TCanvas& canvas, const TRect& r) {
  float wf = 0.5f, hf = 0.08f;
  if (Settings().Format == 2) {
    wf = Printer.Landscape ? 0.35f : 0.6f;
    hf = Printer.Landscape ? 0.08f : 0.05f;
  }
  const TRect l{r.Left + RoundHalfEven((1 - wf) * static_cast<long double>(r.Width())),
                r.Top + RoundHalfEven((1 - hf) * static_cast<long double>(r.Height())), r.Right, r.Bottom};
  canvas.Rectangle(l);
  const int w = l.Width(), h = l.Height();
  int size = 36;
  canvas.Font.Size = size;
  while (size >= 5 && canvas.TextHeight("Äg") > RoundHalfEven(h / 4.2L)) canvas.Font.Size = --size;
  std::string labels[4];
  const std::string values[4] = {form_.SystemFileName, form_.ProjectInfo.Line(6), form_.ProjectInfo.Line(7),
                                 form_.ProjectInfo.Line(8)};
  int widest = 0;
  for (int i = 0; i < 4; ++i) {
    labels[i] = form_.MessageText(kTextLegendFirst + 1 + i) + ":";
    widest = std::max(widest, canvas.TextWidth(labels[i] + " "));
  }
  constexpr unsigned kRow = DT_SINGLELINE | DT_VCENTER | 0x40 /* expand tabs */;
  for (int i = 1; i <= 4; ++i) {
    TRect row{l.Left + w / 50, l.Top + (i - 1) * h / 4, l.Right - w / 50, l.Top + i * h / 4};
    canvas.DrawText(labels[i - 1], row, kRow);
    TRect value = row;
    value.Left += widest;
    canvas.DrawText(values[i - 1], value, kRow);
  }
}

void TOverviewForm::DrawSystem(TCanvas& canvas) {
  if (form_.ConnectingActive) return;
  canvas.Brush.Bitmap.reset();
  canvas.Brush.Style = bsSolid;
  canvas.Brush.Color = clWhite;
  int frameWidth = 1, separatorWidth = 1;
  if (Printing) {
    frameWidth = form_.PrintOptions.FrameWidth;
    separatorWidth = form_.PrintOptions.SeparatorWidth;
  } else if (BitmapExport) {
    frameWidth = form_.BMPExportOptions.FrameWidth;
    separatorWidth = form_.BMPExportOptions.SeparatorWidth;
    canvas.FillRect(BitmapRect);
  } else {
    canvas.FillRect({0, 0, ClientWidth, ClientHeight});
    if (Settings().Format == 1 && form_.PrintOptions.ShowBreaks) DrawWindowPageBreaks(canvas);
  }
  for (int f = 0; f < form_.FrameList.Count(); ++f)
    form_.FrameList.Get(f)->PaintTo(canvas, OffsetX, OffsetY, Scale);
  RouteAndDrawConnections(form_, canvas, form_.ConnList.Count(), Scale, Printing, BitmapExport, OffsetX, OffsetY);
  for (int b = 0; b < form_.BlockList.Count(); ++b) {
    TBlock* block = form_.BlockList.Get(b);
    if (block->ParentIndex >= 0) continue;
    block->PaintTo(canvas, frameWidth, Scale, separatorWidth, OffsetX, OffsetY, true);
  }
  const bool printer = canvas.IsPrinter();
  canvas.Pen = TPen{printer ? clBlack : clMaroon, printer ? 3 : 1, psSolid, pmCopy};
  canvas.Font.Color = printer ? clBlack : clMaroon;
  canvas.Font.Name = "ARIAL";
  canvas.Font.Style = 0;
  canvas.Font.Orientation = 0;
  canvas.Brush.Style = bsClear;
  const TRect r = DrawingFrame(canvas);
  if (form_.PrintOptions.FrameAroundDrawing && !BitmapExport) canvas.Rectangle(r);
  if (form_.PrintOptions.Legend && !BitmapExport) DrawLegend(canvas, r);
}

TPagePreview ComputePagePreview(const TRect& extent, const TPrinterMetrics& printer,
                                const TPageSettings& settings, int clientWidth, int clientHeight) {
  TPagePreview p;
  const TPoint page = PageSize(printer, settings);
  const long double w = std::max(1, extent.Right), h = std::max(1, extent.Bottom);
  const long double pw = std::max(1, page.X), ph = std::max(1, page.Y);
  if (settings.Format == 1) {
    p.Scale = static_cast<float>(printer.LogPixelsX * settings.SizePercent * 0.012L * 0.01L);
    // The page grid of CalcPageCount, with the products truncated instead of rounded.
    p.Columns = TruncHeld(w * p.Scale) / static_cast<int>(pw) + 1;
    p.Rows = TruncHeld(h * p.Scale) / static_cast<int>(ph) + 1;
  } else {
    p.Scale = static_cast<float>(std::min(ph / h, pw / w));
  }
  const long double m = std::max(p.Columns * pw, p.Rows * ph);
  const int cw = Trunc(clientHeight * 0.9L * pw / m), ch = Trunc(clientHeight * 0.9L * ph / m);
  const long double x0 = (clientWidth - p.Columns * static_cast<long double>(cw)) * 0.5L;
  const long double y0 = (clientHeight - p.Rows * static_cast<long double>(ch)) * 0.5L;
  // A cell of width (height) 0 stands at the same place in every column (row). Otherwise the
  // grid fits the paint box (m holds every column's width), so its cells are few.
  const int columns = cw > 0 ? p.Columns : 1, rows = ch > 0 ? p.Rows : 1;
  for (int e = 1; e <= rows; ++e)
    for (int b = 1; b <= columns; ++b)
      p.Cells.push_back({Trunc(x0 + (b - 1) * static_cast<long double>(cw)), Trunc(y0 + (e - 1) * static_cast<long double>(ch)),
                         Trunc(x0 + b * static_cast<long double>(cw)), Trunc(y0 + e * static_cast<long double>(ch))});
  return p;
}

void DrawCanvasPageBreaks(TMainForm& form, TCanvas& canvas) {
  if (form.PrintOptions.Format != 1 || !form.PrintOptions.ShowBreaks) return;
  TOverviewForm& ov = form.Overview;
  TPaintWindow* pw = form.PaintWindow;
  canvas.Font.Name = "ARIAL";
  canvas.Font.Size = 10;
  canvas.Font.Color = clSilver;
  canvas.Font.Style = 0;
  canvas.Font.Orientation = 0;
  TRect pageRect;
  long double scale;
  int columns, rows;
  if (pw != nullptr && form.MovingActive) {
    pageRect = pw->PageRect, scale = pw->PageScale, columns = pw->PageColumns, rows = pw->PageRows;
  } else {
    // The print layout is computed in the overview's printing mode, which is left as it was.
    const TKeptOverviewState kept(ov);
    ov.Printing = true;
    ov.BitmapExport = false;
    ov.CalcPageCount();
    pageRect = ov.PageRect, scale = ov.Scale, columns = ov.PageColumns, rows = ov.PageRows;
    if (pw != nullptr) pw->PageRect = pageRect, pw->PageScale = scale, pw->PageColumns = columns, pw->PageRows = rows;
  }
  if (scale <= 0) return;
  canvas.Brush.Style = bsClear;
  // Only the pages the canvas shows are drawn (a far diagram has more pages than the canvas has
  // pixels); a page reaches right of and below its corner by its label box at most.
  const std::string widest = std::to_string(static_cast<int64_t>(rows) * columns);
  const int64_t reach = RoundHalfEven(canvas.TextWidth(widest + "/" + widest) * 1.3L) +
                        RoundHalfEven(canvas.TextHeight(widest) * 1.3L) + 1;
  const long double pageWidth = pageRect.Width() / scale, pageHeight = pageRect.Height() / scale;
  const TRect clip = canvas.ClipRect();
  auto [b0, b1] = std::pair<int64_t, int64_t>{1, columns};
  auto [e0, e1] = std::pair<int64_t, int64_t>{1, rows};
  if (pageWidth > 0) std::tie(b0, b1) = PagesMeeting(clip.Left, clip.Right, pageWidth, reach, columns);
  if (pageHeight > 0) std::tie(e0, e1) = PagesMeeting(clip.Top, clip.Bottom, pageHeight, reach, rows);
  auto at = [](int64_t n, long double size) { return static_cast<int64_t>(rtl::Trunc(n * size)); };
  for (int64_t b = b0; b <= b1; ++b)
    for (int64_t e = e0; e <= e1; ++e) {
      const std::string label = std::to_string(b + (e - 1) * static_cast<int64_t>(columns)) + "/" +
                                std::to_string(static_cast<int64_t>(rows) * columns);
      const int w = RoundHalfEven(canvas.TextWidth(label) * 1.3L);
      const int h = RoundHalfEven(canvas.TextHeight(label) * 1.3L);
      const int64_t x0 = at(b - 1, pageWidth), x1 = at(b, pageWidth);
      const int64_t y0 = at(e - 1, pageHeight), y1 = at(e, pageHeight);
      DottedLine(canvas, x1, y0, x1, y1, clSilver);
      DottedLine(canvas, x0, y1, x1, y1, clSilver);
      DottedLine(canvas, x0, y0 + h, x0 + w, y0 + h, clSilver);
      DottedLine(canvas, x0 + w, y0, x0 + w, y0 + h, clSilver);
      TRect box{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x0 + w), static_cast<int>(y0 + h)};
      canvas.DrawText(label, box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}

}  // namespace velix::model
