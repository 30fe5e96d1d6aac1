/*
 * Extends the PID dialog for the industrial controller. FieldsOf hands the base the block's PID
 * fields, and the constructor adds a page for the internal set point, display mode and manual
 * mode. Change and TakeValues run their base versions first and then handle the extra controls, so
 * the PID fields are always taken before this page's.
 */
#include "blocks/sources_dynamic/ui/InduPIDDialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "blocks/sources_dynamic/InduPID.h"
#include "foundation/ui/NumberEdits.h"

namespace velix::ui {
namespace {

// The twelve values are matched to the members of TPidFields by position, so their order must
// follow its declaration.
TPidFields FieldsOf(blocks::TInduPID& b) {
  return {b.KR, b.TN, b.TV, b.TVz, b.Y0, b.YMin, b.YMax, b.POn, b.IOn, b.DOn, b.Limit, b.AWMode};
}

}  // namespace

TInduPIDDialog::TInduPIDDialog(QWidget* owner, blocks::TInduPID& block)
    : TPIDDialog(owner, block, FieldsOf(block), QStringLiteral("Industrie-PID-Regler"), false), indu_(block) {
  auto* page = new QWidget(PageControl);
  auto* layout = new QVBoxLayout(page);
  QFormLayout* setPoint;
  layout->addWidget(Group(QStringLiteral("Sollwert"), setPoint));
  setPoint->addRow(wIntCB = new QCheckBox(QStringLiteral("&Sollwert w intern vorgebbar"), setPoint->parentWidget()));
  Row(setPoint, QStringLiteral("Maximaler Soll&wert:"), wIntEdit = RealField());
  auto* display = new QGroupBox(QStringLiteral("Anzeige"), page);
  auto* displayLayout = new QVBoxLayout(display);
  displayLayout->addWidget(RB1 = new QRadioButton(QStringLiteral("Regler&parameter"), display));
  displayLayout->addWidget(RB2 = new QRadioButton(QString::fromUtf8("S&tellgröße y"), display));
  layout->addWidget(display);
  QFormLayout* manual;
  layout->addWidget(Group(QStringLiteral("Handbetrieb"), manual));
  manual->addRow(ManModeCB = new QCheckBox(QStringLiteral("&Handbetrieb"), manual->parentWidget()));
  Row(manual, QString::fromUtf8("Maximale Stell&größe:"), yManEdit = RealField());
  layout->addStretch();
  PageControl->addTab(page, QStringLiteral("Sonstiges"));
  for (QCheckBox* b : {wIntCB, ManModeCB}) connect(b, &QCheckBox::toggled, this, [this] { Change(); });
  FinishLayout();

  // Values are set only after FinishLayout, and Change runs after them so that each maximum field
  // is enabled only while its box is checked.
  wIntCB->setChecked(block.WInternal);
  wIntEdit->SetValue(block.WMax);
  (block.ShowParameters ? RB1 : RB2)->setChecked(true);
  ManModeCB->setChecked(block.Manual);
  yManEdit->SetValue(block.YManMax);
  Change();
  NoteFilled();
}

void TInduPIDDialog::Change() {
  TPIDDialog::Change();
  // Called by the base while the page is still being built.
  if (!wIntCB) return;
  wIntEdit->setEnabled(wIntCB->isChecked());
  yManEdit->setEnabled(ManModeCB->isChecked());
}

void TInduPIDDialog::TakeValues() {
  TPIDDialog::TakeValues();
  Untouched.Take(indu_.WInternal, wIntCB->isChecked(), {wIntCB});
  // The set-point maximum is written even while its field is disabled, so the last entry is kept.
  indu_.WMax = wIntEdit->Value();
  // RB2 is never read: when RB1 is unchecked, the display shows the output y.
  Untouched.Take(indu_.ShowParameters, RB1->isChecked(), {RB1});
  Untouched.Take(indu_.Manual, ManModeCB->isChecked(), {ManModeCB});
  indu_.YManMax = yManEdit->Value();
}

}  // namespace velix::ui
