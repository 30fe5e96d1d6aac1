/*
 * Builds the unit-delay dialog: a sample-time group (own time or step size, plus the hand-over
 * switch), an initial-value field, and a channel count whose field and arrows are limited to 1 ..
 * kMaxChannels. The constructor fills the controls from the block and sets TakeValuesFirst. Check
 * refuses a count that would cut off a wired pin. TakeValues writes the sample time, the initial
 * values and the switches. Apply resizes the block and, when ToAll is set, passes the sample time
 * to every block in the owner's list.
 */
#include "blocks/sources_dynamic/ui/UnitDelayDialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "blocks/sources_dynamic/Delay.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ui/NumberEdits.h"
#include "foundation/ui/RefusedInput.h"
#include "model/ui/DialogControls.h"
#include "platform/UiServices.h"
#include "platform/ui/QtUiServices.h"
#include "shell/MainForm.h"

namespace velix::ui {

TUnitDelayDialog::TUnitDelayDialog(QWidget* owner, blocks::TUnitDelay& block)
    : TParamDialog(owner, block, QString::fromUtf8("Einheitsverzögerung")), block_(block) {
  auto* sample = new QGroupBox(QStringLiteral("Abtastzeit"), this);
  auto* sampleLayout = new QVBoxLayout(sample);
  auto* own = new QHBoxLayout;
  own->addWidget(RB1 = new QRadioButton(QStringLiteral("&Abtastzeit ="), sample));
  // The range 1e-20 .. 1e20 keeps zero and negative sample times out of this field.
  own->addWidget(TEdit = RealField(1e-20L, 1e20L));
  sampleLayout->addLayout(own);
  sampleLayout->addWidget(RB2 = new QRadioButton(QStringLiteral("A&btastzeit = Simulationsschrittweite"), sample));
  sampleLayout->addWidget(
      ToAllCB = new QCheckBox(QString::fromUtf8("Abtastzeit in alle zeitdiskreten Blöcke &übernehmen"), sample));
  BodyLayout->addWidget(sample);
  QFormLayout* start;
  BodyLayout->addWidget(Group(QStringLiteral("Anfangswert"), start));
  Row(start, QStringLiteral("A&nfangswert:"), y0Edit = RealField());
  auto* count = new QWidget(this);
  auto* countLayout = new QHBoxLayout(count);
  countLayout->setContentsMargins(0, 0, 0, 0);
  countLayout->setSpacing(0);
  InOutEdit = IntegerField(1, blocks::TUnitDelay::kMaxChannels);
  UpDown1 = new TUpDown(InOutEdit, 1, blocks::TUnitDelay::kMaxChannels, count);
  countLayout->addWidget(InOutEdit);
  countLayout->addWidget(UpDown1);
  countLayout->addStretch();
  auto* countForm = new QFormLayout;
  Row(countForm, QString::fromUtf8("Anzahl &Ein-/Ausgänge:"), count);
  BodyLayout->addLayout(countForm);
  // Both buttons are connected, so Change runs on either toggle and the field's enabled state
  // follows RB1.
  for (QRadioButton* b : {RB1, RB2}) connect(b, &QRadioButton::toggled, this, [this] { Change(); });
  FinishLayout();

  TEdit->SetValue(block.T);
  // Only channel 1's initial value is shown here; TakeValues decides how the value spreads over
  // the channels.
  y0Edit->SetValue(block.Y0[1]);
  (block.SampleIsStep ? RB2 : RB1)->setChecked(true);
  ToAllCB->setChecked(block.ToAll);
  UpDown1->SetPosition(block.NumInputs);
  // Called directly so the field's enabled state matches the button just checked; Change only sets
  // that state, so a second call from toggled makes no difference.
  Change();
  // The sample time, initial value and switches are taken also when the count is refused.
  TakeValuesFirst = true;
  NoteFilled();
}

void TUnitDelayDialog::Change() { TEdit->setEnabled(RB1->isChecked()); }

bool TUnitDelayDialog::Check() {
  const int count = UpDown1->Position();
  // Inputs are checked before outputs, so if both would be cut off, only message 1105 appears.
  if (count < block_.LastConnectedInput()) return RefuseInput(UpDown1->Associate(), 1105, 1100, MB_ICONERROR);
  if (count < block_.LastConnectedOutput()) return RefuseInput(UpDown1->Associate(), 1420, 1100, MB_ICONERROR);
  return true;
}

void TUnitDelayDialog::TakeValues() {
  block_.T = TEdit->Value();
  // The field shows one initial value, the first channel's; the channels may hold others (taken
  // from the outputs at a run's end, or stored so). Untouched, each channel keeps its own; typed,
  // the value goes to every channel. Channels beyond the stored ones, which a larger count adds,
  // start with the value shown.
  const long double y0 = y0Edit->Value();
  for (int i = 1; i <= blocks::TUnitDelay::kMaxChannels; ++i) {
    // Example: with NumInputs 2 and y0 typed as 5, channels 3 .. kMaxChannels are set to 5
    // directly, while channels 1 and 2 go through Untouched.Take.
    if (i > block_.NumInputs)
      block_.Y0[i] = y0;
    else
      Untouched.Take(block_.Y0[i], y0, {y0Edit});
  }
  Untouched.Take(block_.SampleIsStep, RB2->isChecked(), {RB2});
  Untouched.Take(block_.ToAll, ToAllCB->isChecked(), {ToAllCB});
}

void TUnitDelayDialog::Apply() {
  const int count = UpDown1->Position();
  // The block is resized only when the count differs from the block's and Untouched reports the
  // count field as changed. Both pin counts are set to the same value before UpdateSize runs.
  if (count != block_.NumInputs && Untouched.Changed({UpDown1->Associate()})) {
    block_.NumInputs = block_.NumOutputs = static_cast<uint8_t>(count);
    block_.UpdateSize();
  }
  // Without an owner there is no block list to walk, so the hand-over is skipped.
  if (!block_.ToAll || !block_.Owner()) return;
  const model::TBlockList& blocks = block_.Owner()->BlockList;
  // Every block in the list, this one included, receives the call; each block's own SetSampleTime
  // decides what it does with the value.
  for (int32_t i = 0; i < blocks.Count(); ++i) blocks.Get(i)->SetSampleTime(block_.T);
}

}  // namespace velix::ui
