/*
 * Every event passes first through the control conventions, then Qt's own dispatch; an exception
 * from either is counted and reported, and the event counts as not handled.
 */
#include "platform/ui/GuardedApplication.h"

#include <exception>

#include "platform/ui/ControlConventions.h"
#include "platform/ui/QtUiServices.h"

namespace velix::ui {

TGuardedApplication::TGuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TGuardedApplication::notify(QObject* receiver, QEvent* event) {
  try {
    bool taken = false;
    // An event the conventions took is not dispatched again; the result of its delivery there is
    // returned.
    if (TControlConventions::Apply(receiver, event, taken)) return taken;
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    Report(e.what());
  } catch (...) {
    Report("Unbekannter Fehler");
  }
  return false;
}

void TGuardedApplication::Report(const std::string& text) {
  ++caught_;
  if (report_) {
    report_(text);
    return;
  }
  // The box itself must not throw its way back in here.
  try {
    AppUiServices().MessageBox(text, "RT-VELIX", MB_OK | MB_ICONERROR);
  } catch (...) {
  }
}

}  // namespace velix::ui
