/*
 * Builds the dialog of the junction and writes it back into the block. The constructor sets up
 * three things: the input count with its up-down (2 .. kMaxPins), the three operation buttons, and
 * a grid with one row per possible pin holding the input number and its sign. A double click on a
 * sign cell flips it. Check refuses a count below the highest wired input. Apply then writes the
 * operation, the signs and, if it was edited, the count.
 */
#include "blocks/sources_dynamic/ui/JunctionDialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "blocks/sources_dynamic/Junction.h"
#include "foundation/MessageBoxes.h"
#include "foundation/StringLibrary.h"
#include "foundation/ui/NumberEdits.h"
#include "foundation/ui/RefusedInput.h"
#include "model/ui/DialogControls.h"
#include "platform/UiServices.h"
#include "platform/ui/QtUiServices.h"

namespace velix::ui {
namespace {

// The grid always has a row for every possible pin, whatever NumInputs is, and the same number
// bounds the count.
constexpr int kRows = model::kMaxPins;
// Sign cells hold kPad followed by the sign, and Apply compares whole texts, so any text written
// to a sign cell must use this prefix.
const QString kPad = QStringLiteral("        ");

}  // namespace

TJunctionDialog::TJunctionDialog(QWidget* owner, blocks::TJunction& block)
    : TParamDialog(owner, block, QString::fromUtf8("Verknüpfer")), block_(block) {
  auto* count = new QHBoxLayout;
  auto* label = new QLabel(QString::fromUtf8("&Eingänge:"), this);
  // The edit and the up-down share the range 2 .. kRows, so the count can never fall below two
  // inputs.
  IntegerEdit1 = IntegerField(2, kRows);
  IntegerEdit1->SetFormat("%2d");
  label->setBuddy(IntegerEdit1);
  UpDown1 = new TUpDown(IntegerEdit1, 2, kRows, this);
  count->addWidget(label);
  count->addWidget(IntegerEdit1);
  count->addWidget(UpDown1);
  count->addStretch();
  BodyLayout->addLayout(count);

  auto* group = new QGroupBox(QStringLiteral("Betriebsart und Vorzeichen"), this);
  auto* groupLayout = new QHBoxLayout(group);
  auto* ops = new QVBoxLayout;
  ops->addWidget(RadioButton1 = new QRadioButton(QStringLiteral("&Summation"), group));
  ops->addWidget(RadioButton2 = new QRadioButton(QStringLiteral("&Multiplikation"), group));
  ops->addWidget(RadioButton3 = new QRadioButton(QStringLiteral("&Division"), group));
  ops->addStretch();
  groupLayout->addLayout(ops);
  // Grid row r stands for input r + 1, because Negate is indexed from 1 and its element 0 is never
  // read here.
  StringGrid1 = new QTableWidget(kRows, 2, group);
  StringGrid1->setWordWrap(false);  // grid cells hold one line, cut at their edge
  // With editing off, a double click does not open an editor; its only effect is the sign flip.
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid1->verticalHeader()->hide();
  StringGrid1->setHorizontalHeaderLabels(
      {QString::fromStdString(LoadResString(1335)), QString::fromStdString(LoadResString(1557))});
  StringGrid1->setColumnWidth(0, 120);
  StringGrid1->setColumnWidth(1, 120);
  StringGrid1->verticalHeader()->setDefaultSectionSize(20);
  StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  StringGrid1->setFixedSize(262, 180);
  groupLayout->addWidget(StringGrid1);
  BodyLayout->addWidget(group);
  auto* status = new QStatusBar(this);
  status->setSizeGripEnabled(false);
  status->showMessage(QStringLiteral("Vorzeichenwechsel durch Doppelklick in Zelle!"));
  BodyLayout->addWidget(status);
  connect(StringGrid1, &QTableWidget::cellDoubleClicked, this,
          [this](int row, int column) { StringGrid1DblClick(row, column); });
  FinishLayout();

  // The count is shown through the up-down, and Check and Apply read it back with Position().
  UpDown1->SetPosition(block.NumInputs);
  (block.Operation == blocks::TJunction::kProduct    ? RadioButton2
   : block.Operation == blocks::TJunction::kQuotient ? RadioButton3
                                                     : RadioButton1)
      ->setChecked(true);
  for (int i = 1; i <= kRows; ++i) {
    auto* number = new QTableWidgetItem(kPad + QString::number(i));
    number->setFlags(Qt::ItemIsEnabled);  // the fixed column
    StringGrid1->setItem(i - 1, 0, number);
    // A stored byte of 1 shows "-", and any other byte shows "+".
    StringGrid1->setItem(i - 1, 1, new QTableWidgetItem(kPad + (block.Negate[i] == 1 ? "-" : "+")));
  }
  // A changed name is taken even when the input count is refused; the rest waits for the check.
  TakeValuesFirst = true;
  NoteFilled();
}

void TJunctionDialog::StringGrid1DblClick(int row, int column) {
  if (column != 1) return;
  QTableWidgetItem* cell = StringGrid1->item(row, column);
  // Flips the sign: text with a '+' becomes kPad + "-", and anything else becomes kPad + "+".
  // Clicks in the number column do nothing.
  cell->setText(kPad + (cell->text().contains('+') ? "-" : "+"));
}

bool TJunctionDialog::Check() {
  // Example: if input 4 is the highest wired one, a count of 4 or more passes and a count of 3 is
  // refused.
  if (UpDown1->Position() >= block_.LastConnectedInput()) return true;
  return RefuseInput(UpDown1->Associate(), 1105, 1100, MB_ICONSTOP);
}

// Writes the operation first, then every sign row, then the count. Example: a stored byte of 2
// shows "+". If that row is left alone the byte stays 2, and if it is flipped twice it still
// matches and stays 2. A row that shows "-" where "+" was stored writes 1.
void TJunctionDialog::Apply() {
  // When neither product nor quotient is checked, the operation is kSum.
  Untouched.Take(block_.Operation,
                 RadioButton2->isChecked()   ? blocks::TJunction::kProduct
                 : RadioButton3->isChecked() ? blocks::TJunction::kQuotient
                                             : blocks::TJunction::kSum,
                 {RadioButton1});
  const int n = UpDown1->Position();
  // Every row's sign is taken, also beyond the input count (the record keeps only those of
  // the existing inputs).
  for (int i = 1; i <= kRows; ++i)
    // A row still showing what its stored sign put there keeps the stored byte.
    if (StringGrid1->item(i - 1, 1)->text() != kPad + (block_.Negate[i] == 1 ? "-" : "+"))
      block_.Negate[i] = StringGrid1->item(i - 1, 1)->text().contains('-') ? 1 : 0;
  // The count is written only when it differs from the stored one and its edit was changed, and
  // the block is then resized with UpdateSize.
  if (n != block_.NumInputs && Untouched.Changed({UpDown1->Associate()})) {
    block_.NumInputs = static_cast<uint8_t>(n);
    block_.UpdateSize();
  }
}

}  // namespace velix::ui
