#include "foundation/ui/PrintJobReport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>

#include "platform/PrivateSocket.h"
#include "platform/SystemErrorText.h"
#include "platform/UiServices.h"
#include "platform/rtl/TextFile.h"

namespace velix::ui {

namespace {

// Why a file cannot be written; empty when it can. A file the probe had to create is removed
// again, so that a failed job leaves nothing behind.
std::string WriteFailureReason(const QString& file) {
  const QByteArray name = file.toLocal8Bit();
  std::error_code error;
  const bool existed = std::filesystem::exists(name.constData(), error);
  std::FILE* probe = std::fopen(name.constData(), "ab");
  if (probe == nullptr) return SystemErrorText(errno);
  std::fclose(probe);
  if (!existed) std::filesystem::remove(name.constData(), error);
  return {};
}

// A PDF is whole when its last line is the end mark of its trailer. The printer tells nothing of a
// write that failed (a full disk, a file-size limit): its painter ends all the same and the file
// stays cut short.
bool WholePdf(const QString& file) {
  QFile pdf(file);
  if (!pdf.open(QIODevice::ReadOnly) || pdf.size() < 5) return false;
  pdf.seek(std::max<qint64>(0, pdf.size() - 16));
  return pdf.readAll().trimmed().endsWith("%%EOF");
}

// Puts the bytes in place of `path` through the program's writer; empty, or why not.
std::string CommitPdf(const std::string& path, const std::string& bytes) {
  rtl::TTextWriter out{std::filesystem::path(path)};
  if (out.HeldElsewhere()) return "wird gerade von einem anderen Lauf geschrieben";
  if (!out.IsOpen()) return out.FailureReason();
  out.WriteBytes(bytes);
  return out.Commit() ? std::string() : out.FailureReason();
}

// The PDF jobs whose printer writes a scratch file: the file the user named, by printer.
struct TPdfJob {
  QString Scratch, Target;
};
std::map<const QPrinter*, TPdfJob>& PdfJobs() {
  static std::map<const QPrinter*, TPdfJob> jobs;
  return jobs;
}

}  // namespace

void PdfThroughWriter(QPrinter& printer) {
  if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty()) return;
  // A folder that is not there fails the job as it begins, as a printer that cannot be opened does.
  if (!QFileInfo(printer.outputFileName()).absoluteDir().exists()) return;
  std::map<const QPrinter*, TPdfJob>& jobs = PdfJobs();
  const auto earlier = jobs.find(&printer);
  if (earlier != jobs.end()) {
    if (printer.outputFileName() == earlier->second.Scratch) return;  // prepared already
    QFile::remove(earlier->second.Scratch);  // a job begun on this printer and never ended
  }
  // In the program's private runtime folder, where its scratch files belong.
  static int number = 0;
  const std::string runtime = platform::PrivateRuntimeFolder();
  const QString folder = runtime.empty() ? QDir::tempPath() : QString::fromStdString(runtime);
  const QString scratch =
      QDir(folder).filePath(QStringLiteral("velix-druck-%1-%2.pdf").arg(QCoreApplication::applicationPid()).arg(++number));
  QFile::remove(scratch);
  jobs[&printer] = {scratch, printer.outputFileName()};
  printer.setOutputFileName(scratch);
}

TPrintJobResult PrintJobResultOf(QPrinter& printer, bool printed) {
  TPrintJobResult job;
  job.Printed = printed;
  if (printer.outputFormat() != QPrinter::PdfFormat) {
    job.PrinterName = printer.printerName();
    return job;
  }
  job.PdfFile = printer.outputFileName();
  std::map<const QPrinter*, TPdfJob>& jobs = PdfJobs();
  const auto through = jobs.find(&printer);
  if (through == jobs.end() || through->second.Scratch != job.PdfFile) {
    job.Printed = printed && WholePdf(job.PdfFile);
    return job;
  }
  const TPdfJob pdf = through->second;
  jobs.erase(through);
  printer.setOutputFileName(pdf.Target);
  job.PdfFile = pdf.Target;
  job.Printed = printed && WholePdf(pdf.Scratch);
  QFile scratch(pdf.Scratch);
  if (!job.Printed || !scratch.open(QIODevice::ReadOnly)) {
    // The chosen file is not touched: the reason is the scratch file's.
    job.Printed = false;
    job.Reason = WriteFailureReason(pdf.Scratch);
    if (job.Reason.empty()) job.Reason = "die Ausgabe des Druckers ist unvollständig";
  } else {
    const QByteArray bytes = scratch.readAll();
    scratch.close();
    job.Reason = CommitPdf(pdf.Target.toStdString(), std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
    job.Printed = job.Reason.empty();
  }
  QFile::remove(pdf.Scratch);
  return job;
}

std::string PrintJobFailureText(const TPrintJobResult& job) {
  if (!job.Reason.empty())
    return "Die Druckausgabe kann nicht in die Datei " + job.PdfFile.toStdString() + " geschrieben werden (" + job.Reason + ").";
  if (job.PdfFile.isEmpty())
    return "Der Druckauftrag kann auf dem Drucker " + job.PrinterName.toStdString() + " nicht ausgeführt werden.";
  const std::string reason = WriteFailureReason(job.PdfFile);
  return "Die Druckausgabe kann nicht in die Datei " + job.PdfFile.toStdString() + " geschrieben werden" +
         (reason.empty() ? std::string() : " (" + reason + ")") + ".";
}

bool ReportPrintJobs(TUiServices& ui, const std::vector<TPrintJobResult>& jobs) {
  std::string failures, files;
  int fileCount = 0;
  for (const TPrintJobResult& job : jobs) {
    if (!job.Printed) {
      failures += (failures.empty() ? "" : "\n") + PrintJobFailureText(job);
    } else if (!job.PdfFile.isEmpty()) {
      files += (files.empty() ? "" : ", ") + job.PdfFile.toStdString();
      ++fileCount;
    }
  }
  if (!failures.empty()) {
    ui.MessageBox(failures, "Fehler", MB_ICONERROR);
    return false;
  }
  if (fileCount > 0)
    ui.MessageBox(std::string("Kein Drucker eingerichtet: die Druckausgabe steht in ") +
                      (fileCount == 1 ? "der Datei " : "den Dateien ") + files + ".",
                  "RT-VELIX", MB_ICONINFORMATION);
  return true;
}

void ReportPrintJob(TUiServices& ui, QPrinter& printer, bool printed) {
  ReportPrintJobs(ui, {PrintJobResultOf(printer, printed)});
}

QString UnusedFileName(const QString& wanted) {
  const QFileInfo info(wanted);
  // A start folder that no longer exists has no absolute name: the job then fails on the name
  // as given and says so.
  std::error_code error;
  const std::filesystem::path start = std::filesystem::current_path(error);
  if (info.isRelative() && (error || start.empty())) return wanted;
  const QString dir = info.absolutePath();
  const QString suffix = info.suffix().isEmpty() ? QString() : "." + info.suffix();
  const QString base = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
  QString name = QDir(dir).filePath(info.fileName());
  for (int n = 2; QFileInfo::exists(name); ++n) name = QDir(dir).filePath(QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix));
  return name;
}

void UseDefaultPrinterOrPdf(QPrinter& printer, const QString& pdfName) {
  if (!QPrinterInfo::defaultPrinter().isNull()) return;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(UnusedFileName(pdfName));
  PdfThroughWriter(printer);
}

}  // namespace velix::ui
