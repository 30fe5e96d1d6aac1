/*
 * Builds the dialogs of the one-input, two-input and n-input logic gates. Each constructor lays
 * out its widgets, calls FinishLayout, fills them from the block and then calls NoteFilled. Apply
 * writes the mode only when Untouched reports the relevant control changed. The n-input gate also
 * edits its input count, which its Check keeps at or above the highest connected input.
 */
#include "blocks/static_logic/ui/LogicGateDialogs.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "blocks/static_logic/LogicGates.h"
#include "blocks/static_logic/ui/LogicDialogSupport.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ui/NumberEdits.h"
#include "foundation/ui/RefusedInput.h"
#include "model/ui/DialogControls.h"
#include "platform/UiServices.h"
#include "platform/ui/QtUiServices.h"

namespace velix::ui {

TLogic1Dialog::TLogic1Dialog(QWidget* owner, blocks::TLogic1& block)
    : TParamDialog(owner, block, QStringLiteral("Logikgatter mit einem Eingang")), block_(block) {
  std::vector<QRadioButton*> b;
  BodyLayout->addWidget(RadioGroup(this, QStringLiteral("Betriebsart"), {"&NOT", "&TRUE (1)", "&FALSE (0)"}, b));
  RB1 = b[0], RB2 = b[1], RB3 = b[2];
  FinishLayout();
  // Mode 0, 1 and 2 check NOT, TRUE and FALSE. Any other stored Mode leaves no button checked.
  if (block.Mode < 3) b[block.Mode]->setChecked(true);
  NoteFilled();
}

void TLogic1Dialog::Apply() {
  // Only RB1 is passed to Untouched.Changed. If no button is checked, none of the assignments
  // below runs and Mode keeps its value.
  if (!Untouched.Changed({RB1})) return;
  if (RB1->isChecked()) block_.Mode = 0;
  if (RB2->isChecked()) block_.Mode = 1;
  if (RB3->isChecked()) block_.Mode = 2;
}

TLogic2Dialog::TLogic2Dialog(QWidget* owner, blocks::TLogic2& block)
    : TParamDialog(owner, block, QString::fromUtf8("Logikgatter mit zwei Eingängen")), block_(block) {
  ModeGroupBox = RadioGroup(this, QStringLiteral("Betriebsart"),
                            {"&AND", "&OR", "&NAND", "NO&R", "&ÄQUIVALENZ (=)", "AN&TIVALENZ (XOR)"}, Buttons);
  BodyLayout->addWidget(ModeGroupBox);
  FinishLayout();
  // The tag is Mode + 1, so Mode 2 (NAND) selects tag 3. A Mode outside 0..5 selects nothing.
  SelectByTag(ModeGroupBox, block.Mode + 1);
  NoteFilled();
}

void TLogic2Dialog::Apply() {
  // A tag of 0 (nothing selected) keeps the stored Mode. Tag 4 (NOR) writes Mode 3.
  if (const int tag = SelectedTag(ModeGroupBox); tag && Untouched.Changed({ModeGroupBox}))
    block_.Mode = static_cast<uint8_t>(tag - 1);
}

TLogicDialog::TLogicDialog(QWidget* owner, blocks::TLogic& block)
    : TParamDialog(owner, block, QString::fromUtf8("Logikgatter mit mehreren Eingängen")), block_(block) {
  // A changed block name is taken even when the check below keeps the dialog open.
  TakeValuesFirst = true;
  IntegerEdit1 = IntegerField(blocks::TLogic::kMinInputs, blocks::TLogic::kMaxInputs);
  UpDown1 = new TUpDown(IntegerEdit1, blocks::TLogic::kMinInputs, blocks::TLogic::kMaxInputs, this);
  BodyLayout->addLayout(CountRow(this, QString::fromUtf8("&Eingänge:"), IntegerEdit1, UpDown1));
  ModeGroupBox = RadioGroup(this, QStringLiteral("Betriebsart"), {"&AND", "&OR", "&NAND", "NO&R"}, Buttons);
  BodyLayout->addWidget(ModeGroupBox);
  FinishLayout();
  UpDown1->SetPosition(block.NumInputs);
  SelectByTag(ModeGroupBox, block.Mode + 1);
  NoteFilled();
}

bool TLogicDialog::Check() {
  // Example: with input 5 wired, a count of 4 is refused with message 1105 and focuses the field,
  // while a count of 5 passes.
  if (IntegerEdit1->Value() >= block_.LastConnectedInput()) return true;
  return RefuseInput(IntegerEdit1, 1105, 1100, MB_ICONSTOP);
}

void TLogicDialog::Apply() {
  if (const int tag = SelectedTag(ModeGroupBox); tag && Untouched.Changed({ModeGroupBox}))
    block_.Mode = static_cast<uint8_t>(tag - 1);
  const int n = IntegerEdit1->Value();
  // NumInputs is written, and UpdateSize called, only when the count really differs and the field
  // was edited.
  if (n != block_.NumInputs && Untouched.Changed({IntegerEdit1})) {
    block_.NumInputs = static_cast<uint8_t>(n);
    block_.UpdateSize();
  }
}

}  // namespace velix::ui
