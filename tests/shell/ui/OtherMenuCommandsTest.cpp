// The main window's commands that open dialogs of other parts through the record of dialog
// entry points: a filled entry is called, an empty one answers "Noch nicht implementiert".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QAction>
#include <QMenu>

#include "foundation/StringLibrary.h"
#include "platform/UiServices.h"
#include "shell/ui/DialogEntryPoints.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/SystemToolbar.h"
#include "tests/platform/ui/QtTestApp.h"

namespace velix::ui::test {
namespace {

const char* const kNotImplemented = "Noch nicht implementiert (aber wir arbeiten daran!)";

class OtherMenuCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    velix::test::TestApp();
    static const bool loaded = LoadStringLibrary(std::string(VELIX_SOURCE_DIR) + "/resources/KXSTRING6.txt");
    ASSERT_TRUE(loaded);
    saved = DialogEntryPoints();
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
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& b : ui.Boxes()) texts.push_back(b.Text);
    return texts;
  }

  TDialogEntryPoints saved;
  TScriptedUiServices ui;
  std::unique_ptr<TMainWindow> window;
};

TEST_F(OtherMenuCommands, DialogOnlyCommandsCallTheirEntryOrSayItIsMissing) {
  struct Case {
    const char* caption;
    std::function<void(TMainWindow&)> TDialogEntryPoints::*entry;
  };
  for (const Case& c : {Case{"&Kommandozeile eingeben...", &TDialogEntryPoints::CallBatchDlg},
                        Case{"Parameter-Identifier-Spezifikation laden...", &TDialogEntryPoints::ParamIdentDlg},
                        Case{"I/O-&Beschreibungsdatei wählen...", &TDialogEntryPoints::SelectIODescribeFileDlg}}) {
    SCOPED_TRACE(c.caption);
    DialogEntryPoints().*c.entry = nullptr;
    const size_t before = ui.Boxes().size();
    ASSERT_TRUE(window->RunCommand(c.caption));
    ASSERT_EQ(ui.Boxes().size(), before + 1);
    EXPECT_EQ(Texts().back(), kNotImplemented);
    int calls = 0;
    DialogEntryPoints().*c.entry = [&calls, this](TMainWindow& w) { calls += &w == window.get(); };
    ASSERT_TRUE(window->RunCommand(c.caption));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ui.Boxes().size(), before + 1);
  }
}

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
  DialogEntryPoints().SimParaDialog = nullptr;
  ASSERT_TRUE(window->RunCommand("&Parameter..."));
  EXPECT_EQ(Texts().back(), kNotImplemented);
}

TEST_F(OtherMenuCommands, SystemToolBarPopupHoldsOneItemThatShowsAndHidesTheBar) {
  TVeHToolbar* bar = window->SystemToolbar();
  EXPECT_EQ(bar->contextMenuPolicy(), Qt::CustomContextMenu) << "not the main window's menu of all bars";
  const QList<QAction*> items = bar->PopupMenu()->actions();
  ASSERT_EQ(items.size(), 1);
  EXPECT_EQ(items[0]->text().toStdString(), "Toolbar &sichtbar");  // text 1586
  QAction* menuItem = window->Action("Syst&emtoolbar anzeigen");
  ASSERT_NE(menuItem, nullptr);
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
