#pragma once
// The dialog of the dead time: gain, dead time, export switch, initial buffer value.
#include "blocks/sources_dynamic/ui/ParamDialog.h"

class QCheckBox;
class QRadioButton;

namespace velix::blocks {
class TDeadTime;
}

namespace velix::ui {

class TDeadTimeDialog : public TParamDialog {
 public:
  TDeadTimeDialog(QWidget* owner, blocks::TDeadTime& block);
  TRealEdit *KEdit, *TtEdit, *y0Edit;
  QCheckBox* ExportCB;

 protected:
  void Apply() override;

 private:
  blocks::TDeadTime& block_;
};

}  // namespace velix::ui
