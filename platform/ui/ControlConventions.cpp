#include "platform/ui/ControlConventions.h"

#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QVariant>

namespace velix::ui {

namespace {

// The set a radio button joins when the program gave it none: a button group owned by the parent.
constexpr const char* kSiblingSet = "velixSiblingRadios";
// Set on a window when another window took the activation from it; cleared when the window is
// hidden. A window activated again gives the focus back to its field with the caret where it was;
// a window shown anew opens with the field selected.
constexpr const char* kLeft = "velixActivationLeft";

void JoinSiblingSet(QRadioButton& radio) {
  if (!radio.autoExclusive()) return;
  QWidget* parent = radio.parentWidget();
  if (QButtonGroup* own = radio.group()) {
    if (own->objectName() != QLatin1String(kSiblingSet)) return;  // the program's own set
    if (own->parent() == parent) return;
    own->removeButton(&radio);  // moved to another parent: it leaves its old siblings
  }
  if (parent == nullptr) return;
  auto* set = parent->findChild<QButtonGroup*>(QLatin1String(kSiblingSet), Qt::FindDirectChildrenOnly);
  if (set == nullptr) {
    set = new QButtonGroup(parent);
    set->setObjectName(QLatin1String(kSiblingSet));
    set->setExclusive(true);
  }
  set->addButton(&radio);
}

// The single-line text of a field that takes typed text, or nullptr.
QLineEdit* TypedLine(QObject* receiver) {
  if (auto* edit = qobject_cast<QLineEdit*>(receiver)) return edit;
  if (auto* combo = qobject_cast<QComboBox*>(receiver)) return combo->isEditable() ? combo->lineEdit() : nullptr;
  return nullptr;
}

void SelectOnEntry(QObject* receiver, const QFocusEvent& event) {
  auto* widget = qobject_cast<QWidget*>(receiver);
  if (widget == nullptr) return;
  switch (event.reason()) {
    case Qt::MouseFocusReason:  // the click places the caret
    case Qt::PopupFocusReason:  // back from a menu or a list: the field keeps its caret
      return;
    case Qt::ActiveWindowFocusReason:  // back from another window: the field keeps its caret
      if (widget->window()->property(kLeft).toBool()) return;
      break;
    default:
      break;
  }
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(receiver)) {
    if (!spin->isReadOnly()) spin->selectAll();
    return;
  }
  QLineEdit* line = TypedLine(receiver);
  if (line == nullptr || line->isReadOnly() || line->hasSelectedText()) return;
  line->selectAll();
}

// Alt held with a character, without Ctrl (Ctrl+Alt is AltGr on some systems) or AltGr itself.
bool AltWithText(const QKeyEvent& key) {
  const Qt::KeyboardModifiers m = key.modifiers();
  if (!(m & Qt::AltModifier) || (m & (Qt::ControlModifier | Qt::MetaModifier | Qt::GroupSwitchModifier))) return false;
  const QString text = key.text();
  return !text.isEmpty() && text.at(0).isPrint();
}

}  // namespace

bool TControlConventions::Apply(QObject* receiver, QEvent* event, bool& result) {
  switch (event->type()) {
    case QEvent::Polish:
    case QEvent::ParentChange:
      if (auto* radio = qobject_cast<QRadioButton*>(receiver)) JoinSiblingSet(*radio);
      return false;
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
      if (auto* widget = qobject_cast<QWidget*>(receiver); widget != nullptr && widget->isWindow()) {
        const bool left = event->type() == QEvent::WindowDeactivate;
        if (widget->property(kLeft).toBool() != left) widget->setProperty(kLeft, left ? QVariant(true) : QVariant());
      }
      return false;
    case QEvent::FocusIn:
      SelectOnEntry(receiver, *static_cast<QFocusEvent*>(event));
      return false;
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      // An open menu takes Alt with its items' letters as the letters themselves.
      if (!receiver->isWidgetType() || qobject_cast<QMenu*>(receiver) != nullptr || !AltWithText(*key)) return false;
      // The same key without its text: the widget's own Alt keys still see it, no field types it.
      QKeyEvent bare(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                     key->nativeModifiers(), QString(), key->isAutoRepeat(), key->count(), key->device());
      result = QCoreApplication::sendEvent(receiver, &bare);
      event->setAccepted(bare.isAccepted());
      return true;
    }
    default:
      return false;
  }
}

void TControlConventions::UncheckRadios(const QList<QRadioButton*>& radios) {
  for (QRadioButton* b : radios) {
    QButtonGroup* set = b->group();
    const bool exclusive = set != nullptr && set->exclusive();
    if (exclusive) set->setExclusive(false);
    const bool autoExclusive = b->autoExclusive();
    b->setAutoExclusive(false);
    b->setChecked(false);
    b->setAutoExclusive(autoExclusive);
    if (exclusive) set->setExclusive(true);
  }
}

}  // namespace velix::ui
