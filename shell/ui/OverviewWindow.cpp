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

bool PrintSystem(TMainForm& form, QPrinter& printer, QWidget* overviewWindow, QWidget* mainWindow) {
  model::TOverviewForm& ov = form.Overview;
  const bool wasVisible = overviewWindow && overviewWindow->isVisible();
  if (overviewWindow) overviewWindow->hide();
  ov.Printer = PrinterMetrics(printer);
  ov.Printing = true;
  ov.BitmapExport = false;
  ov.CalcPageCount();
  printer.setDocName(QString::fromStdString("RT-VELIX-" + form.SystemFileName));
  if (mainWindow) mainWindow->setEnabled(false);
  TIsPrintingForm* wait = nullptr;
  if (!QGuiApplication::platformName().startsWith("offscreen")) {
    wait = new TIsPrintingForm(mainWindow);
    wait->show();
    ::velix::ui::ServePendingEvents();
  }
  bool ok = false;
  {
    QPainter painter;
    if (painter.begin(&printer)) {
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
      ok = painter.end() && pagesOk;
    }
  }
  ov.Printing = false;
  ov.OffsetX = ov.OffsetY = 0;
  if (mainWindow) mainWindow->setEnabled(true);
  delete wait;
  if (wasVisible) overviewWindow->show();
  return ok;
}

}  // namespace velix::ui
