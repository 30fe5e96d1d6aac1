#pragma once
// The dialog of the z-transfer function: the transfer-function dialog with the sample time and
// the option to hand it to every time-discrete block.
#include "blocks/sources_dynamic/ui/TransFctDialog.h"

class QCheckBox;

namespace velix::blocks {
class TZTransFct;
}

namespace velix::ui {

class TZTransFctDialog : public TTransFctDialog {
 public:
  TZTransFctDialog(QWidget* owner, blocks::TZTransFct& block);
  TRealEdit* TEdit;
  QCheckBox* ToAllCB;

 protected:
  void Apply() override;

 private:
  blocks::TZTransFct& ztf_;
};

}  // namespace velix::ui
