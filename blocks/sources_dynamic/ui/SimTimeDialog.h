#pragma once
// The dialog of the simulation-time block: time, step size or run duration at the output.
#include "blocks/sources_dynamic/ui/ParamDialog.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace velix::blocks {
class TSimTime;
}

namespace velix::ui {

class TUpDown;

class TSimTimeDialog : public TParamDialog {
 public:
  TSimTimeDialog(QWidget* owner, blocks::TSimTime& block);
  QRadioButton *RadioButton1, *RadioButton2, *RadioButton3;

 protected:
  void Apply() override;

 private:
  blocks::TSimTime& block_;
};

}  // namespace velix::ui
