/*
 * Shows the derivative time TV and the initial output y(t=0) in two groups and fills them from the
 * block. Apply writes both straight back, without Untouched tracking.
 */
#include "blocks/sources_dynamic/ui/DDialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "blocks/sources_dynamic/Elementary.h"
#include "foundation/ui/NumberEdits.h"

namespace velix::ui {

TDDialog::TDDialog(QWidget* owner, blocks::TD& block)
    : TParamDialog(owner, block, QStringLiteral("Differenzierer")), block_(block) {
  QFormLayout* params;
  QFormLayout* start;
  BodyLayout->addWidget(Group(QStringLiteral("Parameter"), params));
  // The range of 1e-20 to 1e20 keeps the derivative time positive.
  Row(params, QStringLiteral("&Differenzierzeit TD:"), TVEdit = RealField(1e-20L, 1e20L));
  BodyLayout->addWidget(Group(QStringLiteral("Anfangszustand"), start));
  Row(start, QStringLiteral("&Anfangswert y(t=0):"), y0Edit = RealField());
  FinishLayout();
  TVEdit->SetValue(block.TV);
  y0Edit->SetValue(block.Y0);
}

void TDDialog::Apply() {
  block_.TV = TVEdit->Value();
  // Y0 is the value that the dialog labels as the output at t=0.
  block_.Y0 = y0Edit->Value();
}

}  // namespace velix::ui
