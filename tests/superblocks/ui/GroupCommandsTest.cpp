// Grouping and dissolving from the main window (offscreen): the menu items, their shortcuts,
// the tool buttons 1040/1041 and the canvas popup reach the commands; grouping asks for the
// file in the program's save dialog.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "blocks/sources_dynamic/Elementary.h"
#include "foundation/StringLibrary.h"
#include "foundation/ui/ProjectInfoDialog.h"
#include "model/Connection.h"
#include "platform/UiServices.h"
#include "shell/PopupMenu.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/SystemToolbar.h"
#include "studies/Superblock.h"
#include "tests/platform/ui/QtTestApp.h"

namespace velix::ui::test {
namespace {

const char* const kGroup = "Gruppieren &zu Superblock...";
const char* const kDissolve = "Superblock au&flösen";

class GroupCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    velix::test::TestApp();
    static const bool loaded = LoadStringLibrary(std::string(VELIX_SOURCE_DIR) + "/resources/KXSTRING6.txt");
    ASSERT_TRUE(loaded);
    dir = std::filesystem::temp_directory_path() / ("velix_group_ui_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    TMainWindow::TOptions options;
    options.ShowSplash = false;
    options.Ui = &ui;
    options.ReadSettings = false;
    window = std::make_unique<TMainWindow>(options);
    // Eingang -> Erster -> Zweiter -> Ausgang; Erster and Zweiter are selected.
    TMainForm& f = window->Form();
    model::TBlock* previous = nullptr;
    int x = 40;
    for (const char* name : {"Eingang", "Erster", "Zweiter", "Ausgang"}) {
      auto* b = new blocks::TP(&f, false, -1);
      b->BlockName = name;
      b->xPos = x;
      b->yPos = 100;
      b->SetSizePercent(100, false);
      b->Selected = std::string(name) == "Erster" || std::string(name) == "Zweiter";
      f.BlockList.Add(b);
      if (previous) {
        auto* c = new model::TConnection(&f, previous, 1, RGB(0, 0, 255));
        c->DestBlock = b;
        c->DestInput = 1;
        b->Inputs[1] = {previous, 1};
        f.ConnList.Add(c);
      }
      previous = b;
      x += 150;
    }
    window->UpdateControls();
    AnswerDialogs();
  }
  void TearDown() override {
    answer.stop();
    window.reset();
    std::filesystem::remove_all(dir);
  }

  int CountOf(int32_t typeId) const {
    int n = 0;
    const TMainForm& f = window->Form();
    for (int32_t i = 0; i < f.BlockList.Count(); ++i) n += f.BlockList.Get(i)->TypeId == typeId;
    return n;
  }

  // Every modal dialog that opens is answered at once and noted by its title, so the test never
  // waits for one: the program's save dialog with `chosen` (or cancelled when it is empty), the
  // project information of the new file accepted, anything else closed.
  void AnswerDialogs() {
    QObject::connect(&answer, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr) return;
      seen.push_back(modal->windowTitle().toStdString());
      if (auto* save = dynamic_cast<TKXSaveDialog*>(modal)) {
        filters = save->nameFilters().join("|").toStdString();
        if (chosen.empty()) {
          save->reject();
          return;
        }
        save->selectFile(QString::fromStdString(chosen));
        static_cast<QDialog*>(save)->accept();  // as its save button does
      } else if (auto* info = dynamic_cast<TProjectInfoDialog*>(modal)) {
        info->accept();
      } else {
        modal->close();
      }
    });
    answer.start(5);
  }

  TScriptedUiServices ui;
  std::unique_ptr<TMainWindow> window;
  std::filesystem::path dir;
  QTimer answer;
  std::string chosen, filters;
  std::vector<std::string> seen;
};

TEST_F(GroupCommands, MenuToolBarAndPopupReachGroupingAndDissolving) {
  ASSERT_TRUE(window->HasHandler(kGroup));
  ASSERT_TRUE(window->HasHandler(kDissolve));
  EXPECT_STREQ(shell::CanvasPopupCommand(9), kGroup);
  EXPECT_EQ(TVeHToolbar::CommandOf(1040), kGroup);
  EXPECT_EQ(TVeHToolbar::CommandOf(1041), kDissolve);
  EXPECT_EQ(window->Action(kGroup)->shortcut(), QKeySequence("Ctrl+G"));
  EXPECT_EQ(window->Action(kDissolve)->shortcut(), QKeySequence("Ctrl+U"));

  // The menu item groups the two selected blocks into the chosen file; the settings ask for
  // the new file's project information after the name.
  ASSERT_TRUE(window->Form().General.AutoInfoSave);
  const std::string file = (dir / "Gruppe.SBL").string();
  chosen = file;
  window->Action(kGroup)->trigger();
  EXPECT_EQ(seen, (std::vector<std::string>{"Superblock speichern", "Projekt-Information"}));
  EXPECT_NE(filters.find("Superblock-Dateien (*.sbl"), std::string::npos) << filters;
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(window->Form().BlockList.Count(), 3);
  ASSERT_EQ(CountOf(studies::kSuperblockTypeId), 1);
  EXPECT_TRUE(ui.Boxes().empty());

  // The tool button dissolves the new superblock (selected after grouping) into its blocks.
  window->UpdateControls();
  QToolButton* dissolve = window->SystemToolbar()->FindByTag(1041);
  ASSERT_NE(dissolve, nullptr);
  ASSERT_TRUE(dissolve->isEnabled());
  dissolve->click();
  EXPECT_EQ(window->Form().BlockList.Count(), 4);
  EXPECT_EQ(CountOf(studies::kSuperblockTypeId), 0);
  EXPECT_TRUE(ui.Boxes().empty()) << ui.Boxes().front().Text;
  EXPECT_EQ(seen.size(), 2u) << "dissolving asks nothing";
}

TEST_F(GroupCommands, CancelledSaveDialogLeavesTheDiagram) {
  QToolButton* group = window->SystemToolbar()->FindByTag(1040);
  ASSERT_NE(group, nullptr);
  group->click();
  EXPECT_EQ(seen, std::vector<std::string>{"Superblock speichern"});
  EXPECT_EQ(window->Form().BlockList.Count(), 4);
  EXPECT_EQ(CountOf(studies::kSuperblockTypeId), 0);
  EXPECT_TRUE(ui.Boxes().empty()) << "not the box of a missing command";
}

}  // namespace
}  // namespace velix::ui::test
