/*
 * Edits copies of the main form's optimisation and batch parameter lists in a grid.
 * TParTableDialog owns the grid, the buttons, cursor keeping and the OK sequence; each subclass
 * supplies the rows, Check, HeldText and Commit. Each subclass copies its list into work_ and
 * builds the rows from it through Fill. OK runs Check: a fault moves the cursor to its cell and
 * refuses input with an error box. Otherwise Commit replaces the form's list with work_, the form
 * is marked modified and the dialog accepts. Cancel leaves the form's list as it was.
 */
#include "studies/ui/ParTableDialogs.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>
#include <memory>

#include "foundation/FloatText.h"
#include "model/ExportPar.h"
#include "model/ui/DialogServices.h"
#include "platform/UiServices.h"
#include "shell/MainForm.h"
#include "foundation/ui/RefusedInput.h"

namespace velix::ui {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
// HeldText uses the same conversion, so an unedited cell matches its held text exactly.
std::string Real(long double x) { return FloatToStrCfg(x); }
// The grid shows at least this many rows; a longer list grows it in Fill, and padding rows stay
// empty and read-only.
constexpr int kInitialRows = 15;
// Equal, or both not a number (a row may come so from its file).
bool Same(long double a, long double b) { return a == b || (std::isnan(a) && std::isnan(b)); }
}  // namespace

TParTableDialog::TParTableDialog(QWidget* owner, TMainForm& form, const char* caption, const QStringList& headers,
                                 const std::vector<int>& widths, int firstEditable, const char* helpTopic)
    : QDialog(owner), form_(form), firstEditable_(firstEditable) {
  setWindowTitle(QString::fromUtf8(caption));
  StringGrid1 = new QTableWidget(kInitialRows, static_cast<int>(headers.size()), this);
  StringGrid1->setWordWrap(false);  // grid cells hold one line, cut at their edge
  StringGrid1->setHorizontalHeaderLabels(headers);
  StringGrid1->verticalHeader()->hide();
  for (size_t c = 0; c < widths.size(); ++c) StringGrid1->setColumnWidth(static_cast<int>(c), widths[c]);
  Button1 = new QPushButton("OK");
  Button2 = new QPushButton("Abbrechen");
  Button3 = new QPushButton("&Hilfe");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* b : {Button1, Button2, Button3}) buttons->addWidget(b);
  auto* all = new QVBoxLayout(this);
  all->addWidget(StringGrid1);
  all->addLayout(buttons);
  resize(640, 338);
  connect(Button1, &QPushButton::clicked, this, [this] { OKClick(); });
  connect(Button2, &QPushButton::clicked, this, [this] { reject(); });
  // The topic is copied into a std::string, so the lambda does not keep the caller's char pointer
  // after the constructor returns.
  const std::string topic = helpTopic;
  connect(Button3, &QPushButton::clicked, this, [topic] { ShowHelpTopic(topic); });
  // A key or click that would put the cursor on a name, range or empty row leaves it where it
  // was.
  connect(StringGrid1, &QTableWidget::currentCellChanged, this, [this](int row, int column, int oldRow, int oldColumn) {
    // keepingCursor_ stops the setCurrentCell below from re-entering this check. Negative indices,
    // meaning no current cell, are let through.
    if (keepingCursor_ || row < 0 || column < 0 || CanBeCurrent(row, column)) return;
    keepingCursor_ = true;
    // For example, a Left key from (0,4) to (0,2) in a table whose firstEditable_ is 3 is undone
    // back to (0,4).
    StringGrid1->setCurrentCell(oldRow, oldColumn);
    keepingCursor_ = false;
  });
}

bool TParTableDialog::CanBeCurrent(int row, int column) const {
  // A row counts as filled when its block-name cell is non-empty. Fill leaves that cell empty in
  // every padding row.
  return column >= firstEditable_ && column < StringGrid1->columnCount() && !Cell(row, 0).empty();
}

void TParTableDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centred on the screen, not over the main window.
  if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
}

void TParTableDialog::Fill(const std::vector<std::vector<std::string>>& rows, int startColumn) {
  // Rows only grow: a grid already taller than the list keeps its height.
  if (static_cast<int>(rows.size()) > StringGrid1->rowCount()) StringGrid1->setRowCount(static_cast<int>(rows.size()));
  const int columns = StringGrid1->columnCount();
  // Every cell of every row is replaced, so padding rows also get fresh empty items and item() is
  // not null inside the grid.
  for (int r = 0; r < StringGrid1->rowCount(); ++r) {
    for (int c = 0; c < columns; ++c) {
      const bool filled = r < static_cast<int>(rows.size());
      auto* item = new QTableWidgetItem(filled ? Q(rows[r][c]) : QString());
      // Only the range, value, step and flag cells of rows that name a block can be edited.
      if (!filled || c < firstEditable_) item->setFlags(item->flags() & ~(Qt::ItemIsEditable | Qt::ItemIsSelectable));
      if (filled && c >= firstEditable_) item->setForeground(QColor(128, 0, 0));
      StringGrid1->setItem(r, c, item);
    }
  }
  // The cursor starts on the first row's given column, 4 in both subclasses; with an empty list no
  // cell is made current.
  if (!rows.empty()) StringGrid1->setCurrentCell(0, startColumn);
}

std::string TParTableDialog::Cell(int row, int column) const {
  const QTableWidgetItem* item = StringGrid1->item(row, column);
  // A cell with no item reads as empty, so its row counts as unfilled.
  return item ? item->text().toStdString() : std::string();
}

bool TParTableDialog::CellShowsHeldValue(int row, int column) const {
  // Passed to the table checkers as the test for a cell the user left unchanged.
  return Cell(row, column) == HeldText(row, column);
}

void TParTableDialog::OKClick() {
  if (const auto fault = Check()) {
    StringGrid1->setCurrentCell(fault->Row, fault->Column);
    // The faulty cell is made current before the box appears, so the user lands on it afterwards.
    RefuseInput(StringGrid1, [this] { form_.MsgBox(1100, 1002, MB_OK | MB_ICONERROR); });
    return;
  }
  // Commit runs only after Check finds no fault, so a refused table never reaches the form's list.
  Commit();
  form_.Modified = true;
  accept();
}

// ---- optimisation table ---------------------------------------------------------------------

TOptParDialog::TOptParDialog(QWidget* owner, TMainForm& form)
    : TParTableDialog(owner, form, "Optimierungs-Parameter bearbeiten",
                      {"Blockname", "Parameter", "Zulässiger Wertebereich", "Untere Grenze", "Startwert", "Obere Grenze",
                       "Start-Schrittweite", "aktiv (0/1)"},
                      {70, 70, 120, 90, 90, 90, 90, 55}, 3, "Optimierungsparameter") {
  // work_ holds copies, so edits before OK leave form.OptParList as it was and Cancel needs no
  // undo.
  for (int32_t i = 0; i < form.OptParList.Count(); ++i) work_.push_back(*form.OptParList.Get(i));
  std::vector<std::vector<std::string>> rows;
  for (const studies::TOptPar& p : work_)
    rows.push_back({p.BlockName, p.ParName, "[" + Real(p.AllowedMin) + " ... " + Real(p.AllowedMax) + "]",
                    Real(p.LowerBound), Real(p.StartValue), Real(p.UpperBound), Real(p.StartStep),
                    std::to_string(p.Active)});
  // With firstEditable 3, the block name, parameter and allowed range are read-only, and the
  // cursor starts on the start value.
  Fill(rows, 4);
  Button4 = new QPushButton("&Startwerte auf aktuelle Parameterwerte setzen");
  // Inserted at index 1 of the vertical layout, between the grid and the button row.
  static_cast<QBoxLayout*>(layout())->insertWidget(1, Button4);
  connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
}

void TOptParDialog::Button4Click() {
  auto& blocks = form_.BlockList;
  // For each row, scans every block's export parameters, numbered from 1. The break leaves only
  // the parameter loop, so if several blocks match, the last one's value stays; a row with no
  // match keeps its start value.
  for (size_t r = 0; r < work_.size(); ++r) {
    for (int32_t b = 0; b < blocks.Count(); ++b) {
      model::TBlock* block = blocks.Get(b);
      for (int32_t j = 1; j <= block->GetExportParCount(); ++j) {
        std::unique_ptr<model::TExportPar> par = block->GetExportPar(j);
        if (!par || !work_[r].SameAsExportPar(*par)) continue;
        work_[r].StartValue = par->FloatValue;
        // Grid row r is work_ row r because Fill wrote the rows in list order. Both the copy and
        // the cell change, so HeldText and the cell still agree.
        StringGrid1->item(static_cast<int>(r), 4)->setText(Q(Real(par->FloatValue)));
        break;
      }
    }
  }
}

std::optional<studies::TCellFault> TOptParDialog::Check() {
  std::vector<studies::TOptPar*> rows;
  for (auto& p : work_) rows.push_back(&p);
  // The rows go in as non-const pointers, with the cell reader and the unchanged-cell test indexed
  // the same way as work_.
  return studies::CheckOptTable(rows, [this](int r, int c) { return Cell(r, c); },
                                [this](int r, int c) { return CellShowsHeldValue(r, c); });
}

std::string TOptParDialog::HeldText(int row, int column) const {
  const studies::TOptPar& p = work_[static_cast<size_t>(row)];
  switch (column) {
    case 3: return Real(p.LowerBound);
    case 4: return Real(p.StartValue);
    case 5: return Real(p.UpperBound);
    case 6: return Real(p.StartStep);
    // Column 7, the active flag, falls to the default and is shown as its integer.
    default: return std::to_string(p.Active);
  }
}

void TOptParDialog::Commit() {
  // The list is cleared and refilled with new copies of every work_ row, in the same order.
  form_.OptParList.Clear();
  for (const auto& p : work_) form_.OptParList.Add(new studies::TOptPar(p));
}

// ---- batch table ------------------------------------------------------------------------------

TBatchParDialog::TBatchParDialog(QWidget* owner, TMainForm& form)
    : TParTableDialog(owner, form, "Parameter-Tabelle für Batch-Betrieb",
                      {"Blockname", "Parameter", "Zulässiger Wertebereich", "Untere Grenze", "Obere Grenze",
                       "Schrittweite", "aktiv (0/1)"},
                      {70, 70, 120, 90, 90, 90, 55}, 3, "BatchBetrieb") {
  for (int32_t i = 0; i < form.BatchParList.Count(); ++i) work_.push_back(*form.BatchParList.Get(i));
  // came_ keeps the rows as they were when the dialog opened, so Check can tell which rows had
  // their bounds or step changed.
  came_ = work_;
  std::vector<std::vector<std::string>> rows;
  for (const studies::TBatchPar& p : work_)
    rows.push_back({p.BlockName, p.ParName, "[" + Real(p.AllowedMin) + " ... " + Real(p.AllowedMax) + "]",
                    Real(p.LowerBound), Real(p.UpperBound), Real(p.Step), std::to_string(p.Active)});
  Fill(rows, 4);
}

std::optional<studies::TCellFault> TBatchParDialog::Check() {
  std::vector<studies::TBatchPar*> rows;
  for (auto& p : work_) rows.push_back(&p);
  return studies::CheckBatchTable(
      rows, [this](int r, int c) { return Cell(r, c); }, [this](int r, int c) { return CellShowsHeldValue(r, c); },
      [this](int r) {
        const studies::TBatchPar &now = work_[static_cast<size_t>(r)], &came = came_[static_cast<size_t>(r)];
        // A row counts as changed when its lower bound, upper bound or step differs from came_,
        // with NaN counting as equal to NaN. So a row read from its file with a NaN and left alone
        // is not taken as changed.
        return !Same(now.LowerBound, came.LowerBound) || !Same(now.UpperBound, came.UpperBound) ||
               !Same(now.Step, came.Step);
      });
}

std::string TBatchParDialog::HeldText(int row, int column) const {
  const studies::TBatchPar& p = work_[static_cast<size_t>(row)];
  switch (column) {
    case 3: return Real(p.LowerBound);
    case 4: return Real(p.UpperBound);
    case 5: return Real(p.Step);
    default: return std::to_string(p.Active);
  }
}

void TBatchParDialog::Commit() {
  form_.BatchParList.Clear();
  // Reached only through OKClick after Check finds no fault, like the optimisation table's Commit.
  for (const auto& p : work_) form_.BatchParList.Add(new studies::TBatchPar(p));
}

}  // namespace velix::ui
