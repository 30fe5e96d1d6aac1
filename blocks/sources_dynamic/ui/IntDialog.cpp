/*
 * Builds the dialog of the integrator from the block's fields and writes them back. The
 * constructor lays out a parameter group, a limit group and the export box, then fills each
 * control from the block and calls NoteFilled. Apply copies the four numbers back each time it
 * runs and hands the export flag to Untouched.Take together with its check box.
 */
#include "blocks/sources_dynamic/ui/IntDialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "blocks/sources_dynamic/Elementary.h"
#include "foundation/ui/NumberEdits.h"

namespace velix::ui {

TIntDialog::TIntDialog(QWidget* owner, blocks::TInt& block)
    : TParamDialog(owner, block, QString::fromUtf8("Integrierer / Rücksetzbarer Integrierer")), block_(block) {
  QFormLayout* params;
  QFormLayout* limits;
  BodyLayout->addWidget(Group(QStringLiteral("Parameter"), params));
  // TI takes a bound of 1e-20 .. 1e20, so a zero or negative integration time is not offered as a
  // value.
  Row(params, QStringLiteral("&Integrierzeit TI:"), TIEdit = RealField(1e-20L, 1e20L));
  Row(params, QStringLiteral("&Anfangswert y(t=0):"), y0Edit = RealField());
  // No check that ymin lies below ymax: the integrator clamps to whatever the pair says.
  BodyLayout->addWidget(Group(QStringLiteral("Begrenzung:"), limits));
  Row(limits, QStringLiteral("&ymin:"), yminEdit = RealField());
  Row(limits, QStringLiteral("y&max:"), ymaxEdit = RealField());
  BodyLayout->addWidget(ExportCB = ExportBox());
  FinishLayout();
  // Filling happens after FinishLayout and before NoteFilled, so the block's values are what the
  // dialog starts from.
  TIEdit->SetValue(block.TI);
  y0Edit->SetValue(block.Y0);
  yminEdit->SetValue(block.YMin);
  ymaxEdit->SetValue(block.YMax);
  ExportCB->setChecked(block.Exported);
  NoteFilled();
}

void TIntDialog::Apply() {
  // The numbers are written whether or not they were edited; only the export flag goes through
  // Untouched.
  block_.TI = TIEdit->Value();
  block_.Y0 = y0Edit->Value();
  block_.YMin = yminEdit->Value();
  block_.YMax = ymaxEdit->Value();
  Untouched.Take(block_.Exported, ExportCB->isChecked(), {ExportCB});
}

}  // namespace velix::ui
