#include "animation/elements/operator/ui/KeyStateTracker.h"

#include "animation/ui/KeyCodes.h"

#include <QGuiApplication>
#include <QKeyEvent>


namespace velix::anx {

TKeyStateTracker::TKeyStateTracker(QObject* parent) : QObject(parent) {
  if (QCoreApplication::instance() != nullptr) QCoreApplication::instance()->installEventFilter(this);
}

bool TKeyStateTracker::eventFilter(QObject* watched, QEvent* event) {
  // A key event reaches every widget up the chain; only window-level delivery counts once.
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
    auto* k = static_cast<QKeyEvent*>(event);
    const int32_t code = WindowsKeyCode(*k);
    if (code != 0 && !k->isAutoRepeat()) {
      if (event->type() == QEvent::KeyPress)
        Held_.insert(code);
      else
        Held_.remove(code);
    }
  } else if (event->type() == QEvent::ApplicationDeactivate) {
    Held_.clear();  // releases outside the program are not seen here
  }
  return QObject::eventFilter(watched, event);
}

bool TKeyStateTracker::IsKeyDown(int32_t keyCode) const {
  if (keyCode == 0) return false;
  return Held_.contains(keyCode) || X11KeyIsDown(keyCode);
}

}  // namespace velix::anx
