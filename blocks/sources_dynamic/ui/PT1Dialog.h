#pragma once
// The dialog of the first-order lag: gain, time constant, initial output, export switch.
#include "blocks/sources_dynamic/ui/ParamDialog.h"

class QCheckBox;

namespace velix::blocks {
class TPT1;
}

namespace velix::ui {

class TPT1Dialog : public TParamDialog {
 public:
  TPT1Dialog(QWidget* owner, blocks::TPT1& block);
  TRealEdit *KEdit, *TEdit, *y0Edit;
  QCheckBox* ExportCB;

 protected:
  void Apply() override;

 private:
  blocks::TPT1& block_;
};

}  // namespace velix::ui
