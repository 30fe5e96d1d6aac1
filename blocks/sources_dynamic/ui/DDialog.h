#pragma once
// The dialog of the differentiator: derivative time and initial output.
#include "blocks/sources_dynamic/ui/ParamDialog.h"

class QCheckBox;
class QRadioButton;

namespace velix::blocks {
class TD;
}

namespace velix::ui {

class TDDialog : public TParamDialog {
 public:
  TDDialog(QWidget* owner, blocks::TD& block);
  TRealEdit *TVEdit, *y0Edit;

 protected:
  void Apply() override;

 private:
  blocks::TD& block_;
};

}  // namespace velix::ui
