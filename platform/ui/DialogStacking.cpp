#include "platform/ui/DialogStacking.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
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

class TDialogStacking : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The show event comes before the window is mapped: a flag set now is what the window
    // manager sees.
    if (event->type() != QEvent::Show) return false;
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (!dialog || !dialog->isWindow() || StaysOnTop(dialog) || !OtherStayOnTopWindowShown(dialog)) return false;
    if (QWindow* window = dialog->windowHandle()) window->setFlag(Qt::WindowStaysOnTopHint, true);
    return false;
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

}  // namespace velix::ui
