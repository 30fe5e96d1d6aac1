#include "animation/elements/display/ui/TextPrinter.h"

#include "foundation/ui/PrintJobReport.h"
#include "platform/ui/QtUiServices.h"
#include "platform/ui/UserWait.h"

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

// A TAB becomes blanks up to the next multiple of eight characters. The font has a fixed
// pitch, so this is the tab stop; Qt's own tab stops are scaled once more by the printer's
// resolution and would put the text after a TAB beyond the right edge of the page.
QString ExpandTabs(const QString& text) {
  QString out;
  out.reserve(text.size() + 8);
  for (const QChar c : text) {
    if (c == QLatin1Char('\t')) {
      do out += QLatin1Char(' ');
      while (out.size() % 8 != 0);
    } else {
      out += c;
    }
  }
  return out;
}

class TQtTextJob : public TTextPrintJob {
 public:
  // `report`: how the job ends is said (a printer or file that cannot be opened or written
  // included). Without it (the online printer of a run) opening stays silent, but a document
  // that was begun and cannot be finished is still reported: its lines are lost.
  TQtTextJob(std::unique_ptr<QPrinter> printer, bool report) : Printer_(std::move(printer)), Report_(report) {
    if (!Painter_.begin(Printer_.get())) {
      if (Report_) ui::ReportPrintJob(ui::AppUiServices(), *Printer_, false);
      else ui::PrintJobResultOf(*Printer_, false);  // the job's scratch file goes
      return;
    }
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setPointSize(10);
    Painter_.setFont(font);
    Line_ = QFontMetrics(font, Printer_.get()).lineSpacing();
    Y_ = Line_;
  }
  ~TQtTextJob() override {
    if (!Painter_.isActive()) return;
    const bool printed = Painter_.end();
    // The result puts a PDF file in place, so it is taken whether or not it is said.
    const ui::TPrintJobResult job = ui::PrintJobResultOf(*Printer_, printed);
    if (Report_ || !job.Printed) ui::ReportPrintJobs(ui::AppUiServices(), {job});
  }
  bool IsOpen() const { return Painter_.isActive(); }
  void WriteLine(const std::string& text) override {
    if (!Painter_.isActive()) return;
    const int bottom = Painter_.viewport().height();
    if (Y_ > bottom) {
      Printer_->newPage();
      Y_ = Line_;
    }
    Painter_.drawText(QRect(0, Y_ - Line_, Painter_.viewport().width(), Line_),
                      Qt::AlignLeft | Qt::TextSingleLine, ExpandTabs(QString::fromStdString(text)));
    Y_ += Line_;
  }

 private:
  std::unique_ptr<QPrinter> Printer_;
  bool Report_;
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
    if (::velix::ui::ExecModal(dialog) != QDialog::Accepted) return nullptr;
  } else if (QPrinterInfo::defaultPrinter().isNull()) {
    return nullptr;  // no printer to send the lines to
  }
  ui::PdfThroughWriter(*printer);
  // The print command reports how its job ends; the online printer of a run opens silently.
  auto job = std::make_unique<TQtTextJob>(std::move(printer), setupDialog);
  if (!job->IsOpen()) return nullptr;
  return job;
}

}  // namespace velix::anx
