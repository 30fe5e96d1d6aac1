#pragma once
// The dialog of the ODE system: input count and order, the eight right-hand sides with their
// initial values in a formula table, the output formula and the states as further outputs. OK
// takes the values, then refuses a pin count that would cut off a wired pin and a formula that
// does not compile by keeping the dialog open.
#include <array>

#include "blocks/sources_dynamic/ui/ParamDialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace velix::blocks {
class TDglSys;
}

namespace velix::ui {

class TUpDown;

class TDglSysDialog : public TParamDialog {
 public:
  static constexpr int kRows = 8;
  TDglSysDialog(QWidget* owner, blocks::TDglSys& block);

  TIntegerEdit *IntegerEdit1, *IntegerEdit2;
  TUpDown *UpDown1, *UpDown2;
  // Row i (0-based) belongs to equation i + 1.
  std::array<QLabel*, kRows> EquationLabels{}, ValueLabels{};
  std::array<QLineEdit*, kRows> Equations{};
  std::array<TRealEdit*, kRows> Values{};
  QLineEdit* yEdit;
  QCheckBox* CheckBox1;

  void Change();
  // Takes the block name and every value, then checks the pins (message 1105 or 1420) and
  // applies each passed pin count, then compiles the formulas (the compiler's message for the
  // first that fails); closes only when all passed.
  void OKBtnClick() override;

 private:
  // The taking and the checks of OK; false when a check keeps the dialog open.
  bool TakeAndCheck();
  blocks::TDglSys& block_;
  // What the output count follows, as the block came.
  struct {
    int Order;
    bool StatesAsOutputs;
    int NumOutputs;
  } came_;
};

}  // namespace velix::ui
