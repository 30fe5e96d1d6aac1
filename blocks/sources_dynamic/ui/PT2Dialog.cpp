/*
 * Builds the second-order lag dialog on the shared frame and fills it from the block. Apply writes
 * damping, frequency, gain and the initial output and slope back only once OK's checks pass, so
 * Cancel changes nothing.
 */
#include "blocks/sources_dynamic/ui/PT2Dialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "blocks/sources_dynamic/Lag.h"
#include "foundation/ui/NumberEdits.h"

namespace velix::ui {

TPT2Dialog::TPT2Dialog(QWidget* owner, blocks::TPT2& block)
    : TParamDialog(owner, block, QStringLiteral("PT2-Glied")), block_(block) {
  QFormLayout* params;
  QFormLayout* start;
  BodyLayout->addWidget(Group(QStringLiteral("Parameter"), params));
  Row(params, QStringLiteral("&Verstärkung K:"), KEdit = RealField());
  // Damping may be zero (undamped) up to 1e20; the frequency below must be at least 1e-20, so zero
  // is refused.
  Row(params, QString::fromUtf8("&Dämpfung Zeta:"), ZetaEdit = RealField(0, 1e20L));
  Row(params, QStringLiteral("&Frequenz w:"), wEdit = RealField(1e-20L, 1e20L));
  BodyLayout->addWidget(Group(QStringLiteral("Anfangszustand"), start));
  Row(start, QStringLiteral("&Anfangswert y(t=0):"), y0Edit = RealField());
  Row(start, QStringLiteral("Anfangs&steigung yp(t=0):"), yp0Edit = RealField());
  BodyLayout->addWidget(ExportCB = ExportBox());
  FinishLayout();

  KEdit->SetValue(block.K);
  ZetaEdit->SetValue(block.Zeta);
  // The field named w edits the block's Omega.
  wEdit->SetValue(block.Omega);
  y0Edit->SetValue(block.Y0);
  yp0Edit->SetValue(block.Yp0);
  ExportCB->setChecked(block.Exported);
  NoteFilled();
}

void TPT2Dialog::Apply() {
  block_.K = KEdit->Value();
  block_.Zeta = ZetaEdit->Value();
  block_.Omega = wEdit->Value();
  block_.Y0 = y0Edit->Value();
  block_.Yp0 = yp0Edit->Value();
  // Unlike the numbers, which are written outright, the export flag is taken through Untouched
  // together with its box.
  Untouched.Take(block_.Exported, ExportCB->isChecked(), {ExportCB});
}

}  // namespace velix::ui
