// What a print command says about its jobs, and the free PDF name a job without a printer gets.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "foundation/ui/PrintJobReport.h"
#include "platform/UiServices.h"
#include "tests/platform/ui/QtTestApp.h"

namespace velix::ui {
namespace {

void Touch(const QString& name) {
  QFile f(name);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

TEST(PrintJobReport, AnEarlierFileIsNeverTheTarget) {
  test::TestApp();
  QTemporaryDir dir;
  const QDir d(dir.path());
  struct Case {
    QStringList existing;
    QString wanted, expected;
  } cases[] = {
      {{}, "plot1.pdf", "plot1.pdf"},
      {{"plot1.pdf"}, "plot1.pdf", "plot1 (2).pdf"},
      {{"plot1.pdf", "plot1 (2).pdf", "plot1 (3).pdf"}, "plot1.pdf", "plot1 (4).pdf"},
      {{"BODE_1.pdf"}, "BODE_1.pdf", "BODE_1 (2).pdf"},
      {{"a.b.pdf"}, "a.b.pdf", "a.b (2).pdf"},
      {{"ohne"}, "ohne", "ohne (2)"},
  };
  for (const Case& c : cases) {
    for (const QString& e : c.existing) Touch(d.filePath(e));
    EXPECT_EQ(UnusedFileName(d.filePath(c.wanted)), d.filePath(c.expected)) << c.wanted.toStdString();
    for (const QString& e : c.existing) QFile::remove(d.filePath(e));
  }
  // A relative name is made absolute in the start folder.
  const QString cwd = QDir::currentPath();
  QDir::setCurrent(dir.path());
  Touch("Meldungen.pdf");
  EXPECT_EQ(UnusedFileName("Meldungen.pdf"), d.filePath("Meldungen (2).pdf"));
  QDir::setCurrent(cwd);
}

TEST(PrintJobReport, OneBoxForAllJobsOfACommand) {
  test::TestApp();
  struct Case {
    std::vector<TPrintJobResult> jobs;
    bool ok;
    std::string text, caption;
    unsigned flags;
  } cases[] = {
      {{{"Laser", "", true}}, true, "", "", 0},
      {{{"", "/t/a_1.pdf", true}}, true, "Kein Drucker eingerichtet: die Druckausgabe steht in der Datei /t/a_1.pdf.",
       "RT-VELIX", MB_ICONINFORMATION},
      {{{"", "/t/a_1.pdf", true}, {"", "/t/a_2.pdf", true}},
       true,
       "Kein Drucker eingerichtet: die Druckausgabe steht in den Dateien /t/a_1.pdf, /t/a_2.pdf.",
       "RT-VELIX",
       MB_ICONINFORMATION},
      {{{"", "/t/a_1.pdf", true}, {"Laser", "", false}},
       false,
       "Der Druckauftrag kann auf dem Drucker Laser nicht ausgeführt werden.",
       "Fehler",
       MB_ICONERROR},
  };
  for (const Case& c : cases) {
    TScriptedUiServices ui;
    EXPECT_EQ(ReportPrintJobs(ui, c.jobs), c.ok);
    if (c.text.empty()) {
      EXPECT_TRUE(ui.Boxes().empty());
      continue;
    }
    ASSERT_EQ(ui.Boxes().size(), 1u) << c.text;
    EXPECT_EQ(ui.Boxes()[0].Text, c.text);
    EXPECT_EQ(ui.Boxes()[0].Caption, c.caption);
    EXPECT_EQ(ui.Boxes()[0].Flags, c.flags);
  }
  // A PDF file that cannot be written is named with the system's reason; the probe leaves no file.
  QTemporaryDir dir;
  const QString missing = QDir(dir.path()).filePath("fehlt/x.pdf");
  EXPECT_EQ(PrintJobFailureText({"", missing, false}),
            "Die Druckausgabe kann nicht in die Datei " + missing.toStdString() +
                " geschrieben werden (Datei oder Verzeichnis nicht gefunden).");
  const QString writable = QDir(dir.path()).filePath("x.pdf");
  EXPECT_EQ(PrintJobFailureText({"", writable, false}),
            "Die Druckausgabe kann nicht in die Datei " + writable.toStdString() + " geschrieben werden.");
  EXPECT_FALSE(QFile::exists(writable));
}

// A PDF job goes through the program's writer: the printer writes a scratch file in the
// program's own runtime folder, and the job's result puts the whole file under the chosen name, leaves
// nothing else behind and names the chosen file again; a file another run holds is refused and
// stays as it was, and so does every file of a job that failed.
TEST(PrintJobReport, APdfJobsFileGoesThroughTheWriter) {
  test::TestApp();
  QTemporaryDir dir;
  const QString target = QDir(dir.path()).filePath(QString::fromUtf8("Druck Ä.pdf"));
  auto print = [&](bool draw) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(target);
    PdfThroughWriter(printer);
    const QString scratch = printer.outputFileName();
    EXPECT_FALSE(scratch.startsWith(dir.path())) << scratch.toStdString();  // nothing beside the user's file
    bool printed = false;
    if (draw) {
      QPainter p;
      printed = p.begin(&printer);
      if (printed) {
        p.drawText(100, 100, QStringLiteral("Seite"));
        printed = p.end();
      }
    }
    const TPrintJobResult job = PrintJobResultOf(printer, printed);
    EXPECT_EQ(printer.outputFileName(), target);
    EXPECT_EQ(job.PdfFile, target);
    EXPECT_FALSE(QFile::exists(scratch));
    return job;
  };
  TPrintJobResult job = print(true);
  EXPECT_TRUE(job.Printed);
  QFile made(target);
  ASSERT_TRUE(made.open(QIODevice::ReadOnly));
  const QByteArray bytes = made.readAll();
  made.close();
  EXPECT_TRUE(bytes.startsWith("%PDF"));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QString::fromUtf8("Druck Ä.pdf")});

  // Held by another run (its lock): refused, the file as it was.
  {
    const int fd = ::open(target.toLocal8Bit().constData(), O_RDWR);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    job = print(true);
    ::close(fd);
  }
  EXPECT_FALSE(job.Printed);
  EXPECT_NE(PrintJobFailureText(job).find("wird gerade von einem anderen Lauf geschrieben"), std::string::npos)
      << PrintJobFailureText(job);
  ASSERT_TRUE(made.open(QIODevice::ReadOnly));
  EXPECT_EQ(made.readAll(), bytes);
  made.close();
  // A job that failed puts nothing in place.
  QFile::remove(target);
  job = print(false);
  EXPECT_FALSE(job.Printed);
  EXPECT_FALSE(QFile::exists(target));
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

}  // namespace
}  // namespace velix::ui
