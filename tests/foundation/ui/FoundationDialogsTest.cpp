#include <gtest/gtest.h>

#include <QComboBox>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>

#include "foundation/Utilities.h"
#include "foundation/ui/InfoDialog.h"
#include "foundation/ui/ProjectInfoDialog.h"
#include "platform/ui/QtUiServices.h"
#include "tests/platform/ui/OkGestures.h"
#include "tests/codegen/ui/SearchDialogProbe.h"
#include "tests/platform/ui/QtTestApp.h"

namespace velix::ui {
namespace {

TEST(ProjectInfoDialog, FillsFromTheLinesAndWritesBackOnOkOnly) {
  test::TestApp();
  TProjectInfo info;
  const char* start[] = {"c1", "c2", "", "", "", "Heizung", "Meier", "Labor"};
  for (int i = 1; i <= 8; ++i) info.SetLine(i, start[i - 1]);
  TProjectInfoDialog dlg(nullptr, info);
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Projekt-Information"));
  EXPECT_EQ(dlg.minimumSize(), dlg.maximumSize()) << "a dialog border: not resizable";
  EXPECT_EQ(dlg.Edit1->text(), "Heizung");
  EXPECT_EQ(dlg.Edit2->text(), "Meier");
  EXPECT_EQ(dlg.Edit3->text(), "Labor");
  EXPECT_EQ(dlg.Memo1->toPlainText(), "c1\nc2\n\n\n");
  EXPECT_EQ(dlg.Memo1->textCursor().position(), 0);

  dlg.Memo1->setPlainText("a\nb\nc\nd\ne\nf\ng");  // seven lines: five are kept
  dlg.Edit1->setText("Kessel");
  dlg.reject();
  EXPECT_EQ(info.Line(6), "Heizung");  // cancel changes nothing
  dlg.OKButtonClick();
  const char* after[] = {"a", "b", "c", "d", "e", "Kessel", "Meier", "Labor"};
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(info.Line(i), after[i - 1]) << i;
  dlg.Memo1->setPlainText("nur eine");
  dlg.OKButtonClick();
  EXPECT_EQ(info.Line(1), "nur eine");
  EXPECT_EQ(info.Line(2), "");
  EXPECT_EQ(info.Line(5), "");
}

TEST(ProjectInfoPanel, ShowsTheHeadOfTheSelectedFile) {
  test::TestApp();
  QTemporaryDir dir;
  const QString path = dir.filePath("regler.sim");
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Version and file-access groups, then the "!" lines (cp1252: 0xE4 is "ä").
    f.write("[Version]\r\n7\r\n[File Access]\r\nx\r\ny\r\n!Zeile 1\r\n! Zeile 2\r\n!  Zeile 3\r\n!\r\n!\r\n"
            "! Kessel \xE4\r\n! Meier\r\n! Labor\r\n! neunte\r\n1 2 3\r\n");
  }
  TProjectInfoPanel panel(1, nullptr);
  panel.resize(400, 130);
  panel.show();  // lays the labels out for this size
  panel.ShowFile(path);
  EXPECT_EQ(panel.Comments[0]->text(), "Zeile 1");
  EXPECT_EQ(panel.Comments[1]->text(), "Zeile 2");
  EXPECT_EQ(panel.Comments[2]->text(), " Zeile 3");
  EXPECT_EQ(panel.TitleValue->text(), QString::fromUtf8("Kessel ä"));
  EXPECT_EQ(panel.EditorValue->text(), "Meier");
  EXPECT_EQ(panel.DateValue->text().size(), 8);  // dd.mm.yy
  EXPECT_EQ(panel.Infobox->title(), QStringLiteral(" Projekt-Info "));

  panel.ShowFile(dir.path());  // a folder: the texts stay
  panel.ShowFile(dir.filePath("fehlt.sim"));
  EXPECT_EQ(panel.TitleValue->text(), QString::fromUtf8("Kessel ä"));

  // Layout: captions at top 17, the editor caption at 45 % and the date at 79 % of the width;
  // comment line i at (i + 1) * (H - 8) / 7 + 6.
  EXPECT_EQ(panel.EditorValue->y(), 17);
  EXPECT_GT(panel.EditorValue->x(), static_cast<int>(std::lround(400 * 0.45)));
  EXPECT_LE(panel.TitleValue->x() + panel.TitleValue->width(), static_cast<int>(std::lround(400 * 0.45)) - 5);
  EXPECT_EQ(panel.DateValue->x() + panel.DateValue->width(), 395);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(panel.Comments[static_cast<std::size_t>(i - 1)]->y(), (i + 1) * 122 / 7 + 6);
}

// The filters keep the labels as the caller writes them (the patterns a label names itself
// among them) and match both letter cases: the patterns in both cases stand in a group behind the
// label, which the type box does not show.
TEST(FileDialogs, FiltersKeepTheCallersLabelsAndOfferBothLetterCases) {
  EXPECT_EQ(QtNameFilters("Übertragungsfunktion (*.ufk)|*.UFK"),
            QStringList{QString::fromUtf8("Übertragungsfunktion (*.ufk) (*.UFK *.ufk)")});
  EXPECT_EQ(QtNameFilters(" (*.ufk)|*.UFK"), QStringList{"(*.ufk) (*.UFK *.ufk)"});
  EXPECT_EQ(QtNameFilters("Alle Dateien (*.*)|*.*|"), QStringList{"Alle Dateien (*.*) (*.*)"});
  EXPECT_EQ(QtNameFilters("A|*.a;*.B|C|*.c").size(), 2);
  test::TestApp();
  TKXOpenDialog open(nullptr, 0);
  ASSERT_NE(open.Panel(), nullptr);
  EXPECT_TRUE(open.isAncestorOf(open.Panel()));

  // The help-file dialog's filter, its second entry preselected: the type box shows the labels
  // as written, and the list shows the files of the chosen kind in both letter cases.
  QTemporaryDir dir;
  for (const char* name : {"Anleitung.HTM", "hilfe.html", "notiz.txt", "ALT.HLP"})
    QFile(dir.filePath(QString::fromLatin1(name))).open(QIODevice::WriteOnly);
  open.Filter = QString::fromUtf8(
      "Windows-Hilfe-Dateien (*.hlp)|*.hlp|HTML-Dateien (*.htm; *.html)|*.htm;*.html|"
      "Compilierte HTML-Datei (*.chm)|*.chm|Texte-Dateien (*.txt)|*.txt");
  PrepareFileDialog(open, QStringLiteral("*.html"), open.Filter, 2);
  auto* box = open.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
  ASSERT_NE(box, nullptr);
  QStringList shown;
  for (int i = 0; i < box->count(); ++i) shown << box->itemText(i);
  EXPECT_EQ(shown, (QStringList{"Windows-Hilfe-Dateien (*.hlp)", "HTML-Dateien (*.htm; *.html)",
                                "Compilierte HTML-Datei (*.chm)", "Texte-Dateien (*.txt)"}));
  EXPECT_EQ(box->currentIndex(), 1);
  EXPECT_EQ(ChosenFilterIndex(open), 2);
  open.show();
  EXPECT_EQ(codegen::test::ListedIn(open, dir.path()), (QStringList{"Anleitung.HTM", "hilfe.html"}));
  open.hide();
}

// The open and save dialogs keep their own button texts, also where Qt has no German texts of its
// own: the accept mode, which makes the buttons anew, comes before them.
TEST(FileDialogs, OpenAndSaveDialogsKeepTheirOwnButtonTexts) {
  test::TestApp();
  TKXOpenDialog open(nullptr, 0);
  TKXSaveDialog save(nullptr);
  const struct {
    QFileDialog* Dialog;
    const char* Accept;
  } dialogs[] = {{&open, "Ö&ffnen"}, {&save, "&Speichern"}};
  for (const auto& d : dialogs) {
    auto* buttons = d.Dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), QStringLiteral("Abbrechen")) << d.Accept;
    EXPECT_EQ(d.Dialog->labelText(QFileDialog::Reject), QStringLiteral("Abbrechen"));
    EXPECT_EQ(d.Dialog->labelText(QFileDialog::Accept), QString::fromUtf8(d.Accept));
  }
}

// A dialog ended while a run goes on lives on, hidden, until the run's loop returns to it: the
// completion list of its name field must not stay on the screen meanwhile.
TEST(FileDialogs, EndedDialogTakesItsCompletionListAlong) {
  test::TestApp();
  TKXOpenDialog open(nullptr, 0);
  TKXSaveDialog save(nullptr);
  for (QFileDialog* d : std::initializer_list<QFileDialog*>{&open, &save}) {
    d->setDirectory(QString(VELIX_SOURCE_DIR) + "/examples");
    d->show();
    QCompleter* completer = d->findChild<QLineEdit*>()->completer();
    ASSERT_NE(completer, nullptr);
    completer->setCompletionPrefix(QStringLiteral("P"));
    // The folder is read in the background: asked again each time its reader's results arrive
    // as events, until its names are there (a fault is ended by the suite's own time limit).
    for (completer->complete(); !completer->popup()->isVisible(); completer->complete())
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    ASSERT_TRUE(completer->popup()->isVisible()) << "the list is up while the name is typed";
    static_cast<QDialog*>(d)->done(QDialog::Accepted);
    EXPECT_FALSE(completer->popup()->isVisible());
  }
}

// A name typed without extension gets the extension of the chosen filter in the open dialog
// too, so the existing file is found instead of a "not found" refusal.
TEST(FileDialogs, OpenDialogGivesATypedNameTheFilterExtension) {
  test::TestApp();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile file(dir.filePath(QStringLiteral("a.UFK")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  TKXOpenDialog open(nullptr, 0);
  open.FileName = dir.filePath(QStringLiteral("*.UFK"));
  open.Filter = QStringLiteral("UFK|*.UFK");
  QTimer::singleShot(0, &open, [&open] {
    // A refusal would show a modal box of the dialog's own: closed again, so that the test ends.
    QTimer::singleShot(0, [] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->close();
    });
    auto* name = open.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(QStringLiteral("a"));
    QMetaObject::invokeMethod(&open, "accept", Qt::DirectConnection);
    if (open.isVisible()) open.reject();
  });
  ASSERT_TRUE(open.Execute());
  EXPECT_EQ(open.FileName, dir.filePath(QStringLiteral("a.UFK")));
}

// A name in a folder that does not exist is refused by the save dialog itself, not later by the
// write; a name in an existing folder is taken.
TEST(FileDialogs, SaveDialogRefusesANameInAMissingFolder) {
  test::TestApp();
  TScriptedUiServices ui;
  SetAppUiServices(&ui);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  TKXSaveDialog save(nullptr);
  save.setDirectory(dir.path());
  save.show();
  auto* name = save.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(name, nullptr);
  name->setText(QStringLiteral("nodir/x.UFK"));
  QMetaObject::invokeMethod(&save, "accept", Qt::DirectConnection);
  EXPECT_TRUE(save.isVisible());
  EXPECT_NE(save.result(), QDialog::Accepted);
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].Caption, save.windowTitle().toStdString());
  name->setText(QStringLiteral("x.UFK"));
  QMetaObject::invokeMethod(&save, "accept", Qt::DirectConnection);
  EXPECT_EQ(save.result(), QDialog::Accepted);
  EXPECT_EQ(ui.Boxes().size(), 1u);
  SetAppUiServices(nullptr);
}

// A preset pattern stands in the name field of both dialogs as it was given.
TEST(FileDialogs, APresetPatternStandsInTheNameField) {
  test::TestApp();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  TKXOpenDialog open(nullptr, 0);
  TKXSaveDialog save(nullptr);
  for (QFileDialog* d : std::initializer_list<QFileDialog*>{&open, &save}) {
    const bool isSave = d == &save;
    PrepareFileDialog(*d, dir.filePath(QStringLiteral("*.XY")), QStringLiteral("Kennlinien|*.XY"));
    auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("*.XY")) << (isSave ? "save" : "open");
    EXPECT_EQ(QDir(d->directory()).canonicalPath(), QDir(dir.path()).canonicalPath()) << (isSave ? "save" : "open");
  }
}

// A pattern confirmed in the save dialog's name field (Enter in the field or a click on the
// button) is a filter: the dialog stays open, the type that offers the pattern is selected, and
// no file named after the pattern is ever handed out; a name typed then is taken.
TEST(FileDialogs, SaveDialogTakesATypedPatternAsAFilter) {
  test::TestApp();
  struct Case {
    const char* gesture;
    bool enter;
  };
  for (const Case& c : {Case{"Enter", true}, Case{"button", false}}) {
    SCOPED_TRACE(c.gesture);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TKXSaveDialog save(nullptr);
    save.FileName = dir.filePath(QStringLiteral("*.XY"));
    save.Filter = QStringLiteral("Kennlinien (*.xy)|*.XY|Alle|*.*");
    save.FilterIndex = 2;
    bool openAfterPattern = false;
    QString fieldAfterPattern;
    QTimer::singleShot(0, &save, [&] {
      auto* name = save.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      auto* box = save.findChild<QDialogButtonBox*>();
      ASSERT_NE(name, nullptr);
      ASSERT_NE(box, nullptr);
      QAbstractButton* button = box->button(QDialogButtonBox::Save);
      if (button == nullptr) button = box->button(QDialogButtonBox::Open);
      ASSERT_NE(button, nullptr);
      const auto confirm = [&] {
        if (c.enter) {
          test::PressEnterIn(*name);
        } else {
          test::ClickAsMouse(*button);
        }
      };
      test::FocusField(save, *name);
      name->setText(QStringLiteral("*.xy"));
      confirm();
      openAfterPattern = save.isVisible() && save.result() != QDialog::Accepted;
      fieldAfterPattern = name->text();
      if (!save.isVisible()) return;
      test::FocusField(save, *name);
      name->setText(QStringLiteral("kurve"));
      confirm();
      if (save.isVisible()) save.reject();
    });
    const bool chosen = save.Execute();
    EXPECT_TRUE(openAfterPattern);
    EXPECT_EQ(fieldAfterPattern, QStringLiteral("*.xy"));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(save.FileName, dir.filePath(QStringLiteral("kurve.XY")));
    EXPECT_EQ(save.FilterIndex, 1);
  }
}

TEST(FileDialogs, WithoutADisplayEveryDialogAnswersCancelled) {
  test::TestApp();
  TQtDataFileDialogs dialogs;
  std::string name = "*.UFK";
  EXPECT_FALSE(dialogs.ExecuteOpen(name, "UFK (*.ufk)|*.UFK"));
  EXPECT_FALSE(dialogs.ExecuteSave(name, "UFK (*.ufk)|*.UFK"));
  EXPECT_EQ(name, "*.UFK");
  TProjectInfo info;
  info.SetLine(6, "Kessel");
  EXPECT_FALSE(dialogs.EditProjectInfo(info));
  EXPECT_EQ(info.Line(6), "Kessel");
}

TEST(InfoDialog, NamesModuleAndVersion) {
  test::TestApp();
  TKXInfoDialog dlg(nullptr, kProductDescription, "6.0.3.112");
  EXPECT_EQ(dlg.windowTitle(), "Info");
  EXPECT_EQ(dlg.ModuleLabel->text(), QString::fromUtf8(kProductDescription));
  EXPECT_TRUE(dlg.ModuleLabel->font().bold());
  EXPECT_TRUE(dlg.ModuleLabel->wordWrap());
  EXPECT_EQ(dlg.VersionLabel->text(), "6.0.3.112");
  TKXInfoDialog own(nullptr, "x");
  EXPECT_EQ(own.VersionLabel->text().toStdString(), GetProgramFileVersion());
  EXPECT_FALSE(own.VersionLabel->text().isEmpty());
  EXPECT_EQ(dlg.IconImage->size(), QSize(32, 32));
  EXPECT_TRUE(dlg.OKButton->isDefault());
}

// Both dialogs appear in the middle of the screen even when an owner window sits in a corner.
TEST(FoundationDialogs, CentredOnTheScreenNotOnTheOwner) {
  test::TestApp();
  QWidget owner;
  owner.setGeometry(0, 0, 200, 100);
  TProjectInfo info;
  TProjectInfoDialog project(&owner, info);
  TKXInfoDialog about(&owner, "x", "1");
  for (QDialog* d : {static_cast<QDialog*>(&project), static_cast<QDialog*>(&about)}) {
    d->show();
    QApplication::processEvents();
    const QPoint centre = d->screen()->availableGeometry().center();
    EXPECT_LE((d->geometry().center() - centre).manhattanLength(), 10) << d->windowTitle().toStdString();
    d->hide();
  }
}

}  // namespace
}  // namespace velix::ui
