#pragma once
// The dialog of the adaptive PID controller: the PID dialog and the kind of parameter variation.
#include "blocks/sources_dynamic/ui/PIDDialog.h"

namespace velix::blocks {
class TAdaPID;
}

namespace velix::ui {

class TAdaPIDDialog : public TPIDDialog {
 public:
  TAdaPIDDialog(QWidget* owner, blocks::TAdaPID& block);
  QRadioButton *RBMult, *RBAdd;

 protected:
  void TakeValues() override;

 private:
  blocks::TAdaPID& ada_;
};

}  // namespace velix::ui
