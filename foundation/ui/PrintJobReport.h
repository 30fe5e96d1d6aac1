#pragma once
// The word a print job gets when it does not simply reach a printer, and the PDF file a job
// goes to on a machine without a printer.
#include <QString>
#include <string>
#include <utility>
#include <vector>

class QPrinter;

namespace velix {
class TUiServices;
}

namespace velix::ui {

// Says how a print job on `printer` ended: a job that could not be carried out gets an error
// box naming the printer or the file; a job written to a PDF file (a machine without a printer)
// gets a box naming that file; a job on a printer nothing.
void ReportPrintJob(TUiServices& ui, QPrinter& printer, bool printed);

// How one job of a print command ended: its printer, or the PDF file it was written to.
struct TPrintJobResult {
  TPrintJobResult() = default;
  TPrintJobResult(QString printerName, QString pdfFile, bool printed, std::string reason = {})
      : PrinterName(std::move(printerName)), PdfFile(std::move(pdfFile)), Printed(printed), Reason(std::move(reason)) {}
  QString PrinterName;
  QString PdfFile;  // empty: the job went to PrinterName
  bool Printed = false;
  std::string Reason;  // why the file could not be put in place; empty: ask the file system
};
// Also puts a PDF job's file in place (see PdfThroughWriter); the printer then names the file
// again as it did before the job.
TPrintJobResult PrintJobResultOf(QPrinter& printer, bool printed);

// A PDF job's file goes through the program's writer as every other file it writes: the printer
// writes a scratch file of the program's own in the temporary folder, and once the job has ended
// PrintJobResultOf puts the bytes under the chosen name through the writer (a temporary beside
// it, then a rename; a file another run holds is refused and stays as it was, as does every file
// when the job fails). Called after any print dialog, before the job's painter begins; a printer
// that does not print to a PDF file, or to one in a folder that is not there (the job then fails
// as it begins), is left as it is.
void PdfThroughWriter(QPrinter& printer);

// One box for all jobs of one print command (a print button may print several pages as
// separate jobs): an error box naming every job that failed, else, when any went to a PDF file,
// a box naming those files; nothing when every job reached a printer. False when a job failed.
bool ReportPrintJobs(TUiServices& ui, const std::vector<TPrintJobResult>& jobs);

// The text of a failed job: the file that cannot be written (with the system's reason) or the
// printer that did not carry the job out.
std::string PrintJobFailureText(const TPrintJobResult& job);

// Prepares a print job that has no printer dialog: the default printer, or, on a machine
// without a printer, a PDF file named `pdfName` in the start folder. An earlier file of that
// name is kept: the job then gets the first free name "<name> (2).pdf", "<name> (3).pdf", ...
void UseDefaultPrinterOrPdf(QPrinter& printer, const QString& pdfName);
// The absolute file name `wanted` resolves to, or the first "<base> (n).<ext>" beside it (n from
// 2) that names no existing file.
QString UnusedFileName(const QString& wanted);

}  // namespace velix::ui
