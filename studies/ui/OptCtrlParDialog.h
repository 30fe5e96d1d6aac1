#pragma once
// "Optimierungs-Steuerparameter": the settings that steer the optimisation on three pages
// ("Optimierung", "Strategie", "Protokollierung"); OK takes every control back into the record.
#include "foundation/ui/UntouchedControls.h"
#include <functional>
#include <string>

#include "studies/OptControlPars.h"

class QLineEdit;
class QCheckBox;
class QRadioButton;
class QPushButton;

namespace velix {
class TDataFileDialogs;
}

namespace velix::ui {

class TIntegerEdit;
class TRealEdit;
class TUpDown;

class TParOptCtrlParDialog : public ::velix::ui::TRecordDialog {
 public:
  TParOptCtrlParDialog(QWidget* owner, studies::TParOptControlPars& pars);

  // The counts with their up-down controls, the seed, and the three reals: the program's number
  // fields with the bounds of the record's table.
  TIntegerEdit *nIndEdit, *nMutEdit, *nGenEdit, *nNischEdit, *nOutEdit, *IntegerEdit1, *IntegerEdit2, *nRandomEdit;
  TUpDown *nIndUpDown, *nMutUpDown, *nGenUpDown, *nNischUpDown, *nOutUpDown, *nOutOptUpDown, *nOutGraphUpDown;
  TRealEdit *LetalfaktorEdit, *SollvielfaltEdit, *QMinEdit;
  QLineEdit* ProtFilenameEdit;
  QCheckBox *CBProt, *AutoCB;
  QRadioButton *x0RB1, *x0RB2;
  QPushButton *Button1, *Button2, *Button3, *Button4;

  // Takes every control back into the record: each number field's value (a bad text leaves the
  // field's last valid value, as the field reported when it was left).
  void OKClick();
  // The open dialogs "&Suchen..." uses; none: the program's own (with the project-information
  // panel). Tests set their own.
  static TDataFileDialogs* FileDialogs;

 private:
  studies::TParOptControlPars& pars_;
};

}  // namespace velix::ui
