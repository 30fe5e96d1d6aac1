#include "blocks/sources_dynamic/ui/DglSysDialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "blocks/sources_dynamic/DglSys.h"
#include "foundation/FormulaCompiler.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ui/NumberEdits.h"
#include "foundation/ui/RefusedInput.h"
#include "model/MatOp.h"
#include "model/ui/DialogControls.h"
#include "platform/UiServices.h"
#include "platform/ui/QtUiServices.h"

namespace velix::ui {
namespace {

QWidget* CountRow(QWidget* parent, TIntegerEdit* edit, TUpDown* arrows) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(edit);
  layout->addWidget(arrows);
  layout->addStretch();
  return row;
}

}  // namespace

TDglSysDialog::TDglSysDialog(QWidget* owner, blocks::TDglSys& block)
    : TParamDialog(owner, block, QStringLiteral("Dgl.-System")),
      block_(block),
      came_{block.Order, block.StatesAsOutputs, block.NumOutputs} {
  QFormLayout* counts;
  BodyLayout->addWidget(Group(QStringLiteral("Eingänge und Ordnung"), counts));
  IntegerEdit1 = IntegerField(0, blocks::TDglSys::kMaxInputs);
  IntegerEdit1->SetFormat("%3d");
  UpDown1 = new TUpDown(IntegerEdit1, 0, blocks::TDglSys::kMaxInputs, this);
  IntegerEdit2 = IntegerField(1, kRows);
  IntegerEdit2->SetFormat("%3d");
  UpDown2 = new TUpDown(IntegerEdit2, 1, kRows, this);
  Row(counts, QString::fromUtf8("&Eingänge:"), CountRow(this, IntegerEdit1, UpDown1));
  Row(counts, QStringLiteral("&Ordnung:"), CountRow(this, IntegerEdit2, UpDown2));
  static_cast<QLabel*>(counts->itemAt(0, QFormLayout::LabelRole)->widget())->setBuddy(IntegerEdit1);
  static_cast<QLabel*>(counts->itemAt(1, QFormLayout::LabelRole)->widget())->setBuddy(IntegerEdit2);

  // Two groups side by side; row i of each belongs to equation i.
  auto* table = new QWidget(this);
  auto* columns = new QHBoxLayout(table);
  columns->setContentsMargins(0, 0, 0, 0);
  auto* equationGroup = new QGroupBox(QStringLiteral("Differentialgleichungen"), table);
  auto* valueGroup = new QGroupBox(QStringLiteral("Anfangswerte"), table);
  auto* equationGrid = new QGridLayout(equationGroup);
  auto* valueGrid = new QGridLayout(valueGroup);
  for (int i = 0; i < kRows; ++i) {
    EquationLabels[i] = new QLabel(QStringLiteral("dx%1/dt =").arg(i + 1), equationGroup);
    Equations[i] = new QLineEdit(equationGroup);
    Equations[i]->setMinimumWidth(260);
    ValueLabels[i] = new QLabel(QStringLiteral("x%1(0) =").arg(i + 1), valueGroup);
    Values[i] = RealField();
    Values[i]->setParent(valueGroup);
    EquationLabels[i]->setBuddy(Equations[i]);
    ValueLabels[i]->setBuddy(Values[i]);
    equationGrid->addWidget(EquationLabels[i], i, 0);
    equationGrid->addWidget(Equations[i], i, 1);
    valueGrid->addWidget(ValueLabels[i], i, 0);
    valueGrid->addWidget(Values[i], i, 1);
  }
  columns->addWidget(equationGroup, 1);
  columns->addWidget(valueGroup);
  BodyLayout->addWidget(table);
  QFormLayout* output;
  BodyLayout->addWidget(Group(QString::fromUtf8("Ausgangsgröße"), output));
  Row(output, QStringLiteral("y ="), yEdit = new QLineEdit(this));
  BodyLayout->addWidget(CheckBox1 = new QCheckBox(QString::fromUtf8("&Zustandsgrößen als Ausgänge herausführen"), this));
  connect(IntegerEdit2, &QLineEdit::textChanged, this, [this] { Change(); });
  FinishLayout();

  UpDown1->SetPosition(block.NumInputs);
  UpDown2->SetPosition(block.Order);
  for (int i = 0; i < kRows; ++i) {
    Equations[i]->setText(QString::fromStdString(block.Equations[i + 1]));
    LimitTyping(Equations[i], 255);
    Values[i]->SetValue(model::At(block.X0, i + 1));
  }
  yEdit->setText(QString::fromStdString(block.OutputFormula));
  LimitTyping(yEdit, 255);
  CheckBox1->setChecked(block.StatesAsOutputs);
  Change();
  NoteFilled();
}

void TDglSysDialog::Change() {
  const int n = UpDown2->Position();
  for (int i = 0; i < kRows; ++i) {
    const bool on = i + 1 <= n;
    for (QWidget* w : std::initializer_list<QWidget*>{EquationLabels[i], Equations[i], ValueLabels[i], Values[i]})
      w->setEnabled(on);
  }
}

void TDglSysDialog::OKBtnClick() {
  if (!FieldsValid()) return;
  // Everything typed is taken first and stays in the block when a check below keeps the dialog
  // open, also after a later Cancel; the next OK compares the controls with what was taken.
  TVeBlockDialog::OKBtnClick();
  bool passed = false;
  Untouched.Taking([this, &passed] { passed = TakeAndCheck(); });
  if (passed) accept();
}

bool TDglSysDialog::TakeAndCheck() {
  Untouched.Take(block_.Order, UpDown2->Position(), {UpDown2->Associate()});
  for (int i = 0; i < kRows; ++i) {
    block_.Equations[i + 1] = Equations[i]->text().toStdString();
    model::At(block_.X0, i + 1) = Values[i]->Value();
  }
  block_.OutputFormula = yEdit->text().toStdString();
  Untouched.Take(block_.StatesAsOutputs, CheckBox1->isChecked(), {CheckBox1});
  const int inputs = UpDown1->Position();
  if (inputs < block_.LastConnectedInput()) return RefuseInput(UpDown1->Associate(), 1105, 1100, MB_ICONSTOP);
  uint8_t inputCount = block_.NumInputs;
  Untouched.Take(inputCount, inputs, {UpDown1->Associate()});
  if (inputCount != block_.NumInputs) {
    block_.NumInputs = inputCount;
    block_.UpdateSize();
  }
  const int outputs = (block_.StatesAsOutputs ? block_.Order : 0) + 1;
  if (outputs < block_.LastConnectedOutput()) return RefuseInput(UpDown2->Associate(), 1420, 1100, MB_ICONSTOP);
  // The output count follows the order and the switch when the user changed one of them or an
  // earlier, refused OK wrote them; a stored count that does not match stays as it came.
  QWidget* order = UpDown2->Associate();
  QWidget* inputsEdit = UpDown1->Associate();
  const bool asCame = block_.Order == came_.Order && block_.StatesAsOutputs == came_.StatesAsOutputs &&
                      block_.NumOutputs == came_.NumOutputs;
  if (outputs != block_.NumOutputs && (!asCame || Untouched.Changed({order, CheckBox1}))) {
    block_.NumOutputs = static_cast<uint8_t>(outputs);
    block_.UpdateSize();
  }
  // The formulas are compiled against the names the run will give them: x1..xn, then u1..um.
  // A formula is checked when it or the names it may use changed; a stored formula that does not
  // compile is the run's to report.
  block_.BuildVariableNames();
  for (int i = 1; i <= block_.Order; ++i) {
    if (!Untouched.Changed({Equations[i - 1], order, inputsEdit})) continue;
    // The compiler has shown its message.
    if (!CompileFormula(block_.Equations[i], block_.EquationCodes[i], block_.VariableNames, 3))
      return RefuseInput(Equations[i - 1], nullptr);
  }
  if (Untouched.Changed({yEdit, order, inputsEdit}) &&
      !CompileFormula(block_.OutputFormula, block_.OutputCode, block_.VariableNames, 3))
    return RefuseInput(yEdit, nullptr);
  return true;
}

}  // namespace velix::ui
