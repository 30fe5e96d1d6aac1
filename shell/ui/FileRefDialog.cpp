/*
 * Shows the given file references, re-sorts them on a header click and prints them. rows_ is the
 * single source: SortBy sorts it and Fill rebuilds the tree from it, and PrintTo prints the text
 * made from the same rows, so the printout follows the order on screen. Button2Click uses the
 * default printer or, without one, a PDF whose name PdfFileName derives from the system file.
 */
#include "shell/ui/FileRefDialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QVBoxLayout>

#include "foundation/ui/PrintJobReport.h"
#include "model/ui/DialogServices.h"
#include "platform/ui/QtUiServices.h"
#include "shell/FileReferenceList.h"

namespace velix::ui {

TFileRefDialog::TFileRefDialog(QWidget* owner, std::vector<shell::TFileReference> rows, std::string systemFileName)
    : QDialog(owner), rows_(std::move(rows)), systemFileName_(std::move(systemFileName)) {
  setWindowTitle("Dateiverknüpfungen");
  resize(520, 320);
  auto* layout = new QVBoxLayout(this);
  ListView1 = new QTreeWidget(this);
  ListView1->setRootIsDecorated(false);
  ListView1->setHeaderLabels({"Dateiname", "Referenzblock", "Blocktyp"});
  // Range-for with an init-statement: c counts 0, 1, 2 while the widths 220, 140, 100 are applied.
  for (int c = 0; const int w : {220, 140, 100}) ListView1->setColumnWidth(c++, w);
  ListView1->setStyleSheet("QTreeView::item { border-bottom: 1px solid lightgray; border-right: 1px solid lightgray; }");
  // Clickable sections emit sectionClicked, which goes to SortBy. The tree's own sorting stays
  // off, so the order comes only from rows_.
  ListView1->header()->setSectionsClickable(true);
  layout->addWidget(ListView1);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
  ok->setDefault(true);
  Button2 = buttons->addButton("&Drucken", QDialogButtonBox::ActionRole);
  QPushButton* help = buttons->addButton("&Hilfe", QDialogButtonBox::HelpRole);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic("Dateiverknuepfungen"); });
  connect(ListView1->header(), &QHeaderView::sectionClicked, this, [this](int c) { SortBy(c); });
  Fill();
}

void TFileRefDialog::Fill() {
  ListView1->clear();
  for (const shell::TFileReference& r : rows_)
    new QTreeWidgetItem(ListView1, {QString::fromStdString(r.FileName), QString::fromStdString(r.BlockName),
                                    QString::fromStdString(r.TypeName)});
}

void TFileRefDialog::SortBy(int column) {
  // Columns outside 0 to kFileRefColumns - 1 are ignored and leave sortColumn_ unchanged.
  if (column < 0 || column >= shell::kFileRefColumns) return;
  sortColumn_ = column;
  shell::SortFileReferences(rows_, column);
  Fill();
}

QString TFileRefDialog::PdfFileName() const {
  const QFileInfo system(QString::fromStdString(systemFileName_));
  // An empty name, or a base name containing '*', counts as unnamed, and the PDF goes to the home
  // folder as System-Dateiverknuepfungen.pdf. For example, /data/plant.sys gives
  // /data/plant-Dateiverknuepfungen.pdf.
  const bool named = !system.completeBaseName().contains('*') && !systemFileName_.empty();
  const QString dir = named ? system.absolutePath() : QDir::homePath();
  return dir + "/" + (named ? system.completeBaseName() : QString("System")) + "-Dateiverknuepfungen.pdf";
}

bool TFileRefDialog::PrintTo(QPrinter& printer) const {
  QPainter p;
  if (!p.begin(&printer)) return false;
  QFont font("Courier New", 10);
  p.setFont(font);
  const int lineHeight = p.fontMetrics().lineSpacing();
  // The paintable page height in device pixels decides how many lines fit on one page.
  const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
  int y = lineHeight;
  for (const std::string& line : shell::FileReferencesPrintText(systemFileName_, rows_)) {
    // A new page starts when the next baseline would fall within one line of the bottom. y
    // restarts at one line height so the first line's ascent stays on the page.
    if (y > page.height() - lineHeight) {
      printer.newPage();
      y = lineHeight;
    }
    p.drawText(0, y, QString::fromStdString(line));
    y += lineHeight;
  }
  // end reports whether painting finished, and that becomes the print result.
  return p.end();
}

bool TFileRefDialog::Button2Click() {
  QPrinter printer(QPrinter::HighResolution);
  // Without a default printer the same painting goes into a PDF; UnusedFileName picks the name.
  if (QPrinterInfo::defaultPrinter().isNull()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(UnusedFileName(PdfFileName()));  // an earlier PDF stays
    PdfThroughWriter(printer);
  }
  const bool printed = PrintTo(printer);
  // The job is reported with its outcome, whether printing worked or not.
  ReportPrintJob(AppUiServices(), printer, printed);
  return printed;
}

}  // namespace velix::ui
