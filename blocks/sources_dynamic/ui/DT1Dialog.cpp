/*
 * Shows the derivative time TD and the time constant T1 in one group and fills them from the
 * block. Apply copies both straight back, without Untouched tracking.
 */
#include "blocks/sources_dynamic/ui/DT1Dialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "blocks/sources_dynamic/LeadLag.h"
#include "foundation/ui/NumberEdits.h"

namespace velix::ui {

TDT1Dialog::TDT1Dialog(QWidget* owner, blocks::TDT1& block)
    : TParamDialog(owner, block, QStringLiteral("Vorhalteglied (DT1-Glied)")), block_(block) {
  QFormLayout* params;
  BodyLayout->addWidget(Group(QStringLiteral("Parameter"), params));
  // Both fields are limited to 1e-20 through 1e20, so neither can be zero or negative.
  Row(params, QStringLiteral("&Differenzierzeit TD:"), TDEdit = RealField(1e-20L, 1e20L));
  Row(params, QStringLiteral("&Zeitkonstante T1:"), T1Edit = RealField(1e-20L, 1e20L));
  FinishLayout();
  TDEdit->SetValue(block.TD);
  T1Edit->SetValue(block.T1);
}

void TDT1Dialog::Apply() {
  block_.TD = TDEdit->Value();
  block_.T1 = T1Edit->Value();
}

}  // namespace velix::ui
