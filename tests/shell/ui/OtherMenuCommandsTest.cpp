// The main window's commands that open dialogs of other parts through the record of dialog
// entry points: a filled entry is called, an empty one answers "Noch nicht implementiert".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <QMenu>
#include <QToolButton>

#include "codegen/CCodeConfig.h"
#include "foundation/StringLibrary.h"
#include "foundation/ui/ProjectInfoDialog.h"
#include "shell/MainForm.h"
#include "platform/UiServices.h"
#include "shell/ui/DialogEntryPoints.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/SystemToolbar.h"
#include "tests/codegen/ui/SearchDialogProbe.h"
#include "tests/platform/ui/QtTestApp.h"

namespace velix::ui::test {
namespace {

// Each test compares the newest recorded box text with this, the message a command gives when its
// dialog entry point is empty.
const char* const kNotImplemented = "Noch nicht implementiert (aber wir arbeiten daran!)";

// Tests share one global record of dialog entry points; SetUp copies it before building the window
// and TearDown puts the copy back, so entries set by a test, which capture its locals, never reach
// the next test.
class OtherMenuCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    velix::test::TestApp();
    // Static, so the string library is read once per process on the first SetUp; every later test
    // only re-checks that one result.
    static const bool loaded = LoadStringLibrary(std::string(VELIX_SOURCE_DIR) + "/resources/KXSTRING6.txt");
    ASSERT_TRUE(loaded);
    // DialogEntryPoints() hands out the shared record by reference (TearDown assigns through it),
    // so this copy is what lets the tests overwrite entries freely.
    saved = DialogEntryPoints();
    // No splash and no stored settings keep the window's start the same in every test; Ui points
    // at the scripted services so message boxes are recorded in ui.Boxes() instead of shown.
    TMainWindow::TOptions options;
    options.ShowSplash = false;
    options.Ui = &ui;
    options.ReadSettings = false;
    window = std::make_unique<TMainWindow>(options);
  }
  void TearDown() override {
    window.reset();
    DialogEntryPoints() = saved;
  }
  // Texts of all recorded boxes in the order they came; tests read back() for the newest.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& b : ui.Boxes()) texts.push_back(b.Text);
    return texts;
  }

  TDialogEntryPoints saved;
  // Declared before window, so even without TearDown's reset the window is destroyed before the
  // services it reports its boxes to.
  TScriptedUiServices ui;
  std::unique_ptr<TMainWindow> window;
};

TEST_F(OtherMenuCommands, DialogOnlyCommandsCallTheirEntryOrSayItIsMissing) {
  struct Case {
    const char* caption;
    // A pointer to a member of the record, so one loop can clear or fill each command's own entry
    // through DialogEntryPoints().*c.entry.
    std::function<void(TMainWindow&)> TDialogEntryPoints::*entry;
  };
  for (const Case& c : {Case{"&Kommandozeile eingeben...", &TDialogEntryPoints::CallBatchDlg},
                        Case{"Parameter-Identifier-Spezifikation laden...", &TDialogEntryPoints::ParamIdentDlg},
                        Case{"I/O-&Beschreibungsdatei wählen...", &TDialogEntryPoints::SelectIODescribeFileDlg}}) {
    SCOPED_TRACE(c.caption);
    // With the entry empty the command still counts as handled (RunCommand is true) and adds
    // exactly one box with kNotImplemented.
    DialogEntryPoints().*c.entry = nullptr;
    const size_t before = ui.Boxes().size();
    ASSERT_TRUE(window->RunCommand(c.caption));
    ASSERT_EQ(ui.Boxes().size(), before + 1);
    EXPECT_EQ(Texts().back(), kNotImplemented);
    int calls = 0;
    // Counts a call only when the entry receives this fixture's window; the unchanged box count
    // below shows that a filled entry gives no message.
    DialogEntryPoints().*c.entry = [&calls, this](TMainWindow& w) { calls += &w == window.get(); };
    ASSERT_TRUE(window->RunCommand(c.caption));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ui.Boxes().size(), before + 1);
  }
}

// The entry halves StepSize and returns ok; for both results the halved value must stand, e.g.
// 0.01 becomes 0.005, so the command neither restores nor overrides what the dialog set.
TEST_F(OtherMenuCommands, ParameterCommandOpensTheEnteredDialogOrSaysItIsMissing) {
  TMainForm& f = window->Form();
  for (const bool ok : {false, true}) {
    const long double step = f.StepSize;
    DialogEntryPoints().SimParaDialog = [ok](TMainWindow& w) {
      w.Form().StepSize /= 2;
      return ok;
    };
    ASSERT_TRUE(window->RunCommand("&Parameter..."));
    EXPECT_EQ(f.StepSize, step / 2) << "the dialog's own choice stands";
  }
  // Emptied last, so the same command then answers with the missing-dialog message.
  DialogEntryPoints().SimParaDialog = nullptr;
  ASSERT_TRUE(window->RunCommand("&Parameter..."));
  EXPECT_EQ(Texts().back(), kNotImplemented);
}

// "Projekt-&Info...": OK with a change marks the system modified, so the change is not lost
// without the save question; OK with nothing changed, or Cancel, leaves it as it was.
TEST_F(OtherMenuCommands, ProjectInfoMarksTheSystemModifiedOnlyWhenOkChangedIt) {
  const struct {
    const char* Name;
    const char* Editor;  // typed into the editor line; nullptr leaves it
    bool Ok;
    bool Modified;
  } cases[] = {{"OK unchanged", nullptr, true, false},
               {"OK with a new editor", "Neu", true, true},
               {"Cancel after typing", "Neu", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TMainForm& f = window->Form();
    f.ProjectInfo.SetLine(7, "Alt");
    f.Modified = false;
    // The dialog is modal and RunCommand blocks in its loop; this 1 ms timer polls until the
    // active modal widget is the project info dialog, then stops itself and answers it once.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
      auto* d = dynamic_cast<TProjectInfoDialog*>(QApplication::activeModalWidget());
      if (d == nullptr) return;
      answer.stop();
      if (c.Editor) d->Edit2->setText(c.Editor);
      if (c.Ok) {
        d->OKButtonClick();
        d->accept();
      } else {
        d->reject();
      }
    });
    answer.start(1);
    ASSERT_TRUE(window->RunCommand("Projekt-&Info..."));
    EXPECT_EQ(f.Modified, c.Modified);
    EXPECT_EQ(f.ProjectInfo.Line(7), c.Modified ? "Neu" : "Alt");
  }
}

// The configuration's save dialog only overwrites: a new name is refused and the dialog stays.
TEST_F(OtherMenuCommands, ConfigurationIsSavedOnlyOverAnExistingFile) {
  // A configuration is created only if the form has none, so the save command has something to
  // write.
  if (!window->Form().CCodeConfig) window->Form().CCodeConfig = std::make_shared<codegen::TCCodeConfigObject>("#1512");
  const std::filesystem::path dir =
      std::filesystem::path(::testing::TempDir()) / ("velix_ccg_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path existing = dir / "alt.CCG", fresh = dir / "neu.CCG";
  // One byte: a size above 1 afterwards shows the configuration was written over it.
  std::ofstream(existing) << "x";
  std::vector<bool> stillOpen;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (d == nullptr) return;
    answer.stop();
    // Both answers in one dialog session: accepting the new name must leave the dialog visible,
    // accepting the existing one closes it, hence {true, false}; the single extra box is the
    // refusal.
    for (const auto& file : {fresh, existing}) {
      d->selectFile(QString::fromStdString(file.string()));
      static_cast<QDialog*>(d)->accept();
      stillOpen.push_back(d->isVisible());
    }
  });
  answer.start(1);
  const size_t boxes = ui.Boxes().size();
  ASSERT_TRUE(window->RunCommand("Konfiguration &speichern..."));
  EXPECT_EQ(stillOpen, (std::vector<bool>{true, false}));
  EXPECT_EQ(ui.Boxes().size(), boxes + 1);
  EXPECT_FALSE(std::filesystem::exists(fresh));
  EXPECT_GT(std::filesystem::file_size(existing), 1u) << "the configuration was written over it";
  std::filesystem::remove_all(dir);
}

// Loading and saving a configuration open the program's own German dialogs at the settings'
// file, offering the files in both letter cases; the chosen file becomes the settings' file.
// Cancel reads and writes nothing.
TEST_F(OtherMenuCommands, ConfigurationDialogsAreTheProgramsOwn) {
  // Only its SettingsFileName and Params.IntegerPart are checked, and both are reset each case.
  if (!window->Form().CCodeConfig) window->Form().CCodeConfig = std::make_shared<codegen::TCCodeConfigObject>("#1512");
  codegen::TCCodeConfigObject& config = *window->Form().CCodeConfig;
  const std::filesystem::path dir =
      std::filesystem::path(::testing::TempDir()) / ("velix_ccg_dialogs_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // Written on another machine: the extension in small letters, other bit counts.
  const std::filesystem::path stored = dir / "regler.ccg", target = dir / "ZIEL.CCG";
  codegen::TCCodeConfigObject other("#1512");
  other.SetDefaults(dir.string());
  // The stored file carries IntegerPart 7; each case sets 10 first, so 7 afterwards proves that
  // only the load of this file read it.
  other.Params.IntegerPart = 7, other.Params.FractionPart = 9;
  bool written = false;
  other.WriteSettings(stored.string(), &written);
  ASSERT_TRUE(written);
  // A one-byte target, so file_size above 1 marks the one case that saved to it.
  std::ofstream(target) << "x";
  // Offered as the dialogs' start name but never created; the check at the end shows a cancelled
  // command wrote nothing there.
  const std::string start = (dir / "start.CCG").string();
  const struct {
    const char* Command;
    const char* Kind;
    const char* Title;
    const char* Accept;
    std::filesystem::path Chosen;  // empty: cancelled
  } cases[] = {
      {"Konfiguration &laden...", "open", "Öffnen", "Ö&ffnen", {}},
      {"Konfiguration &laden...", "open", "Öffnen", "Ö&ffnen", stored},
      {"Konfiguration &speichern...", "save", "Speichern unter", "&Speichern", {}},
      {"Konfiguration &speichern...", "save", "Speichern unter", "&Speichern", target},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Command) + " " + c.Chosen.string());
    config.SettingsFileName = start;
    config.Params.IntegerPart = 10;
    const std::size_t boxes = ui.Boxes().size();
    // Runs the command and answers its file dialog with Chosen, an empty path cancelling, while
    // recording how the dialog was set up.
    const auto seen = codegen::test::SeeFileDialog([&] { ASSERT_TRUE(window->RunCommand(c.Command)); },
                                                   QString::fromStdString(c.Chosen.string()));
    EXPECT_EQ(seen.Kind, c.Kind);
    EXPECT_EQ(seen.Title.toStdString(), c.Title);
    EXPECT_EQ(seen.AcceptLabel.toStdString(), c.Accept);
    EXPECT_EQ(seen.FileName, start);
    // One filter whose patterns list the extension in capitals and small letters, so regler.ccg is
    // offered too.
    EXPECT_EQ(seen.NameFilters.join('|').toStdString(), "C-Code-Konfigurationsdatei (*.CCG) (*.CCG *.ccg)");
    EXPECT_EQ(ui.Boxes().size(), boxes);
    EXPECT_EQ(config.SettingsFileName, c.Chosen.empty() ? start : c.Chosen.string());
    // Only a load of the stored file changes the settings; only a save writes.
    EXPECT_EQ(config.Params.IntegerPart, c.Chosen == stored ? 7 : 10);
    EXPECT_EQ(std::filesystem::file_size(target) > 1, c.Chosen == target);
  }
  EXPECT_FALSE(std::filesystem::exists(start));
  std::filesystem::remove_all(dir);
}

// Tool 1025 has no enabling rule of its own: its button opens the parameter dialog also where the
// menu item is greyed (a read-only system).
TEST_F(OtherMenuCommands, ParameterToolButtonOpensTheDialogWhereTheMenuItemIsGrey) {
  int calls = 0;
  DialogEntryPoints().SimParaDialog = [&calls](TMainWindow&) {
    ++calls;
    return false;
  };
  // Read-only plus UpdateControls greys the menu item; the button with tag 1025 must stay enabled
  // and its click call the entry once.
  window->Form().ReadOnly = true;
  window->UpdateControls();
  ASSERT_FALSE(window->Action("&Parameter...")->isEnabled());
  QToolButton* button = window->SystemToolbar()->FindByTag(1025);
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isEnabled());
  button->click();
  EXPECT_EQ(calls, 1);
  // Cleared because the entry captures the local calls.
  DialogEntryPoints().SimParaDialog = nullptr;
}

TEST_F(OtherMenuCommands, SystemToolBarPopupHoldsOneItemThatShowsAndHidesTheBar) {
  TVeHToolbar* bar = window->SystemToolbar();
  // A custom policy, so a right click shows the bar's own PopupMenu.
  EXPECT_EQ(bar->contextMenuPolicy(), Qt::CustomContextMenu) << "not the main window's menu of all bars";
  const QList<QAction*> items = bar->PopupMenu()->actions();
  ASSERT_EQ(items.size(), 1);
  EXPECT_EQ(items[0]->text().toStdString(), "Toolbar &sichtbar");  // text 1586
  QAction* menuItem = window->Action("Syst&emtoolbar anzeigen");
  ASSERT_NE(menuItem, nullptr);
  // Syncs the controls before the toggles; each trigger flips the bar's visibility, and the menu
  // item's check follows it both ways.
  window->UpdateControls();
  ASSERT_FALSE(bar->isHidden());
  items[0]->trigger();
  EXPECT_TRUE(bar->isHidden());
  EXPECT_FALSE(menuItem->isChecked());
  items[0]->trigger();
  EXPECT_FALSE(bar->isHidden());
  EXPECT_TRUE(menuItem->isChecked());
}

}  // namespace
}  // namespace velix::ui::test
