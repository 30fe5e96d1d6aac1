/*
 * Builds the system's logic-level dialog and writes its values back to the main form. The
 * constructor lays out three real fields and the buttons, then FormCreate fills the fields from
 * the form's LogicLow, LogicHigh and LogicThreshold. OK first checks each field's text, then the
 * order of the three levels, and writes to the form only when a value differs. Help opens a fixed
 * topic.
 */
#include "blocks/static_logic/ui/LevelDialog.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/MessageBoxes.h"
#include "foundation/ui/AccessKeys.h"
#include "foundation/ui/NumberEdits.h"
#include "foundation/ui/RefusedInput.h"
#include "model/ui/DialogServices.h"
#include "platform/UiServices.h"
#include "platform/ui/QtUiServices.h"
#include "shell/MainForm.h"
#include "platform/ui/UserWait.h"

namespace velix::ui {
namespace {

// Gives the three level fields one shared setup, so they all format, refuse blanks and accept zero
// in the same way.
TRealEdit* LevelField(QWidget* parent) {
  auto* field = new TRealEdit(parent);
  field->SetFormat("%16.10g");
  field->SetNoBlanks(true);
  field->SetIsZeroAllowed(true);
  field->SetMinValue(0);
  field->SetMaxValue(0);
  return field;
}

// Pairs the label with its field as buddy, so the label's accelerator moves the focus to the
// field.
void AddRow(QFormLayout* form, const QString& label, QWidget* field) {
  auto* text = new QLabel(label, form->parentWidget());
  SetBuddy(text, field);
  form->addRow(text, field);
}

}  // namespace

TVeLevelDialog::TVeLevelDialog(QWidget* owner, TMainForm& form) : QDialog(owner), form_(form) {
  setWindowTitle(QStringLiteral("Logische Pegel"));
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(QStringLiteral("Pegelwerte"), this);
  auto* rows = new QFormLayout(group);
  AddRow(rows, QStringLiteral("&LOW-Pegel:"), LowEdit = LevelField(group));
  AddRow(rows, QStringLiteral("&HIGH-Pegel:"), HighEdit = LevelField(group));
  AddRow(rows, QStringLiteral("&Schaltpegel:"), SwitchEdit = LevelField(group));
  layout->addWidget(group);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button1 = new QPushButton(QStringLiteral("OK"), this));
  buttons->addWidget(Button2 = new QPushButton(QStringLiteral("Abbrechen"), this));
  buttons->addWidget(Button3 = new QPushButton(QStringLiteral("&Hilfe"), this));
  layout->addLayout(buttons);
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
  // Runs last because it writes into LowEdit, HighEdit and SwitchEdit, which only exist once the
  // rows above are built.
  FormCreate();
}

void TVeLevelDialog::FormCreate() {
  LowEdit->SetValue(form_.LogicLow);
  HighEdit->SetValue(form_.LogicHigh);
  SwitchEdit->SetValue(form_.LogicThreshold);
}

// Checks in two stages: the text of every field, then the order of the values. The first failure
// refuses the input and returns, so the dialog stays open.
void TVeLevelDialog::Button1Click() {
  // A text that is no number keeps the field's last valid value, as leaving the field would.
  for (TRealEdit* field : {LowEdit, HighEdit, SwitchEdit})
    if (const int code = field->CheckValueText()) {
      RefuseInput(field, [field, code] { field->ShowNumberError(code); });
      return;
    }
  const long double low = LowEdit->Value(), high = HighEdit->Value(), threshold = SwitchEdit->Value();
  // Stored levels that fail the check (a system file may hold them) stay until the user changes
  // one; the logic blocks run with them.
  const bool asStored = low == form_.LogicLow && high == form_.LogicHigh && threshold == form_.LogicThreshold;
  // Refuses the input when low > high, low > threshold or threshold > high. The focus goes to
  // LowEdit when low > high, otherwise to SwitchEdit. Example: low 0, high 5, threshold 7 passes
  // low <= high, fails threshold <= high, so SwitchEdit gets message 1137.
  if (!asStored && !(low <= high && low <= threshold && threshold <= high)) {
    RefuseInput(!(low <= high) ? static_cast<QWidget*>(LowEdit) : SwitchEdit, 1137, 1100, MB_ICONSTOP);
    return;
  }
  // An OK that changes nothing leaves Modified untouched and skips UpdateControls.
  if (low != form_.LogicLow || high != form_.LogicHigh || threshold != form_.LogicThreshold) {
    form_.LogicLow = low;
    form_.LogicHigh = high;
    form_.LogicThreshold = threshold;
    form_.Modified = true;
    form_.UpdateControls();
  }
  accept();
}

void TVeLevelDialog::Button3Click() { ShowHelpTopic("Systemblockarten"); }

void ShowLevelDialog(QWidget* owner, TMainForm& form) {
  // The dialog lives on the stack, so it exists only for the duration of the modal run.
  TVeLevelDialog dialog(owner, form);
  ::velix::ui::ExecModal(dialog);
}

}  // namespace velix::ui
