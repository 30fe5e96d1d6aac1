#pragma once
// The dialog of the junction: input count, operation and the sign of every input in a grid
// (double click on a sign cell switches it).
#include "blocks/sources_dynamic/ui/ParamDialog.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace velix::blocks {
class TJunction;
}

namespace velix::ui {

class TUpDown;

class TJunctionDialog : public TParamDialog {
 public:
  TJunctionDialog(QWidget* owner, blocks::TJunction& block);
  TIntegerEdit* IntegerEdit1;
  TUpDown* UpDown1;
  QRadioButton *RadioButton1, *RadioButton2, *RadioButton3;
  QTableWidget* StringGrid1;

  void StringGrid1DblClick(int row, int column);

 protected:
  // An input count below the highest wired input: message 1105, nothing taken.
  bool Check() override;
  void Apply() override;

 private:
  blocks::TJunction& block_;
};

}  // namespace velix::ui
