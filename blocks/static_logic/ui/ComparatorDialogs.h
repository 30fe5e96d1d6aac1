#pragma once
// The comparator's relation and the window discriminator's range, side and minimum duration;
// the discriminator refuses a lower edge above the upper one (message 1101) before it takes
// anything.
#include <vector>

#include "blocks/sources_dynamic/ui/ParamDialog.h"

class QGroupBox;
class QRadioButton;

namespace velix::blocks {
class TComparator;
class TDiscriminator;
}  // namespace velix::blocks

namespace velix::ui {

class TComparatorDialog : public TParamDialog {
 public:
  TComparatorDialog(QWidget* owner, blocks::TComparator& block);
  QGroupBox* RBGroupBox;
  std::vector<QRadioButton*> Buttons;  // tags 1..5

 protected:
  void Apply() override;

 private:
  blocks::TComparator& block_;
};

class TDiscriminatorDialog : public TParamDialog {
 public:
  TDiscriminatorDialog(QWidget* owner, blocks::TDiscriminator& block);
  QRadioButton *RB1, *RB2;
  TRealEdit *xMinEdit, *xMaxEdit, *TMinEdit;

 protected:
  bool Check() override;
  void Apply() override;

 private:
  blocks::TDiscriminator& block_;
};

}  // namespace velix::ui
