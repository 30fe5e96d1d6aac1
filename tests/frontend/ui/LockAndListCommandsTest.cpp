// The lock, the tool-bar items and the list commands of the runtime program's command table.
#include <QAction>
#include <QMenu>
#include <QToolBar>

#include "model/Block.h"
#include "shell/ui/ColourPanel.h"
#include "shell/ui/DialogEntryPoints.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/RTControlForm.h"
#include "shell/ui/SearchBlockDialog.h"
#include "shell/ui/SetPwdDialog.h"
#include "shell/ui/SystemToolbar.h"
#include "tests/frontend/ui/RuntimeFixture.h"

namespace velix::ui::test {
namespace {

template <class T>
void OnModal(std::function<void(T&)> act) {
  QTimer::singleShot(0, [act] {
    auto* d = dynamic_cast<T*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    act(*d);
  });
}

void LockWith(TMainWindow& w, const QString& password) {
  OnModal<TSetPwdDialog>([password](TSetPwdDialog& d) {
    d.Edit1->setText(password);
    d.Edit2->setText(password);
    d.OKBtn->click();
  });
  ASSERT_TRUE(w.RunCommand("&Verriegeln..."));
}

// Locking minimises every window of the program and puts the panel in the tray; restoring asks
// for the password: a wrong one is refused, the right one unlocks and brings the windows back.
TEST_F(RuntimeTest, LockMinimisesTheProgramAndTheRightPasswordRestoresIt) {
  TFakeClock clock;
  TMainWindow& w = Start(&clock);
  TRTControlForm& panel = *program->Panel;
  w.HandleSystemCommand(shell::SC_TOGGLE_CONTROL_PANEL);
  ASSERT_TRUE(panel.isVisible());
  QWidget display;  // stands for a display window of a block
  display.setWindowTitle("Anzeige");
  display.show();
  LockWith(w, "Tür 1");
  EXPECT_TRUE(w.Form().Locked);
  EXPECT_EQ(w.Form().LockPassword, "Tür 1");
  EXPECT_TRUE(panel.InTray());
  EXPECT_FALSE(panel.isVisible());
  EXPECT_TRUE(display.isMinimized());

  const size_t boxes = ui.Boxes().size();
  OnModal<TGetPwdDialog>([](TGetPwdDialog& d) {
    d.Edit1->setText("tür 1");
    d.OKBtn->click();  // refused, the prompt stays ...
    EXPECT_TRUE(d.isVisible());
    d.reject();        // ... and is cancelled
  });
  panel.Restore();
  ASSERT_EQ(ui.Boxes().size(), boxes + 1);
  EXPECT_EQ(ui.Boxes().back().Text, "Paßwort fehlerhaft!");
  EXPECT_TRUE(w.Form().Locked);
  EXPECT_FALSE(panel.isVisible());
  EXPECT_TRUE(display.isMinimized());

  TLockPromptAnswer right(QString("Tür 1"));
  panel.Restore();
  EXPECT_EQ(right.Prompts(), 1);
  EXPECT_FALSE(w.Form().Locked);
  EXPECT_TRUE(panel.isVisible());
  EXPECT_FALSE(display.isMinimized());
}

// A window the desktop brings back while the program is locked asks too; Cancel minimises it
// again. A lock with an empty password is released by OK on an empty field.
TEST_F(RuntimeTest, WindowRestoredWhileLockedAsksAndCancelMinimisesItAgain) {
  TFakeClock clock;
  TMainWindow& w = Start(&clock);
  QWidget display;
  display.show();
  LockWith(w, "");
  ASSERT_TRUE(display.isMinimized());
  {
    TLockPromptAnswer cancel;
    display.showNormal();
    EXPECT_TRUE(SpinUntil([&] { return cancel.Prompts() == 1 && display.isMinimized(); }));
    EXPECT_TRUE(w.Form().Locked);
  }
  TLockPromptAnswer empty(QString(""));
  display.showNormal();
  EXPECT_TRUE(SpinUntil([&] { return !w.Form().Locked; }));
  EXPECT_FALSE(display.isMinimized());
  EXPECT_TRUE(program->Panel->isVisible());
}

// A locked program opens no file from the icon's menu nor from the history: the entry is shown
// disabled, and the command itself beeps without asking for a file.
TEST_F(RuntimeTest, LockedProgramOpensNoFileFromTheIconMenuOrTheHistory) {
  TFakeClock clock;
  TMainWindow& w = Start(&clock);
  TMainForm& f = w.Form();
  int asked = 0;
  f.AskOpenFileName = [&asked](std::string&, const std::string&, uint8_t&) { return ++asked, false; };
  f.HistoryList = {kPT2, "", "", "", ""};
  QMenu* menu = program->Panel->TrayMenu();
  ASSERT_NE(menu, nullptr);
  QAction* open = nullptr;
  for (QAction* a : menu->actions())
    if (a->data().toInt() == shell::SC_OPEN_FILE) open = a;
  ASSERT_NE(open, nullptr);
  EXPECT_TRUE(open->isEnabled());
  LockWith(w, "ab");
  ASSERT_TRUE(f.Locked);
  EXPECT_FALSE(open->isEnabled());
  const std::string system = f.SystemFileName;
  const int blocks = f.BlockList.Count();
  const int beeps = ui.Beeps();
  w.HandleSystemCommand(shell::SC_OPEN_FILE);
  w.OpenHistoryEntry(1);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(ui.Beeps(), beeps + 2);
  EXPECT_TRUE(f.Locked);
  EXPECT_EQ(f.SystemFileName, system);
  EXPECT_EQ(f.BlockList.Count(), blocks);
}

// Every item of the list, search, protection and tool-bar commands has its handler; the
// tool-bar items show and hide their bands and carry the check mark while shown.
TEST_F(RuntimeTest, ListCommandsAreBoundAndToolBarItemsToggleTheirBands) {
  TFakeClock clock;
  TMainWindow& w = Start(&clock);
  for (const char* caption :
       {"Block s&uchen...",
        "&Auf doppelte Blocknamen überprüfen,,,", "&Bearbeiten...", "Alle &aktivieren", "Alle &deaktivieren",
        "Syst&emtoolbar anzeigen", "Sys&temblocktoolbar anzeigen", "&Farbtoolbar anzeigen",
        "O&ffene Ein-/Ausgänge...", "Dateiver&knüpfungen...", "&Blockgrößen-Fenster",
        "&Hardwaretreiber neu einlesen...", "&Zugriffsschutz...", "&Verriegeln..."})
    EXPECT_TRUE(w.HasHandler(caption)) << caption;
  EXPECT_TRUE(static_cast<bool>(DialogEntryPoints().CheckDuplicateBlockNames));

  auto* colour = w.findChild<TColourPanel*>();
  ASSERT_NE(colour, nullptr);
  const struct {
    const char* Item;
    QToolBar* Bar;
  } bands[] = {{"Syst&emtoolbar anzeigen", w.SystemToolbar()},
               {"Sys&temblocktoolbar anzeigen", w.findChild<QToolBar*>("PaletteBand")},
               {"&Farbtoolbar anzeigen", colour}};
  for (const auto& b : bands) {
    SCOPED_TRACE(b.Item);
    ASSERT_NE(b.Bar, nullptr);
    EXPECT_TRUE(w.Action(b.Item)->isChecked());
    ASSERT_TRUE(w.RunCommand(b.Item));
    EXPECT_TRUE(b.Bar->isHidden());
    EXPECT_FALSE(w.Action(b.Item)->isChecked());
    ASSERT_TRUE(w.RunCommand(b.Item));
    EXPECT_FALSE(b.Bar->isHidden());
    EXPECT_TRUE(w.Action(b.Item)->isChecked());
  }
}

// The search on a system without superblocks: the chosen block is selected, nothing else changes.
TEST_F(RuntimeTest, SearchCommandSelectsTheChosenTopLevelBlock) {
  TFakeClock clock;
  TMainWindow& w = Start(&clock);
  TMainForm& f = w.Form();
  ASSERT_GE(f.BlockList.Count(), 2);
  const std::string last = f.BlockList.Get(f.BlockList.Count() - 1)->BlockName;
  OnModal<TVeSearchBlockDlg>([last](TVeSearchBlockDlg& d) {
    EXPECT_EQ(d.IntegerEdit1->maximum(), 0);
    d.Edit1->setText(QString::fromStdString(last));
    d.Button4->click();
    d.Button1->click();
  });
  const int32_t before = f.BlockList.Count();
  ASSERT_TRUE(w.RunCommand("Block s&uchen..."));
  EXPECT_EQ(f.BlockList.Count(), before);
  EXPECT_TRUE(f.BlockList.Get(f.BlockList.Count() - 1)->Selected);
  EXPECT_EQ(f.SelectedBlockCount(), 1);
}

}  // namespace
}  // namespace velix::ui::test
