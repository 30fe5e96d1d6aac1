/*
 * Records one string per control for what it shows, then compares it later to tell which controls
 * the user changed. Note stores the states of every widget below the dialog in shown_.
 * ChangedFromRecord compares a control with written_ when the control was written while the dialog
 * stayed open, and with shown_ otherwise. Taking collects the controls that Take looked at during
 * one write and stores their states in written_ afterwards. A radio button is widened to its whole
 * group before any comparison or note.
 */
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
    // The radio buttons are listed in findChildren order: three radios with the second checked
    // give "010".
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

namespace {

// The controls with, for a radio button, the buttons beside it: a radio button stands for its
// group, and the choice changed when any button of it did.
template <class TIterator>
std::vector<const QWidget*> WithRadioGroups(TIterator first, TIterator last) {
  std::vector<const QWidget*> all;
  for (; first != last; ++first) {
    const QWidget* c = *first;
    if (!c) continue;
    all.push_back(c);
    auto* radio = qobject_cast<const QRadioButton*>(c);
    if (!radio) continue;
    // A QButtonGroup member brings every button of its group. Otherwise the auto-exclusive direct
    // siblings without a group are added. The radio itself may appear twice.
    if (const QButtonGroup* group = radio->group()) {
      for (const QAbstractButton* b : group->buttons()) all.push_back(b);
    } else if (radio->autoExclusive() && radio->parentWidget()) {
      for (const QRadioButton* b :
           radio->parentWidget()->findChildren<const QRadioButton*>(Qt::FindDirectChildrenOnly))
        if (b->autoExclusive() && !b->group()) all.push_back(b);
    }
  }
  return all;
}

}  // namespace

void TUntouchedControls::Note(const QWidget& dialog) {
  shown_.clear();
  written_.clear();
  for (const QWidget* w : dialog.findChildren<const QWidget*>())
    shown_.emplace(w, std::make_pair(QPointer<const QWidget>(w), ControlState(*w)));
  noted_ = true;
}

bool TUntouchedControls::Differs(const TShown& shown, const QWidget& control) {
  const auto it = shown.find(&control);
  // A control that was never noted, or has since been destroyed, counts as changed.
  return it == shown.end() || !it->second.first || it->second.second != ControlState(control);
}

bool TUntouchedControls::Changed(const QWidget& control) const { return Differs(shown_, control); }

bool TUntouchedControls::AnyChanged() const {
  for (const auto& [control, shown] : shown_)
    if (shown.first && shown.second != ControlState(*shown.first)) return true;
  return false;
}

bool TUntouchedControls::Changed(std::initializer_list<const QWidget*> controls) const {
  for (const QWidget* c : WithRadioGroups(controls.begin(), controls.end()))
    if (Changed(*c)) return true;
  return false;
}

bool TUntouchedControls::ChangedFromRecord(std::initializer_list<const QWidget*> controls) const {
  for (const QWidget* c : WithRadioGroups(controls.begin(), controls.end()))
    if (written_.count(c) ? Differs(written_, *c) : Changed(*c)) return true;
  return false;
}

void TUntouchedControls::Taking(const std::function<void()>& take) {
  taken_.clear();
  taking_ = true;
  struct TEnd {
    bool& flag;
    ~TEnd() { flag = false; }
  } end{taking_};
  take();
  NoteWritten(taken_);
  taken_.clear();
}

void TUntouchedControls::NoteWritten(const std::vector<const QWidget*>& controls) {
  for (const QWidget* c : WithRadioGroups(controls.begin(), controls.end()))
    written_[c] = std::make_pair(QPointer<const QWidget>(c), ControlState(*c));
}

}  // namespace velix::ui
