#pragma once
// The dialog of the lead-lag element: gain, numerator and denominator time constants, initial state.
#include "blocks/sources_dynamic/ui/ParamDialog.h"

class QCheckBox;
class QRadioButton;

namespace velix::blocks {
class TLeadLag;
}

namespace velix::ui {

class TLeadLagDialog : public TParamDialog {
 public:
  TLeadLagDialog(QWidget* owner, blocks::TLeadLag& block);
  TRealEdit *KEdit, *T1Edit, *T2Edit, *x10Edit;

 protected:
  void Apply() override;

 private:
  blocks::TLeadLag& block_;
};

}  // namespace velix::ui
