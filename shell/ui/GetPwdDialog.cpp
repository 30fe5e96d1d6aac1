/*
 * Asks for the form's lock password. OK checks the entry against form.LockPassword, and the dialog
 * closes with Accepted only when AcceptPasswordCheck approves; Cancel rejects.
 */
#include "shell/ui/GetPwdDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>

#include "shell/FileProtection.h"
#include "shell/MainForm.h"
#include "shell/ui/PasswordFields.h"

namespace velix::ui {

TGetPwdDialog::TGetPwdDialog(QWidget* owner, TMainForm& form) : QDialog(owner), form_(form) {
  setWindowTitle("Paßwort-Eingabe");
  auto* grid = new QFormLayout(this);
  grid->addRow(new QLabel("Für die Ausführung dieser Aktion ist ein Paßwort erforderlich.", this));
  Edit1 = MaskedPasswordEdit(this);
  grid->addRow("&Paßwort:", Edit1);
  auto* buttons = new QDialogButtonBox(this);
  OKBtn = buttons->addButton("OK", QDialogButtonBox::ActionRole);
  OKBtn->setDefault(true);
  buttons->addButton("Abbrechen", QDialogButtonBox::RejectRole);
  grid->addRow(buttons);
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TGetPwdDialog::OKBtnClick() {
  // LockPassword is read when OK is clicked, not when the dialog is built.
  const auto check = shell::CheckEnteredPassword(form_.LockPassword, Edit1->text().toStdString());
  if (AcceptPasswordCheck(form_, check, Edit1, nullptr)) accept();
}

}  // namespace velix::ui
