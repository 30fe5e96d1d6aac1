#pragma once
// The dialog of the clock: alarm time and the optional beep.
#include "blocks/sources_dynamic/ui/ParamDialog.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace velix::blocks {
class TClock;
}

namespace velix::ui {

class TUpDown;

class TClockDialog : public TParamDialog {
 public:
  TClockDialog(QWidget* owner, blocks::TClock& block);
  TIntegerEdit *IntegerEdit1, *IntegerEdit2, *IntegerEdit3;
  TUpDown *UpDown1, *UpDown2, *UpDown3;
  QCheckBox* CheckBox1;

 protected:
  void Apply() override;

 private:
  blocks::TClock& block_;
};

}  // namespace velix::ui
