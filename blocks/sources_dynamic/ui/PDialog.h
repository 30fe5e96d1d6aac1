#pragma once
// The dialog of the proportional element: gain and export switch.
#include "blocks/sources_dynamic/ui/ParamDialog.h"

class QCheckBox;
class QRadioButton;

namespace velix::blocks {
class TP;
}

namespace velix::ui {

class TPDialog : public TParamDialog {
 public:
  TPDialog(QWidget* owner, blocks::TP& block);
  TRealEdit* KREdit;
  QCheckBox* CBExport;

 protected:
  void Apply() override;

 private:
  blocks::TP& block_;
};

}  // namespace velix::ui
