#pragma once
// The content of a string-grid child control: cells by column and row (row 0 the fixed header
// row), column widths and one row height. The grid's widget shows it; the element fills it.
#include "animation/ChildControl.h"

#include <string>
#include <string_view>
#include <vector>

namespace velix::anx {

class TStringGridContent : public TChildContent {
 public:
  static constexpr std::string_view kKind = "StringGrid";
  enum TAspect { aStructure = 1, aCells = 2, aSizes = 3 };
  static constexpr int kDefaultColWidth = 64;

  std::string_view Kind() const override { return kKind; }

  int ColCount() const { return Cols_; }
  int RowCount() const { return static_cast<int>(Rows_.size()); }
  // Counts below 1 become 1; new cells are empty, cut cells are gone.
  void SetColCount(int count);
  void SetRowCount(int count);
  // Empty outside the grid; a cell outside is not set.
  const std::string& Cell(int col, int row) const;
  void SetCell(int col, int row, std::string text);
  // Every cell of rows `from` on emptied.
  void ClearRowsFrom(int from);
  int ColWidth(int col) const;
  void SetColWidth(int col, int width);
  int RowHeight() const { return RowHeight_; }
  void SetRowHeight(int height);

 private:
  int Cols_ = 5;
  std::vector<std::vector<std::string>> Rows_ = std::vector<std::vector<std::string>>(5);
  std::vector<int> Widths_ = std::vector<int>(5, kDefaultColWidth);
  int RowHeight_ = 24;
};

}  // namespace velix::anx
