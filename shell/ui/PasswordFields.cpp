/*
 * Makes the masked password edit and, for a failed check, shows its error box and refuses the
 * input on the edit the check names.
 */
#include "shell/ui/PasswordFields.h"

#include "platform/UiServices.h"
#include "shell/MainForm.h"
#include "foundation/ui/RefusedInput.h"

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
  // Falls back to the password edit when the check names the confirmation but the dialog has none.
  QLineEdit* edit = check.Focus == shell::TPasswordField::Confirmation && confirmation ? confirmation : password;
  return RefuseInput(edit, [&] { form.MessageBox(check.Message, "Fehler", MB_ICONERROR); });
}

}  // namespace velix::ui
