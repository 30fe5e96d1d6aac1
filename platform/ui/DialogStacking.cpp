#include "platform/ui/DialogStacking.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace velix::ui {

namespace {

bool StaysOnTop(const QWidget* w) { return w->windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

bool OtherStayOnTopWindowShown(const QWidget* dialog) {
  for (const QWidget* top : QApplication::topLevelWidgets())
    if (top != dialog && top->isVisible() && StaysOnTop(top)) return true;
  return false;
}

// Restored (keeping a maximised state), shown, above the others and active.
void BringForward(QWidget& window) {
  if (window.isMinimized()) window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
  window.show();
  window.raise();
  window.activateWindow();
}

class TDialogStacking : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WindowStateChange) {
      KeepModalWindowShown(watched);
      return false;
    }
    // The show event comes before the window is mapped: a flag set now is what the window
    // manager sees.
    if (event->type() != QEvent::Show) return false;
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (!dialog || !dialog->isWindow() || StaysOnTop(dialog) || !OtherStayOnTopWindowShown(dialog)) return false;
    if (QWindow* window = dialog->windowHandle()) window->setFlag(Qt::WindowStaysOnTopHint, true);
    return false;
  }

 private:
  // The state change reports what the window manager did; the window is brought back after it,
  // not from within its report.
  static void KeepModalWindowShown(QObject* watched) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || !w->isWindow() || !w->isModal() || !w->isMinimized()) return;
    QPointer<QWidget> window(w);
    QTimer::singleShot(0, w, [window] {
      if (window && window->isModal() && window->isVisible() && window->isMinimized()) BringForward(*window);
    });
  }
};

}  // namespace

void InstallDialogStacking() {
  static QObject* installedOn = nullptr;
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || installedOn == app) return;
  installedOn = app;
  app->installEventFilter(new TDialogStacking(app));
}

void BringModalWindowForward() {
  if (QWidget* modal = QApplication::activeModalWidget()) BringForward(*modal);
}

}  // namespace velix::ui
