/*
 * Builds one group that holds the output value c and the export checkbox, and fills both from the
 * block. Apply writes c directly and stores the export flag through Untouched, keyed on the
 * checkbox.
 */
#include "blocks/sources_dynamic/ui/ConstDialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "blocks/sources_dynamic/ConstTimeClock.h"
#include "foundation/ui/NumberEdits.h"

namespace velix::ui {

TConstDialog::TConstDialog(QWidget* owner, blocks::TConst& block)
    : TParamDialog(owner, block, QStringLiteral("Konstante")), block_(block) {
  QFormLayout* params;
  BodyLayout->addWidget(Group(QStringLiteral("Parameter"), params));
  Row(params, QStringLiteral("&Ausgangswert c:"), RealEdit1 = RealField());
  params->addRow(ExportCB = ExportBox());
  FinishLayout();
  RealEdit1->SetValue(block.C);
  // NoteFilled comes after this, so it sees the stored flag.
  ExportCB->setChecked(block.Exported);
  NoteFilled();
}

void TConstDialog::Apply() {
  block_.C = RealEdit1->Value();
  Untouched.Take(block_.Exported, ExportCB->isChecked(), {ExportCB});
}

}  // namespace velix::ui
