/*
 * Builds the debugger window of a fuzzy controller and paints its three parts from the block's
 * debugger data: a plot box drawn by PaintFuzzyPlot, a rule grid and an input range grid. The two
 * grids are painted cell by cell through callbacks. Refresh and WindowDataChanged resize the grids
 * to the debugger's row counts, while StepDone after each step only repaints. The two menu
 * commands make sure the rule base has been read before they open their dialogs.
 */
#include "blocks/coupling/fuzzy/ui/FuzzyWindow.h"

#include <QMenuBar>
#include <QPainter>
#include <QVBoxLayout>

#include "blocks/coupling/fuzzy/FuzzyPlotPaint.h"
#include "blocks/coupling/fuzzy/ui/FuzzyDialogs.h"
#include "blocks/coupling/fuzzy/ui/PaintedGrid.h"
#include "blocks/display/ui/DisplayPictures.h"
#include "blocks/display/ui/PlotImageBox.h"
#include "foundation/StringLibrary.h"
#include "shell/MainForm.h"
#include "platform/ui/UserWait.h"

namespace velix::fuzzy::ui {

namespace {

const QColor kSilver(192, 192, 192), kNavy(0, 0, 128), kOrange(255, 128, 0), kRed(255, 0, 0);

// Fills the cell and centres one line of black text in it. Headers, row numbers and shares all use
// it.
void CellText(QPainter& p, const QRect& cell, const QString& text, const QColor& background) {
  p.fillRect(cell, background);
  p.setPen(Qt::black);
  p.drawText(cell, Qt::AlignCenter | Qt::TextSingleLine, text);
}

std::string Text(int id) { return LoadResString(id); }

}  // namespace

TFCWindow::TFCWindow(TFC& block) : TOutputBlockWindow(block), fc_(block) {
  setWindowIcon(display::ui::DisplayIcon("Z_FC"));
  Ausgangsgroesse1 = menuBar()->addMenu("&Ausgangsgröße");
  Ausgangsgrewhlen1 = Ausgangsgroesse1->addAction("&Ausgangsgröße wählen...", this, [this] { ChooseOutput(); });
  Regelbasisanzeigen1 = menuBar()->addMenu("&Regelbasis")->addAction("&Regelbasis anzeigen...", this, [this] { ShowRuleBase(); });

  auto* client = new QWidget(this);
  auto* layout = new QVBoxLayout(client);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  auto* panel = new display::ui::TOutputBlockPanel(client);
  PaintBox1 = new display::ui::TPlotImageBox(panel, [this](TCanvas& c, const TRect& r) { PaintFuzzyPlot(fc_, c, r); });
  panel->layout()->addWidget(PaintBox1);
  // The 351 rows are the header plus one row per rule slot, and the range grid's 51 rows are the
  // header plus one row per variable. SizeGrids later cuts both to the debugger's counts.
  RuleGrid = new TPaintedGrid(client, 3, 351, [this](QPainter& p, int c, int r, const QRect& cell) {
    PaintRuleCell(p, c, r, cell);
  });
  RuleGrid->setFixedHeight(134);
  RuleGrid->SetColumnWidth(0, 40);
  RuleGrid->SetColumnWidth(1, 50);
  RangeGrid = new TPaintedGrid(client, 4, 51, [this](QPainter& p, int c, int r, const QRect& cell) {
    PaintRangeCell(p, c, r, cell);
  });
  RangeGrid->setFixedHeight(43);
  RangeGrid->SetColumnWidth(0, 50);
  RangeGrid->SetColumnWidth(1, 15);
  RangeGrid->SetColumnWidth(3, 15);
  layout->addWidget(panel, 1);
  layout->addWidget(RuleGrid);
  layout->addWidget(RangeGrid);
  setCentralWidget(client);
  // WindowDataChanged sizes the grids and hides the window when the debugger is not shown. Refresh
  // then paints everything once.
  WindowDataChanged();
  Refresh();
}

void TFCWindow::WindowDataChanged() {
  TOutputBlockWindow::WindowDataChanged();
  // The block dialog's OK sizes the grids to the file's rules and inputs.
  SizeGrids();
  // The debugger is shown exactly while it is active.
  if (!fc_.DebuggerShown()) hide();
}

void TFCWindow::SizeGrids() {
  // Row 0 is the header, so n rule rows need n + 1 grid rows: 12 rules give 13.
  RuleGrid->SetRowCount(fc_.Debugger.RuleRows + 1);
  RangeGrid->SetRowCount(fc_.Debugger.InputRows + 1);
  FitColumns();
}

void TFCWindow::FitColumns() {
  // Both grids take their width from the rule grid's viewport, and each stretched column gets what
  // the fixed columns and the 1-pixel gaps leave. With a 300-pixel viewport, the rule grid's
  // column 1 becomes 300 − 40 − 64 − 2 = 194, and the range grid's column 2 becomes 300 − 50 − 15
  // − 15 − 3 = 217.
  const int w = RuleGrid->viewport()->width();
  RangeGrid->SetColumnWidth(2, w - RangeGrid->ColumnWidth(0) - RangeGrid->ColumnWidth(1) - RangeGrid->ColumnWidth(3) - 3);
  RuleGrid->SetColumnWidth(1, w - RuleGrid->ColumnWidth(0) - RuleGrid->ColumnWidth(2) - 2);
}

void TFCWindow::resizeEvent(QResizeEvent* event) {
  TOutputBlockWindow::resizeEvent(event);
  // The columns are refitted after every resize, so the bar columns keep filling the width.
  FitColumns();
}

void TFCWindow::Refresh() {
  SizeGrids();
  Ausgangsgroesse1->setEnabled(fc_.Debugger.OutputMenuEnabled);
  RuleGrid->viewport()->update();
  RangeGrid->viewport()->update();
  PaintBox1->Rebuild();
}

void TFCWindow::StepDone() {
  RangeGrid->viewport()->update();
  RuleGrid->viewport()->update();
  Ausgangsgroesse1->setEnabled(fc_.Debugger.OutputMenuEnabled);
  // A minimized window skips the plot rebuild after each step, while the grids still get their
  // repaint.
  if (!isMinimized()) PaintBox1->Rebuild();
}

void TFCWindow::PaintRuleCell(QPainter& p, int col, int row, const QRect& cell) const {
  const TFCDebugger& d = fc_.Debugger;
  // Row 0 holds the header and column 0 the rule number, both on silver. Every other cell first
  // gets a white background.
  if (row == 0) {
    CellText(p, cell, QString::fromStdString(RuleGridHeader(Text)[static_cast<size_t>(col)]), kSilver);
    return;
  }
  if (col == 0) {
    CellText(p, cell, QString::fromStdString(d.RuleNumberText(row)), kSilver);
    return;
  }
  p.fillRect(cell, Qt::white);
  // Rows beyond the debugger's rule count stay blank.
  if (row > d.RuleRows) return;
  if (col == 1) {
    // Column 1 is a navy bar whose width the debugger derives from the row and the cell width.
    // Column 2 shows the share as text.
    p.fillRect(QRect(cell.left(), cell.top(), d.RuleBarWidth(row, cell.width()), cell.height()), kNavy);
  } else {
    CellText(p, cell, QString::fromStdString(d.RuleShareText(row)), Qt::white);
  }
}

void TFCWindow::PaintRangeCell(QPainter& p, int col, int row, const QRect& cell) const {
  const TFCDebugger& d = fc_.Debugger;
  if (row == 0) {
    CellText(p, cell, QString::fromStdString(RangeGridHeader(Text)[static_cast<size_t>(col)]), kSilver);
    return;
  }
  if (col == 0) {
    CellText(p, cell, QString::fromStdString(d.RangeNumberText(row)), kSilver);
    return;
  }
  p.fillRect(cell, Qt::white);
  // Before a run, and in rows past the block's inputs, the cells stay white.
  if (d.RunActive != 1 || row > fc_.NumInputs) return;
  const size_t i = static_cast<size_t>(row);
  // The narrow side columns turn orange when the input was seen below or above its range.
  if ((col == 1 && d.BelowRange[i]) || (col == 3 && d.AboveRange[i])) p.fillRect(cell, kOrange);
  if (col != 2) return;
  // RangeBarOf gets the cell's left pixel and the pixel one past its right edge. Without a bar the
  // middle cell stays white. Otherwise the navy bar spans From to To, and a red 2-pixel line marks
  // ValueX.
  const auto bar = RangeBarOf(fc_, d, row, cell.left(), cell.right() + 1);
  if (!bar) return;
  p.fillRect(QRect(QPoint(bar->From, cell.top()), QPoint(bar->To, cell.bottom())), kNavy);
  p.setPen(QPen(kRed, 2));
  p.drawLine(bar->ValueX, cell.top() + 1, bar->ValueX, cell.bottom() - 1);
}

// During a run the block's tables already hold the file. Otherwise the file is read, and a failed
// read keeps the dialogs from opening.
bool TFCWindow::FileReadyForDialog() { return fc_.Debugger.RunActive == 1 || fc_.ReadFuzzyFile(); }

void TFCWindow::ChooseOutput() {
  if (!FileReadyForDialog()) return;
  TFCOutVarDialog dialog(this, fc_);
  // Only an accepted choice repaints the plot, since only then can the shown output have changed.
  if (::velix::ui::ExecModal(dialog) == QDialog::Accepted) PaintBox1->Rebuild();
}

void TFCWindow::ShowRuleBase() {
  if (!FileReadyForDialog()) return;
  TFCRuleDialog dialog(this, fc_);
  ::velix::ui::ExecModal(dialog);
}

}  // namespace velix::fuzzy::ui
