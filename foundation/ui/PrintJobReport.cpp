#include "foundation/ui/PrintJobReport.h"

#include <QPrinter>
#include <string>

#include "platform/UiServices.h"

namespace velix::ui {

void ReportPrintJob(TUiServices& ui, const QPrinter& printer, bool printed) {
  const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
  const std::string file = printer.outputFileName().toStdString();
  if (!printed) {
    const std::string text = toFile ? "Die Druckausgabe kann nicht in die Datei " + file + " geschrieben werden."
                                    : "Der Druckauftrag kann auf dem Drucker " + printer.printerName().toStdString() +
                                          " nicht ausgeführt werden.";
    ui.MessageBox(text, "Fehler", MB_ICONERROR);
  } else if (toFile) {
    ui.MessageBox("Kein Drucker eingerichtet: die Druckausgabe steht in der Datei " + file + ".", "RT-VELIX",
                  MB_ICONINFORMATION);
  }
}

}  // namespace velix::ui
