#pragma once
// The designer's string grids as data: cells by column and row, a row count and the current
// cell. The element classes fill and read them headless; the designer's Qt grid shows one.
#include <map>
#include <string>
#include <utility>

namespace velix::anx {

class TStringGrid {
 public:
  int RowCount = 1;
  int ColCount = 2;
  int Row = 1;  // current cell
  int Col = 1;

  const std::string& Cell(int col, int row) const {
    static const std::string empty;
    const auto it = Cells.find({col, row});
    return it == Cells.end() ? empty : it->second;
  }
  void SetCell(int col, int row, std::string text) { Cells[{col, row}] = std::move(text); }
  void ClearColumn(int col) {
    for (int r = 0; r < RowCount; ++r) Cells.erase({col, r});
  }
  // Empties every cell from row `first` on, in all columns.
  void ClearRowsFrom(int first) {
    std::erase_if(Cells, [first](const auto& cell) { return cell.first.second >= first; });
  }

 private:
  std::map<std::pair<int, int>, std::string> Cells;
};

}  // namespace velix::anx
