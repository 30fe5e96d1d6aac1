/*
 * Switches all tooltips of the application off by installing one application-wide event filter
 * that swallows every ToolTip event, and back on by deleting that filter. The QPointer in Filter()
 * is the switch's only state.
 */
#include "foundation/ui/ToolTipSwitch.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>

namespace velix::ui {

namespace {

class THintFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ToolTip) return true;  // swallowed: no hint appears
    return QObject::eventFilter(watched, event);
  }
};

QPointer<THintFilter>& Filter() {
  static QPointer<THintFilter> filter;
  return filter;
}

}  // namespace

void SetApplicationHints(bool show) {
  QPointer<THintFilter>& filter = Filter();
  if (show) {
    // Deleting the filter uninstalls it and nulls the QPointer, which ApplicationHintsShown reads
    // as on.
    delete filter.data();
  } else if (!filter && qApp) {
    filter = new THintFilter(qApp);
    qApp->installEventFilter(filter);
  }
}

bool ApplicationHintsShown() { return Filter().isNull(); }

}  // namespace velix::ui
