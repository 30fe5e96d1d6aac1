#pragma once
// The plug-in block's dialog "User-DLL-Block": the library file (applied at once by "&Öffnen"
// or after a search), the pins the plug-in declares, and "D&ialog..." for its parameters. OK
// applies only the block name; a library change has taken effect already.
#include <functional>
#include <string>

#include "model/ui/BlockDialog.h"

class QGroupBox;
class QListWidget;

namespace velix::coupling {
class TUser1;
}

namespace velix::ui {

class TUserDLLDialog : public TVeBlockDialog {
 public:
  TUserDLLDialog(QWidget* owner, coupling::TUser1& block);

  QGroupBox* GroupBox2 = nullptr;
  QLineEdit* FilenameEdit = nullptr;
  QPushButton* OpenButton = nullptr;
  QPushButton* SearchButton = nullptr;
  QListWidget* InListbox = nullptr;
  QListWidget* OutListbox = nullptr;
  QPushButton* DialogButton = nullptr;

  void ShowPorts();
  void ApplyFileName();
  void SearchButtonClick();
  void DialogButtonClick();
  void CancelBtnClick();
  void reject() override;

  bool Changed() const { return changed_; }

  // The open dialog of "S&uchen..." (the program's open dialog when unset; tests script it): true
  // with the chosen name.
  static std::function<bool(std::string& name, const std::string& filter)>& OpenDialog();

 private:
  coupling::TUser1& block_;
  bool changed_ = false;
  std::string remembered_;
};

}  // namespace velix::ui
