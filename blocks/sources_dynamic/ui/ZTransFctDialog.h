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

  // The transfer-function dialog's OK (degree check; on success the function goes to the
  // block and the dialog closes), then, also when the degree check kept the dialog open, the
  // sample time and the hand-over switch are taken, and with the switch set the sample time goes
  // to every time-discrete block. A refused text in the sample-time field takes nothing.
  void OKBtnClick() override;

 private:
  blocks::TZTransFct& ztf_;
};

}  // namespace velix::ui
