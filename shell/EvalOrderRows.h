#pragma once
// The rows of the evaluation-order list ("B&lock-Reihenfolge..."): one per position of the
// order whose block is no text annotation, with the superblock path of the block, the sorting
// by a column and the search by name.
#include <cstdint>
#include <string>
#include <vector>

namespace velix {
class TMainForm;
}

namespace velix::shell {

struct TEvalOrderRow {
  int32_t Pos = 0;     // position in the evaluation order
  std::string Name;    // block name
  std::string Type;    // type name
  int32_t Index = 0;   // index in the block list
  std::string Level;   // "MAIN", "MAIN.B.A" for a block in A inside B
};

// "MAIN" followed by "." and the names of the enclosing superblocks, outermost first.
std::string BlockLevelPath(const TMainForm& form, int32_t index);

// The rows of the form's current evaluation order, in order.
std::vector<TEvalOrderRow> EvalOrderRows(const TMainForm& form);

// The columns in list order.
enum class TEvalOrderColumn { Pos, Name, Type, Index, Level };

// Sorts ascending by the column: "Pos." and "Index" by number, the others by their upper-cased
// text; rows with equal keys keep their order.
void SortEvalOrderRows(std::vector<TEvalOrderRow>& rows, TEvalOrderColumn column);

// The first row (in the rows' order) whose name contains `text`, letter case ignored; -1 for
// none.
int FindEvalOrderRow(const std::vector<TEvalOrderRow>& rows, const std::string& text);

}  // namespace velix::shell
