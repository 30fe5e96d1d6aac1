/*
 * Builds the shared dialog of the parameter-value and parameter-modifier blocks. Read-only fields
 * show the chosen target, and two hidden labels carry its kind letter and type id. A grid lists
 * every exported parameter of the blocks in the block's owner, with typeIds_ holding one type id
 * per grid row. A double click copies a row into the target widgets, and Apply reads all target
 * data back from those widgets. The two subclasses differ only in caption and group title.
 */
#include "blocks/static_logic/ui/ParameterBlockDialogs.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include "blocks/sources_dynamic/Delay.h"
#include "blocks/sources_dynamic/PID.h"
#include "blocks/static_logic/ParameterBlocks.h"
#include "model/ExportPar.h"
#include "platform/rtl/RealText.h"
#include "shell/MainForm.h"

namespace velix::ui {

namespace {

// Kind 'B' shows SwitchValue and 'I' shows IntValue. Any other kind letter is shown as a real
// through GeneralRealText.
QString ValueText(const model::TExportPar& par) {
  switch (par.Kind) {
    case 'B': return QString::number(par.SwitchValue);
    case 'I': return QString::number(par.IntValue);
    default: return QString::fromStdString(rtl::GeneralRealText(par.FloatValue));
  }
}

QLineEdit* ReadOnlyEdit(QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setReadOnly(true);
  return e;
}

}  // namespace

TParameterBlockDialog::TParameterBlockDialog(QWidget* owner, blocks::TParameterBlock& block, const QString& caption,
                                             const QString& group)
    : TParamDialog(owner, block, caption), block_(block) {
  QFormLayout* target;
  BodyLayout->addWidget(Group(group, target));
  Row(target, QStringLiteral("Blockname:"), NameEdit = ReadOnlyEdit(this));
  Row(target, QStringLiteral("Blocktyp:"), TypeEdit = ReadOnlyEdit(this));
  Row(target, QStringLiteral("Parameter:"), ParEdit = ReadOnlyEdit(this));
  // The hidden labels let the kind and the type id travel with the visible target text, so Apply
  // needs nothing but the widgets.
  ModParTypeLabel = new QLabel(this);
  ModParTypeLabel->hide();
  BlockIdLabel = new QLabel(this);
  BlockIdLabel->hide();
  BodyLayout->addWidget(
      CB1 = new QCheckBox(QString::fromUtf8("&Simulation auch bei ungültigem Parameter zulassen"), this));
  auto* available = new QGroupBox(QString::fromUtf8("Verfügbare Parameter"), this);
  auto* availableLayout = new QVBoxLayout(available);
  ParStringGrid = new QTableWidget(0, 5, available);
  ParStringGrid->setWordWrap(false);  // grid cells hold one line, cut at their edge
  ParStringGrid->setHorizontalHeaderLabels({QStringLiteral("Blockname"), QStringLiteral("Blocktyp"),
                                            QStringLiteral("Parameter"), QStringLiteral("Typ"),
                                            QStringLiteral("Aktueller Wert")});
  ParStringGrid->verticalHeader()->hide();
  ParStringGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  ParStringGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  // The cells are read-only, so a double click is the only way to take a row.
  ParStringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ParStringGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  const int widths[] = {100, 100, 100, 30, 100};
  for (int c = 0; c < 5; ++c) ParStringGrid->setColumnWidth(c, widths[c]);
  ParStringGrid->setMinimumSize(440, 160);
  availableLayout->addWidget(ParStringGrid);
  BodyLayout->addWidget(available, 1);
  BodyLayout->addWidget(Panel1 = new QLabel(QString::fromUtf8("Übernahme durch Doppelklick!"), this));
  Panel1->setFrameShape(QFrame::Panel);
  Panel1->setAlignment(Qt::AlignCenter);
  // The clicked column is ignored, so any cell of a row takes that row.
  connect(ParStringGrid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { ParStringGridDblClick(row); });
  FinishLayout();

  NameEdit->setText(QString::fromStdString(block.TargetName));
  TypeEdit->setText(QString::fromStdString(block.TargetTypeName));
  ParEdit->setText(QString::fromStdString(block.TargetParName));
  ModParTypeLabel->setText(QString::fromStdString(block.TargetParKind));
  BlockIdLabel->setText(QString::number(block.TargetTypeId));
  CB1->setChecked(block.RunWithInvalid);
  // The grid is filled after the target fields, because FillGrid preselects the row that matches
  // them.
  FillGrid();
  NoteFilled();
}

void TParameterBlockDialog::FillGrid() {
  typeIds_.clear();
  int selected = 0;
  // Rows are appended in block-list order and, within a block, in export-parameter order.
  const auto& list = block_.Owner()->BlockList;
  for (int32_t i = 0; i < list.Count(); ++i) {
    model::TBlock* b = list.Get(i);
    // The adaptive PID's and the dead time's parameters are not offered here.
    if (b->TypeId == blocks::TAdaPID::kTypeId || b->TypeId == blocks::TDeadTime::kTypeId) continue;
    // The export-parameter index runs from 1 to GetExportParCount inclusive.
    for (int32_t j = 1; j <= b->GetExportParCount(); ++j) {
      const std::unique_ptr<model::TExportPar> par = b->GetExportPar(j);
      const int row = ParStringGrid->rowCount();
      ParStringGrid->insertRow(row);
      const QString cells[] = {QString::fromStdString(par->BlockName), QString::fromStdString(b->TypeName),
                               QString::fromStdString(par->ParamName), QString(QChar::fromLatin1(par->Kind)),
                               ValueText(*par)};
      for (int c = 0; c < 5; ++c) ParStringGrid->setItem(row, c, new QTableWidgetItem(cells[c]));
      typeIds_.push_back(b->TypeId);
      // A row matches when name, type and parameter text all agree. When several rows match, the
      // last wins; when none does, row 0 stays selected.
      if (cells[0] == NameEdit->text() && cells[1] == TypeEdit->text() && cells[2] == ParEdit->text()) selected = row;
    }
  }
  // The -1 keeps typeIds_ at one entry per row. The inserted row has no items, so a double click
  // on it clears the target.
  if (ParStringGrid->rowCount() == 0) {  // one empty row, as a grid without parameters shows
    ParStringGrid->insertRow(0);
    typeIds_.push_back(-1);
  }
  ParStringGrid->selectRow(selected);
}

void TParameterBlockDialog::ParStringGridDblClick(int row) {
  // QTableWidget::item returns nullptr for a row without items, which routes that row to the
  // clearing branch.
  const QTableWidgetItem* name = ParStringGrid->item(row, 0);
  if (row < 0 || row >= ParStringGrid->rowCount() || name == nullptr || name->text().isEmpty()) {
    NameEdit->setText(QStringLiteral("***"));
    TypeEdit->setText(QStringLiteral("***"));
    ParEdit->setText(QStringLiteral("***"));
    ModParTypeLabel->setText(QStringLiteral("*"));
    BlockIdLabel->setText(QStringLiteral("-1"));
    return;
  }
  NameEdit->setText(name->text());
  TypeEdit->setText(ParStringGrid->item(row, 1)->text());
  ParEdit->setText(ParStringGrid->item(row, 2)->text());
  ModParTypeLabel->setText(ParStringGrid->item(row, 3)->text());
  // typeIds_ is indexed by grid row, so its order must follow the order in which FillGrid inserted
  // rows.
  BlockIdLabel->setText(QString::number(typeIds_[static_cast<size_t>(row)]));
}

void TParameterBlockDialog::Apply() {
  block_.TargetName = NameEdit->text().toStdString();
  block_.TargetTypeName = TypeEdit->text().toStdString();
  block_.TargetParName = ParEdit->text().toStdString();
  block_.TargetParKind = ModParTypeLabel->text().toStdString();
  // A cleared target stores -1 here and "***" as its names.
  block_.TargetTypeId = BlockIdLabel->text().toInt();
  // The five target values above are written on every OK, while RunWithInvalid goes through
  // Untouched.Take.
  Untouched.Take(block_.RunWithInvalid, CB1->isChecked(), {CB1});
}

TParValDialog::TParValDialog(QWidget* owner, blocks::TParVal& block)
    : TParameterBlockDialog(owner, block, QStringLiteral("Parameter-Wert"), QStringLiteral("Auszugebender Parameter")) {}

TParModDialog::TParModDialog(QWidget* owner, blocks::TParMod& block)
    : TParameterBlockDialog(owner, block, QStringLiteral("Parameter-Modifizierer"),
                            QStringLiteral("Zu modifizierender Parameter")) {}

}  // namespace velix::ui
