#pragma once
// The number fields every parameter dialog is built from: TIntegerEdit and TRealEdit (single
// line), TIntegerSpinEdit and TRealSpinEdit (with spin buttons). A field lets only number keys
// through, checks its whole text when the focus leaves it (a text still showing the stored value,
// which the user did not change, is not checked: it stays as it came), reports a bad text in a warning box
// after the focus change has finished, puts the last valid value back and takes the focus
// back. Dialogs read Value(), which is the text's value when valid, else the last valid value;
// a single-line field whose text is still the one its stored value put there gives that value
// with every digit (the format may show fewer).
// The rules themselves live in foundation/NumberEditRules.h.
#include <QAbstractSpinBox>
#include <QLineEdit>
#include <functional>
#include <string>

#include "foundation/NumberEditRules.h"

class QMenu;

namespace velix::ui {

// Shared part of TIntegerEdit and TRealEdit.
class TNumberEdit : public QLineEdit {
 public:
  TNumberEdit(TNumberField field, QWidget* parent);
  ~TNumberEdit() override;

  bool IsZeroAllowed() const { return limits_.IsZeroAllowed; }
  void SetIsZeroAllowed(bool allowed) { limits_.IsZeroAllowed = allowed; }
  // 0 is admitted although it lies below MinValue (TNumberLimits::ZeroBelowMinimum).
  void SetZeroBelowMinimum(bool allowed) { limits_.ZeroBelowMinimum = allowed; }
  const std::string& Format() const { return format_; }
  void SetFormat(const std::string& format) { format_ = format; }
  bool NoBlanks() const { return noBlanks_; }
  void SetNoBlanks(bool noBlanks) { noBlanks_ = noBlanks; }
  // Negative: no right-click functions.
  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }

  // Runs after the inherited exit handling, before the check (the field's OnExit event).
  std::function<void()> OnExit;

  int CheckValueText() const;
  // Whether the text is still the one the stored value put there (the user has not changed it
  // since the dialog filled it in or the last check): Value then gives the stored value, also
  // one outside the limits that came from a file.
  bool ShowsStoredValue() const;
  // The check on leaving the field; false when the text was refused (see the class comment).
  bool ValidateOnExit();
  // Between a refusal on leaving the field and its box: a click on OK that took the focus from
  // the field comes in that time and must not close the dialog with the value put back.
  bool RefusalPending() const { return refusalPending_; }
  void ShowValueRange();
  // Shows the box of an error code (the handler of the posted error message).
  void ShowNumberError(int code);
  // Builds the right-click menu once the field's properties are set (Tag, read-only), as when
  // a form has been loaded; called on first show. Only the real edit has a menu.
  void Loaded();
  QMenu* PopupMenu() const { return popup_; }

 protected:
  long double GetValue();
  void PutValue(long double v);
  const TNumberLimits& Limits() const { return limits_; }
  void SetLimits(long double lo, long double hi) {
    limits_.MinValue = lo;
    limits_.MaxValue = hi;
  }
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void RebuildMenu();

  TNumberField field_;
  TNumberLimits limits_;
  long double stored_ = 0;
  std::string format_;
  bool noBlanks_ = true;
  int tag_ = 0;
  bool loaded_ = false;
  bool refusalPending_ = false;
  QMenu* popup_ = nullptr;
};

class TIntegerEdit : public TNumberEdit {
 public:
  explicit TIntegerEdit(QWidget* parent = nullptr);
  int MinValue() const { return static_cast<int>(Limits().MinValue); }
  int MaxValue() const { return static_cast<int>(Limits().MaxValue); }
  void SetMinValue(int v) { SetLimits(v, Limits().MaxValue); }
  void SetMaxValue(int v) { SetLimits(Limits().MinValue, v); }
  int Value() { return static_cast<int>(GetValue()); }
  void SetValue(int v) { PutValue(v); }
};

class TRealEdit : public TNumberEdit {
 public:
  explicit TRealEdit(QWidget* parent = nullptr);
  long double MinValue() const { return Limits().MinValue; }
  long double MaxValue() const { return Limits().MaxValue; }
  void SetMinValue(long double v) { SetLimits(v, Limits().MaxValue); }
  void SetMaxValue(long double v) { SetLimits(Limits().MinValue, v); }
  long double Value() { return GetValue(); }
  void SetValue(long double v) { PutValue(v); }
};

// Shared part of the spin fields. The real spin field is a spin field of its own here rather
// than a subclass of the integer one, since its limits and increment are reals.
class TSpinNumberEdit : public QAbstractSpinBox {
 public:
  TSpinNumberEdit(TNumberField field, QWidget* parent);

  const std::string& Format() const { return format_; }
  void SetFormat(const std::string& format) { format_ = format; }
  bool NoBlanks() const { return noBlanks_; }
  void SetNoBlanks(bool noBlanks) { noBlanks_ = noBlanks; }
  bool EditorEnabled() const { return editorEnabled_; }
  void SetEditorEnabled(bool enabled) { editorEnabled_ = enabled; }

  std::function<void()> OnExit;
  std::function<void(QObject*)> OnUpClick, OnDownClick, OnSpinClick;

  int CheckValueText() const;
  // Whether the text is still the one the stored value put there.
  bool ShowsStoredValue() const;
  bool ValidateOnExit();
  bool RefusalPending() const { return refusalPending_; }
  void ShowValueRange();
  void ShowNumberError(int code);
  // The spin buttons (also reached through the arrow keys and the wheel).
  void SpinUp() { Spin(true); }
  void SpinDown() { Spin(false); }

  void stepBy(int steps) override;
  // The text as typed (or pasted) by the user.
  void SetText(const QString& text);
  QValidator::State validate(QString&, int&) const override { return QValidator::Acceptable; }

 protected:
  StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
  long double GetValue();
  void PutValue(long double v, bool checkRange);
  TNumberLimits limits_;
  long double increment_ = 1;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Spin(bool up);

  TNumberField field_;
  long double stored_ = 0;
  std::string format_;
  bool noBlanks_ = true;
  bool editorEnabled_ = true;
  bool refusalPending_ = false;
};

class TIntegerSpinEdit : public TSpinNumberEdit {
 public:
  explicit TIntegerSpinEdit(QWidget* parent = nullptr);
  int MinValue() const { return static_cast<int>(limits_.MinValue); }
  int MaxValue() const { return static_cast<int>(limits_.MaxValue); }
  void SetMinValue(int v) { limits_.MinValue = v; }
  void SetMaxValue(int v) { limits_.MaxValue = v; }
  int Increment() const { return static_cast<int>(increment_); }
  void SetIncrement(int v) { increment_ = v; }
  int Value() { return static_cast<int>(GetValue()); }
  void SetValue(int v) { PutValue(v, false); }
};

class TRealSpinEdit : public TSpinNumberEdit {
 public:
  explicit TRealSpinEdit(QWidget* parent = nullptr);
  long double MinValue() const { return limits_.MinValue; }
  long double MaxValue() const { return limits_.MaxValue; }
  void SetMinValue(long double v) { limits_.MinValue = v; }
  void SetMaxValue(long double v) { limits_.MaxValue = v; }
  bool IsZeroAllowed() const { return limits_.IsZeroAllowed; }
  void SetIsZeroAllowed(bool allowed) { limits_.IsZeroAllowed = allowed; }
  long double Increment() const { return increment_; }
  void SetIncrement(long double v) { increment_ = v; }
  long double Value() { return GetValue(); }
  // Only a value within the limits (or without limits) is taken.
  void SetValue(long double v) { PutValue(v, true); }
};

// The check a dialog's OK makes over the number fields below `dialog` before it takes anything:
// the first enabled, editable field whose typed text it refuses (a text the user did not change
// is the stored value and passes, also beyond the bounds) gets its box and the focus back, and
// false is returned, so the dialog stays open. A field whose refusal on leaving it is still to
// be shown (the click on OK took the focus from it) refuses too, its own box following.
bool NumberFieldsAccept(const QWidget& dialog);

}  // namespace velix::ui
