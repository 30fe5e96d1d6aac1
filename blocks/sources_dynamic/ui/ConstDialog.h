#pragma once
// The dialog of the constant: its value and the export switch.
#include "blocks/sources_dynamic/ui/ParamDialog.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace velix::blocks {
class TConst;
}

namespace velix::ui {

class TUpDown;

class TConstDialog : public TParamDialog {
 public:
  TConstDialog(QWidget* owner, blocks::TConst& block);
  TRealEdit* RealEdit1;
  QCheckBox* ExportCB;

 protected:
  void Apply() override;

 private:
  blocks::TConst& block_;
};

}  // namespace velix::ui
