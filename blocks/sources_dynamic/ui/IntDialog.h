#pragma once
// The dialog of the integrator and the resettable integrator: integration time, initial value,
// limits and export switch.
#include "blocks/sources_dynamic/ui/ParamDialog.h"

class QCheckBox;
class QRadioButton;

namespace velix::blocks {
class TInt;
}

namespace velix::ui {

class TIntDialog : public TParamDialog {
 public:
  TIntDialog(QWidget* owner, blocks::TInt& block);
  TRealEdit *TIEdit, *y0Edit, *yminEdit, *ymaxEdit;
  QCheckBox* ExportCB;

 protected:
  void Apply() override;

 private:
  blocks::TInt& block_;
};

}  // namespace velix::ui
