#pragma once
// "Einstellungen zur C-Code-Generierung": number format, options, files and frame of the
// generator settings, edited directly on the settings object and stored on "OK".
#include "foundation/ui/UntouchedControls.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace velix::codegen {
class TCCodeConfigObject;
}
namespace velix::ui {
class TIntegerEdit;
class TUpDown;
}  // namespace velix::ui

namespace velix::codegen::ui {

class TCCodeOptionsDlg : public ::velix::ui::TRecordDialog {
  Q_OBJECT

 public:
  TCCodeOptionsDlg(QWidget* owner, TCCodeConfigObject& settings);

  void UpdateControls();
  // Checks the names and stores the settings; false (with the message) when refused.
  bool OkBtnClick();

  // Controls by their names, for the window's users and tests.
  QTabWidget* PageControl1;
  // The bit counts: integer edits with their up-down controls.
  velix::ui::TIntegerEdit *FracbitsEdit, *IntBitsEdit;
  velix::ui::TUpDown *Fracbits, *IntBits;
  QComboBox *FloatTypeBox, *MainFctBox;
  QRadioButton *FixedNumBox, *FloatNumbox, *StdIOBox, *SimBox, *DLLbox, *IOBox;
  QCheckBox *UseShift, *RightShift, *UseSignal, *CheckSignals, *ParamsAsConst;
  QLineEdit *RefFileEdit, *CFileEdit, *ConstFileEdit, *ParamFileEdit;
  QLabel *FileNameLabel, *FracLabel, *IntLabel, *FloatTypeLabel;
  QPushButton *OkBtn, *Cancelbtn;

 private:
  QWidget* GeneralPage();
  QWidget* FilePage();
  QWidget* FramePage();
  void Fill();
  void Refuse(const QString& text, QLineEdit* focus);

  TCCodeConfigObject& settings_;
  // A stored format outside the bounds the dialog gives (integer bits outside those the fraction
  // bits allow, fraction bits above 16) is shown and kept as it is until the user changes one
  // of the two bit counts.
  bool bitsTouched_ = false;
  bool filling_ = true;
  bool updating_ = false;
};

}  // namespace velix::codegen::ui
