#include "blocks/static_logic/ui/FunctionDialogs.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "blocks/static_logic/Functions.h"
#include "blocks/static_logic/ui/CharacteristicDialogs.h"
#include "blocks/static_logic/ui/LogicDialogSupport.h"
#include "foundation/FormulaCode.h"
#include "foundation/StringLibrary.h"
#include "foundation/ui/NumberEdits.h"
#include "foundation/ui/RefusedInput.h"
#include "model/ui/DialogControls.h"

namespace velix::ui {

namespace {
constexpr int kFormulaTag = 9;
}

TFctDialog::TFctDialog(QWidget* owner, blocks::TFormulaBlock& block, uint8_t& functionType,
                       const QString& caption, std::initializer_list<TChoice> choices)
    : TParamDialog(owner, block, caption), block_(block), type_(functionType) {
  // Type and formula are taken before the compile: a formula that does not compile stays in the
  // block (the run reports it at its first step).
  TakeValuesFirst = true;
  auto* group = new QGroupBox(QStringLiteral("Funktionstyp"), this);
  auto* grid = new QGridLayout(group);
  Buttons = new QButtonGroup(this);
  int row = 0;
  for (const TChoice& c : choices) {
    auto* b = new QRadioButton(QString::fromUtf8(c.Caption), group);
    Buttons->addButton(b, c.Tag);
    grid->addWidget(b, row++, 0);
  }
  FctEdit = new QLineEdit(group);
  FctEdit->setMinimumWidth(180);
  grid->addWidget(FctEdit, row - 1, 1);
  BodyLayout->addWidget(group);
  FinishLayout();
  if (QRadioButton* b = Button(functionType + 1)) b->setChecked(true);
  FctEdit->setText(QString::fromStdString(block.Formula));
  LimitTyping(FctEdit, 255);
  connect(Buttons, &QButtonGroup::idClicked, this, [this](int) { Change(); });
  Change();
  NoteFilled();
}

QRadioButton* TFctDialog::Button(int tag) const {
  return static_cast<QRadioButton*>(Buttons->button(tag));
}

void TFctDialog::Change() { FctEdit->setEnabled(Buttons->checkedId() == kFormulaTag); }

bool TFctDialog::Check() {
  if (Buttons->checkedId() != kFormulaTag) return true;
  // A stored formula that does not compile is the run's to report, until the user edits it or
  // chooses the parser.
  if (!Untouched.Changed({FctEdit, Button(kFormulaTag)})) return true;
  // The compiler shows its own message.
  TFormulaCode code;
  return block_.CompileWithMessage(block_.Formula, code) || RefuseInput(FctEdit, nullptr);
}

void TFctDialog::TakeValues() {
  // A type the dialog cannot show (only a record holds one) stays as it is.
  if (Buttons->checkedId() > 0) type_ = static_cast<uint8_t>(Buttons->checkedId() - 1);
  block_.Formula = CutToCharacters(FctEdit->text().toStdString(), blocks::kMaxFormulaChars);
}

TFct1Dialog::TFct1Dialog(QWidget* owner, blocks::TFct1& block)
    : TFctDialog(owner, block, block.FunctionType,
                 QString::fromUtf8("Funktion einer Veränderlichen"),
                 {{"sin", 1}, {"cos", 2}, {"tan", 3}, {"exp", 4}, {"ln", 5}, {"abs", 10},
                  {"x*x", 6}, {"x*x*x", 7}, {"sqrt", 8}, {"Parser:", 9}}) {}

TFct2Dialog::TFct2Dialog(QWidget* owner, blocks::TFct2& block)
    : TFctDialog(owner, block, block.FunctionType,
                 QString::fromUtf8("Funktion zweier Veränderlicher"),
                 {{"x + y", 1}, {"x - y", 2}, {"x y", 3}, {"x / y", 4}, {"x ^ y", 5},
                  {"x ^1/y", 6}, {"sqrt(xx+yy)", 7}, {"arctan(y/x)", 8}, {"max(x, y)", 10},
                  {"min(x, y)", 11}, {"Parser:", 9}}) {}

TFctNDialog::TFctNDialog(QWidget* owner, blocks::TFctn& block)
    : TParamDialog(owner, block, QString::fromUtf8("Funktion mehrerer Veränderlicher")),
      block_(block) {
  TakeValuesFirst = true;
  nEdit = IntegerField(blocks::TFctn::kMinInputs, blocks::TFctn::kMaxInputs);
  UpDown1 = new TUpDown(nEdit, blocks::TFctn::kMinInputs, blocks::TFctn::kMaxInputs, this);
  BodyLayout->addLayout(CountRow(this, QString::fromUtf8("Anzahl &Eingänge:"), nEdit, UpDown1));
  nEdit->SetFormat("%3d");
  auto* group = new QGroupBox(QStringLiteral("Funktion f(x1, x2, ...)"), this);
  auto* layout = new QVBoxLayout(group);
  FctEdit = new QLineEdit(group);
  FctEdit->setMinimumWidth(260);
  layout->addWidget(FctEdit);
  BodyLayout->addWidget(group);
  FinishLayout();
  UpDown1->SetPosition(block.NumInputs);
  FctEdit->setText(QString::fromStdString(block.Formula));
  LimitTyping(FctEdit, 255);
  NoteFilled();
}

void TFctNDialog::TakeValues() { block_.Formula = CutToCharacters(FctEdit->text().toStdString(), blocks::kMaxFormulaChars); }

bool TFctNDialog::Check() {
  // The count is taken between the two checks: a formula that does not compile keeps the dialog
  // open with the new count already applied.
  const int n = UpDown1->Position();
  if (n < block_.LastConnectedInput()) return RefuseWith(UpDown1->Associate(), 1105);
  uint8_t count = block_.NumInputs;
  Untouched.Take(count, n, {UpDown1->Associate()});
  if (count != block_.NumInputs) {
    block_.NumInputs = count;
    block_.UpdateSize();
  }
  // Checked when the formula or the inputs it may name changed (as the function block above).
  if (!Untouched.Changed({FctEdit, UpDown1->Associate()})) return true;
  TFormulaCode code;
  return block_.CompileWithMessage(block_.Formula, code, n) || RefuseInput(FctEdit, nullptr);
}

}  // namespace velix::ui
