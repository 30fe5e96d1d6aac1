// The settings dialog offscreen: two pages shown, the search folders dragged in from the folder
// tree, Cancel leaving them, a shortcut assigned staying after Cancel, a bad unit factor
// reported before anything is written, and the start-folder edit following its button.
#include <gtest/gtest.h>

#include <QFileSystemModel>
#include <QMenuBar>
#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QElapsedTimer>
#include <QMimeData>
#include <QTimer>
#include <filesystem>
#include <unistd.h>

#include "foundation/NumberEditRules.h"
#include "foundation/ui/NumberEdits.h"
#include "platform/UiServices.h"
#include "platform/ui/QtUiServices.h"
#include "shell/MainForm.h"
#include "shell/ui/SettingsDialog.h"
#include "tests/platform/ui/QtTestApp.h"

namespace velix::ui::test {
namespace {

namespace fs = std::filesystem;

// Each test starts from the same state: a form whose only search folder is "/opt/velix/", scripted
// UI services that record message boxes, a temporary folder with a "bausteine" subfolder, and a
// conversion table holding only "mm". The destructor undoes the global parts.
struct SettingsDialogTest : ::testing::Test {
  SettingsDialogTest() {
    velix::test::TestApp();
    form.Ui = &ui;
    // The dialog's message boxes reach `ui`, and the tests read them back through `ui.Boxes()`.
    // The destructor sets this back to null so no later test reaches this fixture's `ui` after it
    // is gone.
    SetAppUiServices(&ui);
    form.SearchPaths = {"/opt/velix/"};
    // Adding the process id to the folder name keeps test processes that run at the same time from
    // sharing or deleting each other's folder.
    dir = fs::temp_directory_path() / ("velix_settings_ui_" + std::to_string(::getpid()));
    fs::create_directories(dir / "bausteine");
    // The copy is taken before `Clear`, so the destructor can restore the global table. The tests
    // can then count on exactly one entry, which is why the unit test expects 1 and later 2.
    savedUnits = ConversionTable();
    ConversionTable().Clear();
    ConversionTable().Add("mm", 0.001L);
  }
  ~SettingsDialogTest() override {
    SetAppUiServices(nullptr);
    ConversionTable() = savedUnits;
    fs::remove_all(dir);
  }
  // Selects `folder` in the dialog's tree, as the user does before dragging it.
  static void SelectInTree(TSettingsDialog& d, const fs::path& folder) {
    d.DirBox->setCurrentIndex(d.DirModel->index(QString::fromStdString(folder.string())));
  }
  TMainForm form;
  velix::TScriptedUiServices ui;
  fs::path dir;
  TConversionTable savedUnits;
};

// The page keys walk the two shown pages only; the hidden ones keep their settings.
TEST_F(SettingsDialogTest, PageKeysNeverReachTheHiddenPages) {
  TSettingsDialog d(nullptr, form, nullptr);
  d.show();
  // Ctrl+Tab is sent to step forward and Ctrl+Shift+Backtab to step back, ten presses each. With
  // 10 pages in the control, a walk that did not skip hidden tabs would reach an index above 1 in
  // either direction.
  for (const Qt::KeyboardModifiers keys : {Qt::KeyboardModifiers(Qt::ControlModifier),
                                           Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier)})
    for (int i = 0; i < 10; ++i) {
      QKeyEvent press(QEvent::KeyPress, keys & Qt::ShiftModifier ? Qt::Key_Backtab : Qt::Key_Tab, keys);
      QApplication::sendEvent(d.PageControl, &press);
      EXPECT_LE(d.PageControl->currentIndex(), 1) << i;
    }
}

TEST_F(SettingsDialogTest, OpensOnTheSearchFoldersWithTwoPagesShown) {
  TSettingsDialog d(nullptr, form, nullptr);
  EXPECT_EQ(d.windowTitle(), "Anpassen");
  // All ten pages exist, but only the first two are visible. The loop below gathers the visible
  // titles in tab order.
  ASSERT_EQ(d.PageControl->count(), 10);
  QStringList shown;
  for (int i = 0; i < d.PageControl->count(); ++i)
    if (d.PageControl->isTabVisible(i)) shown << d.PageControl->tabText(i);
  EXPECT_EQ(shown, (QStringList{"Suchverzeichnisse", "Startverzeichnis"}));
  EXPECT_EQ(d.PageControl->currentIndex(), 0);
  ASSERT_EQ(d.ListBox1->count(), 1);
  EXPECT_EQ(d.ListBox1->currentRow(), 0);
  EXPECT_FALSE(d.DefStartDirEdit->isEnabled()) << "start-folder mode 0";
  d.RBStartDir2->setChecked(true);
  EXPECT_TRUE(d.DefStartDirEdit->isEnabled());
  EXPECT_GE(d.DriveComboBox1->findText("/"), 0) << "the root volume is offered";
  d.show();
  // The tree reads its folders in the background; the picture waits for them (a short guard
  // only keeps a fault from hanging the suite).
  bool rootRead = false;
  // The slot is connected before the folder is selected, so a load that finishes early still sets
  // `rootRead`.
  QObject::connect(d.DirModel, &QFileSystemModel::directoryLoaded, [&](const QString& path) {
    if (path == "/") rootRead = true;
  });
  SelectInTree(d, dir / "bausteine");
  d.DirBox->scrollTo(d.DirBox->currentIndex());
  QElapsedTimer waited;
  waited.start();
  while (!rootRead && waited.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  d.grab().save(QString(VELIX_BINARY_DIR) + "/settings_dialog.png");
}

TEST_F(SettingsDialogTest, FolderDraggedInIsTakenOnOkAndDroppedOnCancel) {
  {
    TSettingsDialog d(nullptr, form, nullptr);
    SelectInTree(d, dir / "bausteine");
    // The selected tree folder is appended to the list, and the new row becomes current. That
    // makes row 1 current after the single existing entry.
    d.DropSelectedFolder();
    ASSERT_EQ(d.ListBox1->count(), 2);
    EXPECT_EQ(d.ListBox1->currentRow(), 1);
    d.reject();
  }
  EXPECT_EQ(form.SearchPaths, (std::vector<std::string>{"/opt/velix/"})) << "Cancel leaves the list";

  TSettingsDialog d(nullptr, form, nullptr);
  SelectInTree(d, dir / "bausteine");
  d.DropSelectedFolder();
  // Removing row 0, the "/opt/velix/" entry, leaves only the dragged folder. `Button1Click` (OK)
  // then writes exactly that one folder to the form.
  d.ListBox1->setCurrentRow(0);
  d.DelItemButtonClick();  // the program folder goes for the rest of the run
  d.Button1Click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(form.SearchPaths, (std::vector<std::string>{(dir / "bausteine").string()}));

  // This dialog loads the single stored folder. Deleting everything leaves nothing to delete, so
  // both delete buttons end up disabled.
  TSettingsDialog again(nullptr, form, nullptr);
  again.DelAllButtonClick();
  EXPECT_FALSE(again.DelItemButton->isEnabled());
  EXPECT_FALSE(again.DelAllButton->isEnabled());
}

TEST_F(SettingsDialogTest, OnlyDropsFromTheFolderTreeAreTaken) {
  TSettingsDialog d(nullptr, form, nullptr);
  d.show();
  SelectInTree(d, dir / "bausteine");
  QMimeData data;
  data.setText("/etc");
  // The MIME data carries only text and does not come from the folder tree. The drag-enter must be
  // refused, and the drop is still sent directly to show that a drop on its own adds nothing.
  QDragEnterEvent foreign(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(d.ListBox1->viewport(), &foreign);
  EXPECT_FALSE(foreign.isAccepted());
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(d.ListBox1->viewport(), &drop);
  EXPECT_EQ(d.ListBox1->count(), 1) << "a drop from elsewhere changes nothing";
}

TEST_F(SettingsDialogTest, ShortcutAssignedStaysAfterCancel) {
  QMenuBar menu;
  QMenu* file = menu.addMenu("&Datei");
  QAction* open = file->addAction("Datei &öffnen...");
  file->addSeparator();
  QAction* quit = file->addAction("&Beenden");
  QAction* start = menu.addMenu("&Simulation")->addAction("&Start");
  start->setShortcut(QKeySequence("F9"));
  TSettingsDialog d(nullptr, form, &menu);
  // There is one row per top-level menu. "&Datei" holds three actions: the separator is counted
  // and sits in row 1, so "&Beenden" is row 2. Each entry is shown as its title followed by its
  // shortcut in parentheses, with empty parentheses when there is no shortcut.
  ASSERT_EQ(d.ListBox2->count(), 2);
  EXPECT_EQ(d.ListBox2->currentRow(), 0);
  ASSERT_EQ(d.ListBox3->count(), 3);
  EXPECT_EQ(d.ListBox3->item(0)->text(), QString::fromUtf8("Datei &öffnen... ()"));
  d.ListBox3->setCurrentRow(2);
  d.HotKey1->setKeySequence(QKeySequence("Ctrl+Q"));
  // Assigning sets the shortcut on the action itself. That is why `reject` afterwards leaves
  // Ctrl+Q in place and "open" still has no shortcut.
  d.ZuweisenClick();
  EXPECT_EQ(d.ListBox3->item(2)->text(), "&Beenden (Ctrl+Q)");
  EXPECT_EQ(d.ListBox3->currentRow(), 2) << "the selection stays";
  d.reject();
  EXPECT_EQ(quit->shortcut(), QKeySequence("Ctrl+Q"));
  EXPECT_TRUE(open->shortcut().isEmpty());
  // Choosing the second menu refills the entry list with its single action.
  d.ListBox2->setCurrentRow(1);
  ASSERT_EQ(d.ListBox3->count(), 1);
  EXPECT_EQ(d.ListBox3->item(0)->text(), "&Start (F9)");
}

// Choosing a top-level item makes the first entry of its list the current sub-item every time:
// its key is shown, and "&Zuweisen" gives it the key.
TEST_F(SettingsDialogTest, ChoosingAMenuMakesItsFirstEntryCurrent) {
  QMenuBar menu;
  QMenu* file = menu.addMenu("&Datei");
  QAction* open = file->addAction("Datei &öffnen...");
  open->setShortcut(QKeySequence("Ctrl+J"));
  file->addAction("&Beenden");
  QAction* start = menu.addMenu("&Simulation")->addAction("&Start");
  start->setShortcut(QKeySequence("F9"));
  TSettingsDialog d(nullptr, form, &menu);
  ASSERT_EQ(d.ListBox3->currentRow(), 0);
  EXPECT_EQ(d.HotKey1->keySequence(), QKeySequence("Ctrl+J"));
  struct Step {
    int Menu;
    const char* Shown;     // the key shown for the first entry
    const char* Assigned;  // the key "&Zuweisen" then gives it
  };
  // The third step returns to menu 1 and expects Ctrl+K, the key assigned in the first step. This
  // shows the key is re-read from the action each time, not cached from when the dialog opened.
  const Step steps[] = {{1, "F9", "Ctrl+K"}, {0, "Ctrl+J", "Ctrl+L"}, {1, "Ctrl+K", "F5"}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.Menu);
    d.ListBox2->setCurrentRow(s.Menu);
    EXPECT_EQ(d.ListBox3->currentRow(), 0);
    EXPECT_EQ(d.HotKey1->keySequence(), QKeySequence(s.Shown));
    d.HotKey1->setKeySequence(QKeySequence(s.Assigned));
    d.ZuweisenClick();
    EXPECT_EQ((s.Menu == 0 ? open : start)->shortcut(), QKeySequence(s.Assigned));
  }
  EXPECT_EQ(open->shortcut(), QKeySequence("Ctrl+L"));
  EXPECT_EQ(start->shortcut(), QKeySequence("F5"));
}

TEST_F(SettingsDialogTest, BadUnitFactorIsReportedAndNothingIsWritten) {
  TSettingsDialog d(nullptr, form, nullptr);
  d.show();
  SelectInTree(d, dir / "bausteine");
  d.DropSelectedFolder();
  // The grid box is flipped so that any write to the form would show up in `ShowGrid`.
  d.GridOnCB->setChecked(!form.ShowGrid);
  d.UnitNameEdit->setText("kg");
  d.UnitFactorEdit->setText("1e");  // typed, never left
  // `Button7Click` adds a unit row named "kg" with the factor as typed. The invalid "1e" is only
  // checked when OK is pressed.
  d.Button7Click();
  // The OK press is refused before anything is stored. One box names the bad text, the "kg" row
  // becomes current and gets focus, and its page is shown. The search folders, the grid flag and
  // the table all keep their old values.
  d.Button1Click();
  EXPECT_NE(d.result(), QDialog::Accepted);
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].Text, "'1e' ist kein gültiger Gleitkommawert");
  EXPECT_EQ(d.UnitListView->currentItem()->text(0), "kg");
  EXPECT_EQ(d.focusWidget(), d.UnitListView);
  EXPECT_EQ(d.PageControl->currentWidget(), d.UnitListView->parentWidget()) << "the page with the row is shown";
  EXPECT_EQ(form.SearchPaths, (std::vector<std::string>{"/opt/velix/"}));
  EXPECT_EQ(form.ShowGrid, !d.GridOnCB->isChecked());
  EXPECT_EQ(ConversionTable().Count(), 1);

  // Once column 1 of the row holds "1000", OK succeeds. It appends "kg" as table entry 1 with
  // factor 1000 and stores both search folders.
  d.UnitListView->currentItem()->setText(1, "1000");
  d.Button1Click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  ASSERT_EQ(ConversionTable().Count(), 2);
  EXPECT_EQ(ConversionTable().ConversionFactors[1], 1000.0L);
  EXPECT_EQ(form.SearchPaths.size(), 2u);
}

}  // namespace
}  // namespace velix::ui::test
