#pragma once
// "Paßwort-Eingabe" asking for the lock password before the program is restored.
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

namespace velix {
class TMainForm;
}

namespace velix::ui {

class TGetPwdDialog : public QDialog {
 public:
  TGetPwdDialog(QWidget* owner, TMainForm& form);
  QLineEdit* Edit1 = nullptr;  // "&Paßwort:"
  QPushButton* OKBtn = nullptr;
  // The lock password: accepted; else "Paßwort fehlerhaft!" and the dialog stays.
  void OKBtnClick();

 private:
  TMainForm& form_;
};

}  // namespace velix::ui
