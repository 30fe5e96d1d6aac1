// What a print command says about its jobs, and the free PDF name a job without a printer gets.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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

}  // namespace
}  // namespace velix::ui
