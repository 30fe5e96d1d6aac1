// The output commands of the main window.
#include "shell/ui/OutputCommands.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>

#include "foundation/ui/PrintJobReport.h"
#include "foundation/ui/ProjectInfoDialog.h"
#include "foundation/ui/RichEditForm.h"
#include "model/PaintWindow.h"
#include "shell/MainForm.h"
#include "shell/ui/DocumentDialog.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/OverviewWindow.h"
#include "shell/ui/PictureExportDialogs.h"
#include "shell/ui/PrintOptionsDialog.h"
#include "platform/ui/UserWait.h"

namespace velix::ui {

namespace {

constexpr int kTextBitmapFiles = 1513, kTextExportTitle = 1514, kTextMetafiles = 1589;

// What the commands share for the program's run: the printer and the two windows.
class TOutputState : public QObject {
 public:
  explicit TOutputState(TMainWindow& w)
      : QObject(&w), window(w), overview(new TOverviewForm(w.Form(), &w)), viewer(new TRichEditForm(&w)) {
    w.Form().Overview.Printer = PrinterMetrics(printer);
    CheckWhileShown(overview, "&Strukturübersicht");
    CheckWhileShown(viewer, "&RTF-Viewer");
  }
  template <class W>
  void CheckWhileShown(W* widget, const char* caption) {
    widget->OnVisibilityChanged = [this, caption](bool shown) {
      if (QAction* a = window.Action(caption)) {
        a->setCheckable(true);
        a->setChecked(shown);
      }
    };
  }
  // Without a printer of the system the output goes to a PDF named after the system file. The
  // printer is kept as the user sets it up (orientation, output file) until the program ends;
  // only while its output file is still the one the program proposed does the next print
  // propose the system's name again, unused, so an earlier PDF stays.
  void PreparePrinter() {
    if (printer.outputFormat() != QPrinter::PdfFormat) return;
    if (!pdfFallbackMade) {
      pdfFallbackMade = true;
      if (printer.outputFileName().isEmpty()) MakePdfPrinter(printer, ProposedFileName());
    } else if (printer.outputFileName() == proposedFile) {
      printer.setOutputFileName(ProposedFileName());
    }
    window.Form().Overview.Printer = PrinterMetrics(printer);
  }
  QString ProposedFileName() {
    const QFileInfo system(QString::fromStdString(window.Form().SystemFileName));
    const QString name = system.completeBaseName().contains('*') ? QString("System") : system.completeBaseName();
    const QString dir = system.completeBaseName().contains('*') ? QDir::homePath() : system.path();
    proposedFile = UnusedFileName(dir + "/" + name + ".pdf");
    return proposedFile;
  }
  bool PrintOptions() {
    PreparePrinter();
    TPrintOptionsDialog dlg(window.Form(), printer, &window);
    if (::velix::ui::ExecModal(dlg) != QDialog::Accepted) return false;
    if (window.Form().PaintWindow) window.Form().PaintWindow->InvalidateBackground();
    return true;
  }

  TMainWindow& window;
  QPrinter printer{QPrinter::HighResolution};
  bool pdfFallbackMade = false;
  QString proposedFile;  // the output file the program last proposed
  TOverviewForm* overview;
  TRichEditForm* viewer;
};

void Export1Click(TMainWindow& w) {
  TMainForm& f = w.Form();
  TKXSaveDialog dlg(&w);
  dlg.setWindowTitle(QString::fromStdString(f.MessageText(kTextExportTitle)));
  dlg.FileName = f.ExportFilterIndex == 2 ? "*.wmf" : "*.bmp";
  dlg.Filter = QString::fromStdString(f.MessageText(kTextBitmapFiles) + " (*.bmp)|*.bmp|" +
                                      f.MessageText(kTextMetafiles) + " (*.wmf)|*.wmf");
  dlg.FilterIndex = f.ExportFilterIndex;
  if (!dlg.Execute()) return;
  f.ExportFilterIndex = static_cast<uint8_t>(dlg.FilterIndex);
  ExportChosenFile(f, w.Ui(), dlg.FileName.toStdString(), [](QDialog& d) { return ::velix::ui::ExecModal(d) == QDialog::Accepted; });
}

}  // namespace

void InstallOutputCommands(TMainWindow& w) {
  auto* s = new TOutputState(w);
  TMainForm& f = w.Form();
  w.BindCommand("Druck&ereinrichtung...", [s] {
    s->PreparePrinter();  // the setup starts from the printer the next print uses
    QPrintDialog dlg(&s->printer, &s->window);
    if (::velix::ui::ExecModal(dlg) == QDialog::Accepted) s->window.Form().Overview.Printer = PrinterMetrics(s->printer);
  });
  w.BindCommand("Druck-&Optionen...", [s] { s->PrintOptions(); });
  w.BindCommand("&Drucken...", [s, &f] {
    if (!s->PrintOptions()) return;
    PdfThroughWriter(s->printer);
    ReportPrintJob(s->window.Ui(), s->printer, PrintSystem(f, s->printer, s->overview, &s->window));
  });
  w.BindCommand("E&xportieren...", [&w] { Export1Click(w); });
  w.BindCommand("Farb-S&creenshot", [&w, &f] {
    f.Overview.CalcSystemExtent(true);
    ExportBitmapSlow(f, w.Ui(), "", f.Overview.Extent.Right, f.Overview.Extent.Bottom, true);
  });
  w.BindCommand("&Monochrom-Screenshot", [&w, &f] { ExportBitmap(f, w.Ui(), "", true); });
  w.BindCommand("Dokumentdatei &generieren...", [&w, &f, s] {
    TCreateDocDlg dlg(f, w.Ui(), &w);
    dlg.ShowViewer = [s](const QString& file) {
      s->viewer->show();
      s->viewer->raise();
      s->viewer->LoadRtfViewerFile(file);
    };
    ::velix::ui::ExecModal(dlg);
  });
  w.BindCommand("&Strukturübersicht", [s] {
    s->overview->show();
    s->overview->raise();
  });
  w.BindCommand("&RTF-Viewer", [s] {
    s->viewer->show();
    s->viewer->raise();
  });
}

}  // namespace velix::ui
