/*
 * Extends the PID dialog with one more tab that holds two radio buttons for the kind of parameter
 * variation. The stored Variation 0 checks the multiplicative button and any other value checks
 * the additive one. TakeValues takes the PID values first and then stores 0 or 1 through
 * Untouched, keyed on RBMult.
 */
#include "blocks/sources_dynamic/ui/AdaPIDDialog.h"

#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "blocks/sources_dynamic/PID.h"

namespace velix::ui {

TAdaPIDDialog::TAdaPIDDialog(QWidget* owner, blocks::TAdaPID& block)
    : TPIDDialog(owner, block, QStringLiteral("Adaptiver PID-Regler")), ada_(block) {
  auto* page = new QWidget(PageControl);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(new QLabel(QString::fromUtf8("Wählen Sie hier die Art der Parametervariation:"), page));
  layout->addWidget(RBMult = new QRadioButton(QStringLiteral("&multiplikativ"), page));
  layout->addWidget(RBAdd = new QRadioButton(QStringLiteral("&additiv"), page));
  layout->addStretch();
  PageControl->addTab(page, QStringLiteral("Parametervariation"));
  FinishLayout();
  (block.Variation == 0 ? RBMult : RBAdd)->setChecked(true);
  // Called once every control shows the block's values.
  NoteFilled();
}

void TAdaPIDDialog::TakeValues() {
  TPIDDialog::TakeValues();
  Untouched.Take(ada_.Variation, RBMult->isChecked() ? 0 : 1, {RBMult});
}

}  // namespace velix::ui
