// The structure overview window and printing.
#include "shell/ui/OverviewWindow.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/ui/QtCanvas.h"
#include "shell/MainForm.h"
#include "platform/ui/UserWait.h"

namespace velix::ui {

TOverviewForm::TOverviewForm(TMainForm& form, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), form_(form) {
  setWindowTitle(QString::fromUtf8("Struktur-Übersicht"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(320, 220);
  if (QScreen* s = QGuiApplication::primaryScreen())
    move(s->geometry().center() - QPoint(width() / 2, height() / 2));
  form_.Overview.OnRefresh = [this] {
    if (isVisible()) update();
  };
}

void TOverviewForm::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The white panel with its lowered bevel; the paint box fills it inside the bevel.
  painter.fillRect(rect(), Qt::white);
  painter.setPen(QColor(128, 128, 128));
  painter.drawLine(0, 0, width() - 1, 0);
  painter.drawLine(0, 0, 0, height() - 1);
  painter.setPen(Qt::white);
  painter.translate(2, 2);
  model::TOverviewForm& ov = form_.Overview;
  ov.ClientWidth = width() - 4;
  ov.ClientHeight = height() - 4;
  ov.Printing = ov.BitmapExport = false;
  ov.CalcPageCount();
  ov.OffsetX = ov.OffsetY = 0;
  TQtCanvas canvas(painter);
  ov.PaintBoxCanvas = &canvas;
  ov.DrawSystem(canvas);
  ov.PaintBoxCanvas = nullptr;
}

void TOverviewForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  form_.Overview.Visible = true;
  if (OnVisibilityChanged) OnVisibilityChanged(true);
}

void TOverviewForm::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  form_.Overview.Visible = false;
  if (OnVisibilityChanged) OnVisibilityChanged(false);
}

TIsPrintingForm::TIsPrintingForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Bitte warten...");
  auto* layout = new QHBoxLayout(this);
  auto* icon = new QLabel(this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
  layout->addWidget(icon);
  layout->addWidget(new QLabel("Ausdruck wird vorbereitet...", this));
}

model::TPrinterMetrics PrinterMetrics(const QPrinter& printer) {
  model::TPrinterMetrics m;
  const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
  m.HorzRes = page.width();
  m.VertRes = page.height();
  m.LogPixelsX = printer.resolution();
  m.Landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
  return m;
}

void MakePdfPrinter(QPrinter& printer, const QString& pdfFile) {
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setResolution(600);
  printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
  printer.setOutputFileName(pdfFile);
}

namespace {

// What printing changes for its duration: the overview's printing mode and page offset, the
// disabled main window, the wait window and the hidden overview window. Given back on every
// way out of the job, a failed page or a fault while drawing included, so that neither the
// canvas nor the overview go on drawing in the printer's mode.
class TPrintingScope {
 public:
  TPrintingScope(model::TOverviewForm& ov, QWidget* overviewWindow, QWidget* mainWindow)
      : ov_(ov), overviewWindow_(overviewWindow), mainWindow_(mainWindow),
        wasVisible_(overviewWindow != nullptr && overviewWindow->isVisible()) {
    if (overviewWindow_) overviewWindow_->hide();
  }
  TPrintingScope(const TPrintingScope&) = delete;
  TPrintingScope& operator=(const TPrintingScope&) = delete;
  ~TPrintingScope() {
    ov_.Printing = false;
    ov_.OffsetX = ov_.OffsetY = 0;
    if (mainWindow_) mainWindow_->setEnabled(true);
    delete wait_;
    if (wasVisible_) overviewWindow_->show();
  }
  void DisableMainWindow() {
    if (mainWindow_) mainWindow_->setEnabled(false);
  }
  void ShowWait() {
    wait_ = new TIsPrintingForm(mainWindow_);
    wait_->show();
  }

 private:
  model::TOverviewForm& ov_;
  QWidget* overviewWindow_;
  QWidget* mainWindow_;
  bool wasVisible_;
  TIsPrintingForm* wait_ = nullptr;
};

}  // namespace

bool PrintSystem(TMainForm& form, QPrinter& printer, QWidget* overviewWindow, QWidget* mainWindow) {
  model::TOverviewForm& ov = form.Overview;
  TPrintingScope scope(ov, overviewWindow, mainWindow);
  ov.Printer = PrinterMetrics(printer);
  ov.Printing = true;
  ov.BitmapExport = false;
  ov.CalcPageCount();
  printer.setDocName(QString::fromStdString("RT-VELIX-" + form.SystemFileName));
  scope.DisableMainWindow();
  if (!QGuiApplication::platformName().startsWith("offscreen")) {
    scope.ShowWait();
    // The wait window is painted now; so is every window that was waiting to paint, the canvas
    // among them.
    ::velix::ui::ServePendingEvents();
  }
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  bool pagesOk = true;
  const int64_t pages = ov.PageCount();
  for (int64_t k = 0; k < pages && pagesOk; ++k) {
    ov.SetPageOffset(k + 1);
    {
      TQtCanvas canvas(painter);
      ov.DrawSystem(canvas);
    }
    // A page the printer cannot start ends the job as failed, not as printed.
    if (k + 1 < pages) pagesOk = printer.newPage();
  }
  return painter.end() && pagesOk;
}

}  // namespace velix::ui
