#pragma once
// The dialog of N equal first-order lags: gain, time constant, order, export switch, and the
// initial states on a page of five rows that scrolls for orders above 5.
#include <array>

#include "blocks/sources_dynamic/ui/ParamDialog.h"

class QCheckBox;

namespace velix::blocks {
class TPTN;
}

namespace velix::ui {

class TRowPage;
class TUpDown;

class TPTNDialog : public TParamDialog {
 public:
  TPTNDialog(QWidget* owner, blocks::TPTN& block);

  TRealEdit *KEdit, *TEdit;
  TIntegerEdit* nEdit;
  TUpDown* UpDown1;
  QCheckBox* ExportCB;
  TRowPage* x0Page;

  void ChangeOrder();
  void Scroll();

 protected:
  void Apply() override;

 private:
  void StorePage();
  void ShowPage();

  blocks::TPTN& ptn_;
  std::array<long double, 9> x0_{};  // x0_[j] = x_j(t=0)
  int lastOrder_ = 0;
};

}  // namespace velix::ui
