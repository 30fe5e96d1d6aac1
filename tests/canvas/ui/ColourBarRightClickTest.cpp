// Right clicks on the main window's colour bar, given by the X server under a window manager. The
// X server follows a right press with a context-menu event, which mouse events sent by a test
// never do: only a real click shows whether a menu takes the mouse before the button's release.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QProcess>

#include <memory>

#include "foundation/ui/ToolBar.h"
#include "model/Block.h"
#include "model/Connection.h"
#include "platform/UiServices.h"
#include "shell/ui/ColourPanel.h"
#include "shell/ui/MainWindow.h"
#include "tests/platform/ui/QtTestApp.h"
#include "tests/support/ui/WindowManager.h"

namespace velix::ui {
namespace {

bool RightClickAt(QWidget* w, QPoint at) {
  const QPoint global = w->mapToGlobal(at);
  return velix::test::XDoTool({"mousemove", QString::number(global.x()), QString::number(global.y()), "click", "3"});
}

bool RightClick(QWidget* w) { return RightClickAt(w, w->rect().center()); }

// Run by the next test on a virtual X server. A -> B -> C with A selected: a right click on
// colour button 3 makes A's output wire red and leaves the others, the button up and the
// system unmodified. Right clicks on the bar's paint box and on the menu bar open no menu
// either: a right click on button 5 that follows them (nothing selected) sets the colour of
// new wires.
TEST(ColourBarRightClick, ColoursTheOutputsOfTheSelectionAndOpensNoMenu) {
  velix::test::TestApp();
  if (!velix::test::OnX11()) GTEST_SKIP() << "needs a real display";
  // The tool pictures sit beside the program, not beside the test.
  if (!ToolResources().Loaded()) ToolResources().Load(QString(VELIX_BINARY_DIR));
  QProcess manager;
  ASSERT_TRUE(velix::test::StartWindowManager(manager)) << "the window manager did not start";
  TScriptedUiServices ui;
  TMainWindow::TOptions options;
  options.ShowSplash = false;
  options.Ui = &ui;
  options.ReadSettings = false;
  auto window = std::make_unique<TMainWindow>(options);
  TMainForm& form = window->Form();
  model::TBlock* blocks[3];
  for (int i = 0; i < 3; ++i) {
    blocks[i] = form.CreateBlock(314, false, false, false, -1, false);
    blocks[i]->xPos = 100 + 200 * i;
    blocks[i]->yPos = 100;
  }
  model::TConnection* wires[2];
  for (int i = 0; i < 2; ++i) {
    wires[i] = new model::TConnection(&form, blocks[i], 1, RGB(0, 0, 255));
    wires[i]->DestBlock = blocks[i + 1];
    wires[i]->DestInput = 1;
    blocks[i + 1]->Inputs[1] = {blocks[i], 1};
    form.ConnList.Add(wires[i]);
  }
  form.RoutesDirty = true;
  window->resize(1000, 700);
  window->show();
  ASSERT_TRUE(velix::test::ClickInto(window.get())) << "the window was not activated";
  auto* bar = window->findChild<TColourPanel*>();
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->isVisible());
  blocks[0]->Selected = true;
  form.Modified = false;
  window->UpdateControls();

  ASSERT_TRUE(RightClick(bar->Button(3)));
  velix::test::WaitUntil([&] { return wires[0]->Colour == RGB(255, 0, 0) || QApplication::activePopupWidget(); });
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a menu opened";
  EXPECT_EQ(wires[0]->Colour, RGB(255, 0, 0));
  EXPECT_EQ(wires[1]->Colour, RGB(0, 0, 255));
  EXPECT_FALSE(form.Modified);
  EXPECT_FALSE(bar->Button(3)->isDown());
  if (QWidget* menu = QApplication::activePopupWidget()) menu->close();

  blocks[0]->Selected = false;
  window->UpdateControls();
  QMenuBar* menuBar = window->menuBar();
  ASSERT_TRUE(RightClick(bar->ColorPaintbox));
  ASSERT_TRUE(RightClickAt(menuBar, QPoint(menuBar->width() - 4, menuBar->height() / 2)));
  ASSERT_TRUE(RightClick(bar->Button(5)));
  velix::test::WaitUntil([&] { return form.NewConnectionColour == RGB(239, 57, 0) || QApplication::activePopupWidget(); });
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a menu opened";
  EXPECT_EQ(form.NewConnectionColour, RGB(239, 57, 0));
  if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
  window.reset();
  velix::test::StopWindowManager(manager);
}

TEST(ColourBarRightClickOnX11, ColoursTheOutputsOfTheSelectionAndOpensNoMenu) {
  velix::test::TestApp();
  velix::test::RunUnderVirtualDisplay("ColourBarRightClick.ColoursTheOutputsOfTheSelectionAndOpensNoMenu");
}

}  // namespace
}  // namespace velix::ui
