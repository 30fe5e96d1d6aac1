#include "blocks/sources_dynamic/ui/FileInputDialog.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "blocks/sources_dynamic/FileInput.h"
#include "foundation/ui/ProjectInfoDialog.h"
#include "blocks/sources_dynamic/ui/TransFctDialog.h"
#include "foundation/DataFiles.h"
#include "foundation/FileClaims.h"
#include "foundation/ui/RefusedInput.h"
#include "shell/MainForm.h"

namespace velix::ui {

TFileInputDialog::TFileInputDialog(QWidget* owner, blocks::TFileInput& block)
    : TParamDialog(owner, block, QStringLiteral("Datei")), block_(block) {
  auto* file = new QHBoxLayout;
  auto* label = new QLabel(QStringLiteral("&Eingabedatei:"), this);
  Edit1 = new QLineEdit(this);
  Edit1->setMinimumWidth(220);
  label->setBuddy(Edit1);
  Button1 = new QPushButton(QStringLiteral("S&uchen..."), this);
  file->addWidget(label);
  file->addWidget(Edit1, 1);
  file->addWidget(Button1);
  BodyLayout->addLayout(file);
  auto* mode = new QGroupBox(QStringLiteral("Interpolation"), this);
  auto* modeLayout = new QHBoxLayout(mode);
  modeLayout->addWidget(RadioButton1 = new QRadioButton(QStringLiteral("&ohne"), mode));
  modeLayout->addWidget(RadioButton2 = new QRadioButton(QStringLiteral("&linear"), mode));
  BodyLayout->addWidget(mode);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  FinishLayout();
  // The name, file and interpolation are taken before the file is tried, and stay taken when
  // it cannot be opened.
  TakeValuesFirst = true;
  Edit1->setText(QString::fromStdString(block.FileName));
  (block.Interpolation == blocks::TFileInput::kHold ? RadioButton1 : RadioButton2)->setChecked(true);
  NoteFilled();
}

std::string TFileInputDialog::WithSimExtension(const std::string& name) {
  const size_t slash = name.find_last_of("/\\:");
  const size_t dot = name.rfind('.');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExtension ? name.substr(0, dot) : name) + ".SIM";
}

void TFileInputDialog::Button1Click() {
  TQtDataFileDialogs own(this);  // owned by this dialog
  TDataFileDialogs& dialogs = TTransFctDialog::FileDialogs ? *TTransFctDialog::FileDialogs : own;
  std::string name = Edit1->text().toStdString();
  if (dialogs.ExecuteOpen(name, SimFileFilter())) Edit1->setText(QString::fromStdString(name));
}

bool TFileInputDialog::Check() {
  // During a run the file is open and stays as it is; OK only closes the dialog.
  if (block_.Owner() && block_.Owner()->Running) return true;
  // The check notes the file as a run does, and the note ends with the check. The block reports
  // why its file cannot be read.
  TFileClaims& claims = block_.Owner()->FileClaims;
  claims.BeginRun();
  const bool readable = block_.CanSimulate();
  claims.EndRun();
  return readable || RefuseInput(Edit1, nullptr);
}

void TFileInputDialog::TakeValues() {
  if (block_.Owner() && block_.Owner()->Running) return;
  // The stored name (another extension, none, or letters the edit cannot hold) stays as it came
  // until the user edits it; a name typed or chosen takes the data files' extension.
  Untouched.Take(block_.FileName, WithSimExtension(Edit1->text().toStdString()), {Edit1});
  Untouched.Take(block_.Interpolation, RadioButton1->isChecked() ? blocks::TFileInput::kHold : blocks::TFileInput::kLinear,
                 {RadioButton1});
}

}  // namespace velix::ui
