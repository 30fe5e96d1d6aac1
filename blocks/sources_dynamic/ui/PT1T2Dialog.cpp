/*
 * Builds the dialog of two lags in series on the shared frame and fills it from the block. Apply
 * copies the five values and the export flag back only after OK's checks pass, so Cancel leaves
 * the block unchanged.
 */
#include "blocks/sources_dynamic/ui/PT1T2Dialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "blocks/sources_dynamic/Lag.h"
#include "foundation/ui/NumberEdits.h"

namespace velix::ui {

TPT1T2Dialog::TPT1T2Dialog(QWidget* owner, blocks::TPT1T2& block)
    : TParamDialog(owner, block, QStringLiteral("PT1T2-Glied")), block_(block) {
  QFormLayout* params;
  QFormLayout* start;
  BodyLayout->addWidget(Group(QStringLiteral("Parameter"), params));
  Row(params, QStringLiteral("&Verstärkung K:"), KEdit = RealField());
  // Both time constants are limited to 1e-20 through 1e20, so zero is refused when typed; K and
  // the initial values have no limits.
  Row(params, QStringLiteral("&Zeitkonstante T1:"), T1Edit = RealField(1e-20L, 1e20L));
  Row(params, QStringLiteral("Z&eitkonstante T2:"), T2Edit = RealField(1e-20L, 1e20L));
  BodyLayout->addWidget(Group(QStringLiteral("Anfangszustand"), start));
  Row(start, QStringLiteral("&Anfangswert y(t=0):"), y0Edit = RealField());
  Row(start, QStringLiteral("Anfangs&steigung yp(t=0):"), yp0Edit = RealField());
  BodyLayout->addWidget(ExportCB = ExportBox());
  FinishLayout();

  KEdit->SetValue(block.K);
  T1Edit->SetValue(block.T1);
  T2Edit->SetValue(block.T2);
  y0Edit->SetValue(block.Y0);
  yp0Edit->SetValue(block.Yp0);
  ExportCB->setChecked(block.Exported);
  // Called once every control holds the block's values, after FinishLayout has sized the dialog.
  NoteFilled();
}

void TPT1T2Dialog::Apply() {
  block_.K = KEdit->Value();
  block_.T1 = T1Edit->Value();
  block_.T2 = T2Edit->Value();
  block_.Y0 = y0Edit->Value();
  block_.Yp0 = yp0Edit->Value();
  // Unlike the numbers, which are written outright, the export flag is taken through Untouched
  // together with its box.
  Untouched.Take(block_.Exported, ExportCB->isChecked(), {ExportCB});
}

}  // namespace velix::ui
