#pragma once
// "Optimierungs-Steuerparameter": the settings that steer the optimisation on three pages
// ("Optimierung", "Strategie", "Protokollierung"); OK takes every control back into the record.
#include <QDialog>
#include <functional>
#include <string>

#include "studies/OptControlPars.h"

class QSpinBox;
class QDoubleSpinBox;
class QLineEdit;
class QCheckBox;
class QRadioButton;
class QPushButton;

namespace velix {
class TDataFileDialogs;
}

namespace velix::ui {

class TParOptCtrlParDialog : public QDialog {
 public:
  TParOptCtrlParDialog(QWidget* owner, studies::TParOptControlPars& pars);

  QSpinBox *nIndEdit, *nMutEdit, *nGenEdit, *nNischEdit, *nOutEdit, *IntegerEdit1, *IntegerEdit2, *nRandomEdit;
  QLineEdit *LetalfaktorEdit, *SollvielfaltEdit, *QMinEdit, *ProtFilenameEdit;
  QCheckBox *CBProt, *AutoCB;
  QRadioButton *x0RB1, *x0RB2;
  QPushButton *Button1, *Button2, *Button3, *Button4;

  // False (the field gets the focus) when a real field is not a number within its bounds.
  bool OKClick();
  // The open dialogs "&Suchen..." uses; none: the program's own (with the project-information
  // panel). Tests set their own.
  static TDataFileDialogs* FileDialogs;

 private:
  studies::TParOptControlPars& pars_;
};

}  // namespace velix::ui
