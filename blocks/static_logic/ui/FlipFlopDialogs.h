#pragma once
// The flip-flop dialogs: initial level and run-time emulation for all three; the RS flip-flop
// adds its triggering and the rule for S and R active together. Nothing is validated.
#include "blocks/sources_dynamic/ui/ParamDialog.h"

class QCheckBox;
class QRadioButton;

namespace velix::blocks {
class TFlipFlop;
class TRSFlipFlop;
class TDFlipFlop;
class TJKFlipFlop;
}  // namespace velix::blocks

namespace velix::ui {

class TFlipFlopDialog : public TParamDialog {
 public:
  TFlipFlopDialog(QWidget* owner, blocks::TFlipFlop& block, const QString& caption);
  QRadioButton *RB1, *RB2;
  QCheckBox* CB;

 protected:
  void Apply() override;

 private:
  blocks::TFlipFlop& block_;
};

class TRSFlipFlopDialog : public TFlipFlopDialog {
 public:
  TRSFlipFlopDialog(QWidget* owner, blocks::TRSFlipFlop& block);
  QRadioButton *RB3, *RB4;
  QRadioButton *RadioButton1, *RadioButton2, *RadioButton3;

 protected:
  void Apply() override;

 private:
  blocks::TRSFlipFlop& rs_;
};

class TDFlipFlopDialog : public TFlipFlopDialog {
 public:
  TDFlipFlopDialog(QWidget* owner, blocks::TDFlipFlop& block);
};

class TJKFlipFlopDialog : public TFlipFlopDialog {
 public:
  TJKFlipFlopDialog(QWidget* owner, blocks::TJKFlipFlop& block);
};

}  // namespace velix::ui
