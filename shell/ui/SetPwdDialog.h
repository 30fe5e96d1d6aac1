#pragma once
// "Paßwort-Eingabe" for the lock: the password and its confirmation.
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

namespace velix {
class TMainForm;
}

namespace velix::ui {

class TSetPwdDialog : public QDialog {
 public:
  TSetPwdDialog(QWidget* owner, TMainForm& form);
  QLineEdit* Edit1 = nullptr;  // "&Paßwort:"
  QLineEdit* Edit2 = nullptr;  // "&Bestätigung:"
  QPushButton* OKBtn = nullptr;
  // Both equal: the form's lock password, accepted; else "Bestätigung fehlerhaft".
  void OKBtnClick();

 private:
  TMainForm& form_;
};

}  // namespace velix::ui
