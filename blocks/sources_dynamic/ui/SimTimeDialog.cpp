/*
 * Builds the simulation-time block's dialog as three radio buttons in one group and checks the one
 * that matches the block's Mode once FinishLayout has run. Apply turns the checked button back
 * into a Mode value through Untouched.Take.
 */
#include "blocks/sources_dynamic/ui/SimTimeDialog.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "blocks/sources_dynamic/ConstTimeClock.h"

namespace velix::ui {

TSimTimeDialog::TSimTimeDialog(QWidget* owner, blocks::TSimTime& block)
    : TParamDialog(owner, block, QStringLiteral("Simulationszeit/Schrittweite")), block_(block) {
  auto* group = new QGroupBox(QStringLiteral("Ausgang"), this);
  auto* layout = new QVBoxLayout(group);
  layout->addWidget(RadioButton1 = new QRadioButton(QStringLiteral("Ausgang = &Aktuelle Simulationszeit"), group));
  layout->addWidget(RadioButton2 = new QRadioButton(QStringLiteral("Ausgang = &Simulationsschrittweite"), group));
  layout->addWidget(RadioButton3 = new QRadioButton(QStringLiteral("Ausgang = Simulations&dauer"), group));
  BodyLayout->addWidget(group);
  FinishLayout();
  (block.Mode == blocks::TSimTime::kStepSize  ? RadioButton2
   : block.Mode == blocks::TSimTime::kEndTime ? RadioButton3
                                              : RadioButton1)
      ->setChecked(true);
  NoteFilled();
}

void TSimTimeDialog::Apply() {
  // If neither button 2 nor button 3 is checked, the result is kTime. This matches the
  // constructor, which checks button 1 for any Mode other than kStepSize and kEndTime.
  Untouched.Take(block_.Mode,
                 RadioButton2->isChecked()   ? blocks::TSimTime::kStepSize
                 : RadioButton3->isChecked() ? blocks::TSimTime::kEndTime
                                             : blocks::TSimTime::kTime,
                 {RadioButton1});
}

}  // namespace velix::ui
