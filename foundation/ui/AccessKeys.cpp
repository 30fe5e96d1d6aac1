#include "foundation/ui/AccessKeys.h"

#include <QLabel>
#include <QWidget>

namespace velix::ui {

namespace {

bool TakesFocus(const QWidget* w) { return (w->focusPolicy() & Qt::TabFocus) != 0; }

// The end of a widget's chain of focus proxies.
QWidget* ProxyEnd(QWidget* w) {
  while (w->focusProxy() != nullptr) w = w->focusProxy();
  return w;
}

}  // namespace

QWidget* FocusTarget(QWidget* field) {
  if (field == nullptr || field->focusPolicy() != Qt::NoFocus) return field;
  if (field->focusProxy() != nullptr && TakesFocus(ProxyEnd(field))) return ProxyEnd(field);
  // The focus order among the cell's widgets is the order they were made in (and any order
  // a tab order set since), which is the chain from the cell onwards.
  for (QWidget* w = field->nextInFocusChain(); w != nullptr && w != field; w = w->nextInFocusChain()) {
    if (!field->isAncestorOf(w)) continue;
    if (w->focusProxy() != nullptr || !TakesFocus(w)) continue;
    if (field->focusProxy() == nullptr) field->setFocusProxy(w);
    return w;
  }
  return field;
}

void SetBuddy(QLabel* label, QWidget* field) { label->setBuddy(FocusTarget(field)); }

}  // namespace velix::ui
