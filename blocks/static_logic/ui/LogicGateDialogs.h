#pragma once
// The dialogs of the three gates: the operation as radio buttons; the n-input gate also edits
// its input count, refusing a count below the highest wired input (message 1105).
#include <vector>

#include "blocks/sources_dynamic/ui/ParamDialog.h"

class QGroupBox;
class QRadioButton;

namespace velix::blocks {
class TLogic1;
class TLogic2;
class TLogic;
}  // namespace velix::blocks

namespace velix::ui {

class TUpDown;

class TLogic1Dialog : public TParamDialog {
 public:
  TLogic1Dialog(QWidget* owner, blocks::TLogic1& block);
  QRadioButton *RB1, *RB2, *RB3;

 protected:
  void Apply() override;

 private:
  blocks::TLogic1& block_;
};

class TLogic2Dialog : public TParamDialog {
 public:
  TLogic2Dialog(QWidget* owner, blocks::TLogic2& block);
  QGroupBox* ModeGroupBox;
  std::vector<QRadioButton*> Buttons;  // tags 1..6

 protected:
  void Apply() override;

 private:
  blocks::TLogic2& block_;
};

class TLogicDialog : public TParamDialog {
 public:
  TLogicDialog(QWidget* owner, blocks::TLogic& block);
  TIntegerEdit* IntegerEdit1;
  TUpDown* UpDown1;
  QGroupBox* ModeGroupBox;
  std::vector<QRadioButton*> Buttons;  // tags 1..4

 protected:
  bool Check() override;
  void Apply() override;

 private:
  blocks::TLogic& block_;
};

}  // namespace velix::ui
