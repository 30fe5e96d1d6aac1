// What the picture window offers its elements for their outputs: a print whose printer or file
// cannot be opened is reported (a cancelled dialog is not), a finished PDF print says where it
// went; the plot data files are saved through the program's own save dialog, the message list
// through the plain save dialog without overwrite question or default extension.
#include "animation/ElementFactory.h"
#include "animation/Picture.h"
#include "animation/elements/display/DisplayElements.h"
#include "animation/elements/display/ui/TextPrinter.h"
#include "animation/ui/PictureWindow.h"
#include "animation/ui/SmallDialogs.h"
#include "foundation/ui/ProjectInfoDialog.h"
#include "platform/UiServices.h"
#include "platform/ui/QtUiServices.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include "tests/codegen/ui/SearchDialogProbe.h"
#include "tests/platform/ui/QtTestApp.h"

#include <string>

namespace velix::anx {
namespace {

QApplication& App() { return velix::test::TestApp(); }

class PictureOutputs : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    ui::SetAppUiServices(&Ui);
  }
  void TearDown() override { ui::SetAppUiServices(nullptr); }
  TScriptedUiServices Ui;
};

TEST_F(PictureOutputs, APrintThatCannotBeOpenedIsReported) {
  const QString dir = QDir::temp().filePath(QStringLiteral("anx_print_%1").arg(QCoreApplication::applicationPid()));
  QDir().mkpath(dir);
  const struct {
    QString Pdf;
    bool Printed;
  } cases[] = {{dir + "/xy.pdf", true}, {dir + "/kein-ordner/xy.pdf", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Pdf.toStdString());
    TPicture p;
    TPictureWindow window(p);
    window.PicturePrinter().SetPdfOutput(c.Pdf);
    auto& plot = dynamic_cast<TXYPlotGraph&>(p.Add(CreateElement(p, "XYPLOT")));
    plot.XValues.AddValue(0.5f);
    plot.YValues.AddValue(1.5f);
    const std::size_t before = Ui.Boxes().size();
    plot.Print(nullptr);
    ASSERT_EQ(Ui.Boxes().size(), before + 1);
    const auto& box = Ui.Boxes().back();
    EXPECT_NE(box.Text.find(c.Pdf.toStdString()), std::string::npos) << box.Text;
    EXPECT_EQ((box.Flags & MB_ICONERROR) == MB_ICONERROR, !c.Printed) << box.Text;
    EXPECT_EQ(QFileInfo::exists(c.Pdf), c.Printed);
  }
  QDir(dir).removeRecursively();
}

TEST_F(PictureOutputs, TheListPrintReportsAPrinterThatCannotBeOpenedTheOnlinePrintDoesNot) {
  TQtTextPrinter printer;
  printer.SetPdfOutput(QDir::temp().filePath(QStringLiteral("kein-ordner-%1/liste.pdf").arg(QCoreApplication::applicationPid())));
  const struct {
    bool SetupDialog;  // the list's print command; without: the online printer of a run
    std::size_t Boxes;
  } cases[] = {{true, 1}, {false, 0}};
  for (const auto& c : cases) {
    const std::size_t before = Ui.Boxes().size();
    EXPECT_EQ(printer.BeginText(c.SetupDialog), nullptr) << c.SetupDialog;
    ASSERT_EQ(Ui.Boxes().size(), before + c.Boxes) << c.SetupDialog;
    if (c.Boxes == 1) {
      EXPECT_EQ(Ui.Boxes().back().Flags & MB_ICONERROR, MB_ICONERROR);
    }
  }
}

TEST_F(PictureOutputs, PlotFilesUseTheProgramsSaveDialogAndTheListThePlainOne) {
  TPicture p;
  TPictureWindow window(p);
  EXPECT_NE(dynamic_cast<ui::TQtDataFileDialogs*>(window.DataFileDialogs()), nullptr);

  // The list's plain save runs the program's save dialog with its German texts, but replaces a
  // file unasked and adds no extension to a typed name.
  const QString dir = QDir::temp().filePath(QStringLiteral("velix-liste-%1").arg(QCoreApplication::applicationPid()));
  ASSERT_TRUE(QDir().mkpath(dir));
  const QString existing = dir + QStringLiteral("/alt.txt");
  {
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("alt");
  }
  const struct {
    QString Chosen;  // empty: cancelled
  } cases[] = {{QString()}, {dir + QStringLiteral("/neu")}, {existing}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Chosen.toStdString());
    ui::TKXSaveDialog dialog(nullptr);
    PreparePlainSave(dialog, (dir + QStringLiteral("/*.txt")).toStdString(), "Textdateien (*.txt)|*.txt");
    bool chosen = false;
    const auto seen = codegen::test::SeeFileDialog([&] { chosen = dialog.Execute(); }, c.Chosen);
    EXPECT_EQ(seen.Kind, "save");
    EXPECT_EQ(seen.Title.toStdString(), "Speichern unter");
    EXPECT_EQ(seen.LookInLabel.toStdString(), "Speichern in:");
    EXPECT_EQ(seen.AcceptLabel.toStdString(), "&Speichern");
    EXPECT_EQ(seen.NameFilters.join('|').toStdString(), "Textdateien (*.txt) (*.txt *.TXT)");
    EXPECT_FALSE(seen.OverwriteQuestion);
    EXPECT_EQ(seen.DefaultSuffix.toStdString(), "");
    EXPECT_EQ(chosen, !c.Chosen.isEmpty());
    if (chosen) {
      EXPECT_EQ(dialog.FileName.toStdString(), c.Chosen.toStdString());
    }
    EXPECT_EQ(Ui.Boxes().size(), 0u);
  }
  QDir(dir).removeRecursively();
}

}  // namespace
}  // namespace velix::anx
