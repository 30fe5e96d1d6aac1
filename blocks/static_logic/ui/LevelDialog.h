#pragma once
// The logic-level dialog of the menu command "&Pegel...": the low level, the high level and
// the switching threshold of the whole system. OK refuses levels out of order (message 1137)
// and keeps the dialog open; taken values mark the system modified when one of them changed,
// as they are stored in the system file.
#include <QDialog>

class QPushButton;

namespace velix {
class TMainForm;
}

namespace velix::ui {

class TRealEdit;

class TVeLevelDialog : public QDialog {
 public:
  TVeLevelDialog(QWidget* owner, TMainForm& form);

  TRealEdit *LowEdit, *HighEdit, *SwitchEdit;
  QPushButton *Button1, *Button2, *Button3;

  void Button1Click();
  void Button3Click();

 private:
  void FormCreate();
  TMainForm& form_;
};

// Creates the dialog, shows it modally and frees it.
void ShowLevelDialog(QWidget* owner, TMainForm& form);

}  // namespace velix::ui
