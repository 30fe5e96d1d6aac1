/*
 * Edits the protection of the open system. FileAccessEntryOf loads the form's current entry into
 * the radio buttons, the check box and the two password fields. OK packs them back into a
 * TFileAccessEntry for ApplyFileAccess, and AcceptPasswordCheck uses the result of that call to
 * decide whether the dialog closes. Change keeps the password fields usable only while some
 * protection is chosen.
 */
#include "shell/ui/FileAccessDialog.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QVBoxLayout>
#include <QFormLayout>

#include "model/ui/DialogServices.h"
#include "shell/FileProtection.h"
#include "shell/MainForm.h"
#include "shell/ui/PasswordFields.h"

namespace velix::ui {

TFileAccessDialog::TFileAccessDialog(QWidget* owner, TMainForm& form) : QDialog(owner), form_(form) {
  setWindowTitle("Zugriffsschutz für Datei");
  auto* layout = new QVBoxLayout(this);
  auto* intro = new QLabel("Hier legen Sie einen eventuellen Zugriffsschutz für das aktuelle System fest.", this);
  intro->setWordWrap(true);
  layout->addWidget(intro);
  auto* group = new QGroupBox("Art des Zugriffsschutzes", this);
  auto* gl = new QVBoxLayout(group);
  RB0 = new QRadioButton("&keiner", group);
  RB1 = new QRadioButton("&nur lesen", group);
  RB2 = new QRadioButton("&verriegelt", group);
  CB1 = new QCheckBox("Im &Runtime-Modul immer lauffähig", group);
  for (QWidget* w : std::initializer_list<QWidget*>{RB0, RB1, RB2, CB1}) gl->addWidget(w);
  layout->addWidget(group);
  auto* fields = new QFormLayout;
  Edit1 = MaskedPasswordEdit(this);
  Edit2 = MaskedPasswordEdit(this);
  label1_ = new QLabel("&Paßwort:", this);
  label2_ = new QLabel("&Bestätigung:", this);
  label1_->setBuddy(Edit1);
  label2_->setBuddy(Edit2);
  fields->addRow(label1_, Edit1);
  fields->addRow(label2_, Edit2);
  layout->addLayout(fields);
  auto* note = new QLabel("Hinweis: Der Schutz wird erst nach dem Speichern und erneutem Laden der Datei aktiv!", this);
  note->setWordWrap(true);
  layout->addWidget(note);
  auto* buttons = new QDialogButtonBox(this);
  // OK has ActionRole, not AcceptRole, so the button box never accepts by itself. Only
  // Button1Click closes the dialog with Accepted, and only after the check passes.
  Button1 = buttons->addButton("OK", QDialogButtonBox::ActionRole);
  Button1->setDefault(true);
  buttons->addButton("Abbrechen", QDialogButtonBox::RejectRole);
  QPushButton* help = buttons->addButton("&Hilfe", QDialogButtonBox::HelpRole);
  layout->addWidget(buttons);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic("Zugriffsschutz"); });
  // Every radio toggle re-runs Change. It only reads state, so running it for both the button
  // turned off and the one turned on is harmless.
  for (QRadioButton* rb : {RB0, RB1, RB2}) connect(rb, &QRadioButton::toggled, this, [this] { Change(); });

  const shell::TFileAccessEntry e = shell::FileAccessEntryOf(form_);
  (e.Radio == 1 ? RB1 : e.Radio == 2 ? RB2 : RB0)->setChecked(true);
  CB1->setChecked(e.RuntimeAlways);
  Edit1->setText(QString::fromStdString(e.Password));
  Edit2->setText(QString::fromStdString(e.Confirmation));
  // Brings the enabled state of the password fields in line with the loaded choice.
  Change();
}

void TFileAccessDialog::Change() {
  const bool on = !RB0->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{Edit1, Edit2, label1_, label2_}) w->setEnabled(on);
}

void TFileAccessDialog::Button1Click() {
  shell::TFileAccessEntry e;
  // Uses the same radio-to-number mapping as the loading code in the constructor.
  e.Radio = RB1->isChecked() ? 1 : RB2->isChecked() ? 2 : 0;
  e.RuntimeAlways = CB1->isChecked();
  e.Password = Edit1->text().toStdString();
  e.Confirmation = Edit2->text().toStdString();
  // ApplyFileAccess runs before AcceptPasswordCheck sees its result. Both edits are passed on, and
  // the dialog stays open unless the check returns true.
  if (AcceptPasswordCheck(form_, shell::ApplyFileAccess(form_, e), Edit1, Edit2)) accept();
}

}  // namespace velix::ui
