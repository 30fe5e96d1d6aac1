// The examples opened in the runtime program (plug-ins beside the program): every display window
// is stored shown and comes up shown; on X11 with a window manager a window's frame (title bar
// included) stands at the stored place, a second system opened after the first leaves no
// window titled after the first, and a window stored minimised stays minimised.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "blocks/display/OutputBlock.h"
#include "foundation/StringLibrary.h"
#include "shell/ui/RTControlForm.h"
#include "tests/frontend/ui/RuntimeFixture.h"
#include "tests/support/ui/WindowManager.h"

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
  TMainWindow& Open(const fs::path& example, bool readSettings = false) {
    return StartWithPlugIns(&clock, {example.string()}, "-", readSettings);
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

// Run by the next test on a virtual X server with a window manager: the window system shows
// each window's own caption and nothing after it (no application or system name appended, so
// no window keeps the name of a system opened before), and a window stored at the top edge has
// its frame there, the title bar on the screen.
TEST_F(ExampleWindowsTest, TitlesAndFramesUnderAWindowManager) {
  if (!velix::test::OnX11()) GTEST_SKIP() << "needs a real display";
  QProcess manager;
  ASSERT_TRUE(velix::test::StartWindowManager(manager)) << "the window manager did not start";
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
  velix::test::WaitUntil(placed);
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
  std::vector<QWidget*> displayWindows;
  for (const TShownWindow& w : windows) displayWindows.push_back(w.Window);
  auto standInOnTop = [&] { return velix::test::StackedAbove(standIn, displayWindows); };
  EXPECT_TRUE(velix::test::WaitUntil(standInOnTop));

  // It stays there when a display window is clicked (the window manager raises the window it
  // activates) and when that window is dragged by its title bar over the stand-in.
  QWidget* clicked = windows.front().Window;
  const auto xdotool = velix::test::XDoTool;
  ASSERT_TRUE(velix::test::ClickInto(clicked)) << "active: " << ActiveWindowName();
  EXPECT_TRUE(velix::test::WaitUntil(standInOnTop)) << "after a click into a display window";

  const QRect frame = clicked->frameGeometry();
  const QPoint title(frame.left() + 40, frame.top() + (clicked->geometry().top() - frame.top()) / 2);
  const QPoint target = standIn->frameGeometry().topLeft() + (title - frame.topLeft());
  ASSERT_TRUE(xdotool({"mousemove", QString::number(title.x()), QString::number(title.y()), "mousedown", "1"}));
  ASSERT_TRUE(xdotool({"mousemove", QString::number((title.x() + target.x()) / 2), QString::number(target.y() + 20)}));
  ASSERT_TRUE(xdotool({"mousemove", QString::number(target.x()), QString::number(target.y()), "mouseup", "1"}));
  // until the window has come over the stand-in
  ASSERT_TRUE(velix::test::WaitUntil([&] { return clicked->frameGeometry().intersects(standIn->frameGeometry()); }));
  EXPECT_TRUE(velix::test::WaitUntil(standInOnTop)) << "after a display window was moved over it";

  // The control panel stays on top as well: brought back, it lies on the screen above the
  // display windows, and a click into the display window it overlaps does not bury it.
  TRTControlForm* panel = m.ControlPanel();
  panel->Restore();
  ASSERT_TRUE(velix::test::WaitUntil([&] { return panel->isVisible(); }));
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_TRUE(screen.contains(panel->frameGeometry().topLeft()) && screen.contains(panel->geometry().bottomRight()))
      << "the panel lies off the screen";
  auto panelOnTop = [&] { return velix::test::StackedAbove(panel, displayWindows); };
  EXPECT_TRUE(velix::test::WaitUntil(panelOnTop)) << "the panel came up under a display window";
  QWidget* under = nullptr;
  for (QWidget* w : displayWindows)
    if (w->frameGeometry().intersects(panel->frameGeometry())) under = w;
  if (!under) under = displayWindows.back();
  ASSERT_TRUE(velix::test::ClickInto(under)) << "active: " << ActiveWindowName();
  EXPECT_TRUE(velix::test::WaitUntil(panelOnTop)) << "after a click into a display window";
  program.reset();
  velix::test::StopWindowManager(manager);
}

TEST(ExampleWindowsOnX11, TitlesAndFramesUnderAWindowManager) {
  velix::test::TestApp();
  velix::test::RunUnderVirtualDisplay("ExampleWindowsTest.TitlesAndFramesUnderAWindowManager");
}

// What the window system keeps as a window's state ("Normal", "Iconic"; X11 only).
std::string ShownState(QWidget* w) {
  QProcess p;
  p.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(w->winId()), QStringLiteral("WM_STATE")});
  p.waitForFinished(10000);
  const QString text = QString::fromUtf8(p.readAllStandardOutput());
  const int at = text.indexOf(QStringLiteral("window state:"));
  return at < 0 ? std::string() : text.mid(at + 13).section('\n', 0, 0).trimmed().toStdString();
}

// Run by the next test: a display window stored minimised comes up minimised under a window
// manager (not shown normal a moment later), and the system saved after that still says so.
TEST_F(ExampleWindowsTest, StoredMinimisedStaysMinimisedUnderAWindowManager) {
  if (!velix::test::OnX11()) GTEST_SKIP() << "needs a real display";
  QProcess manager;
  ASSERT_TRUE(velix::test::StartWindowManager(manager)) << "the window manager did not start";
  // The example with its time plot's window group saying minimised.
  const std::string normal = "1   1   1   0 80 80 560 400", minimised = "1   1   1   1 80 80 560 400";
  std::string text;
  {
    std::ifstream in(kExamples / "PT2.BSY", std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  const size_t group = text.find(normal);
  ASSERT_NE(group, std::string::npos);
  text.replace(group, normal.size(), minimised);
  const fs::path file = fs::current_path() / "PT2M.BSY";
  std::ofstream(file, std::ios::binary) << text;

  TMainWindow& m = Open(file);
  display::TOutputBlock* plot = nullptr;
  QWidget* window = nullptr;
  for (const TShownWindow& w : DisplayWindows(m.Form()))
    if (w.Block->BlockName == "Zeitverlauf") plot = w.Block, window = w.Window;
  ASSERT_NE(window, nullptr);
  // Until the window manager has taken the window in (it gave it a frame) and holds it iconic: a
  // window it mapped normal stays so and ends the wait failed.
  auto framed = [&] {
    QProcess p;
    p.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window->winId()), QStringLiteral("_NET_FRAME_EXTENTS")});
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput()).contains('=');
  };
  EXPECT_TRUE(velix::test::WaitUntil(framed)) << "the window manager did not frame the window";
  EXPECT_TRUE(velix::test::WaitUntil([&] { return ShownState(window) == "Iconic"; })) << ShownState(window);
  EXPECT_TRUE(window->isMinimized());
  EXPECT_TRUE(plot->Window.Minimized);

  // Saved, the group says minimised again.
  const fs::path saved = fs::current_path() / "SAVED.BSY";
  ASSERT_TRUE(m.Form().SaveAs(saved.string()));
  std::ifstream in(saved, std::ios::binary);
  const std::string written{std::istreambuf_iterator<char>(in), {}};
  EXPECT_NE(written.find(minimised), std::string::npos) << "the time plot's window group is not written minimised";
  EXPECT_EQ(ShownState(window), "Iconic");
  program.reset();
  velix::test::StopWindowManager(manager);
}

TEST(ExampleWindowsOnX11, StoredMinimisedStaysMinimisedUnderAWindowManager) {
  velix::test::TestApp();
  velix::test::RunUnderVirtualDisplay("ExampleWindowsTest.StoredMinimisedStaysMinimisedUnderAWindowManager");
}

// Run by the next test: the stand-in for the icon stays above a display window while the block
// dialog that a double click into that window opened is open, the display window lying over the
// stand-in (the click activates the display window, and the dialog belongs to the hidden main
// window, so the window manager lifts the display window with the dialog).
TEST_F(ExampleWindowsTest, StandInStaysAboveADisplayWindowWhileItsDialogIsOpen) {
  if (!velix::test::OnX11()) GTEST_SKIP() << "needs a real display";
  QProcess manager;
  ASSERT_TRUE(velix::test::StartWindowManager(manager)) << "the window manager did not start";
  TMainWindow& m = Open(kExamples / "PT2.BSY");
  QWidget* standIn = m.ControlPanel() ? m.ControlPanel()->TrayStandIn() : nullptr;
  ASSERT_NE(standIn, nullptr);
  QWidget* window = nullptr;
  for (const TShownWindow& w : DisplayWindows(m.Form()))
    if (w.Block->BlockName == "Zeitverlauf") window = w.Window;
  ASSERT_NE(window, nullptr);
  auto framed = [](QWidget* w) { return w->isVisible() && w->frameGeometry() != w->geometry(); };
  ASSERT_TRUE(velix::test::WaitUntil([&] { return framed(window) && framed(standIn); }));
  // The display window over the stand-in, its middle free of it.
  window->move(standIn->frameGeometry().topLeft() - QPoint(40, 20));
  ASSERT_TRUE(velix::test::WaitUntil([&] { return window->frameGeometry().intersects(standIn->frameGeometry()); }));
  auto standInOnTop = [&] { return velix::test::StackedAbove(standIn, {window}); };
  ASSERT_TRUE(velix::test::WaitUntil(standInOnTop));
  const QPoint inside = window->geometry().center() + QPoint(0, window->height() / 4);
  ASSERT_FALSE(standIn->frameGeometry().contains(inside));
  // While the dialog is open: the stacking looked at until the stand-in has stood above the
  // display window for twenty looks on end (or the guard ends the wait), then the dialog closed.
  int looks = 0, dialogs = 0;
  bool ended = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || dialog->windowHandle() == nullptr || !dialog->windowHandle()->isExposed()) return;
    looks = standInOnTop() ? looks + 1 : 0;
    if (looks < 20 && !ended) return;
    ++dialogs;
    dialog->reject();
  });
  watch.start(50);
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&] { ended = true; });
  guard.start(velix::test::kGiveUpMs);
  ASSERT_TRUE(velix::test::XDoTool({"mousemove", QString::number(inside.x()), QString::number(inside.y()), "click",
                                    "--repeat", "2", "--delay", "80", "1"}));
  EXPECT_TRUE(velix::test::WaitUntil([&] { return dialogs > 0 && QApplication::activeModalWidget() == nullptr; }))
      << "no block dialog came";
  watch.stop();
  EXPECT_GE(looks, 20) << "the stand-in went under the display window while its dialog was open";
  program.reset();
  velix::test::StopWindowManager(manager);
}

TEST(ExampleWindowsOnX11, StandInStaysAboveADisplayWindowWhileItsDialogIsOpen) {
  velix::test::TestApp();
  velix::test::RunUnderVirtualDisplay("ExampleWindowsTest.StandInStaysAboveADisplayWindowWhileItsDialogIsOpen");
}

// Run by the next test: a display window opens at the size its record stores, every time, under a
// window manager, and the record keeps that size (the manager's answers to the window's first
// appearance are not taken as the user's). Opened again and again, as the examples are.
TEST_F(ExampleWindowsTest, DisplayWindowsOpenAtTheirStoredSizeUnderAWindowManager) {
  if (!velix::test::OnX11()) GTEST_SKIP() << "needs a real display";
  QProcess manager;
  ASSERT_TRUE(velix::test::StartWindowManager(manager)) << "the window manager did not start";
  const int opens = std::getenv("VELIX_FULL_SWEEP") != nullptr ? 40 : 8;
  for (int open = 1; open <= opens; ++open) {
    TMainWindow& m = Open(kExamples / "BEDIENEN.BSY");
    display::TOutputBlock* plot = nullptr;
    QWidget* window = nullptr;
    for (const TShownWindow& w : DisplayWindows(m.Form()))
      if (w.Block->BlockName == "Verlauf") plot = w.Block, window = w.Window;
    ASSERT_NE(window, nullptr);
    // Until the window manager has framed the window, then a while for its later answers.
    ASSERT_TRUE(velix::test::WaitUntil([&] { return window->frameGeometry() != window->geometry(); }));
    velix::test::WaitUntil([] { return false; }, 300);
    EXPECT_EQ(window->size(), QSize(560, 380)) << "open " << open;
    EXPECT_EQ(plot->Window.Width, 560) << "open " << open;
    EXPECT_EQ(plot->Window.Height, 380) << "open " << open;
    if (HasFailure()) break;
  }
  program.reset();
  velix::test::StopWindowManager(manager);
}

TEST(ExampleWindowsOnX11, DisplayWindowsOpenAtTheirStoredSizeUnderAWindowManager) {
  velix::test::TestApp();
  velix::test::RunUnderVirtualDisplay("ExampleWindowsTest.DisplayWindowsOpenAtTheirStoredSizeUnderAWindowManager");
}

// Run by the next test: the control panel's Left/Top from the settings are the corner of its
// frame, title bar included, not of its client area under the title bar; a second start with the
// same settings puts it at the same place (it does not creep by the title bar's height).
TEST_F(ExampleWindowsTest, ControlPanelFrameAtItsStoredPlaceUnderAWindowManager) {
  if (!velix::test::OnX11()) GTEST_SKIP() << "needs a real display";
  QProcess manager;
  ASSERT_TRUE(velix::test::StartWindowManager(manager)) << "the window manager did not start";
  const fs::path config = fs::current_path() / "config";
  fs::create_directories(config / "Tessor Engineering");
  std::ofstream(config / "Tessor Engineering" / "Registry.ini")
      << "[Software\\Tessor Engineering\\Kontrix 6\\VELIX\\Runtime Settings]\nLeft=300\nTop=200\n";
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);  // this process runs only this test
  const QPoint stored(300, 200);
  for (int start = 1; start <= 2; ++start) {
    TMainWindow& m = Open(kExamples / "PT2.BSY", true);
    ASSERT_EQ(QPoint(m.Form().ControlPanelLeft, m.Form().ControlPanelTop), stored);
    TRTControlForm* panel = m.ControlPanel();
    ASSERT_NE(panel, nullptr);
    panel->Restore();
    // Until the window manager has framed the panel (its frame is its client area until then),
    // then until the frame stands at the stored place (a panel put there stays; the guard ends
    // the wait for one that stands elsewhere).
    ASSERT_TRUE(velix::test::WaitUntil([&] { return panel->frameGeometry() != panel->geometry(); }));
    const bool placed = velix::test::WaitUntil([&] { return panel->frameGeometry().topLeft() == stored; }, 10000);
    ASSERT_TRUE(placed) << "start " << start << ": frame at " << panel->frameGeometry().x() << ","
                        << panel->frameGeometry().y() << ", client at " << panel->geometry().x() << ","
                        << panel->geometry().y();
    EXPECT_GT(panel->geometry().top(), stored.y()) << "the title bar above the client";
    // Hidden to the tray and back, it stays there.
    panel->MoveToTray();
    panel->Restore();
    EXPECT_TRUE(velix::test::WaitUntil([&] { return panel->isVisible() && panel->frameGeometry().topLeft() == stored; }, 10000))
        << "start " << start << ": frame at " << panel->frameGeometry().x() << "," << panel->frameGeometry().y()
        << " after the tray";
  }
  program.reset();
  velix::test::StopWindowManager(manager);
}

TEST(ExampleWindowsOnX11, ControlPanelFrameAtItsStoredPlaceUnderAWindowManager) {
  velix::test::TestApp();
  velix::test::RunUnderVirtualDisplay("ExampleWindowsTest.ControlPanelFrameAtItsStoredPlaceUnderAWindowManager");
}

// ---- records kept whole ------------------------------------------------------------------------

std::string Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The system files of the examples and of the suite's fixtures.
std::vector<fs::path> SystemFilesToSweep() {
  std::vector<fs::path> files = ExampleFiles();
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(VELIX_TEST_DATA))) {
    std::string ext = entry.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), ::toupper);
    if (entry.is_regular_file() && ext == ".BSY") files.push_back(entry.path());
  }
  return files;
}

// The day a versioned file was saved on, so that a save gives it again: its header's fifth line
// holds the day plus the access mode of the fourth.
std::optional<int32_t> SavedDay(const std::string& bytes) {
  std::istringstream in(bytes);
  std::string line, mode;
  for (int k = 0; k < 5 && std::getline(in, line); ++k)
    if (k == 3) mode = line;
  try {
    return std::stoi(line) - std::stoi(mode);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// The lines of a file (CR LF).
std::vector<std::string> LinesOf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::istringstream in(bytes);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Whether a line holds integers only (a window's place and size, as a shown window gives it back).
bool IntegersOnly(const std::string& line) {
  return line.find_first_not_of("-0123456789 \r") == std::string::npos && line.find_first_of("0123456789") != std::string::npos;
}

// A saved file holds every line the original held, the same but for a plug-in's library line
// stored as "X.DLL", written as the path of the library the program bound for it ("/.../X.so"),
// and a display window's place and size, which the window shown here gives back.
::testing::AssertionResult SameRecords(const std::string& saved, const std::string& original) {
  const std::vector<std::string> s = LinesOf(saved), o = LinesOf(original);
  if (s.size() != o.size())
    return ::testing::AssertionFailure() << s.size() << " lines written, " << o.size() << " read";
  for (size_t k = 0; k < s.size(); ++k) {
    if (s[k] == o[k] || (IntegersOnly(s[k]) && IntegersOnly(o[k]))) continue;
    const size_t dot = o[k].rfind(".DLL\r");
    const std::string stem = dot == std::string::npos ? std::string() : o[k].substr(0, dot);
    const bool bound = !stem.empty() && s[k].size() > stem.size() + 5 && s[k].front() == '/' &&
                       s[k].compare(s[k].size() - stem.size() - 5, stem.size() + 5, "/" + stem + ".so\r") == 0;
    if (!bound) return ::testing::AssertionFailure() << "line " << k + 1 << ": '" << s[k] << "' for '" << o[k] << "'";
  }
  return ::testing::AssertionSuccess();
}

// Every example and every system file of the suite's fixtures, opened by the program as main()
// starts it, its plug-ins beside it, and saved under another name: a second save gives the same
// bytes, and an example (written by the program's own writer) comes back byte for byte. Then the
// same file with every plug-in library it names renamed away: the save is refused with message
// 1547 and leaves no file, or it writes every line the file held (only the library's name
// changed). Among them ANX_OPERATOR.BSY, whose picture was once dropped without a word.
TEST_F(ExampleWindowsTest, EveryExampleAndFixtureSavesBackWhatItRead) {
  // The program's texts lie beside RTVelix, which this test process is not.
  ASSERT_TRUE(LoadStringLibrary(std::string(VELIX_BINARY_DIR) + "/KXSTRING6.txt"));
  struct TTexts {
    ~TTexts() { FreeStringLibrary(); }
  } texts;
  TMainWindow& w = Open(kExamples / "PT2.BSY");
  TMainForm& f = w.Form();
  const fs::path out = dir / "saved";
  fs::create_directories(out);
  int opened = 0, refusedWithout = 0, keptWithout = 0;
  for (const fs::path& file : SystemFilesToSweep()) {
    SCOPED_TRACE(file.string());
    const std::string original = Bytes(file);
    const std::optional<int32_t> day = SavedDay(original);
    f.CurrentDayNumber = [day] { return day.value_or(40000); };
    if (!f.OpenSystemFile(file.string(), false, true)) continue;  // a damaged fixture, refused
    ++opened;
    if (f.PluginDataSkipped) continue;  // a fixture that drops values on purpose: not saved
    const fs::path first = out / "eins.bsy", second = out / "zwei.bsy";
    ASSERT_TRUE(f.SaveAs(first.string()));
    ASSERT_TRUE(f.OpenSystemFile(first.string(), false, true));
    ASSERT_TRUE(f.SaveAs(second.string()));
    EXPECT_EQ(Bytes(second), Bytes(first));
    if (file.parent_path() == kExamples) {
      EXPECT_TRUE(SameRecords(Bytes(first), original));
    }

    // Every library line of a plug-in beside the program renamed to one that is not there.
    std::string without = original;
    bool renamed = false;
    for (const char* library : {"ANX", "RELVO", "PT1LIM"}) {
      const std::string line = std::string("\r\n") + library + ".DLL\r\n";
      for (size_t at = without.find(line); at != std::string::npos; at = without.find(line, at + 1)) {
        without.replace(at, line.size(), std::string("\r\n") + library + "FEHLT.DLL\r\n");
        renamed = true;
      }
    }
    if (!renamed) continue;
    const fs::path missing = out / ("ohne_" + file.filename().string());
    std::ofstream(missing, std::ios::binary) << without;
    const size_t boxes = ui.Boxes().size();
    ASSERT_TRUE(f.OpenSystemFile(missing.string(), false, true));
    const fs::path saved = out / "ohne_gespeichert.bsy";
    fs::remove(saved);
    if (f.PluginDataSkipped) {
      ++refusedWithout;
      EXPECT_FALSE(f.SaveAs(saved.string()));
      EXPECT_FALSE(fs::exists(saved));
      int told = 0;  // message 1547 after the read and at the save
      std::string shown;
      for (size_t k = boxes; k < ui.Boxes().size(); ++k) {
        told += ui.Boxes()[k].Text.find("übersprungen") != std::string::npos;
        shown += ui.Boxes()[k].Text + "\n";
      }
      EXPECT_EQ(told, 2) << shown;
    } else {
      ++keptWithout;
      ASSERT_TRUE(f.SaveAs(saved.string()));
      EXPECT_EQ(Bytes(saved), without);
    }
  }
  EXPECT_GE(opened, 30);
  // Five animation examples, the PLC block and the plug-in example: each plug-in writes data
  // lines that only it reads, so each save is refused.
  EXPECT_EQ(refusedWithout, 7);
  EXPECT_EQ(keptWithout, 0);

  // The operator picture with its library renamed, on the program's command line: saved under
  // another name, refused, and nothing written.
  TMainForm& g = Open(out / "ohne_ANX_OPERATOR.BSY").Form();
  ASSERT_EQ(g.SystemFileName, (out / "ohne_ANX_OPERATOR.BSY").string());
  EXPECT_TRUE(g.PluginDataSkipped);
  EXPECT_FALSE(g.SaveAs((out / "anderer Name.bsy").string()));
  EXPECT_FALSE(fs::exists(out / "anderer Name.bsy"));
}

}  // namespace
}  // namespace velix::ui
