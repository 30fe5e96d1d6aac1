#pragma once
// The hardware block's dialog: the driver chosen from the loader's list, and the driver's own
// configuration, block I/O and test dialogs where it offers them. It works on its own instance
// and table until OK.
#include <QComboBox>
#include <QPushButton>

#include "blocks/coupling/hardware/HWBlock.h"
#include "model/ui/BlockDialog.h"

namespace velix::coupling::ui {

class THWBlockDialog : public velix::ui::TVeBlockDialog {
 public:
  THWBlockDialog(QWidget* owner, THWBlock& block);
  ~THWBlockDialog() override;

  QComboBox* ComboBox1 = nullptr;
  QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr;

  void ComboBox1Change();
  // False (the dialog stays open, the block unchanged) when the driver's pins do not fit.
  bool OKBtnClickChecked();

 private:
  void EnableButtons();
  void DropOwnInstance();
  // Whether the user chose a driver in the list (also the same one anew: a fresh instance) or
  // changed the driver's pins through its own dialogs since the dialog was filled.
  bool SelectionChanged();

  THWBlock& hw_;
  void* instance_ = nullptr;
  THWDriverTable table_{};
  void* filledInstance_ = nullptr;
  TPlugInPortRecord filledPorts_{};
};

}  // namespace velix::coupling::ui
