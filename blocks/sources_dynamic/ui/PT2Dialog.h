#pragma once
// The dialog of the second-order lag: gain, damping, natural frequency, initial output and slope.
#include "blocks/sources_dynamic/ui/ParamDialog.h"

class QCheckBox;

namespace velix::blocks {
class TPT2;
}

namespace velix::ui {

class TPT2Dialog : public TParamDialog {
 public:
  TPT2Dialog(QWidget* owner, blocks::TPT2& block);
  TRealEdit *KEdit, *ZetaEdit, *wEdit, *y0Edit, *yp0Edit;
  QCheckBox* ExportCB;

 protected:
  void Apply() override;

 private:
  blocks::TPT2& block_;
};

}  // namespace velix::ui
