#include "shell/ui/KeepAbove.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "platform/ui/WindowStacking.h"

namespace velix::ui {

TKeepAbove::TKeepAbove(QWidget& window) : QObject(&window), window_(window) { qApp->installEventFilter(this); }

bool TKeepAbove::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &window_ || !watched->isWidgetType() || !window_.isVisible()) return false;
  const auto* widget = static_cast<QWidget*>(watched);
  switch (event->type()) {
    case QEvent::Show:
    case QEvent::WindowActivate:
      // A dialog: the window manager lifts the window it belongs to with it, and the block
      // dialogs belong to the main window, which is never shown, so which window comes up with
      // the dialog is the window manager's choice (the active display window, as seen).
      if (widget->isWindow() && IsDialog(*widget)) {
        if (!OwnedByKeptWindow(*widget) && CoveringWindowShown()) RaiseSoon();
        break;
      }
      [[fallthrough]];
    case QEvent::Move:
      if (widget->isWindow() && MayCover(*widget)) RaiseSoon();
      break;
    case QEvent::MouseButtonPress:  // a click raises the window it falls into
      if (MayCover(*widget->window())) RaiseSoon();
      break;
    default:
      break;
  }
  return false;
}

bool TKeepAbove::MayCover(const QWidget& other) const {
  const Qt::WindowType type = other.windowType();
  return &other != &window_ && (other.windowFlags() & Qt::WindowStaysOnTopHint) && other.windowModality() == Qt::NonModal &&
         type != Qt::Dialog && type != Qt::Sheet && type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen;
}

bool TKeepAbove::IsDialog(const QWidget& window) {
  const Qt::WindowType type = window.windowType();
  return type == Qt::Dialog || type == Qt::Sheet || window.windowModality() != Qt::NonModal;
}

bool TKeepAbove::OwnedByKeptWindow(const QWidget& dialog) const {
  if (const QWidget* parent = dialog.parentWidget(); parent != nullptr && parent->window() == &window_) return true;
  const QWindow* handle = dialog.windowHandle();
  return handle != nullptr && handle->transientParent() != nullptr && handle->transientParent() == window_.windowHandle();
}

bool TKeepAbove::CoveringWindowShown() const {
  for (const QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible() && MayCover(*top)) return true;
  return false;
}

void TKeepAbove::RaiseSoon() {
  if (raisePending_) return;
  raisePending_ = true;
  QTimer::singleShot(0, this, [this] {
    raisePending_ = false;
    if (!window_.isVisible()) return;
    ++raises_;
    window_.raise();
    // The window's own request is turned down by a window manager that keeps the active window
    // (or a display window and its dialog) in front; the request made for the user is not.
    RaiseThroughWindowManager(window_);
  });
}

}  // namespace velix::ui
