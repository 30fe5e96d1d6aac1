#pragma once
// The dialog of the file input: the data file (its extension made .SIM) and hold or linear
// interpolation. Outside a run OK takes them, then asks the block whether it can open the file,
// and stays open (with the values taken) when it cannot.
#include <string>

#include "blocks/sources_dynamic/ui/ParamDialog.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace velix::blocks {
class TFileInput;
}

namespace velix::ui {

class TUpDown;

class TFileInputDialog : public TParamDialog {
 public:
  TFileInputDialog(QWidget* owner, blocks::TFileInput& block);
  QLineEdit* Edit1;
  QPushButton* Button1;
  QRadioButton *RadioButton1, *RadioButton2;

  void Button1Click();
  // The name with its extension replaced by ".SIM" (appended when it has none).
  static std::string WithSimExtension(const std::string& name);

 protected:
  // Outside a run: the block must be able to open the file (its message when not).
  bool Check() override;
  void TakeValues() override;

 private:
  blocks::TFileInput& block_;
};

}  // namespace velix::ui
