#pragma once
// The dialog of the voltage-controlled oscillator: linear or exponential mode, base frequency,
// amplitude, offset and the automatic step-size control.
#include "blocks/sources_dynamic/ui/ParamDialog.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace velix::blocks {
class TVCO;
}

namespace velix::ui {

class TUpDown;

class TVCODialog : public TParamDialog {
 public:
  TVCODialog(QWidget* owner, blocks::TVCO& block);
  QRadioButton *RB1, *RB2;
  TRealEdit *FEdit, *AEdit, *OEdit, *wFacEdit;
  QCheckBox* CheckBox1;

  void CheckBox1Click();

 protected:
  void Apply() override;

 private:
  blocks::TVCO& block_;
};

}  // namespace velix::ui
