/*
 * Parameter dialogs of the comparator and the window discriminator. The comparator maps its five
 * radio buttons to Mode through tags. The discriminator sets Mode from its inside/outside pair,
 * tests the range edges in Check and copies edges and minimum duration in Apply. Both fill their
 * controls before NoteFilled, so edits are judged against the loaded block.
 */
#include "blocks/static_logic/ui/ComparatorDialogs.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "blocks/static_logic/Comparators.h"
#include "blocks/static_logic/ui/LogicDialogSupport.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ui/NumberEdits.h"
#include "foundation/ui/RefusedInput.h"
#include "platform/UiServices.h"
#include "platform/ui/QtUiServices.h"

namespace velix::ui {

TComparatorDialog::TComparatorDialog(QWidget* owner, blocks::TComparator& block)
    : TParamDialog(owner, block, QStringLiteral("Vergleicher")), block_(block) {
  RBGroupBox = RadioGroup(this, QStringLiteral("Betriebsart"),
                          {"E1 < E2", "E1 <= E2", "E1 = E2", "E1 >= E2", "E1 > E2"}, Buttons);
  // The group's layout is used as a QVBoxLayout so the caption label goes above the first button.
  static_cast<QVBoxLayout*>(RBGroupBox->layout())
      ->insertWidget(0, new QLabel(QString::fromUtf8("Block liefert HIGH-Pegel am Ausgang für"), RBGroupBox));
  BodyLayout->addWidget(RBGroupBox);
  FinishLayout();
  // Tags run 1..5 for Mode 0..4: Mode 2 selects the third button, E1 = E2.
  SelectByTag(RBGroupBox, block.Mode + 1);
  NoteFilled();
}

void TComparatorDialog::Apply() {
  // Tag 0, meaning no button is selected, leaves Mode as stored. Otherwise Mode becomes tag - 1
  // when the group was changed.
  if (const int tag = SelectedTag(RBGroupBox); tag && Untouched.Changed({RBGroupBox})) block_.Mode = static_cast<uint8_t>(tag - 1);
}

TDiscriminatorDialog::TDiscriminatorDialog(QWidget* owner, blocks::TDiscriminator& block)
    : TParamDialog(owner, block, QStringLiteral("Komparator")), block_(block) {
  // A changed block name is taken even when the check below keeps the dialog open.
  TakeValuesFirst = true;
  auto* group = new QGroupBox(QString::fromUtf8("Bedingung für HIGH-Pegel am  Ausgang"), this);
  auto* layout = new QVBoxLayout(group);
  auto* side = new QHBoxLayout;
  side->addWidget(new QLabel(QStringLiteral("Eingangssignal"), group));
  side->addWidget(RB1 = new QRadioButton(QStringLiteral("&innerhalb"), group));
  side->addWidget(RB2 = new QRadioButton(QString::fromUtf8("&außerhalb"), group));
  side->addStretch();
  layout->addLayout(side);
  layout->addWidget(new QLabel(QStringLiteral("des Bereichs von"), group));
  auto* form = new QFormLayout;
  layout->addLayout(form);
  Row(form, QStringLiteral("&xmin="), xMinEdit = RealField());
  Row(form, QStringLiteral("bis x&max="), xMaxEdit = RealField());
  Row(form, QStringLiteral("für Mindestzeitdauer &TMin="), TMinEdit = RealField(0, 1e20L));
  BodyLayout->addWidget(group);
  FinishLayout();
  (block.Mode != 0 ? RB2 : RB1)->setChecked(true);
  xMinEdit->SetValue(block.xMin);
  xMaxEdit->SetValue(block.xMax);
  TMinEdit->SetValue(block.TMin);
  NoteFilled();
}

bool TDiscriminatorDialog::Check() {
  if (!Untouched.Changed({xMinEdit, xMaxEdit})) return true;
  // Equal edges pass. Only xMin above xMax, after an edit, is refused.
  if (!(xMinEdit->Value() > xMaxEdit->Value())) return true;
  return RefuseInput(xMinEdit, 1101, 1100, MB_ICONSTOP);
}

void TDiscriminatorDialog::Apply() {
  // Inside writes Mode 0 and outside writes 1.
  Untouched.Take(block_.Mode, RB1->isChecked() ? 0 : 1, {RB1});
  block_.xMin = xMinEdit->Value();
  block_.xMax = xMaxEdit->Value();
  block_.TMin = TMinEdit->Value();
}

}  // namespace velix::ui
