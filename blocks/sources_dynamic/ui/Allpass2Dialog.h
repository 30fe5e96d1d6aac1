#pragma once
// The dialog of the oscillating all-pass: gain, time constant, damping, frequency, two initial states.
#include "blocks/sources_dynamic/ui/ParamDialog.h"

class QCheckBox;
class QRadioButton;

namespace velix::blocks {
class TAllpass2;
}

namespace velix::ui {

class TAllpass2Dialog : public TParamDialog {
 public:
  TAllpass2Dialog(QWidget* owner, blocks::TAllpass2& block);
  TRealEdit *KEdit, *TEdit, *ZetaEdit, *OmegaEdit, *RealEdit1, *RealEdit2;

 protected:
  void Apply() override;

 private:
  blocks::TAllpass2& block_;
};

}  // namespace velix::ui
