// The generator's small dialogs offscreen: the command list stored on OK, the identifier
// assignment's items and rows, the identifier file's columns on a copy until OK, and the
// report's colours and counts. With VELIX_SCREENSHOT_DIR set the tests save pictures.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "codegen/CommandRun.h"
#include "codegen/DialogRules.h"
#include "codegen/ui/GeneratorDialogs.h"
#include "platform/UiServices.h"
#include "shell/ui/DialogEntryPoints.h"
#include "shell/ui/MainWindow.h"
#include "tests/codegen/CodegenFixture.h"
#include "tests/codegen/ui/SearchDialogProbe.h"
#include "tests/platform/ui/QtTestApp.h"
#include "tests/support/FileArrival.h"

namespace velix::codegen::test {
namespace {

void Shot(QWidget& w, const std::string& name) {
  if (const char* dir = std::getenv("VELIX_SCREENSHOT_DIR")) {
    w.show();
    QApplication::processEvents();
    w.grab().save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
  }
}

TEST(CallBatchDlg, TypedOrChosenCommandGoesFirst) {
  velix::test::TestApp();
  struct Case {
    std::string Text;
    bool Query;
    std::vector<std::string> Stored;
  };
  const std::vector<Case> cases = {
      {"make all", true, {"make all", "c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8"}},
      {"c5", false, {"c5", "c1", "c2", "c3", "c4", "c6", "c7", "c8", "c9"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    TCCodeConfigObject settings;
    for (int k = 1; k <= 9; ++k) settings.CommandLines.push_back("c" + std::to_string(k));
    settings.QueryCommandLine = c.Query ? 0 : 1;
    ui::TCallBatchDlg d(nullptr, settings);
    EXPECT_EQ(d.CommandBox->currentText(), "c1");
    EXPECT_EQ(d.ExecuteCheck->isChecked(), !c.Query);
    d.CommandBox->setEditText(QString::fromStdString(c.Text));
    d.CommandBoxDropDown();
    d.ExecuteCheck->setChecked(c.Query);
    if (c.Query) Shot(d, "call_batch_dialog");
    d.OkBtn->click();
    EXPECT_EQ(settings.CommandLines, c.Stored);
    EXPECT_EQ(settings.QueryCommandLine, c.Query ? 1 : 0);
  }
}

// A command typed over the proposal (which opens selected) is stored as typed: commands and
// paths differ by letter case, so "MAKE TEST" typed over a listed "make test" is a command of its
// own, whether the dialog is closed by Return in the box or by a click on OK.
TEST(CallBatchDlg, ACommandIsStoredAsTypedWhateverItsCase) {
  velix::test::TestApp();
  const struct {
    const char* Typed;
    bool Return;
    std::vector<std::string> Stored;
  } cases[] = {{"MAKE TEST", true, {"MAKE TEST", "make \xC3\xBC"}},
               {"make \xC3\x9C", false, {"make \xC3\x9C", "make test"}},
               {"make test", true, {"make test", "make \xC3\xBC"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Typed);
    TCCodeConfigObject settings;
    settings.CommandLines = {"make test", "make \xC3\xBC"};
    ui::TCallBatchDlg d(nullptr, settings);
    d.show();
    d.activateWindow();
    QApplication::setActiveWindow(&d);
    QApplication::processEvents();
    ASSERT_TRUE(d.CommandBox->hasFocus());
    EXPECT_EQ(d.CommandBox->lineEdit()->selectedText(), "make test");
    for (const QChar ch : QString::fromUtf8(c.Typed)) {
      QKeyEvent press(QEvent::KeyPress, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
      QApplication::sendEvent(d.CommandBox, &press);
      QKeyEvent release(QEvent::KeyRelease, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
      QApplication::sendEvent(d.CommandBox, &release);
    }
    if (c.Return) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
      QApplication::sendEvent(d.CommandBox, &press);
    }
    d.OkBtn->setFocus(Qt::MouseFocusReason);  // the mouse's press leaves the box first
    QApplication::processEvents();
    d.OkBtn->click();
    EXPECT_EQ(settings.CommandLines, c.Stored);
  }
}

// Opening the list commits the typed command: it is item 0, and stays stored when the user then
// picks an older command.
TEST(CallBatchDlg, OpeningTheListCommitsTheTypedCommand) {
  velix::test::TestApp();
  TCCodeConfigObject settings;
  settings.CommandLines = {"make a", "make b"};
  ui::TCallBatchDlg d(nullptr, settings);
  d.CommandBox->setEditText("new command");
  d.CommandBox->showPopup();
  d.CommandBox->hidePopup();
  ASSERT_EQ(d.CommandBox->count(), 3);
  EXPECT_EQ(d.CommandBox->itemText(0), "new command");
  EXPECT_EQ(d.CommandBox->currentIndex(), 0);
  d.CommandBox->setCurrentIndex(2);
  d.OkBtn->click();
  EXPECT_EQ(settings.CommandLines, (std::vector<std::string>{"make b", "new command", "make a"}));
}

// Esc and the close box cancel without loading the file typed into the edit (no box about it);
// moving to another control loads it.
TEST(ParamIdentDlg, CancellingDoesNotLoadTheTypedFile) {
  velix::test::TestApp();
  TTempDir dir;
  for (const int way : {0, 1, 2}) {  // Esc, close box, focus to the search button
    SCOPED_TRACE(way);
    TCCodeConfigObject settings;
    int boxes = 0;
    settings.ShowMessage = [&](const std::string&, const std::string&, unsigned) { ++boxes; };
    ui::TParamIdentDlg d(nullptr, settings);
    d.show();
    d.activateWindow();
    d.FilenameEdit->setFocus();
    QApplication::processEvents();
    d.FilenameEdit->setText(QString::fromStdString(dir / "missing.lst"));
    if (way == 0) {
      QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(d.FilenameEdit, &esc);
    } else if (way == 1) {
      d.close();
    } else {
      d.SearchBtn->setFocus();
    }
    QApplication::processEvents();
    EXPECT_EQ(boxes, way == 2 ? 1 : 0);
    EXPECT_EQ(settings.ParameterIdentifierFileName, "*.lst");
  }
}

TEST(ParamIdentDlg, ColumnsAndCopyUntilOk) {
  velix::test::TestApp();
  TTempDir dir;
  const std::string file = dir / "ids.lst";
  std::ofstream(file) << "0 Name Typ\n1 a b c\n2 d\n";
  TCCodeConfigObject settings;
  for (bool ok : {false, true}) {
    SCOPED_TRACE(ok);
    ui::TParamIdentDlg d(nullptr, settings);
    d.LoadFile(file);
    QStringList captions;
    for (int k = 0; k < d.ParamList->columnCount(); ++k) captions << d.ParamList->headerItem()->text(k);
    EXPECT_EQ(captions, QStringList({"Identifier", "Name", "Typ", "Att. No.3"}));
    EXPECT_EQ(d.ParamList->topLevelItemCount(), 2);
    EXPECT_TRUE(settings.ParamIdents.empty());
    if (ok) Shot(d, "param_ident_dialog");
    (ok ? d.OKBtn : d.CancelBtn)->click();
    EXPECT_EQ(settings.ParamIdents.size(), ok ? 3u : 0u);
    EXPECT_EQ(settings.ParameterIdentifierFileName, ok ? file : "*.lst");
  }
}

// Both "&Suchen..." buttons open the program's own open dialog (German, the pattern in both
// letter cases): a list written on Windows as "PARAM.LST" is offered and loads; the command
// dialog offers the files the user may execute and takes the chosen one as the command.
TEST(GeneratorDialogs, SearchButtonsOpenTheProgramsOwnDialog) {
  velix::test::TestApp();
  TTempDir dir;
  const std::string list = dir / "PARAM.LST";
  std::ofstream(list) << "0 Name\n7 Regler\n";
  TCCodeConfigObject settings;
  ui::TParamIdentDlg ids(nullptr, settings);
  const TSearchSeen seenList = ClickSearch(ids.SearchBtn, QString::fromStdString(list));
  EXPECT_EQ(seenList.Kind, "open");
  EXPECT_EQ(seenList.Filter, "Parameter Liste (ASCII; *.lst)|*.lst");
  ASSERT_EQ(seenList.NameFilters.size(), 1);
  EXPECT_TRUE(seenList.NameFilters[0].contains("*.LST")) << seenList.NameFilters[0].toStdString();
  EXPECT_EQ(seenList.DefaultSuffix, "lst");  // the list's own extension
  EXPECT_EQ(ids.FilenameEdit->text().toStdString(), list);
  ASSERT_EQ(ids.ParamList->topLevelItemCount(), 1);
  EXPECT_EQ(ids.ParamList->topLevelItem(0)->text(1), "Regler");
  // A name typed without its extension gets it.
  std::ofstream(dir / "regler.lst") << "0 Name\n3 Strecke\n";
  ClickSearch(ids.SearchBtn, QString::fromStdString(dir / "regler"));
  EXPECT_EQ(ids.FilenameEdit->text().toStdString(), dir / "regler.lst");
  ASSERT_EQ(ids.ParamList->topLevelItemCount(), 1);
  EXPECT_EQ(ids.ParamList->topLevelItem(0)->text(1), "Strecke");

  const std::string program = dir / "nachlauf.sh";
  std::ofstream(program) << "#!/bin/sh\n";
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  // The program list shows the folders and the programs, but no other file: folders writable or
  // not, programs readable or not.
  const std::filesystem::path folder = dir.Path / "Programme ä";
  std::filesystem::create_directories(folder / "Unterordner");
  std::filesystem::create_directories(folder / "nur lesbar");
  std::filesystem::permissions(folder / "nur lesbar", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  std::ofstream(folder / "lauf.sh") << "#!/bin/sh\n";
  std::filesystem::permissions(folder / "lauf.sh", std::filesystem::perms::owner_all | std::filesystem::perms::group_read);
  std::ofstream(folder / "nur_ausfuehrbar") << "x";
  std::filesystem::permissions(folder / "nur_ausfuehrbar", std::filesystem::perms::owner_exec);
  std::ofstream(folder / "daten.txt") << "1 2 3\n";
  settings.CommandLines = {"alt"};
  ui::TCallBatchDlg call(nullptr, settings);
  call.CommandBox->setEditText("neu");
  const TSearchSeen listed = ClickSearch(call.Button1, QString(), QString::fromStdString(folder.string()));
  EXPECT_EQ(listed.Listed, (QStringList{"Unterordner", "lauf.sh", "nur lesbar", "nur_ausfuehrbar"}));
  const TSearchSeen seenCall = ClickSearch(call.Button1, QString::fromStdString(program));
  EXPECT_EQ(seenCall.Kind, "open");
  EXPECT_EQ(seenCall.Filter, "Ausführbare Dateien|*");
  EXPECT_EQ(call.CommandBox->currentText().toStdString(), program);
  // The typed text was committed before the chosen name replaced it.
  EXPECT_EQ(call.CommandBox->findText("neu"), 0);
}

// A program chosen with "&Suchen..." in a folder whose name holds a blank goes into the line so
// that the line names it whole: the stored line with "$n" behind it starts that program with
// the expanded argument.
TEST(CallBatchDlg, AChosenProgramWithABlankInItsPathIsStarted) {
  velix::test::TestApp();
  TTempDir dir;
  const std::string folder = dir / "a b";
  std::filesystem::create_directories(folder);
  const std::string program = folder + "/run.sh", record = folder + "/run.sh.out";
  std::ofstream(program) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.out\"\n";
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  TCCodeConfigObject settings;
  settings.Params.CFileName = dir / "regler.c";
  settings.QueryCommandLine = 0;
  ui::TCallBatchDlg call(nullptr, settings);
  ClickSearch(call.Button1, QString::fromStdString(program));
  call.CommandBox->setEditText(call.CommandBox->currentText() + " $n");
  call.OkBtn->click();
  ASSERT_FALSE(settings.CommandLines.empty());
  EXPECT_EQ(CommandArguments(settings, 0.1L), (std::vector<std::string>{program, "regler"}))
      << settings.CommandLines.front();
  velix::test::TFileArrival arrival(record);
  ASSERT_TRUE(arrival.Watching());
  int error = 0;
  EXPECT_TRUE(RunCommandLine(settings, 0.1L, nullptr, [&](int e) { error = e; }));
  EXPECT_EQ(error, 0);
  EXPECT_EQ(arrival.Lines(), std::vector<std::string>{"regler"});
}

// The dialogs open in the middle of the screen, whatever their owner's place.
TEST(ParamIdentAssignReportDlg, DialogsAreScreenCentred) {
  velix::test::TestApp();
  QWidget owner;
  owner.setGeometry(0, 0, 200, 100);
  TCCodeConfigObject settings;
  ui::TCallBatchDlg call(&owner, settings);
  ui::TParamIdentDlg file(&owner, settings);
  ui::TParamIdentAssignReportDlg report(&owner, {"Block A"});
  for (QDialog* d : {static_cast<QDialog*>(&call), static_cast<QDialog*>(&file), static_cast<QDialog*>(&report)}) {
    d->show();
    QApplication::processEvents();
    const QPoint centre = d->screen()->availableGeometry().center();
    EXPECT_LE((d->geometry().center() - centre).manhattanLength(), 10) << d->windowTitle().toStdString();  // the frame may shift it
    d->hide();
  }
}

TEST(ParamIdentAssignReportDlg, ColoursAndSummary) {
  velix::test::TestApp();
  ui::TParamIdentAssignReportDlg d(nullptr, {"Block A", "WARNUNG: doppelt", "\tBlock B", "FEHLER: fehlt"});
  EXPECT_EQ(d.Label2->text(), "Fehler : 1   Warnungen: 1");
  const QString html = d.RichEdit1->toHtml();
  EXPECT_EQ(html.count("#0000ff"), 2) << html.toStdString();
  EXPECT_EQ(html.count("#ff0000"), 1) << html.toStdString();
  Shot(d, "param_ident_report_dialog");
}

TEST(AssignPID, ItemsRowsAndClearing) {
  velix::test::TestApp();
  TChain chain(1.0L);
  TCCodeConfigObject& settings = chain.Config;
  settings.ParamIdents = {{0, {"Name"}}, {7, {"x"}}, {3, {"y"}}};
  model::TBlock* own = chain.Form.BlockList.Get(0);
  model::TBlock* other = chain.Form.BlockList.Get(1);
  own->ParamIdent = 3;
  other->ParamIdent = 7;
  ui::TAssignPID d(nullptr, chain.Form, settings, *own);
  QStringList items;
  for (int i = 0; i < d.ParamIdent->count(); ++i) items << d.ParamIdent->itemText(i);
  EXPECT_EQ(items, QStringList({QString::fromUtf8("0 (löschen)"), "7", "3"}));
  EXPECT_EQ(d.ParamIdent->currentText(), "3");
  ASSERT_EQ(d.ListView1->topLevelItemCount(), 1);
  EXPECT_EQ(d.ListView1->topLevelItem(0)->text(0), "7");
  Shot(d, "assign_pid_dialog");
  AssignPID(*own, d.ParamIdent->itemText(0).toStdString());
  EXPECT_EQ(own->ParamIdent, 0);
  // A number the file does not list (0 included) selects no item.
  for (const int32_t number : {0, 55}) {
    own->ParamIdent = number;
    ui::TAssignPID none(nullptr, chain.Form, settings, *own);
    EXPECT_EQ(none.ParamIdent->currentIndex(), -1) << number;
  }
}

// OK without touching the identifier box changes nothing, whether the loaded list holds the
// block's number or not (or no list is loaded); a chosen item is taken, "0 (löschen)" clears.
TEST(AssignPID, AnUntouchedOkKeepsTheNumberAChosenItemIsTaken) {
  velix::test::TestApp();
  const velix::ui::TDialogEntryPoints saved = velix::ui::DialogEntryPoints();
  velix::TScriptedUiServices boxes;
  velix::ui::TMainWindow::TOptions options;
  options.ShowSplash = false;
  options.Ui = &boxes;
  options.ReadSettings = false;
  auto window = std::make_unique<velix::ui::TMainWindow>(options);
  struct Case {
    const char* Name;
    std::vector<int32_t> Listed;  // identifiers of the loaded list (none: no list)
    QString Choose;               // the item chosen; empty: OK untouched
    int32_t Expected;
  };
  const Case cases[] = {
      {"list lacks the number", {5}, "", 7},
      {"no list", {}, "", 7},
      {"list holds the number", {5, 7}, "", 7},
      {"cleared", {5}, QString::fromUtf8("0 (löschen)"), 0},
      {"another chosen", {5, 7}, "5", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TChain chain(1.0L);
    chain.Form.CCodeConfig = std::make_shared<TCCodeConfigObject>(chain.Config);
    TCCodeConfigObject& settings = *chain.Form.CCodeConfig;
    settings.ParamIdents.clear();
    if (!c.Listed.empty()) settings.ParamIdents.push_back({0, {"Name"}});
    for (const int32_t id : c.Listed) settings.ParamIdents.push_back({id, {"x"}});
    ui::InstallGeneratorDialogs(chain.Form);
    model::TBlock* own = chain.Form.BlockList.Get(1);
    own->ParamIdent = 7;
    bool shown = false;
    std::function<void()> answer = [&] {
      auto* d = dynamic_cast<ui::TAssignPID*>(QApplication::activeModalWidget());
      if (d == nullptr) {
        QTimer::singleShot(0, answer);
        return;
      }
      shown = true;
      if (!c.Choose.isEmpty()) d->ParamIdent->setCurrentIndex(d->ParamIdent->findText(c.Choose));
      d->OkBtn->click();
    };
    QTimer::singleShot(0, answer);
    velix::ui::DialogEntryPoints().AssignPID(*window, *own);
    EXPECT_TRUE(shown);
    EXPECT_EQ(own->ParamIdent, c.Expected);
  }
  window.reset();
  velix::ui::DialogEntryPoints() = saved;
}

}  // namespace
}  // namespace velix::codegen::test
