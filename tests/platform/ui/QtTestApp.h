#pragma once
// One QApplication for the whole test executable, made on first use (tests run with
// QT_QPA_PLATFORM=offscreen), guarded at its event dispatch as the program is.
#include <QApplication>

#include "platform/ui/GuardedApplication.h"

namespace velix::test {

inline QApplication& TestApp() {
  static int argc = 1;
  static char name[] = "velix-test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = qobject_cast<QApplication*>(QCoreApplication::instance())
                                 ? qobject_cast<QApplication*>(QCoreApplication::instance())
                                 : new velix::ui::TGuardedApplication(argc, argv);
  return *app;
}

}  // namespace velix::test
