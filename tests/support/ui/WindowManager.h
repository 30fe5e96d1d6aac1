#pragma once
// Tests under a real window manager (X11): the window manager started on the test's display, the
// stacking order it keeps, clicks given through xdotool, and the outer test that runs one test
// of the same program again on a private virtual X server. A test that needs this skips where
// xvfb-run, xdotool or openbox is missing.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

namespace velix::test {

// How long a wait for the window manager may last before the test gives up on it. It never
// decides a pass: a test passes only by the condition it waits for, and the limit only ends a
// wait that would otherwise never end (failing the test).
inline constexpr int kGiveUpMs = 60000;

// Serves events until `done` holds, giving up after limitMs.
inline bool WaitUntil(const std::function<bool()>& done, int limitMs = kGiveUpMs) {
  QElapsedTimer wait;
  wait.start();
  while (!done() && wait.elapsed() < limitMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

// Starts openbox on the display and waits until it has announced itself on the root window.
inline bool StartWindowManager(QProcess& manager) {
  manager.start(QStringLiteral("openbox"), {});
  if (!manager.waitForStarted(10000)) return false;
  return WaitUntil([] { return std::system("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'") == 0; });
}

inline void StopWindowManager(QProcess& manager) {
  manager.terminate();
  manager.waitForFinished(5000);
}

// The client windows from bottom to top, as the window manager stacks them.
inline std::vector<unsigned long> StackingOrder() {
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

// Whether the window manager stacks `top` above every one of `others` (false when one of them
// is not managed).
inline bool StackedAbove(QWidget* top, const std::vector<QWidget*>& others) {
  const std::vector<unsigned long> order = StackingOrder();
  const auto at = [&](QWidget* w) { return std::find(order.begin(), order.end(), w->winId()) - order.begin(); };
  const auto mine = at(top);
  if (mine >= static_cast<long>(order.size())) return false;
  for (QWidget* w : others)
    if (at(w) >= mine) return false;
  return true;
}

inline bool XDoTool(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral("xdotool"), args);
  return p.waitForFinished(10000) && p.exitCode() == 0;
}

// Clicks into the middle of a window until the window manager has activated it (and so raised
// it); a click it passed over is given again, which changes nothing once the window is active.
inline bool ClickInto(QWidget* window) {
  const QPoint inside = window->geometry().center();
  for (int click = 0; click < 20 && !window->isActiveWindow(); ++click) {
    if (!XDoTool({"mousemove", QString::number(inside.x()), QString::number(inside.y()), "click", "1"})) return false;
    WaitUntil([&] { return window->isActiveWindow(); }, 3000);
  }
  return window->isActiveWindow();
}

inline bool OnX11() { return QGuiApplication::platformName() == QStringLiteral("xcb"); }

// Runs the test `filter` of this program on a private virtual X server (with the xcb platform);
// it starts its own window manager there. Skips where the tools are missing.
inline void RunUnderVirtualDisplay(const char* filter) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1 && "
                  "command -v openbox >/dev/null 2>&1 && command -v xprop >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run, xdotool, xprop or openbox is not installed";
  // Test programs run side by side: each looks for a free server number from a base of its own,
  // so that two of them do not take the same number at once and share one display.
  // VELIX_TEST_DISPLAY_BASE gives the first number instead, where a machine keeps a range of
  // server numbers for one user.
  const char* givenBase = std::getenv("VELIX_TEST_DISPLAY_BASE");
  const QString base = givenBase != nullptr && *givenBase != '\0'
                           ? QString::fromUtf8(givenBase)
                           : QString::number(100 + QCoreApplication::applicationPid() % 800);
  // xvfb-run keeps its server's authority file in the temporary folder and cannot take a folder
  // whose name holds a blank: it gets /tmp, the test program the temporary folder it was given.
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  const QString tmp = env.value(QStringLiteral("TMPDIR"));
  env.insert(QStringLiteral("TMPDIR"), QStringLiteral("/tmp"));
  // The one test named runs whole: a sharded run of the outer program must not shard the inner
  // one, where the test could fall into another shard and the run would hold none.
  for (const char* shard : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE"})
    env.remove(QString::fromLatin1(shard));
  p.setProcessEnvironment(env);
  QStringList args = {QStringLiteral("-a"), QStringLiteral("-n"), base, QStringLiteral("env"), QStringLiteral("QT_QPA_PLATFORM=xcb")};
  if (!tmp.isEmpty()) args << QStringLiteral("TMPDIR=") + tmp;
  args << QCoreApplication::applicationFilePath() << QStringLiteral("--gtest_filter=") + QString::fromUtf8(filter);
  p.start(QStringLiteral("xvfb-run"), args);
  ASSERT_TRUE(p.waitForFinished(120000));
  const QString out = QString::fromUtf8(p.readAllStandardOutput());
  EXPECT_EQ(p.exitCode(), 0) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test"))) << out.toStdString();
}

}  // namespace velix::test
