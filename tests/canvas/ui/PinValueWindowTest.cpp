// The pin value window of a run in the real main window: it shows while the run goes on with the
// pointer over a pin, and goes when the run pauses, when the pointer leaves the canvas and when
// the run ends. Under a real X server it never takes a click meant for the canvas beneath.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QCursor>
#include <QProcess>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "../../platform/ui/QtTestApp.h"
#include "model/Block.h"
#include "model/Connection.h"
#include "model/PaintWindow.h"
#include "model/ToolTipWindow.h"
#include "foundation/ui/ToolBar.h"
#include "model/ui/DialogServices.h"
#include "platform/UiServices.h"
#include "shell/CommandTable.h"
#include "shell/MainForm.h"
#include "shell/ui/DiagramView.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/ToolTipWindow.h"
#include "tests/support/ui/WindowManager.h"

namespace velix::ui {
namespace {

namespace fs = std::filesystem;

class PinValueWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    velix::test::TestApp();
    dir = fs::temp_directory_path() / ("velix_pinvalue_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ::chmod(dir.c_str(), 0700);
    BlockDialogServices().ToolLibraryFolder = VELIX_BINARY_DIR;  // the resource libraries
    if (!ToolResources().Loaded()) ToolResources().Load(QString(VELIX_BINARY_DIR));  // the tool pictures
    TMainWindow::TOptions options;
    options.ShowSplash = false;
    options.Ui = &ui;
    options.ReadSettings = false;
    window = std::make_unique<TMainWindow>(options);
    TMainForm& f = form();
    f.General.TempPath = dir.string();
    // A constant feeding a PT1.
    src = f.CreateBlock(306, false, false, false, -1, false);
    dst = f.CreateBlock(314, false, false, false, -1, false);
    src->xPos = 50, src->yPos = 50;
    dst->xPos = 250, dst->yPos = 50;
    auto* wire = new model::TConnection(&f, src, 1, RGB(0, 0, 255));
    wire->DestBlock = dst;
    wire->DestInput = 1;
    dst->Inputs[1] = {src, 1};
    f.ConnList.Add(wire);
    f.RoutesDirty = true;
    f.Modified = false;
    window->move(0, 0);
    window->resize(600, 400);
    window->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    window.reset();
    fs::remove_all(dir);
  }
  TMainForm& form() { return window->Form(); }
  TDiagramView* View() { return window->findChild<TDiagramView*>(); }
  model::TVeToolTipWnd& Tip() { return *form().PaintWindow->TipWindow; }
  TToolTipWindow* TipScreen() { return window->findChild<TToolTipWindow*>(); }
  bool TipShown() { return Tip().Visible || TipScreen()->isVisible(); }
  QPoint OverOutPin() { return View()->mapToGlobal(QPoint(src->xPos + src->Width - 2, src->yPos + src->OutputPinY(1))); }

  fs::path dir;
  TScriptedUiServices ui;
  std::unique_ptr<TMainWindow> window;
  model::TBlock *src = nullptr, *dst = nullptr;
};

// One run, driven from inside its own loop by a timer: each stage waits (by the run's own
// rounds, never by the clock) for the window's state it expects and then acts. A stage that
// never sees its state is noted and the run is stopped, so the test ends either way.
TEST_F(PinValueWindow, GoesWhenTheRunPausesOrEndsAndWhenThePointerLeavesTheCanvas) {
  TMainForm& f = form();
  f.ToolTipOutput = true;
  f.EndTime = 1e6L;
  f.StepSize = 0.1L;
  QCursor::setPos(OverOutPin());
  ASSERT_EQ(QApplication::widgetAt(QCursor::pos()), View()) << "the pointer is not over the canvas";

  struct Stage {
    const char* expected;
    std::function<bool()> reached;
    std::function<void()> then;
  };
  const std::vector<Stage> stages = {
      {"shown over the output pin", [&] { return TipShown() && Tip().PinnedBlock == 0; },
       [&] { window->Action(shell::kCmdPause)->trigger(); }},
      {"gone in the pause", [&] { return f.Paused && !TipShown() && Tip().PinnedBlock == -1; },
       [&] { window->Action(shell::kCmdPause)->trigger(); }},
      {"shown again after the pause", [&] { return !f.Paused && TipShown(); },
       [&] { QCursor::setPos(window->mapToGlobal(QPoint(300, 300)) + QPoint(600, 0)); }},
      {"gone when the pointer left the canvas", [&] { return !TipShown() && Tip().PinnedBlock == -1; },
       [&] { QCursor::setPos(OverOutPin()); }},
      {"shown when the pointer came back", [&] { return TipShown(); },
       [&] { window->Action(shell::kCmdStop)->trigger(); }},
  };
  std::size_t stage = 0;
  int rounds = 0;
  std::vector<std::string> missed;
  QTimer driver;
  driver.setInterval(5);
  QObject::connect(&driver, &QTimer::timeout, [&] {
    if (!f.Running || stage >= stages.size()) return;
    if (stages[stage].reached()) {
      stages[stage++].then();
      rounds = 0;
    } else if (++rounds > 400) {
      missed.push_back(stages[stage].expected);
      stage = stages.size();
      window->Action(shell::kCmdStop)->trigger();
    }
  });
  driver.start();
  window->UpdateControls();
  ASSERT_TRUE(window->Action(shell::kCmdStart)->isEnabled());
  window->Action(shell::kCmdStart)->trigger();
  driver.stop();
  EXPECT_FALSE(f.Running);
  for (const auto& box : ui.Boxes()) ADD_FAILURE() << "box: " << box.Text;
  EXPECT_TRUE(missed.empty()) << "never " << (missed.empty() ? "" : missed.front());
  EXPECT_EQ(stage, stages.size());
  // The run's end takes the window away with the pointer still on the pin.
  EXPECT_FALSE(TipShown());
  EXPECT_EQ(Tip().PinnedBlock, -1);
}

// Run by the next test on a virtual X server: the pin value window lies below the pointer over
// empty canvas; a real click there reaches the canvas (it deselects the selected block), and
// does not end in the window.
TEST(PinValueWindowClick, ReachesTheCanvasBeneath) {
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
  model::TBlock* block = form.CreateBlock(314, false, false, false, -1, false);
  block->xPos = 50;
  block->yPos = 50;
  window->resize(800, 600);
  window->show();
  ASSERT_TRUE(velix::test::ClickInto(window.get())) << "the window was not activated";
  auto* view = window->findChild<TDiagramView*>();
  ASSERT_NE(view, nullptr);
  block->Selected = true;
  const QPoint empty = view->mapToGlobal(QPoint(400, 300));
  model::TVeToolTipWnd& tip = *form.PaintWindow->TipWindow;
  auto* screen = window->findChild<TToolTipWindow*>();
  tip.ShowText("      1.500000");
  screen->MoveTo({empty.x() - 10, empty.y() - 5});
  tip.ShowNoActivate();
  ASSERT_TRUE(velix::test::WaitUntil([&] { return screen->isVisible() && screen->geometry().contains(empty); }));
  ASSERT_TRUE(velix::test::XDoTool({"mousemove", QString::number(empty.x()), QString::number(empty.y()), "click", "1"}));
  // Only the canvas deselects the block; a click the window kept never would.
  EXPECT_TRUE(velix::test::WaitUntil([&] { return !block->Selected; }, 5000));
  window.reset();
  velix::test::StopWindowManager(manager);
}

TEST(PinValueWindowClickOnX11, ReachesTheCanvasBeneath) {
  velix::test::TestApp();
  velix::test::RunUnderVirtualDisplay("PinValueWindowClick.ReachesTheCanvasBeneath");
}

}  // namespace
}  // namespace velix::ui
