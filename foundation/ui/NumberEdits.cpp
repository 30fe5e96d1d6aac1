#include "foundation/ui/NumberEdits.h"

#include <functional>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include "foundation/ui/RefusedInput.h"
#include "platform/UiServices.h"
#include "platform/ui/QtUiServices.h"

namespace velix::ui {
namespace {

// The character a key press delivers, 0 for keys that deliver none (arrows, Home, Delete ...),
// which pass unfiltered as they do not reach a field's character filter. Desktop platforms give
// Delete the text U+007F; it is still an editing key, not a typed character.
char32_t KeyChar(const QKeyEvent* e) {
  if (e->key() == Qt::Key_Backspace) return 0x08;
  if (e->key() == Qt::Key_Delete) return 0;
  const QString t = e->text();
  if (t.isEmpty()) return 0;
  return t.at(0).unicode();
}

// Keys the dialog acts on (default and cancel buttons, focus moves) are left to the dialog.
bool DialogKey(const QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return true;
    default: return false;
  }
}

// A focus change inside the window; leaving the window (another program, a popup) is no exit.
bool IsExit(const QFocusEvent* e) {
  return e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason;
}

// A click on a dialog's default button (its OK) that took the focus from a field whose text the
// field then refused: the press and release go to nothing, so the dialog does not close with the
// value put back while the field's box is still to come. The filter goes with the release or when
// the box is shown, whichever comes first (a real user's release arrives after the box, which
// blocks it). Other buttons (Cancel) keep their click.
class TSwallowedClick : public QObject {
 public:
  explicit TSwallowedClick(QWidget* button) : QObject(button) { button->installEventFilter(this); }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick: return true;
      case QEvent::MouseButtonRelease: deleteLater(); return true;
      default: return false;
    }
  }
};

// Swallows the click when the focus went to a default button; the filter, to remove once the box
// has been shown (null when none was set).
QPointer<QObject> SwallowClickOnDefaultButton(QWidget* field) {
  auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
  if (button == nullptr || button == field || !button->isDefault() || button->window() != field->window()) return {};
  return new TSwallowedClick(button);
}

// Posts a refusal found on leaving a field: the focus comes back to it, a click on the dialog's OK
// is swallowed until the box has shown, and the box comes after the focus change has finished, as
// a posted message would.
void PostRefusal(QWidget* field, bool& pending, std::function<void()> showBox) {
  QTimer::singleShot(0, field, [field] { field->setFocus(Qt::OtherFocusReason); });
  pending = true;
  QPointer<QObject> swallow = SwallowClickOnDefaultButton(field);
  QMetaObject::invokeMethod(
      field,
      [&pending, swallow, showBox = std::move(showBox)] {
        pending = false;
        if (swallow) swallow->deleteLater();
        showBox();
      },
      Qt::QueuedConnection);
}

void ShowBox(const TNumberEditBox& box) {
  AppUiServices().MessageBox(box.Text, box.Caption, MB_OK | MB_ICONWARNING);
}

}  // namespace

// ---- TNumberEdit ----------------------------------------------------------------------------

TNumberEdit::TNumberEdit(TNumberField field, QWidget* parent)
    : QLineEdit(parent), field_(field), format_(field == TNumberField::IntegerEdit ? "%3d" : "%16.10g") {
  setText(field == TNumberField::IntegerEdit ? "0" : "0.00");
  setContextMenuPolicy(Qt::PreventContextMenu);  // the right button has its own functions
}

TNumberEdit::~TNumberEdit() = default;

int TNumberEdit::CheckValueText() const { return CheckNumberText(field_, text().toStdString(), limits_); }

bool TNumberEdit::ShowsStoredValue() const {
  return text().toStdString() == FieldValueText(field_, format_, stored_, noBlanks_);
}

long double TNumberEdit::GetValue() {
  // A text that is still the one the stored value put there gives that value with all its digits
  // (the format shows fewer), so an untouched field hands back what it was given.
  if (ShowsStoredValue()) return stored_;
  return ReadFieldValue(field_, text().toStdString(), limits_, stored_);
}

void TNumberEdit::PutValue(long double v) {
  stored_ = v;
  setText(QString::fromStdString(FieldValueText(field_, format_, v, noBlanks_)));
}

bool TNumberEdit::ValidateOnExit() {
  if (isReadOnly()) return true;
  // A text the user did not change is the stored value, also one beyond the field's bounds: it
  // stays until the user edits it, so passing through the field checks nothing.
  if (ShowsStoredValue()) return true;
  const int code = CheckValueText();
  if (code > 0) {
    PostRefusal(this, refusalPending_, [this, code] { ShowNumberError(code); });
    PutValue(stored_);
    return false;
  }
  GetValue();
  return true;
}

void TNumberEdit::ShowNumberError(int code) {
  TNumberEditBox box;
  if (NumberEditErrorBox(field_, code, box)) ShowBox(box);
}

void TNumberEdit::ShowValueRange() { ShowBox(ValueRangeBox(field_, limits_)); }

void TNumberEdit::keyPressEvent(QKeyEvent* event) {
  const char32_t c = KeyChar(event);
  if (c != 0 && !DialogKey(event) && !IsValidNumberKey(field_, c)) {
    AppUiServices().Beep();
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TNumberEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (!IsExit(event)) return;
  if (OnExit) OnExit();
  ValidateOnExit();
}

void TNumberEdit::showEvent(QShowEvent* event) {
  QLineEdit::showEvent(event);
  if (!loaded_) Loaded();
}

void TNumberEdit::Loaded() {
  loaded_ = true;
  if (field_ == TNumberField::RealEdit && tag_ >= 0 && !isReadOnly() && !popup_) popup_ = new QMenu(this);
}

void TNumberEdit::RebuildMenu() {
  popup_->clear();
  popup_->addAction(QStringLiteral("Wertebereich..."), this, [this] { ShowValueRange(); });
  popup_->addAction(QStringLiteral("Kopieren"), this, [this] { copy(); });
  popup_->addAction(QStringLiteral("Einfügen"), this, [this] { paste(); });
  const TConversionTable& table = ConversionTable();
  if (table.Count() == 0) return;
  auto addItems = [&](const char* mark, int sign) {
    for (int k = 1; k <= table.Count(); ++k) {
      const QString name = QString::fromStdString(table.ConversionUnitNames[static_cast<std::size_t>(k - 1)]);
      QAction* a = popup_->addAction(QString::fromUtf8(mark) + name);
      a->setData(sign * k);
      connect(a, &QAction::triggered, this, [this, tag = sign * k] {
        if (CheckValueText() != NE_VALID) return;
        long double v = GetValue();
        if (ApplyConversion(tag, v)) PutValue(v);
      });
    }
  };
  popup_->addSeparator();
  addItems("« ", 1);
  popup_->addSeparator();
  addItems("» ", -1);
}

void TNumberEdit::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton && !isReadOnly() && tag_ >= 0) {
    event->accept();
    if (field_ == TNumberField::IntegerEdit) {
      ShowValueRange();
    } else if (popup_) {
      RebuildMenu();
      popup_->popup(event->globalPosition().toPoint());
    }
    return;
  }
  QLineEdit::mousePressEvent(event);
}

TIntegerEdit::TIntegerEdit(QWidget* parent) : TNumberEdit(TNumberField::IntegerEdit, parent) {}

TRealEdit::TRealEdit(QWidget* parent) : TNumberEdit(TNumberField::RealEdit, parent) {}

// ---- spin fields ----------------------------------------------------------------------------

TSpinNumberEdit::TSpinNumberEdit(TNumberField field, QWidget* parent)
    : QAbstractSpinBox(parent), field_(field), format_(field == TNumberField::IntegerSpinEdit ? "L6" : "ET13.6") {
  lineEdit()->setText(field == TNumberField::IntegerSpinEdit ? "0" : "0.00");
  lineEdit()->installEventFilter(this);
  setKeyboardTracking(true);
}

int TSpinNumberEdit::CheckValueText() const { return CheckNumberText(field_, text().toStdString(), limits_); }

long double TSpinNumberEdit::GetValue() { return ReadFieldValue(field_, text().toStdString(), limits_, stored_); }

void TSpinNumberEdit::PutValue(long double v, bool checkRange) {
  if (checkRange && limits_.HasLimits() && !(v >= limits_.MinValue && v <= limits_.MaxValue)) return;
  stored_ = v;
  lineEdit()->setText(QString::fromStdString(FieldValueText(field_, format_, v, noBlanks_)));
}

bool TSpinNumberEdit::ShowsStoredValue() const {
  return text().toStdString() == FieldValueText(field_, format_, stored_, noBlanks_);
}

bool TSpinNumberEdit::ValidateOnExit() {
  if (ShowsStoredValue()) return true;
  const int code = CheckValueText();
  if (code > 0) {
    PostRefusal(this, refusalPending_, [this, code] { ShowNumberError(code); });
    lineEdit()->setText(QString::fromStdString(FieldValueText(field_, format_, stored_, noBlanks_)));
    return false;
  }
  GetValue();
  return true;
}

void TSpinNumberEdit::ShowNumberError(int code) {
  TNumberEditBox box;
  if (NumberEditErrorBox(field_, code, box)) ShowBox(box);
}

void TSpinNumberEdit::ShowValueRange() { ShowBox(ValueRangeBox(field_, limits_)); }

void TSpinNumberEdit::Spin(bool up) {
  if (isReadOnly()) {
    AppUiServices().Beep();
  } else if (field_ == TNumberField::IntegerSpinEdit) {
    const long long v = IntegerSpinStep(text().toStdString(), static_cast<long long>(limits_.MinValue),
                                        static_cast<long long>(limits_.MaxValue),
                                        static_cast<long long>(increment_), up);
    lineEdit()->setText(QString::number(v));
  } else if (CheckValueText() == NE_VALID && increment_ != 0) {
    const long double v = GetValue();
    PutValue(up ? RealSpinUp(v, increment_) : RealSpinDown(v, increment_), true);
  }
  if (up && OnUpClick) OnUpClick(this);
  if (!up && OnDownClick) OnDownClick(this);
  if (OnSpinClick) OnSpinClick(this);
}

void TSpinNumberEdit::SetText(const QString& text) { lineEdit()->setText(text); }

void TSpinNumberEdit::stepBy(int steps) {
  if (steps != 0) Spin(steps > 0);
}

void TSpinNumberEdit::keyPressEvent(QKeyEvent* event) {
  const char32_t c = KeyChar(event);
  if (c != 0 && !DialogKey(event) && !IsValidNumberKey(field_, c, editorEnabled_)) {
    AppUiServices().Beep();
    event->accept();
    return;
  }
  QAbstractSpinBox::keyPressEvent(event);
}

void TSpinNumberEdit::focusOutEvent(QFocusEvent* event) {
  if (IsExit(event)) {
    ValidateOnExit();
    if (OnExit) OnExit();
  }
  QAbstractSpinBox::focusOutEvent(event);
}

void TSpinNumberEdit::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }

bool TSpinNumberEdit::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lineEdit()) {
    if (event->type() == QEvent::ContextMenu) return true;
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
      if (!isReadOnly()) ShowValueRange();
      return true;
    }
  }
  return QAbstractSpinBox::eventFilter(watched, event);
}

TIntegerSpinEdit::TIntegerSpinEdit(QWidget* parent) : TSpinNumberEdit(TNumberField::IntegerSpinEdit, parent) {}

TRealSpinEdit::TRealSpinEdit(QWidget* parent) : TSpinNumberEdit(TNumberField::RealSpinEdit, parent) {
  increment_ = 0.1L;
}

// ---- the OK check -----------------------------------------------------------------------------

bool NumberFieldsAccept(const QWidget& dialog) {
  // The fields carry no meta-object of their own, so they are told apart by their type.
  for (QWidget* w : dialog.findChildren<QWidget*>()) {
    if (auto* field = dynamic_cast<TNumberEdit*>(w)) {
      if (field->RefusalPending()) return false;
      if (!field->isEnabled() || field->isReadOnly() || field->ShowsStoredValue()) continue;
      if (const int code = field->CheckValueText(); code > 0)
        return RefuseInput(field, [field, code] { field->ShowNumberError(code); });
    } else if (auto* spin = dynamic_cast<TSpinNumberEdit*>(w)) {
      if (spin->RefusalPending()) return false;
      if (!spin->isEnabled() || spin->isReadOnly() || spin->ShowsStoredValue()) continue;
      if (const int code = spin->CheckValueText(); code > 0)
        return RefuseInput(spin, [spin, code] { spin->ShowNumberError(code); });
    }
  }
  return true;
}

}  // namespace velix::ui
