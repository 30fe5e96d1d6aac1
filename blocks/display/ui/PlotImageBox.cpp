/*
 * Keeps a plot picture in an off-screen RGB32 image that the draw callback fills, so paint events
 * only copy pixels. A resize or MarkDirty sets dirty_, and the next paint rebuilds the whole
 * image. Between rebuilds, ScrollRight and DrawOver change the held image in place. Both refuse
 * while Dirty() holds, because the coming rebuild would overwrite their work. The free functions
 * serve the plot windows: a clipboard copy with optional whitening, a metafile write through the
 * caller's writer, and printing of several draw callbacks as separate jobs with one report at the
 * end.
 */
#include "blocks/display/ui/PlotImageBox.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <cstring>
#include <filesystem>

#include "foundation/ui/PrintJobReport.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/QtCanvas.h"
#include "platform/ui/QtUiServices.h"

namespace velix::display::ui {

using velix::ui::TQtCanvas;

TPlotImageBox::TPlotImageBox(QWidget* parent, TDraw draw, TColor background)
    : QWidget(parent), draw_(std::move(draw)), background_(background) {
  // Every paint covers the whole widget with the image, so Qt need not clear the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Tracking lets OnMouseMove fire without a button held.
  setMouseTracking(true);
  setMinimumSize(40, 40);
}

void TPlotImageBox::MarkDirty() {
  dirty_ = true;
  update();
}

void TPlotImageBox::Rebuild() {
  // The minimum of 1x1 keeps the image non-null when the widget has a zero side. For example, a
  // 0x30 box gets a 1x30 image.
  const QSize size = this->size().expandedTo(QSize(1, 1));
  // The image is reallocated only when the size changes; otherwise it is reused and overwritten by
  // the fill.
  if (image_.size() != size) image_ = QImage(size, QImage::Format_RGB32);
  // The background goes down first because the callback need not cover every pixel.
  image_.fill(TQtCanvas::ToQColor(background_));
  {
    // The canvas lives only in this block, so it is gone before dirty_ is cleared and the repaint
    // is requested.
    TQtCanvas canvas(image_);
    draw_(canvas, {0, 0, size.width(), size.height()});
  }
  dirty_ = false;
  update();
}

bool TPlotImageBox::ScrollRight(const TRect& area, int dx, const TRect& strip) {
  // A full rebuild is pending, so shifting pixels now would be wasted work.
  if (Dirty()) return false;
  // The area is clipped to the image. For example, an area 500 wide on a 400-pixel image becomes
  // 400 wide.
  const QRect a = QRect(area.Left, area.Top, area.Width(), area.Height()) & image_.rect();
  // A dx of zero or less, or at least the clipped width, moves nothing; the strip is still
  // redrawn. With width 400 and dx 10, each row moves its first 390 pixels right by 10.
  if (dx > 0 && dx < a.width()) {
    for (int y = a.top(); y <= a.bottom(); ++y) {
      auto* row = reinterpret_cast<QRgb*>(image_.scanLine(y)) + a.left();
      // memmove, because source and destination overlap within the same row.
      std::memmove(row + dx, row, static_cast<size_t>(a.width() - dx) * sizeof(QRgb));
    }
  }
  // The strip gets a fresh drawing over the shifted pixels, since the leftmost dx columns still
  // hold their old values.
  RedrawPart(strip);
  update(a | QRect(strip.Left, strip.Top, strip.Width(), strip.Height()));
  return true;
}

// Nothing is cleared first, so the callback draws only what is new on top of the current picture.
bool TPlotImageBox::DrawOver(const TDraw& draw) {
  if (Dirty()) return false;
  {
    TQtCanvas canvas(image_);
    draw(canvas, {0, 0, image_.width(), image_.height()});
  }
  update();
  return true;
}

void TPlotImageBox::RedrawPart(const TRect& clip) {
  // The callback still gets the full image rectangle so its coordinates match the whole picture;
  // the clip limits what actually changes. No background fill happens, so pixels the callback
  // leaves untouched keep their old values.
  const QRect c = QRect(clip.Left, clip.Top, clip.Width(), clip.Height()) & image_.rect();
  if (c.isEmpty()) return;
  QPainter p(&image_);
  p.setClipRect(c);
  {
    TQtCanvas canvas(p);
    draw_(canvas, {0, 0, image_.width(), image_.height()});
  }
}

void TPlotImageBox::paintEvent(QPaintEvent*) {
  // The size check also catches a paint that arrives before any resize event marked the image.
  if (dirty_ || image_.size() != size()) Rebuild();
  QPainter p(this);
  p.drawImage(0, 0, image_);
}

void TPlotImageBox::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Only marks the image; the rebuild is left to the next paint.
  dirty_ = true;
}

void TPlotImageBox::mouseMoveEvent(QMouseEvent* event) {
  if (OnMouseMove) OnMouseMove(event);
}

void TPlotImageBox::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && OnDoubleClick) OnDoubleClick();
}

QImage WhitenedCopy(const QImage& image) {
  QImage copy = image.convertToFormat(QImage::Format_RGB32);
  // Alpha is forced on both sides of each comparison, so pixels differing only in their alpha byte
  // still match, e.g. silver is 0xFFC0C0C0.
  const QRgb silver = qRgb(192, 192, 192) | 0xFF000000u;
  const QRgb face = TQtCanvas::ToQColor(clBtnFace).rgb() | 0xFF000000u;
  for (int y = 0; y < copy.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(copy.scanLine(y));
    for (int x = 0; x < copy.width(); ++x)
      if ((row[x] | 0xFF000000u) == silver || (row[x] | 0xFF000000u) == face) row[x] = qRgb(255, 255, 255);
  }
  return copy;
}

QImage TPlotImageBox::ClipboardImage(bool whiten) const {
  // The plain copy is also converted, so the clipboard always gets RGB32.
  return whiten ? WhitenedCopy(image_) : image_.convertToFormat(QImage::Format_RGB32);
}

bool TPlotImageBox::ToClipboard() {
  // The Shift state at the moment of the call selects the whitened copy.
  const bool shift = QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
  return CopyPlotToClipboard(ClipboardImage(shift));
}

bool CopyPlotToClipboard(const QImage& image) {
  if (velix::ui::PutClipboardImage(image)) return true;
  velix::ui::AppUiServices().MessageBox("Das Bild kann nicht in die Zwischenablage kopiert werden.", "RT-VELIX",
                                        MB_OK | MB_ICONERROR);
  return false;
}

bool WriteMetafile(std::string fileName, const std::function<bool(const std::string&, std::string*)>& write) {
  // The extension is added only when there is none: "plot" becomes "plot.wmf", while "plot.emf"
  // stays as it is.
  if (std::filesystem::path(fileName).extension().empty()) fileName += ".wmf";
  std::string reason;
  // The writer fills reason on failure, and the message quotes it.
  if (write(fileName, &reason)) return true;
  velix::ui::AppUiServices().MessageBox(
      "Die Datei \"" + fileName + "\" kann nicht geschrieben werden (" + reason + ").", "RT-VELIX",
      MB_OK | MB_ICONERROR);
  return false;
}

bool PrintPages(const std::vector<TPlotImageBox::TDraw>& pages, const std::vector<QString>& fileNames) {
  std::vector<velix::ui::TPrintJobResult> jobs;
  for (size_t i = 0; i < pages.size(); ++i) {
    QPrinter printer(QPrinter::HighResolution);
    // When fileNames is shorter than pages, or an entry is empty, the fallback name is 1-based:
    // page index 0 becomes plot1.pdf.
    const bool named = i < fileNames.size() && !fileNames[i].isEmpty();
    velix::ui::UseDefaultPrinterOrPdf(printer, named ? fileNames[i] : QString("plot%1.pdf").arg(i + 1));
    QPainter p;
    // If begin fails, nothing is drawn and the job is recorded as failed.
    bool printed = p.begin(&printer);
    if (printed) {
      {
        TQtCanvas canvas(p);
        // The page is drawn into the printable rectangle in device pixels at the printer's
        // resolution.
        const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
        pages[i](canvas, {0, 0, page.width(), page.height()});
      }
      printed = p.end();
    }
    // Every page adds a result, failed or not, so the single report covers all of them.
    jobs.push_back(velix::ui::PrintJobResultOf(printer, printed));
  }
  return velix::ui::ReportPrintJobs(velix::ui::AppUiServices(), jobs);
}

}  // namespace velix::display::ui
