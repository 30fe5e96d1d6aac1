#pragma once
// The dialog of two first-order lags in series: gain, two time constants, initial output and slope.
#include "blocks/sources_dynamic/ui/ParamDialog.h"

class QCheckBox;

namespace velix::blocks {
class TPT1T2;
}

namespace velix::ui {

class TPT1T2Dialog : public TParamDialog {
 public:
  TPT1T2Dialog(QWidget* owner, blocks::TPT1T2& block);
  TRealEdit *KEdit, *T1Edit, *T2Edit, *y0Edit, *yp0Edit;
  QCheckBox* ExportCB;

 protected:
  void Apply() override;

 private:
  blocks::TPT1T2& block_;
};

}  // namespace velix::ui
