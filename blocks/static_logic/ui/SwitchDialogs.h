#pragma once
// The dialogs of the analog and changeover switches (switch-on condition), of the multiple
// switch (number of data inputs, refusing a count below the highest wired input with message
// 1105), of the periodic sample-and-hold (sample time) and of the triggered one (name only).
#include "blocks/sources_dynamic/ui/ParamDialog.h"

class QRadioButton;

namespace velix::blocks {
class TAnaSwitch;
class TAnaSwitch2;
class TMultiSwitch;
class TSampleHold;
class TTrigSampleHold;
}  // namespace velix::blocks

namespace velix::ui {

class TUpDown;

class TAnaSwitchDialog : public TParamDialog {
 public:
  TAnaSwitchDialog(QWidget* owner, blocks::TAnaSwitch& block);
  QRadioButton *RB1, *RB2;

 protected:
  TAnaSwitchDialog(QWidget* owner, blocks::TAnaSwitch& block, const QString& caption);
  void Apply() override;

 private:
  blocks::TAnaSwitch& block_;
};

class TAnaSwitch2Dialog : public TAnaSwitchDialog {
 public:
  TAnaSwitch2Dialog(QWidget* owner, blocks::TAnaSwitch2& block);
};

class TMultiSwitchDialog : public TParamDialog {
 public:
  TMultiSwitchDialog(QWidget* owner, blocks::TMultiSwitch& block);
  TIntegerEdit* IntegerEdit1;
  TUpDown* UpDown1;

 protected:
  bool Check() override;
  void Apply() override;

 private:
  blocks::TMultiSwitch& block_;
};

class TSampleHoldDialog : public TParamDialog {
 public:
  TSampleHoldDialog(QWidget* owner, blocks::TSampleHold& block);
  TRealEdit* TEdit;

 protected:
  void Apply() override;

 private:
  blocks::TSampleHold& block_;
};

class TTrigSampleHoldDialog : public TParamDialog {
 public:
  TTrigSampleHoldDialog(QWidget* owner, blocks::TTrigSampleHold& block);

 protected:
  void Apply() override {}
};

}  // namespace velix::ui
