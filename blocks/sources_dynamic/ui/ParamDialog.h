#pragma once
// The shared frame of the parameter dialogs of the source and dynamic blocks: the block dialog
// base with a body below the name line, number fields set up as these dialogs use them, and an
// OK that refuses before it changes anything. OK first checks every enabled number field (a
// refused text shows the field's own message and keeps the dialog open), then the dialog's
// own checks on the values in its controls; only when all pass are the block name and the
// values taken, so Cancel after a refused OK leaves the block as it was.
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

  // Checks, then the base (block name), then Apply, then closes with OK.
  void OKBtnClick() override;
  // The first enabled number field whose text is refused shows its message and takes the
  // focus; false then.
  bool FieldsValid();

 protected:
  // The dialog's own checks on its controls; a failing check shows its message. None by default.
  virtual bool Check() { return true; }
  // Copies the controls into the block.
  virtual void Apply() = 0;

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
