/*
 * Builds the dialogs of the analog switch and the changeover switch, the multiple switch, and the
 * periodic and triggered sample-and-hold blocks. Each constructor builds its fields, fills them
 * from the block and calls NoteFilled; Apply writes them back. For the multiple switch, Apply
 * follows a Check of its count.
 */
#include "blocks/static_logic/ui/SwitchDialogs.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>
#include <vector>

#include "blocks/static_logic/Switches.h"
#include "blocks/static_logic/ui/LogicDialogSupport.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ui/NumberEdits.h"
#include "foundation/ui/RefusedInput.h"
#include "model/ui/DialogControls.h"
#include "platform/UiServices.h"
#include "platform/ui/QtUiServices.h"

namespace velix::ui {

TAnaSwitchDialog::TAnaSwitchDialog(QWidget* owner, blocks::TAnaSwitch& block)
    : TAnaSwitchDialog(owner, block, QStringLiteral("Analogschalter (Relais)")) {}

// The protected overload holds the shared body, so the changeover dialog reuses it with its own
// caption.
TAnaSwitchDialog::TAnaSwitchDialog(QWidget* owner, blocks::TAnaSwitch& block, const QString& caption)
    : TParamDialog(owner, block, caption), block_(block) {
  std::vector<QRadioButton*> b;
  BodyLayout->addWidget(RadioGroup(this, QStringLiteral("Einschaltbedingung"), {"&High-Pegel", "&Low-Pegel"}, b));
  // RadioGroup fills b in caption order: b[0] is the High button and b[1] the Low button.
  RB1 = b[0], RB2 = b[1];
  FinishLayout();
  (block.SwitchOnHigh ? RB1 : RB2)->setChecked(true);
  NoteFilled();
}

void TAnaSwitchDialog::Apply() { Untouched.Take(block_.SwitchOnHigh, RB1->isChecked(), {RB1}); }

TAnaSwitch2Dialog::TAnaSwitch2Dialog(QWidget* owner, blocks::TAnaSwitch2& block)
    : TAnaSwitchDialog(owner, block, QStringLiteral("Analogumschalter")) {}

TMultiSwitchDialog::TMultiSwitchDialog(QWidget* owner, blocks::TMultiSwitch& block)
    : TParamDialog(owner, block, QStringLiteral("Mehrfachschalter")), block_(block) {
  // A changed block name is taken even when the check below keeps the dialog open.
  TakeValuesFirst = true;
  using blocks::TMultiSwitch;
  IntegerEdit1 = IntegerField(TMultiSwitch::kMinData, TMultiSwitch::kMaxData);
  UpDown1 = new TUpDown(IntegerEdit1, TMultiSwitch::kMinData, TMultiSwitch::kMaxData, this);
  BodyLayout->addLayout(CountRow(this, QString::fromUtf8("Daten&eingänge:"), IntegerEdit1, UpDown1));
  FinishLayout();
  // The field counts data inputs only, one less than NumInputs; for example, NumInputs 4 shows 3.
  UpDown1->SetPosition(block.NumInputs - 1);
  NoteFilled();
}

bool TMultiSwitchDialog::Check() {
  // Adds the extra input back before comparing with the highest wired input: 3 data inputs mean 4
  // inputs, which is accepted if the last wired input is 4 or lower.
  if (IntegerEdit1->Value() + 1 >= block_.LastConnectedInput()) return true;
  return RefuseInput(IntegerEdit1, 1105, 1100, MB_ICONSTOP);
}

void TMultiSwitchDialog::Apply() {
  const int inputs = IntegerEdit1->Value() + 1;
  // No resize when the count is unchanged or the field is not reported as changed by Untouched.
  if (inputs == block_.NumInputs || !Untouched.Changed({IntegerEdit1})) return;
  block_.NumInputs = static_cast<uint8_t>(inputs);
  block_.UpdateSize();
}

TSampleHoldDialog::TSampleHoldDialog(QWidget* owner, blocks::TSampleHold& block)
    : TParamDialog(owner, block, QStringLiteral("Abtast-/Halteglied")), block_(block) {
  QFormLayout* form;
  BodyLayout->addWidget(Group(QStringLiteral("Parameter"), form));
  Row(form, QStringLiteral("&Abtastzeit T:"), TEdit = RealField(0, 1e20L));
  FinishLayout();
  TEdit->SetValue(block.T);
  NoteFilled();
}

void TSampleHoldDialog::Apply() { block_.T = TEdit->Value(); }

TTrigSampleHoldDialog::TTrigSampleHoldDialog(QWidget* owner, blocks::TTrigSampleHold& block)
    : TParamDialog(owner, block, QStringLiteral("Triggerbares Abtast-/Halteglied")) {
  // Only the name field of the base dialog; its Apply writes nothing.
  FinishLayout();
  NoteFilled();
}

}  // namespace velix::ui
