#include "foundation/ui/TypedTextCombo.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>

namespace velix::ui {

namespace {
// Selects the box's text when it takes the focus otherwise than by a click or a closing popup
// (the line edit selects on Tab by itself, but not when the dialog opens on it).
class TSelectOnFocus : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn) {
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      auto* box = qobject_cast<QComboBox*>(watched);
      if (box != nullptr && box->lineEdit() != nullptr && reason != Qt::MouseFocusReason &&
          reason != Qt::PopupFocusReason)
        box->lineEdit()->selectAll();
    }
    return QObject::eventFilter(watched, event);
  }
};
}  // namespace

void KeepTypedText(QComboBox& box) {
  box.setEditable(true);  // makes the line edit, and with it Qt's completer, which goes next
  box.setCompleter(nullptr);
  box.setInsertPolicy(QComboBox::NoInsert);
  box.installEventFilter(new TSelectOnFocus(&box));
}

}  // namespace velix::ui
