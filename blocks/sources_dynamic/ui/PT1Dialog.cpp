/*
 * Builds the first-order lag dialog on the shared frame and fills it from the block. Apply writes
 * it back, and the frame calls Apply only after OK's checks pass, so Cancel leaves the block as it
 * was.
 */
#include "blocks/sources_dynamic/ui/PT1Dialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "blocks/sources_dynamic/Lag.h"
#include "foundation/ui/NumberEdits.h"

namespace velix::ui {

TPT1Dialog::TPT1Dialog(QWidget* owner, blocks::TPT1& block)
    : TParamDialog(owner, block, QStringLiteral("PT1-Glied")), block_(block) {
  QFormLayout* params;
  QFormLayout* start;
  BodyLayout->addWidget(Group(QStringLiteral("Parameter"), params));
  Row(params, QStringLiteral("&Verstärkung K:"), KEdit = RealField());
  // T has a lower limit of 1e-30, so zero and negative time constants are refused when typed.
  Row(params, QStringLiteral("&Zeitkonstante T:"), TEdit = RealField(1e-30L, 1e30L));
  BodyLayout->addWidget(Group(QStringLiteral("Anfangszustand"), start));
  Row(start, QStringLiteral("&Anfangswert y(t=0):"), y0Edit = RealField());
  BodyLayout->addWidget(ExportCB = ExportBox());
  FinishLayout();

  KEdit->SetValue(block.K);
  TEdit->SetValue(block.T);
  y0Edit->SetValue(block.Y0);
  ExportCB->setChecked(block.Exported);
  NoteFilled();
}

void TPT1Dialog::Apply() {
  block_.K = KEdit->Value();
  block_.T = TEdit->Value();
  block_.Y0 = y0Edit->Value();
  // Unlike the numbers, which are written outright, the export flag is taken through Untouched
  // together with its box.
  Untouched.Take(block_.Exported, ExportCB->isChecked(), {ExportCB});
}

}  // namespace velix::ui
