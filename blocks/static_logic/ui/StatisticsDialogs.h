#pragma once
// Dialogs of the statistics, extreme-value and maximum/minimum blocks, and of the actuators.
#include "blocks/sources_dynamic/ui/ParamDialog.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QRadioButton;

namespace velix::blocks {
class TStatistics;
class TExtrValue;
class TMaxMin;
class TActuator1;
class TActuator2;
class TActuatorBase;
}  // namespace velix::blocks

namespace velix::ui {

class TUpDown;

class TStatisticsDialog : public TParamDialog {
 public:
  TStatisticsDialog(QWidget* owner, blocks::TStatistics& block);
  QButtonGroup* Buttons;  // id = mode + 1
  QLabel* TimeLabel;
  TRealEdit* TimeEdit;
  // The window edit is enabled for the moving modes only.
  void Change();

 protected:
  void Apply() override;

 private:
  blocks::TStatistics& block_;
};

class TExtrValueDialog : public TParamDialog {
 public:
  TExtrValueDialog(QWidget* owner, blocks::TExtrValue& block);
  QRadioButton *RB1, *RB2, *RB3, *RB4;

 protected:
  void Apply() override;

 private:
  blocks::TExtrValue& block_;
};

class TMaxMinDialog : public TParamDialog {
 public:
  TMaxMinDialog(QWidget* owner, blocks::TMaxMin& block);
  TIntegerEdit* nEdit;
  TUpDown* UpDown1;
  QRadioButton *RB1, *RB2;

 protected:
  bool Check() override;  // a count below the highest wired input: 1105
  void Apply() override;

 private:
  blocks::TMaxMin& block_;
};

// Both actuators: limits, rates, (dead zone), start value; yMin <= yMax or 1108.
class TActuatorDialog : public TParamDialog {
 public:
  TRealEdit *yMinEdit, *yMaxEdit, *vNegEdit, *vPosEdit, *DeadZoneEdit = nullptr, *y0Edit;
  QCheckBox* y0CB;

 protected:
  TActuatorDialog(QWidget* owner, blocks::TActuatorBase& block, const QString& caption,
                  const QString& rateGroup, const char* deadZone);
  bool Check() override;
  void Apply() override;

 private:
  blocks::TActuatorBase& block_;
};

class TActuator1Dialog : public TActuatorDialog {
 public:
  TActuator1Dialog(QWidget* owner, blocks::TActuator1& block);
  TRealEdit*& vMaxNegEdit = vNegEdit;
  TRealEdit*& vMaxPosEdit = vPosEdit;
};

class TActuator2Dialog : public TActuatorDialog {
 public:
  TActuator2Dialog(QWidget* owner, blocks::TActuator2& block);
};

}  // namespace velix::ui
