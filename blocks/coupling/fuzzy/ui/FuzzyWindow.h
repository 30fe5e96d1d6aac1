#pragma once
// The fuzzy controller's debugger window: the membership plot of one output variable, the
// rule grid (firing degree and share per rule) and the range grid (values seen per input).
// Everything it shows comes from the block's debugger data; the window only paints.
#include <QAction>
#include <QMenu>

#include "blocks/coupling/fuzzy/FuzzyController.h"
#include "blocks/display/ui/OutputBlockWindow.h"

namespace velix::display::ui {
class TPlotImageBox;
}

namespace velix::fuzzy::ui {

class TPaintedGrid;

class TFCWindow : public display::ui::TOutputBlockWindow {
 public:
  explicit TFCWindow(TFC& block);

  void WindowDataChanged() override;
  void Invalidate() override { Refresh(); }
  void RepaintNow() override { Refresh(); }
  void StepDone() override;

  // Grids sized to the rules and inputs, everything drawn again.
  void Refresh();
  // The menu commands.
  void ChooseOutput();
  void ShowRuleBase();

  display::ui::TPlotImageBox* PaintBox1 = nullptr;
  TPaintedGrid* RuleGrid = nullptr;
  TPaintedGrid* RangeGrid = nullptr;
  QAction* Ausgangsgrewhlen1 = nullptr;
  QAction* Regelbasisanzeigen1 = nullptr;
  QMenu* Ausgangsgroesse1 = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FitColumns();
  // The grids' rows: the form's until the block first sized them, then the rules and inputs.
  void SizeGrids();
  void PaintRuleCell(QPainter& p, int col, int row, const QRect& cell) const;
  void PaintRangeCell(QPainter& p, int col, int row, const QRect& cell) const;
  // The file is read again before a dialog when no run has filled the window yet.
  bool FileReadyForDialog();
  TFC& fc_;
};

}  // namespace velix::fuzzy::ui
