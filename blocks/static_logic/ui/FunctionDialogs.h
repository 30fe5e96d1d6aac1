#pragma once
// Dialogs of the function and formula blocks. OK takes the name, the type and the formula first,
// then compiles the formula with the block's variables; the parser's own message keeps the
// dialog open with the formula already in the block (a run reports it again at its first step).
#include "blocks/sources_dynamic/ui/ParamDialog.h"

class QButtonGroup;
class QLineEdit;
class QRadioButton;

namespace velix::blocks {
class TFct1;
class TFct2;
class TFctn;
class TFormulaBlock;
}  // namespace velix::blocks

namespace velix::ui {

class TUpDown;

// FKT1 and FKT2: a radio button per function (tag = type + 1) and the formula edit, enabled
// only while "Parser:" is chosen.
class TFctDialog : public TParamDialog {
 public:
  struct TChoice {
    const char* Caption;
    int Tag;
  };
  TFctDialog(QWidget* owner, blocks::TFormulaBlock& block, uint8_t& functionType,
             const QString& caption, std::initializer_list<TChoice> choices);
  QButtonGroup* Buttons;
  QLineEdit* FctEdit;
  QRadioButton* Button(int tag) const;
  // Enables the formula edit by the selected button.
  void Change();

 protected:
  bool Check() override;  // the stored formula compiles (type "Parser:" only)
  void TakeValues() override;

 private:
  blocks::TFormulaBlock& block_;
  uint8_t& type_;
};

class TFct1Dialog : public TFctDialog {
 public:
  TFct1Dialog(QWidget* owner, blocks::TFct1& block);
};

class TFct2Dialog : public TFctDialog {
 public:
  TFct2Dialog(QWidget* owner, blocks::TFct2& block);
};

class TFctNDialog : public TParamDialog {
 public:
  TFctNDialog(QWidget* owner, blocks::TFctn& block);
  TIntegerEdit* nEdit;
  TUpDown* UpDown1;
  QLineEdit* FctEdit;

 protected:
  // A count below the highest wired input: 1105; else the count is taken and the stored formula
  // compiled with it.
  bool Check() override;
  void TakeValues() override;

 private:
  blocks::TFctn& block_;
};

}  // namespace velix::ui
