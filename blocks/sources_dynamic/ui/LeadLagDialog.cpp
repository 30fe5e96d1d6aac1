/*
 * Shows the four numbers of the lead-lag element and writes them back. The constructor fills K,
 * T1, T2 and X10 from the block once the layout is finished. Apply copies all four back each time
 * it runs. There is no export flag and no use of Untouched.
 */
#include "blocks/sources_dynamic/ui/LeadLagDialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "blocks/sources_dynamic/LeadLag.h"
#include "foundation/ui/NumberEdits.h"

namespace velix::ui {

TLeadLagDialog::TLeadLagDialog(QWidget* owner, blocks::TLeadLag& block)
    : TParamDialog(owner, block, QStringLiteral("Lead-Lag-Glied")), block_(block) {
  QFormLayout* params;
  QFormLayout* start;
  BodyLayout->addWidget(Group(QStringLiteral("Parameter"), params));
  Row(params, QString::fromUtf8("&Verstärkung K:"), KEdit = RealField());
  // T1 may be zero (range 0 .. 1e20), while T2 is kept at 1e-20 or above, so the denominator time
  // constant cannot be zero.
  Row(params, QString::fromUtf8("&Zähler-Zeitkonstante T1:"), T1Edit = RealField(0, 1e20L));
  Row(params, QStringLiteral("&Nenner-Zeitkonstante T2:"), T2Edit = RealField(1e-20L, 1e20L));
  BodyLayout->addWidget(Group(QStringLiteral("Anfangszustand"), start));
  Row(start, QStringLiteral("&Anfangswert x1(t=0):"), x10Edit = RealField());
  FinishLayout();
  KEdit->SetValue(block.K);
  T1Edit->SetValue(block.T1);
  T2Edit->SetValue(block.T2);
  x10Edit->SetValue(block.X10);
}

void TLeadLagDialog::Apply() {
  block_.K = KEdit->Value();
  block_.T1 = T1Edit->Value();
  block_.T2 = T2Edit->Value();
  block_.X10 = x10Edit->Value();
}

}  // namespace velix::ui
