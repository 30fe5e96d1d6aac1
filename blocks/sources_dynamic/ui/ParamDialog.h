#pragma once
// The shared frame of the parameter dialogs of the source and dynamic blocks: the block dialog
// base with a body below the name line, number fields set up as these dialogs use them, and
// their OK. OK first checks every enabled number field whose text the user changed (a refused
// text shows the field's own message and keeps the dialog open; an untouched field gives the
// value it was filled with). By default the dialog's own checks on the values in its
// controls come next, and only when all pass are the block name and the values taken, so Cancel
// after a refused OK leaves the block as it was. The dialogs of blocks whose values are taken
// even when a check keeps the dialog open (and stay taken after a later Cancel) set
// TakeValuesFirst: the block name and TakeValues come before the checks, Apply after them.
#include <QString>

#include "model/ui/BlockDialog.h"

class QCheckBox;
class QFormLayout;
class QGroupBox;
class QLayout;
class QVBoxLayout;

namespace velix::ui {

class TRealEdit;
class TIntegerEdit;
class TNumberEdit;

class TParamDialog : public TVeBlockDialog {
 public:
  TParamDialog(QWidget* owner, model::TBlock& block, const QString& caption);

  // The number fields, then the checks and the values in the order described above; closes
  // with OK when everything passed.
  void OKBtnClick() override;
  // The first enabled number field whose typed text is refused shows its message and takes the
  // focus; false then. A field that still shows its stored value is not checked.
  bool FieldsValid();
  // Whether OK refuses the field's text: only a text the user changed is checked. A field still
  // showing the value the dialog put there gives that value, as Value does, also when it lies
  // outside the field's limits (a file is read without the dialog's range test).
  static bool FieldRefused(const TNumberEdit& field);

 protected:
  // The dialog's own checks on its controls; a failing check shows its message. None by default.
  virtual bool Check() { return true; }
  // With TakeValuesFirst: copies the controls' values into the block before the checks.
  virtual void TakeValues() {}
  // Copies the controls into the block once the checks passed (with TakeValuesFirst: what has
  // to wait for them).
  virtual void Apply() {}
  bool TakeValuesFirst = false;

  // The area below the name line; subclasses fill its layout, then call FinishLayout.
  QWidget* Body = nullptr;
  QVBoxLayout* BodyLayout = nullptr;
  // Sizes the dialog to its body.
  void FinishLayout();

  // A real field with the format "%16.10g", no blanks, zero allowed and the limits (0, 0 = none).
  TRealEdit* RealField(long double min = 0, long double max = 0);
  TIntegerEdit* IntegerField(int min, int max);
  // A titled group with a form layout.
  QGroupBox* Group(const QString& title, QFormLayout*& form);
  // Adds a labelled row whose label has the field as its buddy.
  static void Row(QFormLayout* form, const QString& label, QWidget* field);
  QCheckBox* ExportBox(const QString& caption = QStringLiteral("e&xportieren"));
};

}  // namespace velix::ui
