#pragma once
// The dialog of the non-oscillating all-pass: gain, time constant, factor, two initial states.
#include "blocks/sources_dynamic/ui/ParamDialog.h"

class QCheckBox;
class QRadioButton;

namespace velix::blocks {
class TAllpass1;
}

namespace velix::ui {

class TAllpass1Dialog : public TParamDialog {
 public:
  TAllpass1Dialog(QWidget* owner, blocks::TAllpass1& block);
  TRealEdit *KEdit, *TEdit, *KaEdit, *RealEdit1, *RealEdit2;

 protected:
  void Apply() override;

 private:
  blocks::TAllpass1& block_;
};

}  // namespace velix::ui
