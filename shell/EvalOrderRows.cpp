/*
 * Turns the form's evaluation order into rows for the order list, each with its block's superblock
 * path, and sorts or searches those rows. EvalOrderRows reads the 1-based numbers in
 * form.EvalOrder and calls BlockLevelPath for each kept block. SortEvalOrderRows and
 * FindEvalOrderRow work only on the rows, so a search follows whatever order the last sort left.
 */
#include "shell/EvalOrderRows.h"

#include <algorithm>

#include "model/Block.h"
#include "platform/rtl/TextCase.h"
#include "shell/MainForm.h"

namespace velix::shell {

std::string BlockLevelPath(const TMainForm& form, int32_t index) {
  // Names are gathered innermost first as pointers into the blocks, so they stay valid only while
  // the list is unchanged.
  std::vector<const std::string*> names;
  const model::TBlock* b = form.BlockList.Get(index);
  // A parent chain read from a broken list cannot loop longer than the list is long.
  for (int32_t guard = 0; b && b->ParentIndex >= 0 && guard < form.BlockList.Count(); ++guard) {
    // A parent that Get does not return ends the walk through the null check above.
    b = form.BlockList.Get(b->ParentIndex);
    if (b) names.push_back(&b->BlockName);
  }
  std::string path = "MAIN";
  // Reversed so the outermost comes first: for a block in A inside B, names holds A then B, giving
  // "MAIN.B.A".
  for (auto it = names.rbegin(); it != names.rend(); ++it) path += "." + **it;
  return path;
}

std::vector<TEvalOrderRow> EvalOrderRows(const TMainForm& form) {
  std::vector<TEvalOrderRow> rows;
  for (size_t p = 0; p < form.EvalOrder.size(); ++p) {
    // EvalOrder holds 1-based block numbers, so number 1 is list index 0.
    const int32_t index = form.EvalOrder[p] - 1;
    const model::TBlock* b = form.BlockList.Get(index);
    // Type ids of zero or below are dropped, which keeps text annotations (id 0) out of the list.
    if (!b || b->TypeId <= 0) continue;
    // Pos is the 0-based position p in the order, not the block number.
    rows.push_back({static_cast<int32_t>(p), b->BlockName, b->TypeName, index, BlockLevelPath(form, index)});
  }
  return rows;
}

void SortEvalOrderRows(std::vector<TEvalOrderRow>& rows, TEvalOrderColumn column) {
  auto text = [column](const TEvalOrderRow& r) -> const std::string& {
    return column == TEvalOrderColumn::Name ? r.Name : column == TEvalOrderColumn::Type ? r.Type : r.Level;
  };
  // Number columns compare directly; the text lambda serves only Name, Type and Level.
  if (column == TEvalOrderColumn::Pos || column == TEvalOrderColumn::Index) {
    const bool pos = column == TEvalOrderColumn::Pos;
    std::stable_sort(rows.begin(), rows.end(), [pos](const TEvalOrderRow& a, const TEvalOrderRow& b) {
      return pos ? a.Pos < b.Pos : a.Index < b.Index;
    });
    return;
  }
  std::stable_sort(rows.begin(), rows.end(), [&text](const TEvalOrderRow& a, const TEvalOrderRow& b) {
    return rtl::AnsiUpperCaseKey(text(a)) < rtl::AnsiUpperCaseKey(text(b));
  });
}

int FindEvalOrderRow(const std::vector<TEvalOrderRow>& rows, const std::string& text) {
  // An empty search text is found in every name, so it returns 0 whenever rows is not empty.
  const std::string wanted = rtl::AnsiUpperCase(text);
  for (size_t i = 0; i < rows.size(); ++i)
    if (rtl::AnsiUpperCase(rows[i].Name).find(wanted) != std::string::npos) return static_cast<int>(i);
  return -1;
}

}  // namespace velix::shell
