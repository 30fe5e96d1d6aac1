// The examples opened in the runtime program (plug-ins beside the program): every display window
// is stored shown and comes up shown; on X11 with a window manager a window's frame (title bar
// included) stands at the stored place, and a second system opened after the first leaves no
// window titled after the first.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "blocks/display/OutputBlock.h"
#include "shell/ui/RTControlForm.h"
#include "tests/frontend/ui/RuntimeFixture.h"

namespace velix::ui {
namespace {

namespace fs = std::filesystem;
using namespace velix::ui::test;

const fs::path kExamples = fs::path(VELIX_SOURCE_DIR) / "examples";

std::vector<fs::path> ExampleFiles() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(kExamples)) {
    std::string ext = entry.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), ::toupper);
    if (ext == ".BSY") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

struct TShownWindow {
  display::TOutputBlock* Block;
  QWidget* Window;
};

// The output blocks of the open system with their windows.
std::vector<TShownWindow> DisplayWindows(TMainForm& form) {
  std::vector<TShownWindow> windows;
  for (int i = 0; i < form.BlockList.Count(); ++i)
    if (auto* b = dynamic_cast<display::TOutputBlock*>(form.BlockList.Get(i)))
      windows.push_back({b, dynamic_cast<QWidget*>(b->View())});
  return windows;
}

class ExampleWindowsTest : public RuntimeTest {
 protected:
  // The program started on `example`, its plug-ins found beside it.
  TMainWindow& Open(const fs::path& example) {
    program.reset();
    TMainWindow::TOptions options;
    options.ShowSplash = false;
    options.Clock = &clock;
    options.Priorities = &priorities;
    options.Ui = &ui;
    options.ReadSettings = false;
    options.ProgramDir = std::string(VELIX_BINARY_DIR) + "/";
    program = std::make_unique<TRuntimeProgram>();
    program->Start(options, {example.string()}, "-");
    QCoreApplication::processEvents();
    return *program->Main;
  }
  TFakeClock clock;
};

TEST_F(ExampleWindowsTest, EveryExampleShowsItsDisplayWindows) {
  int windows = 0;
  for (const fs::path& file : ExampleFiles()) {
    TMainForm& f = Open(file).Form();
    ASSERT_GT(f.BlockList.Count(), 0) << file.filename();
    for (const TShownWindow& w : DisplayWindows(f)) {
      ++windows;
      const std::string what = file.filename().string() + ": " + w.Block->BlockName;
      EXPECT_EQ(w.Block->WindowMinimized, 0) << what << " is stored minimised";
      ASSERT_NE(w.Window, nullptr) << what;
      EXPECT_TRUE(w.Window->isVisible() && !w.Window->isMinimized()) << what;
    }
  }
  EXPECT_GE(windows, 15);
}

// What the window system shows as the title of a window (X11 only).
std::string ShownTitle(QWidget* w) {
  QProcess p;
  p.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), QString::number(w->winId())});
  p.waitForFinished(10000);
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed().toStdString();
}

// The title of the window the window manager holds active (X11 only).
std::string ActiveWindowName() {
  QProcess p;
  p.start(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow"), QStringLiteral("getwindowname")});
  p.waitForFinished(10000);
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed().toStdString();
}

// The client windows from bottom to top, as the window manager stacks them.
std::vector<unsigned long> StackingOrder() {
  QProcess p;
  p.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
  p.waitForFinished(10000);
  std::vector<unsigned long> ids;
  const QString text = QString::fromUtf8(p.readAllStandardOutput());
  for (const QString& part : text.mid(text.indexOf('#') + 1).split(',')) {
    bool ok = false;
    const unsigned long id = part.trimmed().toULong(&ok, 16);
    if (ok) ids.push_back(id);
  }
  return ids;
}

// Run by the next test on a virtual X server with a window manager: the window system shows
// each window's own caption and nothing after it (no application or system name appended, so
// no window keeps the name of a system opened before), and a window stored at the top edge has
// its frame there, the title bar on the screen.
TEST_F(ExampleWindowsTest, TitlesAndFramesUnderAWindowManager) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "needs a real display";
  QProcess manager;
  manager.start(QStringLiteral("openbox"), {});
  ASSERT_TRUE(manager.waitForStarted(10000));
  // Until the window manager has announced itself on the root window (the guard only ends a
  // wait that would never end).
  auto managerUp = [] {
    return std::system("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'") == 0;
  };
  QElapsedTimer wait;
  wait.start();
  while (!managerUp() && wait.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  ASSERT_TRUE(managerUp()) << "the window manager did not start";
  TMainWindow& m = Open(kExamples / "PT2.BSY");
  ASSERT_TRUE(m.Form().OpenSystemFile((kExamples / "PLOTS.BSY").string(), false, false));
  m.UpdateControls();
  const std::vector<TShownWindow> windows = DisplayWindows(m.Form());
  ASSERT_EQ(windows.size(), 7u);
  const QStringList atTop = {QStringLiteral("Frequenzgang"), QStringLiteral("Spektrum"), QStringLiteral("Trajektorie"),
                             QStringLiteral("Balken")};
  // Until the windows stored at the top edge are framed and placed (the guard only ends a wait
  // that would never end).
  auto placed = [&] {
    for (const TShownWindow& w : windows)
      if (atTop.contains(QString::fromStdString(w.Block->BlockName)) &&
          (w.Window->frameGeometry().top() != 0 || w.Window->geometry().top() <= 0))
        return false;
    return true;
  };
  wait.restart();
  while (!placed() && wait.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  int checked = 0;
  for (const TShownWindow& w : windows) {
    const std::string title = ShownTitle(w.Window);
    EXPECT_EQ(title, w.Window->windowTitle().toStdString());
    EXPECT_NE(title.find(w.Block->BlockName), std::string::npos) << title;
    EXPECT_EQ(title.find(".BSY"), std::string::npos) << title;
    if (!atTop.contains(QString::fromStdString(w.Block->BlockName))) continue;
    ++checked;
    EXPECT_EQ(w.Window->frameGeometry().top(), 0) << w.Block->BlockName;
    EXPECT_GT(w.Window->geometry().top(), 0) << w.Block->BlockName << ": the title bar above the client";
  }
  EXPECT_EQ(checked, 4);

  // Without a notification area the stand-in for its icon is the way back to the hidden panel:
  // it stays above the display windows, which stay on top too and were shown after it.
  QWidget* standIn = m.ControlPanel() ? m.ControlPanel()->TrayStandIn() : nullptr;
  ASSERT_NE(standIn, nullptr);
  auto standInOnTop = [&] {
    const std::vector<unsigned long> order = StackingOrder();
    const auto at = [&](QWidget* w) { return std::find(order.begin(), order.end(), w->winId()) - order.begin(); };
    const auto top = at(standIn);
    if (top >= static_cast<long>(order.size())) return false;
    for (const TShownWindow& w : windows)
      if (at(w.Window) >= top) return false;
    return true;
  };
  wait.restart();
  while (!standInOnTop() && wait.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_TRUE(standInOnTop());

  // It stays there when a display window is clicked (the window manager raises the window it
  // activates) and when that window is dragged by its title bar over the stand-in.
  QWidget* clicked = windows.front().Window;
  const auto xdotool = [](const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    return p.waitForFinished(10000) && p.exitCode() == 0;
  };
  const QPoint inside = clicked->geometry().center();
  // Until the click has activated the window (and so raised it); a click the window manager
  // passed over is given again, which changes nothing once the window is active.
  for (int click = 0; click < 20 && !clicked->isActiveWindow(); ++click) {
    ASSERT_TRUE(xdotool({"mousemove", QString::number(inside.x()), QString::number(inside.y()), "click", "1"}));
    wait.restart();
    while (!clicked->isActiveWindow() && wait.elapsed() < 3000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  ASSERT_TRUE(clicked->isActiveWindow()) << "active: " << ActiveWindowName();
  wait.restart();
  while (!standInOnTop() && wait.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_TRUE(standInOnTop()) << "after a click into a display window";

  const QRect frame = clicked->frameGeometry();
  const QPoint title(frame.left() + 40, frame.top() + (clicked->geometry().top() - frame.top()) / 2);
  const QPoint target = standIn->frameGeometry().topLeft() + (title - frame.topLeft());
  ASSERT_TRUE(xdotool({"mousemove", QString::number(title.x()), QString::number(title.y()), "mousedown", "1"}));
  ASSERT_TRUE(xdotool({"mousemove", QString::number((title.x() + target.x()) / 2), QString::number(target.y() + 20)}));
  ASSERT_TRUE(xdotool({"mousemove", QString::number(target.x()), QString::number(target.y()), "mouseup", "1"}));
  wait.restart();  // until the window has come over the stand-in
  while (!clicked->frameGeometry().intersects(standIn->frameGeometry()) && wait.elapsed() < 60000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_TRUE(clicked->frameGeometry().intersects(standIn->frameGeometry()));
  wait.restart();
  while (!standInOnTop() && wait.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_TRUE(standInOnTop()) << "after a display window was moved over it";
  program.reset();
  manager.terminate();
  manager.waitForFinished(5000);
}

TEST(ExampleWindowsOnX11, TitlesAndFramesUnderAWindowManager) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1 && command -v openbox >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run, xdotool or openbox is not installed";
  velix::test::TestApp();
  QProcess p;
  p.start(QStringLiteral("xvfb-run"),
          {QStringLiteral("-a"), QStringLiteral("env"), QStringLiteral("QT_QPA_PLATFORM=xcb"),
           QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_filter=ExampleWindowsTest.TitlesAndFramesUnderAWindowManager")});
  ASSERT_TRUE(p.waitForFinished(120000));
  const QString out = QString::fromUtf8(p.readAllStandardOutput());
  EXPECT_EQ(p.exitCode(), 0) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test"))) << out.toStdString();
}

}  // namespace
}  // namespace velix::ui
