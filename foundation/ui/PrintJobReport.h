#pragma once
// The word a print job gets when it does not simply reach a printer.
class QPrinter;

namespace velix {
class TUiServices;
}

namespace velix::ui {

// Says how a print job on `printer` ended: a job that could not be carried out gets an error
// box naming the printer or the file; a job written to a PDF file (a machine without a printer)
// gets a box naming that file; a job on a printer nothing.
void ReportPrintJob(TUiServices& ui, const QPrinter& printer, bool printed);

}  // namespace velix::ui
