/*
 * Shows the gain, the dead time and the export switch in a parameter group, and the initial buffer
 * value y0 in a second group. The constructor fills them from the block. Apply writes K, Tt and Y0
 * directly and stores the export flag through Untouched, keyed on its checkbox.
 */
#include "blocks/sources_dynamic/ui/DeadTimeDialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "blocks/sources_dynamic/Delay.h"
#include "foundation/ui/NumberEdits.h"

namespace velix::ui {

TDeadTimeDialog::TDeadTimeDialog(QWidget* owner, blocks::TDeadTime& block)
    : TParamDialog(owner, block, QStringLiteral("Totzeit")), block_(block) {
  QFormLayout* params;
  QFormLayout* start;
  BodyLayout->addWidget(Group(QStringLiteral("Parameter"), params));
  Row(params, QString::fromUtf8("&Verstärkung K:"), KEdit = RealField());
  // The lower bound is 0, so a dead time of zero is accepted. Negative values are not.
  Row(params, QStringLiteral("&Totzeit Tt:"), TtEdit = RealField(0, 1e30L));
  params->addRow(ExportCB = ExportBox());
  BodyLayout->addWidget(Group(QStringLiteral("Anfangszustand"), start));
  Row(start, QStringLiteral("&Anfangsbelegung y0:"), y0Edit = RealField());
  FinishLayout();
  KEdit->SetValue(block.K);
  TtEdit->SetValue(block.Tt);
  y0Edit->SetValue(block.Y0);
  ExportCB->setChecked(block.Exported);
  // Called after the checkbox shows the block's flag.
  NoteFilled();
}

void TDeadTimeDialog::Apply() {
  block_.K = KEdit->Value();
  block_.Tt = TtEdit->Value();
  block_.Y0 = y0Edit->Value();
  // Only the export flag goes through Untouched. The three numbers are always overwritten.
  Untouched.Take(block_.Exported, ExportCB->isChecked(), {ExportCB});
}

}  // namespace velix::ui
