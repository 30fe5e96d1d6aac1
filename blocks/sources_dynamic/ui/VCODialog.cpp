/*
 * Builds the VCO block's dialog: a linear/exponential mode pair, fields for frequency, amplitude
 * and offset, and a step-control check box that enables a factor field. The constructor fills the
 * controls from the block after FinishLayout. It then calls CheckBox1Click once so the factor
 * field's enabled state matches the box. Apply writes the three fields and the factor directly,
 * and routes the mode and the step-control switch through Untouched.Take.
 */
#include "blocks/sources_dynamic/ui/VCODialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "blocks/sources_dynamic/Vco.h"
#include "foundation/ui/NumberEdits.h"

namespace velix::ui {

TVCODialog::TVCODialog(QWidget* owner, blocks::TVCO& block)
    : TParamDialog(owner, block, QStringLiteral("Steuerbarer Sinusgenerator (VCO)")), block_(block) {
  auto* mode = new QGroupBox(QStringLiteral("Betriebsart"), this);
  auto* modeLayout = new QHBoxLayout(mode);
  modeLayout->addWidget(RB1 = new QRadioButton(QStringLiteral("&linear"), mode));
  modeLayout->addWidget(RB2 = new QRadioButton(QStringLiteral("&exponentiell"), mode));
  BodyLayout->addWidget(mode);
  QFormLayout* params;
  BodyLayout->addWidget(Group(QStringLiteral("Parameter"), params));
  // The frequency range 0 .. 1e20 admits zero but no negative frequency. Amplitude and offset use
  // RealField's default range.
  Row(params, QStringLiteral("&Frequenz:"), FEdit = RealField(0, 1e20L));
  Row(params, QStringLiteral("&Amplitude:"), AEdit = RealField());
  Row(params, QStringLiteral("&Offset:"), OEdit = RealField());
  auto* control = new QGroupBox(QStringLiteral("Automatische Schrittweitensteuerung"), this);
  auto* controlLayout = new QVBoxLayout(control);
  controlLayout->addWidget(CheckBox1 = new QCheckBox(QStringLiteral("&Schrittweitensteuerung aktivieren"), control));
  auto* factor = new QHBoxLayout;
  auto* label = new QLabel(QStringLiteral("S&chrittweite = "), control);
  // The factor, limited to 1e-10 .. 1e10, is the numerator in step size = factor / w.
  wFacEdit = RealField(1e-10L, 1e10L);
  label->setBuddy(wFacEdit);
  factor->addWidget(label);
  factor->addWidget(wFacEdit);
  factor->addWidget(new QLabel(QStringLiteral("/"), control));
  factor->addWidget(new QLabel(QStringLiteral("w"), control));
  factor->addStretch();
  controlLayout->addLayout(factor);
  BodyLayout->addWidget(control);
  connect(CheckBox1, &QCheckBox::toggled, this, [this] { CheckBox1Click(); });
  FinishLayout();

  (block.Exponential ? RB2 : RB1)->setChecked(true);
  FEdit->SetValue(block.BaseOmega);
  AEdit->SetValue(block.Amplitude);
  OEdit->SetValue(block.Offset);
  CheckBox1->setChecked(block.StepControl != 0);
  wFacEdit->SetValue(block.StepFactor);
  CheckBox1Click();
  NoteFilled();
}

void TVCODialog::CheckBox1Click() { wFacEdit->setEnabled(CheckBox1->isChecked()); }

void TVCODialog::Apply() {
  block_.BaseOmega = FEdit->Value();
  block_.Amplitude = AEdit->Value();
  block_.Offset = OEdit->Value();
  // Exponential is stored as 1 unless RB1 is checked, matching the constructor, which checks RB2
  // for any nonzero Exponential.
  Untouched.Take(block_.Exponential, RB1->isChecked() ? 0 : 1, {RB1});
  Untouched.Take(block_.StepControl, CheckBox1->isChecked() ? 1 : 0, {CheckBox1});
  // The factor is written even when step control is off and its field is disabled.
  block_.StepFactor = wFacEdit->Value();
}

}  // namespace velix::ui
