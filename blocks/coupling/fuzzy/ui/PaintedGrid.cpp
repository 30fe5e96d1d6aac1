/*
 * Draws a scrolling grid whose cells a callback paints. Row 0 is a fixed header, and the vertical
 * scroll bar's value is the number of body rows scrolled past. CellRect turns a column and row
 * into viewport pixels from the column widths and the fixed row height, and it gives an empty
 * rectangle for body rows that are off screen. paintEvent walks the visible rows through CellRect.
 */
#include "blocks/coupling/fuzzy/ui/PaintedGrid.h"

#include <QPainter>
#include <QScrollBar>

namespace velix::fuzzy::ui {

TPaintedGrid::TPaintedGrid(QWidget* parent, int columns, int rows, TCellPainter painter)
    : QAbstractScrollArea(parent), painter_(std::move(painter)), widths_(static_cast<size_t>(columns), 64), rows_(rows) {
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  verticalScrollBar()->setSingleStep(1);
  QFont f("Arial");
  f.setPointSize(8);
  setFont(f);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(), [this] { viewport()->update(); });
  UpdateScrollRange();
}

void TPaintedGrid::SetRowCount(int rows) {
  // At least one row, the header, is always kept.
  rows_ = std::max(1, rows);
  UpdateScrollRange();
  viewport()->update();
}

void TPaintedGrid::SetColumnWidth(int col, int width) {
  widths_[static_cast<size_t>(col)] = std::max(0, width);
  viewport()->update();
}

int TPaintedGrid::TopRow() const { return 1 + verticalScrollBar()->value(); }

QRect TPaintedGrid::CellRect(int col, int row) const {
  int x = 0;
  // Each column is followed by a 1-pixel gap in which the grid line shows.
  for (int c = 0; c < col; ++c) x += widths_[static_cast<size_t>(c)] + 1;
  // Row 0 sits at the top and body row TopRow sits right below it. With the scroll bar at 3, row 4
  // is at y = 1 × (kRowHeight + 1).
  const int y = row == 0 ? 0 : (row - TopRow() + 1) * (kRowHeight + 1);
  if (row != 0 && (row < TopRow() || y >= viewport()->height())) return {};
  return QRect(x, y, widths_[static_cast<size_t>(col)], kRowHeight);
}

void TPaintedGrid::UpdateScrollRange() {
  // visible counts the body rows that fit below the header, at least 1. The scroll maximum keeps
  // the last rows on screen: 20 rows with 5 visible give a range of 0 to 14.
  const int visible = std::max(1, viewport()->height() / (kRowHeight + 1) - 1);
  verticalScrollBar()->setRange(0, std::max(0, rows_ - 1 - visible));
  verticalScrollBar()->setPageStep(visible);
}

void TPaintedGrid::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollRange();
}

void TPaintedGrid::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  p.fillRect(viewport()->rect(), Qt::white);
  p.setFont(font());
  int width = 0;
  for (int w : widths_) width += w + 1;
  for (int row = 0; row < rows_; ++row) {
    // Rows scrolled past are skipped, and the first body row below the viewport ends the loop.
    if (row != 0 && row < TopRow()) continue;
    if (row != 0 && CellRect(0, row).isNull()) break;
    // The grid lines show in the gaps between the cells.
    const QRect first = CellRect(0, row);
    p.fillRect(QRect(0, first.top(), width, kRowHeight + 1), QColor(128, 128, 128));
    for (int col = 0; col < static_cast<int>(widths_.size()); ++col) {
      const QRect cell = CellRect(col, row);
      p.save();
      p.setClipRect(cell);
      painter_(p, col, row, cell);
      p.restore();
    }
  }
}

}  // namespace velix::fuzzy::ui
