#pragma once
// The dialog of the lead element: derivative time and time constant.
#include "blocks/sources_dynamic/ui/ParamDialog.h"

class QCheckBox;
class QRadioButton;

namespace velix::blocks {
class TDT1;
}

namespace velix::ui {

class TDT1Dialog : public TParamDialog {
 public:
  TDT1Dialog(QWidget* owner, blocks::TDT1& block);
  TRealEdit *TDEdit, *T1Edit;

 protected:
  void Apply() override;

 private:
  blocks::TDT1& block_;
};

}  // namespace velix::ui
