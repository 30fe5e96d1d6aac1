#include "shell/ui/PasswordFields.h"

#include "platform/UiServices.h"
#include "shell/MainForm.h"

namespace velix::ui {

QLineEdit* MaskedPasswordEdit(QWidget* owner) {
  auto* e = new QLineEdit(owner);
  e->setEchoMode(QLineEdit::Password);
  e->setStyleSheet("lineedit-password-character: 42");  // "*"
  return e;
}

bool AcceptPasswordCheck(TMainForm& form, const shell::TPasswordCheck& check, QLineEdit* password,
                         QLineEdit* confirmation) {
  if (check.Ok) return true;
  form.MessageBox(check.Message, "Fehler", MB_ICONERROR);
  QLineEdit* edit = check.Focus == shell::TPasswordField::Confirmation && confirmation ? confirmation : password;
  if (edit != nullptr) {
    edit->setFocus();
    edit->selectAll();
  }
  return false;
}

}  // namespace velix::ui
