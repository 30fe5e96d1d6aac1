/*
 * Asks for the password of a protected file as it is opened. InstallFilePasswordDialog puts a
 * callback into form.AskFilePassword that runs the dialog and returns the entered text. OK checks
 * the entry against the expected password through CheckEnteredPassword, and the dialog stays open
 * until AcceptPasswordCheck approves or the user cancels.
 */
#include "shell/ui/GetFilePwdDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPointer>

#include "shell/FileProtection.h"
#include "shell/MainForm.h"
#include "shell/ui/PasswordFields.h"
#include "platform/ui/UserWait.h"

namespace velix::ui {

TGetFilePwdDialog::TGetFilePwdDialog(QWidget* owner, TMainForm& form, const std::string& fileName, int mode,
                                     std::string expected)
    : QDialog(owner), form_(form), expected_(std::move(expected)) {
  setWindowTitle("Zugriffsschutz");
  auto* grid = new QFormLayout(this);
  grid->addRow(new QLabel("Die Datei", this));
  FilenameLabel = new QLabel(QString::fromStdString(fileName), this);
  FilenameLabel->setAlignment(Qt::AlignCenter);
  grid->addRow(FilenameLabel);
  LockedLabel = new QLabel(
      "ist zugriffsgeschützt. Um sie zu öffnen, ist die Eingabe des zugehörigen Paßworts erforderlich.", this);
  ReadOnlyLabel = new QLabel(
      "kann nur zum Lesen geöffnet werden. Um unbeschränkten Zugriff zu erhalten, ist ein Paßwort "
      "erforderlich. Wählen Sie 'Abbrechen', um die Datei nur zum Lesen zu öffnen.",
      this);
  for (QLabel* l : {LockedLabel, ReadOnlyLabel}) {
    l->setWordWrap(true);
    grid->addRow(l);
  }
  // Only modes 1 and 101 choose the read-only text; both labels are built, and one of them is
  // hidden.
  const bool readOnly = mode == 1 || mode == 101;
  LockedLabel->setVisible(!readOnly);
  ReadOnlyLabel->setVisible(readOnly);
  Edit1 = MaskedPasswordEdit(this);
  grid->addRow("&Paßwort:", Edit1);
  auto* buttons = new QDialogButtonBox(this);
  // ActionRole keeps the button box from accepting by itself; only OKBtnClick closes the dialog
  // with Accepted.
  OKBtn = buttons->addButton("OK", QDialogButtonBox::ActionRole);
  OKBtn->setDefault(true);
  buttons->addButton("Abbrechen", QDialogButtonBox::RejectRole);
  grid->addRow(buttons);
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TGetFilePwdDialog::OKBtnClick() {
  const auto check = shell::CheckEnteredPassword(expected_, Edit1->text().toStdString());
  if (AcceptPasswordCheck(form_, check, Edit1, nullptr)) accept();
}

void InstallFilePasswordDialog(QWidget* owner, TMainForm& form) {
  // QPointer turns null if the owner is destroyed, so a later call builds the dialog without a
  // parent.
  QPointer<QWidget> parent(owner);
  // form is captured by reference, so it must outlive the installed callback.
  form.AskFilePassword = [parent, &form](const std::string& fileName, int32_t mode, const std::string& expected,
                                         std::string& entered) {
    TGetFilePwdDialog dialog(parent, form, fileName, mode, expected);
    // Cancel returns false and leaves entered untouched; entered is set only after an accepted
    // check.
    if (::velix::ui::ExecModal(dialog) != QDialog::Accepted) return false;
    entered = dialog.Edit1->text().toStdString();
    return true;
  };
}

}  // namespace velix::ui
