// What the main window sets up for the whole application when it starts: the hint switch of
// the setting "Tooltip Help" and the messages of formulas that do not compile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/FormulaCompiler.h"
#include "foundation/FormulaErrors.h"
#include "foundation/Settings.h"
#include "foundation/StringLibrary.h"
#include "foundation/ui/ToolTipSwitch.h"
#include "platform/UiServices.h"
#include "shell/ui/MainWindow.h"
#include "tests/platform/ui/QtTestApp.h"

namespace velix::ui::test {
namespace {

class MainWindowStart : public ::testing::Test {
 protected:
  void SetUp() override {
    velix::test::TestApp();
    static const bool loaded = LoadStringLibrary(std::string(VELIX_SOURCE_DIR) + "/resources/KXSTRING6.txt");
    ASSERT_TRUE(loaded);
    saved_ = GeneralSettings();
  }
  void TearDown() override {
    SetGeneralSettings(saved_);
    SetApplicationHints(true);
  }
  std::unique_ptr<TMainWindow> Open(bool tooltipHelp) {
    TKXOptions options = saved_;
    options.TooltipHelp = tooltipHelp;
    SetGeneralSettings(options);
    TMainWindow::TOptions o;
    o.ShowSplash = false;
    o.Ui = &ui_;
    o.ReadSettings = false;
    return std::make_unique<TMainWindow>(o);
  }

  TKXOptions saved_;
  TScriptedUiServices ui_;
};

TEST_F(MainWindowStart, TooltipHelpSwitchesTheHintsOfTheWholeApplication) {
  for (bool on : {false, true}) {
    auto window = Open(on);
    EXPECT_EQ(ApplicationHintsShown(), on);
  }
}

// A block dialog compiles outside any run; its failed compile shows the compiler's message.
TEST_F(MainWindowStart, AFormulaThatDoesNotCompileShowsItsMessage) {
  auto window = Open(true);
  TFormulaCode code;
  const std::vector<std::string> names{"x1"};
  EXPECT_FALSE(CompileFormula("x1+", code, names, 3));
  ASSERT_EQ(ui_.Boxes().size(), 1u);
  EXPECT_EQ(ui_.Boxes()[0].Text, LoadResString(FormulaErrorStringId()));
  EXPECT_EQ(ui_.Boxes()[0].Caption, LoadResString(kFormulaErrorCaptionId));
  EXPECT_EQ(ui_.Boxes()[0].Flags & MB_ICONMASK, MB_ICONSTOP);
  window.reset();
  EXPECT_FALSE(CompileFormula("x1+", code, names, 3));
  EXPECT_EQ(ui_.Boxes().size(), 1u);  // the window's messages went with it
}

}  // namespace
}  // namespace velix::ui::test
