#pragma once
// The structure overview's drawing state and layout: which target the diagram is being drawn
// for (window, printer, bitmap, metafile), the system extent, the page of the print layout, its
// grid and the scale, and DrawSystem, which draws the whole diagram scaled onto a canvas with
// the drawing frame and the legend. Faces, frames, texts and wires read the mode flags here to
// choose their colours and widths. The printer is reached only through its metrics, passed in
// as values, so the layout is computed and tested without a device.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Canvas.h"

namespace velix {
class TMainForm;
}

namespace velix::model {

// What the layout asks of the current printer (HORZRES, VERTRES, LOGPIXELSX, orientation).
struct TPrinterMetrics {
  int HorzRes = 4960;  // A4 portrait at 600 dpi less nothing: the PDF printer's page
  int VertRes = 7016;
  int LogPixelsX = 600;
  bool Landscape = false;
};

// The print options a layout is computed for (the dialog's preview passes its unconfirmed ones).
struct TPageSettings {
  int32_t SizePercent = 100;
  uint8_t Format = 1;  // 1 fixed size over pages, 2 fit to page
};

class TOverviewForm {
 public:
  explicit TOverviewForm(TMainForm& form) : form_(form) {}
  TOverviewForm(const TOverviewForm&) = delete;
  TOverviewForm& operator=(const TOverviewForm&) = delete;

  int32_t OffsetX = 0, OffsetY = 0;
  bool Printing = false;
  bool BitmapExport = false;
  bool SlowBitmapExport = false;
  bool MetafileExport = false;
  TRect Extent{0, 0, 1, 1};
  TRect PageRect;
  TRect BitmapRect;
  int32_t PageRows = 1, PageColumns = 1;
  float Scale = 1;

  // The printer the layout asks (also for bitmap exports).
  TPrinterMetrics Printer;
  // OVPaintBox's client size, kept by the window.
  int32_t ClientWidth = 0, ClientHeight = 0;
  // The canvas of OVPaintBox while the window paints; null otherwise.
  const TCanvas* PaintBoxCanvas = nullptr;
  // The window: whether it is shown, and how it repaints itself.
  bool Visible = false;
  std::function<void()> OnRefresh;

  void RefreshOverview();
  void CalcSystemExtent(bool withMargin);
  void CalcScale();
  void CalcPageRect();
  void CalcPageCount();
  // The whole diagram onto the canvas by the mode flags (nothing while a wire is drawn).
  void DrawSystem(TCanvas& canvas);
  // The pages of the print layout (rows times columns; a far diagram needs more than an int holds).
  int64_t PageCount() const;
  // The offsets that put page p (1-based, row by row) of the print layout at the origin.
  void SetPageOffset(int64_t page);

 private:
  TPageSettings Settings() const;
  void DrawWindowPageBreaks(TCanvas& canvas);
  TRect DrawingFrame(const TCanvas& canvas) const;
  void DrawLegend(TCanvas& canvas, const TRect& r);

  TMainForm& form_;
};

// Page width and height of the printer for the settings (their share at fit to page).
TPoint PageSize(const TPrinterMetrics& printer, const TPageSettings& settings);

// The print options dialog's page preview in a paint box of the client size: the page cells,
// row by row; the scale and grid it computed (products truncated, not rounded). A grid whose
// cells shrink to no width (height) puts all its columns (rows) on one place: that place is
// listed once, so a far diagram's many pages give the same picture from a few cells.
struct TPagePreview {
  float Scale = 1;
  int32_t Columns = 1, Rows = 1;
  std::vector<TRect> Cells;
};
TPagePreview ComputePagePreview(const TRect& extent, const TPrinterMetrics& printer,
                                const TPageSettings& settings, int clientWidth, int clientHeight);

// The canvas's page breaks with their labels "1/6" .. "6/6" (dotted silver lines; the layout
// of the print options computed unless a move reuses the last one).
void DrawCanvasPageBreaks(TMainForm& form, TCanvas& canvas);

}  // namespace velix::model
