// The key state the key-state element polls. Keys pressed in the program's windows are tracked
// (auto-repeat releases are no releases); on X11 a key held while no window of the program has
// the focus is seen through the server's key map (run under xvfb-run with QT_QPA_PLATFORM=xcb;
// xdotool holds the key). Offscreen the server part is skipped.
#include "animation/elements/operator/ui/KeyStateTracker.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QWidget>

#include <X11/keysym.h>

namespace velix::anx {
namespace {

QApplication& App() {
  static int argc = 1;
  static char name[] = "test_animation_ui";
  static char* argv[] = {name, nullptr};
  static QApplication* app = QApplication::instance() != nullptr
                                 ? static_cast<QApplication*>(QApplication::instance())
                                 : new QApplication(argc, argv);
  return *app;
}

void Send(QWidget& w, QEvent::Type type, int key, bool repeat) {
  QKeyEvent e(type, key, Qt::NoModifier, QString(), repeat);
  QApplication::sendEvent(&w, &e);
}

TEST(KeyState, OwnWindowsTrackHeldKeysAcrossTheRepeat) {
  App();
  TKeyStateTracker keys;
  QWidget w;
  Send(w, QEvent::KeyPress, Qt::Key_C, false);
  EXPECT_TRUE(keys.IsHeldInOwnWindows('C'));
  Send(w, QEvent::KeyRelease, Qt::Key_C, true);  // the repeat's release
  EXPECT_TRUE(keys.IsKeyDown('C'));
  Send(w, QEvent::KeyPress, Qt::Key_C, true);
  Send(w, QEvent::KeyRelease, Qt::Key_C, false);
  EXPECT_FALSE(keys.IsHeldInOwnWindows('C'));
  EXPECT_FALSE(keys.IsKeyDown(0));
  const struct {
    int32_t Code;
    uint32_t Sym;
  } syms[] = {{'A', XK_a}, {'Z', XK_z}, {'7', XK_7}, {112, XK_F1}, {13, XK_Return},
              {32, XK_space}, {37, XK_Left}, {16, XK_Shift_L}, {97, XK_KP_1}, {0, 0}};
  for (const auto& s : syms) EXPECT_EQ(X11KeySymOf(s.Code), s.Sym) << s.Code;
}

TEST(KeyState, HeldWhileAnotherProgramHasTheFocusOnX11) {
  App();
  if (QGuiApplication::platformName() != QStringLiteral("xcb"))
    GTEST_SKIP() << "the server's key map exists on X11 only";
  TKeyStateTracker keys;
  auto xdotool = [](const char* action) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), {QString::fromLatin1(action), QStringLiteral("c")});
    return p.waitForFinished(10000) && p.exitCode() == 0;
  };
  ASSERT_TRUE(xdotool("keydown"));
  EXPECT_FALSE(keys.IsHeldInOwnWindows('C'));  // no window of ours has the focus
  EXPECT_TRUE(keys.IsKeyDown('C'));
  EXPECT_FALSE(keys.IsKeyDown('D'));
  ASSERT_TRUE(xdotool("keyup"));
  EXPECT_FALSE(keys.IsKeyDown('C'));
}

}  // namespace
}  // namespace velix::anx
