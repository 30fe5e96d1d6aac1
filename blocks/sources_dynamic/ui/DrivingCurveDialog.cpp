/*
 * Edits a driving curve's amplitude, smoothing time TV and run-up time TH. The check refuses a
 * run-up time not above two smoothing times, and Apply copies the three values into the block.
 */
#include "blocks/sources_dynamic/ui/DrivingCurveDialog.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "blocks/sources_dynamic/DrivingCurve.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ui/NumberEdits.h"
#include "foundation/ui/RefusedInput.h"
#include "platform/UiServices.h"
#include "platform/ui/QtUiServices.h"

namespace velix::ui {

TDrivingCurveDialog::TDrivingCurveDialog(QWidget* owner, blocks::TDrivingCurve& block)
    : TParamDialog(owner, block, QStringLiteral("Fahrkurve")), block_(block) {
  QFormLayout* params;
  BodyLayout->addWidget(Group(QStringLiteral("Parameter"), params));
  Row(params, QStringLiteral("&Amplitude:"), AmpEdit = RealField());
  // Both times are bounded to 1e-20..1e20, so neither can be zero or negative.
  Row(params, QStringLiteral("&Verschliffzeit TV:"), TVEdit = RealField(1e-20L, 1e20L));
  Row(params, QStringLiteral("&Hochlaufzeit TH:"), THEdit = RealField(1e-20L, 1e20L));
  FinishLayout();
  AmpEdit->SetValue(block.Amplitude);
  TVEdit->SetValue(block.TSmooth);
  THEdit->SetValue(block.TRunUp);
  // A changed name is taken even when the times are refused; the times wait for the check.
  TakeValuesFirst = true;
  NoteFilled();
}

bool TDrivingCurveDialog::Check() {
  // Times left as they came pass unchecked, so a block stored with TH not above 2·TV can still be
  // closed with OK.
  if (!Untouched.Changed({THEdit, TVEdit})) return true;
  // Example: with TV = 1, TH = 2.5 passes and TH = 2 is refused, since the comparison is strict.
  if (THEdit->Value() > 2 * TVEdit->Value()) return true;
  return RefuseInput(THEdit, 1115, 1100, MB_ICONSTOP);
}

void TDrivingCurveDialog::Apply() {
  block_.Amplitude = AmpEdit->Value();
  block_.TSmooth = TVEdit->Value();
  block_.TRunUp = THEdit->Value();
}

}  // namespace velix::ui
