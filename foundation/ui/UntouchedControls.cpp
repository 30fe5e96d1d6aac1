#include "foundation/ui/UntouchedControls.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QRadioButton>
#include <QWidget>

namespace velix::ui {

QString ControlState(const QWidget& control) {
  if (auto* b = qobject_cast<const QAbstractButton*>(&control))
    return b->isCheckable() ? b->isChecked() ? QStringLiteral("1") : QStringLiteral("0") : QString();
  if (auto* g = qobject_cast<const QGroupBox*>(&control)) {
    if (g->isCheckable()) return g->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    // A group of radio buttons: which of them are checked.
    QString checked;
    for (const QRadioButton* b : g->findChildren<const QRadioButton*>()) checked += b->isChecked() ? u'1' : u'0';
    return checked;
  }
  if (auto* c = qobject_cast<const QComboBox*>(&control))
    return QString::number(c->currentIndex()) + u'\n' + c->currentText();
  if (auto* s = qobject_cast<const QAbstractSpinBox*>(&control)) return s->text();
  if (auto* s = qobject_cast<const QAbstractSlider*>(&control)) return QString::number(s->value());
  if (auto* l = qobject_cast<const QListWidget*>(&control)) return QString::number(l->currentRow());
  if (auto* e = qobject_cast<const QLineEdit*>(&control)) return e->text();
  if (auto* m = qobject_cast<const QPlainTextEdit*>(&control)) return MemoText(*m);
  return {};
}

QString MemoText(const QPlainTextEdit& memo) {
  QString text = memo.document()->toRawText();
  // The document ends its blocks with the paragraph separator and a soft break with the line
  // separator; both are a line end of the memo.
  text.replace(QChar::ParagraphSeparator, u'\n');
  text.replace(QChar::LineSeparator, u'\n');
  return text;
}

void TUntouchedControls::Note(const QWidget& dialog) {
  shown_.clear();
  for (const QWidget* w : dialog.findChildren<const QWidget*>())
    shown_.emplace(w, std::make_pair(QPointer<const QWidget>(w), ControlState(*w)));
  noted_ = true;
}

bool TUntouchedControls::Changed(const QWidget& control) const {
  const auto it = shown_.find(&control);
  return it == shown_.end() || !it->second.first || it->second.second != ControlState(control);
}

bool TUntouchedControls::AnyChanged() const {
  for (const auto& [control, shown] : shown_)
    if (shown.first && shown.second != ControlState(*shown.first)) return true;
  return false;
}

bool TUntouchedControls::Changed(std::initializer_list<const QWidget*> controls) const {
  for (const QWidget* c : controls) {
    if (!c) continue;
    if (Changed(*c)) return true;
    // A radio button stands for its group: the choice changed when any button beside it did.
    auto* radio = qobject_cast<const QRadioButton*>(c);
    if (!radio) continue;
    if (const QButtonGroup* group = radio->group()) {
      for (const QAbstractButton* b : group->buttons())
        if (Changed(*b)) return true;
    } else if (radio->autoExclusive() && radio->parentWidget()) {
      for (const QRadioButton* b :
           radio->parentWidget()->findChildren<const QRadioButton*>(Qt::FindDirectChildrenOnly))
        if (b->autoExclusive() && !b->group() && Changed(*b)) return true;
    }
  }
  return false;
}

}  // namespace velix::ui
