/*
 * Prints through a QPrinter. BeginDoc creates the printer, then the painter, then the canvas, and
 * EndDoc drops them in reverse order and reports the job. A new BeginDoc, or the destructor, first
 * closes any open document.
 */
#include "animation/ui/PicturePrinter.h"

#include "foundation/ui/PrintJobReport.h"
#include "platform/ui/QtCanvas.h"
#include "platform/ui/QtUiServices.h"
#include "platform/ui/UserWait.h"

#include <QDir>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

namespace velix::anx {

TQtPicturePrinter::TQtPicturePrinter(QWidget* owner) : Owner_(owner) {}

TQtPicturePrinter::~TQtPicturePrinter() { EndDoc(); }

TCanvas* TQtPicturePrinter::BeginDoc() {
  // An open document is ended and reported before a new printer replaces it.
  EndDoc();
  Printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  Printer_->setPageOrientation(QPageLayout::Landscape);
  // A set PDF name skips the dialog.
  if (!Pdf_.isEmpty()) {
    Printer_->setOutputFormat(QPrinter::PdfFormat);
    Printer_->setOutputFileName(Pdf_);
  } else {
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
      // No printer: the dialog offers the PDF file it would write.
      Printer_->setOutputFormat(QPrinter::PdfFormat);
      Printer_->setOutputFileName(velix::ui::UnusedFileName(QDir::home().filePath(QStringLiteral("ANX.pdf"))));
    }
    QPrintDialog dialog(Printer_.get(), Owner_);
    dialog.setWindowTitle(QStringLiteral("Drucken"));
    // A cancelled dialog returns null without any report.
    if (::velix::ui::ExecModal(dialog) != QDialog::Accepted) {
      Printer_.reset();
      return nullptr;
    }
  }
  ui::PdfThroughWriter(*Printer_);
  Painter_ = std::make_unique<QPainter>();
  if (!Painter_->begin(Printer_.get())) {
    // Unlike a cancelled dialog, a printer or file that cannot be opened is said.
    ui::ReportPrintJob(ui::AppUiServices(), *Printer_, false);
    Painter_.reset();
    Printer_.reset();
    return nullptr;
  }
  Canvas_ = std::make_unique<ui::TQtCanvas>(*Painter_);
  return Canvas_.get();
}

void TQtPicturePrinter::EndDoc() {
  // The canvas draws through the painter, so it is dropped before the painter ends.
  Canvas_.reset();
  // Only an active painter reports, and end()'s result tells whether the job succeeded.
  if (Painter_ && Painter_->isActive()) ui::ReportPrintJob(ui::AppUiServices(), *Printer_, Painter_->end());
  Painter_.reset();
  Printer_.reset();
}

}  // namespace velix::anx
