/*
 * Asks for the lock password twice in masked fields. OK hands both entries to ApplyLockPassword,
 * and the dialog closes only when AcceptPasswordCheck approves that result; otherwise it stays
 * open.
 */
#include "shell/ui/SetPwdDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>

#include "shell/FileProtection.h"
#include "shell/ui/PasswordFields.h"

namespace velix::ui {

TSetPwdDialog::TSetPwdDialog(QWidget* owner, TMainForm& form) : QDialog(owner), form_(form) {
  setWindowTitle("Paßwort-Eingabe");
  auto* grid = new QFormLayout(this);
  auto* text = new QLabel("Bitte geben Sie das Paßwort an, mit dem diese Aktion verriegelt werden soll:", this);
  text->setWordWrap(true);
  grid->addRow(text);
  Edit1 = MaskedPasswordEdit(this);
  Edit2 = MaskedPasswordEdit(this);
  grid->addRow("&Paßwort:", Edit1);
  grid->addRow("&Bestätigung:", Edit2);
  auto* buttons = new QDialogButtonBox(this);
  OKBtn = buttons->addButton("OK", QDialogButtonBox::ActionRole);
  OKBtn->setDefault(true);
  buttons->addButton("Abbrechen", QDialogButtonBox::RejectRole);
  grid->addRow(buttons);
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TSetPwdDialog::OKBtnClick() {
  // The check and any storing happen in ApplyLockPassword; this dialog only passes on both texts.
  const auto check = shell::ApplyLockPassword(form_, Edit1->text().toStdString(), Edit2->text().toStdString());
  if (AcceptPasswordCheck(form_, check, Edit1, Edit2)) accept();
}

}  // namespace velix::ui
