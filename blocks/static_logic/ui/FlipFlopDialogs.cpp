/*
 * Builds the flip-flop dialogs on a shared base that shows the initial level (LOW/HIGH) and the
 * run-time emulation flag. The RS dialog adds two radio groups, for triggering and for the rule
 * when R and S are both HIGH; the D and JK dialogs add nothing. The base constructor does not call
 * FinishLayout, so each subclass calls it after adding its own controls and then calls NoteFilled
 * again. Apply in the RS dialog runs the base Apply first, then writes its own two fields.
 */
#include "blocks/static_logic/ui/FlipFlopDialogs.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <vector>

#include "blocks/static_logic/FlipFlops.h"
#include "blocks/static_logic/ui/LogicDialogSupport.h"

namespace velix::ui {

// FinishLayout is left to the subclass so that the RS groups can still be added below the base
// group.
TFlipFlopDialog::TFlipFlopDialog(QWidget* owner, blocks::TFlipFlop& block, const QString& caption)
    : TParamDialog(owner, block, caption), block_(block) {
  auto* group = new QGroupBox(QStringLiteral("Anfangszustand"), this);
  auto* layout = new QVBoxLayout(group);
  auto* levels = new QHBoxLayout;
  levels->addWidget(new QLabel(QStringLiteral("Anfangspegel:"), group));
  levels->addWidget(RB1 = new QRadioButton(QStringLiteral("&LOW"), group));
  levels->addWidget(RB2 = new QRadioButton(QStringLiteral("&HIGH"), group));
  levels->addStretch();
  layout->addLayout(levels);
  layout->addWidget(CB = new QCheckBox(QStringLiteral("L&aufzeit nachbilden"), group));
  BodyLayout->addWidget(group);
  (block.InitialLevel == 1 ? RB2 : RB1)->setChecked(true);
  CB->setChecked(block.RunTimeEmulation);
  NoteFilled();
}

void TFlipFlopDialog::Apply() {
  // A stored byte other than 0 and 1 is shown as LOW (the run takes it as High); it stays as it
  // came unless the user chooses a level.
  Untouched.Take(block_.InitialLevel, RB2->isChecked() ? 1 : 0, {RB1, RB2});
  Untouched.Take(block_.RunTimeEmulation, CB->isChecked(), {CB});
}

TRSFlipFlopDialog::TRSFlipFlopDialog(QWidget* owner, blocks::TRSFlipFlop& block)
    : TFlipFlopDialog(owner, block, QStringLiteral("RS-Flip-Flop")), rs_(block) {
  std::vector<QRadioButton*> t, r;
  BodyLayout->addWidget(RadioGroup(this, QStringLiteral("Triggerung"), {"&Statisch", "&Dynamisch (pos. Flanke)"}, t));
  BodyLayout->addWidget(RadioGroup(this, QStringLiteral("Verhalten bei R=S=HIGH"),
                                   {"Ausgang &togglen", "Set&zdominant", "R&ücksetzdominant"}, r));
  // RadioGroup returns the buttons in caption order, so an index in r equals the stored
  // BothActiveRule value.
  RB3 = t[0], RB4 = t[1];
  RadioButton1 = r[0], RadioButton2 = r[1], RadioButton3 = r[2];
  FinishLayout();
  (block.Triggering != 0 ? RB4 : RB3)->setChecked(true);
  // A stored rule outside 0..2 leaves all three buttons unchecked, and Apply then keeps it unless
  // one of them changes.
  if (block.BothActiveRule >= 0 && block.BothActiveRule <= 2) r[static_cast<size_t>(block.BothActiveRule)]->setChecked(true);
  NoteFilled();
}

void TRSFlipFlopDialog::Apply() {
  // The base Apply runs first, so the level and run-time values are taken before the RS fields.
  TFlipFlopDialog::Apply();
  Untouched.Take(rs_.Triggering, RB3->isChecked() ? 0 : 1, {RB3, RB4});
  // The rule is written only when one of its three buttons changed.
  if (Untouched.Changed({RadioButton1, RadioButton2, RadioButton3})) {
    if (RadioButton1->isChecked()) rs_.BothActiveRule = blocks::TRSFlipFlop::kToggle;
    if (RadioButton2->isChecked()) rs_.BothActiveRule = blocks::TRSFlipFlop::kSetDominates;
    if (RadioButton3->isChecked()) rs_.BothActiveRule = blocks::TRSFlipFlop::kResetDominates;
  }
}

// The D and JK dialogs have only the base controls, so they just finish the layout.
TDFlipFlopDialog::TDFlipFlopDialog(QWidget* owner, blocks::TDFlipFlop& block)
    : TFlipFlopDialog(owner, block, QStringLiteral("D-Flip-Flop")) {
  FinishLayout();
  NoteFilled();
}

TJKFlipFlopDialog::TJKFlipFlopDialog(QWidget* owner, blocks::TJKFlipFlop& block)
    : TFlipFlopDialog(owner, block, QStringLiteral("JK-Flip-Flop")) {
  FinishLayout();
  NoteFilled();
}

}  // namespace velix::ui
