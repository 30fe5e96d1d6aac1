/*
 * Carries out the refusal helpers: both RefuseInput overloads show the box first and then call
 * FocusRefusedField, which follows the chain of focus proxies to the innermost control, focuses it
 * and selects its text according to its kind. Both return false.
 */
#include "foundation/ui/RefusedInput.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "foundation/MessageBoxes.h"
#include "platform/ui/QtUiServices.h"

namespace velix::ui {

void FocusRefusedField(QWidget* field) {
  if (field == nullptr) return;
  QWidget* target = field;
  while (target->focusProxy() != nullptr) target = target->focusProxy();
  // An inactive dialog (the box has just closed) gives the focus to this control when it is
  // active again.
  target->setFocus(Qt::OtherFocusReason);
  if (auto* edit = qobject_cast<QLineEdit*>(target)) {
    edit->selectAll();
  } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(target)) {
    spin->selectAll();
  } else if (auto* combo = qobject_cast<QComboBox*>(target)) {
    // A combo box without an editable field has no text to select and only takes the focus.
    if (combo->lineEdit() != nullptr) combo->lineEdit()->selectAll();
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(target)) {
    plain->selectAll();
  } else if (auto* rich = qobject_cast<QTextEdit*>(target)) {
    rich->selectAll();
  }
}

bool RefuseInput(QWidget* field, const std::function<void()>& showBox) {
  if (showBox) showBox();
  FocusRefusedField(field);
  return false;
}

bool RefuseInput(QWidget* field, int32_t textId, int32_t captionId, uint16_t flags) {
  // The lambda captures the ids by reference; it runs inside RefuseInput, before this call
  // returns.
  return RefuseInput(field, [&] { MsgBoxIds(AppUiServices(), textId, captionId, flags); });
}

}  // namespace velix::ui
