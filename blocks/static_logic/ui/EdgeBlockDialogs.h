#pragma once
// The dialogs of the zero-crossing detector, the logic edge detector, the monoflop and the
// counter. Nothing is validated beyond the field bounds.
#include "blocks/sources_dynamic/ui/ParamDialog.h"

class QGroupBox;
class QRadioButton;

namespace velix::blocks {
class TZeroDetect;
class TLogChange;
class TMonoFlop;
class TCounter;
}  // namespace velix::blocks

namespace velix::ui {

class TZeroDetectDialog : public TParamDialog {
 public:
  TZeroDetectDialog(QWidget* owner, blocks::TZeroDetect& block);
  QGroupBox* RBGroupBox;
  QRadioButton *RB1, *RB2, *RB3;

 protected:
  void Apply() override;

 private:
  blocks::TZeroDetect& block_;
};

class TLogChangeDialog : public TParamDialog {
 public:
  TLogChangeDialog(QWidget* owner, blocks::TLogChange& block);
  QGroupBox* ModeGroupBox;
  QRadioButton *RB1, *RB2, *RB3, *RB4, *RB5;

 protected:
  void Apply() override;

 private:
  blocks::TLogChange& block_;
};

class TMonoFlopDialog : public TParamDialog {
 public:
  TMonoFlopDialog(QWidget* owner, blocks::TMonoFlop& block);
  TRealEdit* TEdit;

 protected:
  void Apply() override;

 private:
  blocks::TMonoFlop& block_;
};

class TCounterDialog : public TParamDialog {
 public:
  TCounterDialog(QWidget* owner, blocks::TCounter& block);
  QRadioButton *RB1, *RB2, *RB3;
  TIntegerEdit* InitialValueEdit;

 protected:
  void Apply() override;

 private:
  blocks::TCounter& block_;
};

}  // namespace velix::ui
