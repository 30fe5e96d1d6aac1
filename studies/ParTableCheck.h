#pragma once
// The checks of the optimisation and batch tables' OK buttons: the cells of each row are read
// in a fixed order and stored into the working row as they pass; the first cell that fails is
// reported so that the dialog can put the cursor on it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velix::studies {

class TOptPar;
class TBatchPar;

struct TCellFault {
  int Row = 0;     // 0-based working row
  int Column = 0;  // grid column
};

// The text of grid cell (row, column).
using TCellText = std::function<std::string(int row, int column)>;
// Whether grid cell (row, column) shows the value the working row holds now, in the text the
// dialog fills it with (as filled, or set back to it after an OK that stored another value). A
// cell so keeps the working row's value (every digit, also one beyond the allowed range: the run
// refuses what cannot run) and is not checked, unless a cell its check reads changed. Without
// the function every cell counts as edited.
using TCellUntouched = std::function<bool(int row, int column)>;
// Whether an earlier, refused OK stored other bounds or another step into working row `row` than
// it came with: its step is checked against them then, even with no cell of the row edited.
using TRowStored = std::function<bool(int row)>;

// Optimisation table columns: 3 lower bound, 4 start value, 5 upper bound, 6 start step,
// 7 active; checked in the order start value, lower, upper, step, active.
std::optional<TCellFault> CheckOptTable(std::vector<TOptPar*>& rows, const TCellText& cell,
                                        const TCellUntouched& untouched = {});
// Batch table columns: 3 lower bound, 4 upper bound, 5 step, 6 active, in this order.
std::optional<TCellFault> CheckBatchTable(std::vector<TBatchPar*>& rows, const TCellText& cell,
                                          const TCellUntouched& untouched = {}, const TRowStored& stored = {});

}  // namespace velix::studies
