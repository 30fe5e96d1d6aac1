#pragma once
// The dialog of the unit delay: own sample time or the step size, handing the sample time to all
// time-discrete blocks, one initial value for all channels, and the channel count, which may not
// cut off a wired pin.
#include "blocks/sources_dynamic/ui/ParamDialog.h"

class QCheckBox;
class QRadioButton;

namespace velix::blocks {
class TUnitDelay;
}

namespace velix::ui {

class TUpDown;

class TUnitDelayDialog : public TParamDialog {
 public:
  TUnitDelayDialog(QWidget* owner, blocks::TUnitDelay& block);
  QRadioButton *RB1, *RB2;
  TRealEdit *TEdit, *y0Edit;
  QCheckBox* ToAllCB;
  TIntegerEdit* InOutEdit;
  TUpDown* UpDown1;

  void Change();

 protected:
  // A count below the highest wired input (message 1105) or output (message 1420).
  bool Check() override;
  // Sample time, initial value, step-size switch and hand-over switch.
  void TakeValues() override;
  // The channel count, then the sample time handed to all time-discrete blocks when asked.
  void Apply() override;

 private:
  blocks::TUnitDelay& block_;
};

}  // namespace velix::ui
