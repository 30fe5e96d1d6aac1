#pragma once
// A grid whose cells are painted by a callback: a fixed header row, rows of a fixed height, a
// vertical scroll bar, no selection. The fuzzy debugger's rule and range grids are built from it.
#include <QAbstractScrollArea>
#include <functional>
#include <vector>

namespace velix::fuzzy::ui {

class TPaintedGrid : public QAbstractScrollArea {
 public:
  using TCellPainter = std::function<void(QPainter&, int col, int row, const QRect& cell)>;
  TPaintedGrid(QWidget* parent, int columns, int rows, TCellPainter painter);

  void SetRowCount(int rows);
  int RowCount() const { return rows_; }
  void SetColumnWidth(int col, int width);
  int ColumnWidth(int col) const { return widths_[static_cast<size_t>(col)]; }
  // The cell's rectangle in the viewport; empty when the row is scrolled away.
  QRect CellRect(int col, int row) const;
  // The first data row shown under the header.
  int TopRow() const;
  static constexpr int kRowHeight = 12;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void UpdateScrollRange();
  TCellPainter painter_;
  std::vector<int> widths_;
  int rows_;
};

}  // namespace velix::fuzzy::ui
