/*
 * Parameter dialogs of the zero-crossing detector, logic edge detector, mono-flop and up/down
 * counter. Each builds its radio groups or fields, checks the button matching the stored mode,
 * then calls NoteFilled. Apply maps the checked button back to a number, and the Untouched tracker
 * decides which stored values the edits may replace.
 */
#include "blocks/static_logic/ui/EdgeBlockDialogs.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <climits>
#include <vector>

#include "blocks/static_logic/EdgeBlocks.h"
#include "blocks/static_logic/ui/LogicDialogSupport.h"
#include "foundation/ui/NumberEdits.h"

namespace velix::ui {

TZeroDetectDialog::TZeroDetectDialog(QWidget* owner, blocks::TZeroDetect& block)
    : TParamDialog(owner, block, QStringLiteral("Nulldurchgangdetektor")), block_(block) {
  std::vector<QRadioButton*> b;
  RBGroupBox = RadioGroup(this, QStringLiteral("Betriebsart"),
                          {"&positiv => negativ", "&negativ => positiv", "&beide Richtungen"}, b);
  auto* layout = static_cast<QVBoxLayout*>(RBGroupBox->layout());
  layout->insertWidget(0, new QLabel(QStringLiteral("Block liefert Ausgangsimpuls bei Vorzeichenwechsel"), RBGroupBox));
  // The buttons come back in the listed order: RB1 positive to negative, RB2 negative to positive,
  // RB3 both.
  RB1 = b[0], RB2 = b[1], RB3 = b[2];
  BodyLayout->addWidget(RBGroupBox);
  FinishLayout();
  (block.Mode == 0 ? RB1 : block.Mode == 1 ? RB2 : RB3)->setChecked(true);
  NoteFilled();
}

void TZeroDetectDialog::Apply() {
  // RB1 maps to 0, RB2 to 1 and anything else to 2.
  Untouched.Take(block_.Mode, RB1->isChecked() ? 0 : RB2->isChecked() ? 1 : 2, {RB1});
}

TLogChangeDialog::TLogChangeDialog(QWidget* owner, blocks::TLogChange& block)
    : TParamDialog(owner, block, QStringLiteral("Logischer Flankendetektor")), block_(block) {
  std::vector<QRadioButton*> m, l;
  // The buttons stand in this order; their names follow the modes (RB2 rising, RB3 falling).
  ModeGroupBox = RadioGroup(this, QStringLiteral("Block liefert HIGH-Pegel für"),
                            {"&positive und negative Flanken", "&negative Flanken (HIGH --> LOW)",
                             "p&ositive Flanken (LOW --> HIGH)"},
                            m);
  RB1 = m[0], RB3 = m[1], RB2 = m[2];
  BodyLayout->addWidget(ModeGroupBox);
  BodyLayout->addWidget(RadioGroup(this, QStringLiteral("Anfangspegel (t = 0)"), {"&LOW", "H&IGH"}, l));
  RB4 = l[0], RB5 = l[1];
  FinishLayout();
  // A Mode outside 0..2 leaves no mode button checked.
  if (block.Mode == 0) RB1->setChecked(true);
  if (block.Mode == 1) RB2->setChecked(true);
  if (block.Mode == 2) RB3->setChecked(true);
  (block.InitialLevel == 1 ? RB5 : RB4)->setChecked(true);
  NoteFilled();
}

void TLogChangeDialog::Apply() {
  // When no mode button changed, Mode keeps its stored value, even one outside 0..2.
  if (Untouched.Changed({RB1, RB2, RB3})) {
    if (RB1->isChecked()) block_.Mode = 0;
    if (RB2->isChecked()) block_.Mode = 1;
    if (RB3->isChecked()) block_.Mode = 2;
  }
  // A stored byte other than 0 and 1 also means Low; it stays unless a level is chosen.
  Untouched.Take(block_.InitialLevel, RB5->isChecked() ? 1 : 0, {RB4, RB5});
}

TMonoFlopDialog::TMonoFlopDialog(QWidget* owner, blocks::TMonoFlop& block)
    : TParamDialog(owner, block, QStringLiteral("Mono-Flop")), block_(block) {
  QFormLayout* form;
  BodyLayout->addWidget(Group(QStringLiteral("Parameter"), form));
  // The pulse duration is limited to 0..1e20.
  Row(form, QStringLiteral("&Impulsdauer T:"), TEdit = RealField(0, 1e20L));
  FinishLayout();
  TEdit->SetValue(block.T);
  NoteFilled();
}

void TMonoFlopDialog::Apply() { block_.T = TEdit->Value(); }

TCounterDialog::TCounterDialog(QWidget* owner, blocks::TCounter& block)
    : TParamDialog(owner, block, QString::fromUtf8("Vorwärts-/Rückwärts-Zähler")), block_(block) {
  std::vector<QRadioButton*> d;
  BodyLayout->addWidget(RadioGroup(this, QString::fromUtf8("Zählrichtung"),
                                   {"&vorwärts", "&rückwärts", "&extern gesteuert (Eingang D)"}, d));
  RB1 = d[0], RB2 = d[1], RB3 = d[2];
  QFormLayout* form;
  BodyLayout->addWidget(Group(QStringLiteral("Anfangszustand"), form));
  // Without bounds: the whole 32-bit range.
  InitialValueEdit = IntegerField(0, 0);
  InitialValueEdit->SetFormat("%3d");
  InitialValueEdit->setMaximumWidth(110);
  Row(form, QStringLiteral("&Anfangswert:"), InitialValueEdit);
  FinishLayout();
  (block.Direction == 1 ? RB1 : block.Direction == -1 ? RB2 : RB3)->setChecked(true);
  InitialValueEdit->SetValue(block.InitialValue);
  NoteFilled();
}

void TCounterDialog::Apply() {
  // The initial value is copied on every Apply. Forward then maps to 1, backward to -1 and
  // external to 0.
  block_.InitialValue = InitialValueEdit->Value();
  Untouched.Take(block_.Direction, RB1->isChecked() ? 1 : RB2->isChecked() ? -1 : 0, {RB1, RB2});
}

}  // namespace velix::ui
