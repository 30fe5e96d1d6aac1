#pragma once
// The dialog of the industrial PID controller: the PID pages without export, and the page of
// internal set point, display mode and manual mode.
#include "blocks/sources_dynamic/ui/PIDDialog.h"

namespace velix::blocks {
class TInduPID;
}

namespace velix::ui {

class TInduPIDDialog : public TPIDDialog {
 public:
  TInduPIDDialog(QWidget* owner, blocks::TInduPID& block);
  QCheckBox *wIntCB = nullptr, *ManModeCB = nullptr;
  TRealEdit *wIntEdit, *yManEdit;
  QRadioButton *RB1, *RB2;

  void Change() override;

 protected:
  void TakeValues() override;

 private:
  blocks::TInduPID& indu_;
};

}  // namespace velix::ui
