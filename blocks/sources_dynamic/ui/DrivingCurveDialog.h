#pragma once
// The dialog of the driving curve: amplitude, smoothing and run-up time, the run-up longer than two
// smoothing times.
#include "blocks/sources_dynamic/ui/ParamDialog.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace velix::blocks {
class TDrivingCurve;
}

namespace velix::ui {

class TUpDown;

class TDrivingCurveDialog : public TParamDialog {
 public:
  TDrivingCurveDialog(QWidget* owner, blocks::TDrivingCurve& block);
  TRealEdit *AmpEdit, *TVEdit, *THEdit;

 protected:
  // TH not above 2 TV: message 1115, nothing taken.
  bool Check() override;
  void Apply() override;

 private:
  blocks::TDrivingCurve& block_;
};

}  // namespace velix::ui
