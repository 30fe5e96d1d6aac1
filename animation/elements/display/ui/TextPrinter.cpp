#include "animation/elements/display/ui/TextPrinter.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <memory>

namespace velix::anx {

namespace {

class TQtTextJob : public TTextPrintJob {
 public:
  explicit TQtTextJob(std::unique_ptr<QPrinter> printer) : Printer_(std::move(printer)) {
    Painter_.begin(Printer_.get());
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setPointSize(10);
    Painter_.setFont(font);
    Line_ = QFontMetrics(font, Printer_.get()).lineSpacing();
    Y_ = Line_;
  }
  ~TQtTextJob() override { Painter_.end(); }
  void WriteLine(const std::string& text) override {
    if (!Painter_.isActive()) return;
    const int bottom = Painter_.viewport().height();
    if (Y_ > bottom) {
      Printer_->newPage();
      Y_ = Line_;
    }
    Painter_.drawText(QRect(0, Y_ - Line_, Painter_.viewport().width(), Line_),
                      Qt::AlignLeft | Qt::TextExpandTabs | Qt::TextSingleLine,
                      QString::fromStdString(text));
    Y_ += Line_;
  }

 private:
  std::unique_ptr<QPrinter> Printer_;
  QPainter Painter_;
  int Line_ = 16;
  int Y_ = 16;
};

}  // namespace

std::unique_ptr<TTextPrintJob> TQtTextPrinter::BeginText(bool setupDialog) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  if (!Pdf_.isEmpty()) {
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(Pdf_);
  } else if (setupDialog) {
    QPrintDialog dialog(printer.get(), QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted) return nullptr;
  } else if (QPrinterInfo::defaultPrinter().isNull()) {
    return nullptr;  // no printer to send the lines to
  }
  auto job = std::make_unique<TQtTextJob>(std::move(printer));
  return job;
}

}  // namespace velix::anx
