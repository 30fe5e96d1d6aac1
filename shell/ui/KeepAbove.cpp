#include "shell/ui/KeepAbove.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace velix::ui {

TKeepAbove::TKeepAbove(QWidget& window) : QObject(&window), window_(window) { qApp->installEventFilter(this); }

bool TKeepAbove::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &window_ || !watched->isWidgetType() || !window_.isVisible()) return false;
  const auto* widget = static_cast<QWidget*>(watched);
  switch (event->type()) {
    case QEvent::Show:
    case QEvent::WindowActivate:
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

void TKeepAbove::RaiseSoon() {
  if (raisePending_) return;
  raisePending_ = true;
  QTimer::singleShot(0, this, [this] {
    raisePending_ = false;
    if (window_.isVisible()) window_.raise();
  });
}

}  // namespace velix::ui
