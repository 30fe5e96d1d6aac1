/*
 * Keeps a grid's cells as rows of strings, plus column widths and one row height. Each setter that
 * really changes something calls Changed with the aspect it touched: structure for counts, cells
 * for text, sizes for widths and height. A setter that would leave the value as it is returns
 * before Changed, so callers can set values freely without extra notifications. Rows may be
 * shorter than the column count: reading past a row's end gives the shared empty string, and
 * writing grows only that row.
 */
#include "animation/elements/display/GridContent.h"

#include <algorithm>

namespace velix::anx {

void TStringGridContent::SetColCount(int count) {
  count = std::max(1, count);
  if (count == Cols_) return;
  Cols_ = count;
  // Widths gains default widths for new columns and loses cut ones. Rows longer than the new count
  // are cut, and shorter rows stay short. Example: 5 to 3 cuts a five-cell row to 3 cells; 5 to 7
  // leaves it at 5 cells, and columns 5 and 6 read empty.
  Widths_.resize(static_cast<std::size_t>(count), kDefaultColWidth);
  for (auto& row : Rows_)
    if (row.size() > static_cast<std::size_t>(count)) row.resize(static_cast<std::size_t>(count));
  Changed(aStructure);
}

void TStringGridContent::SetRowCount(int count) {
  count = std::max(1, count);
  if (count == RowCount()) return;
  // New rows are empty vectors; rows past the new count are dropped with their text.
  Rows_.resize(static_cast<std::size_t>(count));
  Changed(aStructure);
}

const std::string& TStringGridContent::Cell(int col, int row) const {
  // A function-local static, so the returned reference stays valid for any out-of-range request.
  static const std::string empty;
  if (row < 0 || row >= RowCount() || col < 0) return empty;
  const auto& r = Rows_[static_cast<std::size_t>(row)];
  return static_cast<std::size_t>(col) < r.size() ? r[static_cast<std::size_t>(col)] : empty;
}

void TStringGridContent::SetCell(int col, int row, std::string text) {
  if (row < 0 || row >= RowCount() || col < 0 || col >= Cols_) return;
  auto& r = Rows_[static_cast<std::size_t>(row)];
  // Grows the row only up to this column: setting column 3 of an empty row makes 4 cells, the
  // first three empty.
  if (r.size() <= static_cast<std::size_t>(col)) r.resize(static_cast<std::size_t>(col) + 1);
  if (r[static_cast<std::size_t>(col)] == text) return;
  r[static_cast<std::size_t>(col)] = std::move(text);
  Changed(aCells);
}

void TStringGridContent::ClearRowsFrom(int from) {
  bool any = false;
  // A negative start counts as 0; a start past the last row does nothing.
  for (std::size_t r = static_cast<std::size_t>(std::max(0, from)); r < Rows_.size(); ++r) {
    // A row holding cells counts as a change even if they are empty strings; rows that already had
    // no cells raise no notification.
    any = any || !Rows_[r].empty();
    Rows_[r].clear();
  }
  if (any) Changed(aCells);
}

int TStringGridContent::ColWidth(int col) const {
  // An out-of-range column reads the default width rather than failing.
  return col >= 0 && col < Cols_ ? Widths_[static_cast<std::size_t>(col)] : kDefaultColWidth;
}

void TStringGridContent::SetColWidth(int col, int width) {
  if (col < 0 || col >= Cols_ || Widths_[static_cast<std::size_t>(col)] == width) return;
  Widths_[static_cast<std::size_t>(col)] = width;
  Changed(aSizes);
}

void TStringGridContent::SetRowHeight(int height) {
  if (height == RowHeight_) return;
  RowHeight_ = height;
  Changed(aSizes);
}

}  // namespace velix::anx
