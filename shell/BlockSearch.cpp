/*
 * Builds everything the block search dialog shows and runs the command around it. BuildSearchTree
 * nests nodes under superblocks by looking up each parent in a map filled as superblocks are met,
 * so a parent must come before its contents in the list. BuildSearchRows gives a flat list with
 * each block's superblock path, which SortSearchRows and FindSearchRow then order and search.
 * Blocksuchen1Click must check, then expand, show the dialog and remove the expanded blocks under
 * one diagram hold. Indices the dialog returns refer to the expanded list, so a nested choice
 * carries only its superblock's file name out of that scope.
 */
#include "shell/BlockSearch.h"

#include <algorithm>
#include <map>
#include <utility>

#include "model/Block.h"
#include "platform/ProcessStart.h"
#include "platform/UiServices.h"
#include "platform/rtl/TextCase.h"
#include "model/PaintWindow.h"
#include "shell/DiagramHold.h"
#include "shell/MainForm.h"
#include "shell/RunChecks.h"
#include "shell/SuperblockExpansion.h"
#include "studies/Superblock.h"

namespace velix::shell {

namespace {

// "Das Programm konnte nicht gestartet werden." with the caption "Fehler".
constexpr int kTextStartFailed = 1244;
constexpr int kCaptionError = 1002;

// An inclusive range of type ids, First through Last, that shares one icon.
struct TIconRange {
  int32_t First, Last;
  int Icon;
};

// Icons by block type id; types not listed get icon 8.
constexpr TIconRange kIconRanges[] = {
    {380, 381, 0},  {395, 395, 0},  {418, 419, 0},  {354, 363, 1},  {396, 396, 1},  {404, 404, 1},
    {413, 415, 1},  {423, 423, 1},  {376, 376, 2},  {313, 320, 3},  {323, 331, 3},  {409, 409, 3},
    {344, 348, 5},  {403, 403, 5},  {339, 339, 6},  {394, 394, 6},  {408, 408, 6},  {301, 301, 7},
    {307, 309, 7},  {312, 312, 7},  {410, 410, 7},  {364, 371, 9},  {375, 375, 9},  {411, 411, 9},
    {424, 424, 9},  {310, 310, 10}, {332, 338, 11}, {340, 340, 11}, {416, 417, 11}, {383, 383, 12},
    {385, 385, 13}, {305, 305, 14}, {373, 374, 14}, {420, 422, 14}, {343, 343, 15}, {321, 322, 16},
    {382, 382, 16}, {341, 342, 17}, {378, 379, 18}, {306, 306, 19}, {311, 311, 20}, {377, 377, 20},
    {397, 400, 20}, {401, 401, 21}, {384, 384, 22}, {402, 402, 23}, {350, 353, 24}, {405, 405, 24},
    {349, 349, 25},
};

constexpr int32_t kSuperblockType = 383;

bool ValidIndex(const TMainForm& form, int32_t i) { return i >= 0 && i < form.BlockList.Count(); }

}  // namespace

// The first matching range wins: type 383 falls in {383, 383, 12} and gets 12, while type 500
// matches nothing and gets 8.
int GetTreeViewBitmapIndex(int32_t typeId) {
  for (const TIconRange& r : kIconRanges)
    if (typeId >= r.First && typeId <= r.Last) return r.Icon;
  return 8;
}

TSearchTree BuildSearchTree(const TMainForm& form) {
  TSearchTree tree;
  tree.RootText = form.SystemFileName;
  // Only superblocks are recorded, keyed by block-list index, with their position in tree.Nodes as
  // the value.
  std::map<int32_t, int32_t> superblockNodes;  // block index -> node
  for (int32_t i = 0; i < form.BlockList.Count(); ++i) {
    const model::TBlock* b = form.BlockList.Get(i);
    if (b->TypeId == 0) continue;
    TSearchNode node;
    node.BlockIndex = i;
    node.Icon = GetTreeViewBitmapIndex(b->TypeId);
    node.Text = b->BlockName;
    // Expansion appends a superblock's contents after it, so its node exists already; a
    // parent that is not a listed superblock leaves the block at the top.
    const auto parent = superblockNodes.find(b->ParentIndex);
    if (b->ParentIndex >= 0 && parent != superblockNodes.end()) {
      node.ParentNode = parent->second;
      // One deeper than the parent node, so a block directly inside a top-level superblock gets
      // level 2.
      node.TreeLevel = tree.Nodes[static_cast<size_t>(parent->second)].TreeLevel + 1;
    }
    // Taken from the block's own nesting level, so it counts even a block whose parent node was
    // not found.
    tree.DeepestLevel = std::max(tree.DeepestLevel, b->GetNestingLevel());
    // Recorded before the push, so size() is the position the node is about to take.
    if (b->TypeId == kSuperblockType) superblockNodes[i] = static_cast<int32_t>(tree.Nodes.size());
    tree.Nodes.push_back(std::move(node));
  }
  return tree;
}

// Collects the enclosing superblocks' names innermost first, then appends them reversed. A block
// in "Inner", which lies in "Outer", gives "MAIN.Outer.Inner"; a top-level block gives just
// "MAIN".
std::string BlockLevelText(const TMainForm& form, const model::TBlock& block) {
  std::vector<std::string> names;
  int32_t parent = block.ParentIndex;
  // A malformed chain (outside the list, or a cycle) ends the walk.
  while (ValidIndex(form, parent) && names.size() <= static_cast<size_t>(form.BlockList.Count())) {
    const model::TBlock* p = form.BlockList.Get(parent);
    names.push_back(p->BlockName);
    parent = p->ParentIndex;
  }
  std::string text = "MAIN";
  for (auto it = names.rbegin(); it != names.rend(); ++it) text += "." + *it;
  return text;
}

std::vector<TSearchRow> BuildSearchRows(const TMainForm& form) {
  std::vector<TSearchRow> rows;
  for (int32_t i = 0; i < form.BlockList.Count(); ++i) {
    const model::TBlock* b = form.BlockList.Get(i);
    // Unlike the tree, which skips only type 0, the rows also leave out negative types.
    if (b->TypeId <= 0) continue;
    rows.push_back({b->BlockName, b->TypeName, i, BlockLevelText(form, *b)});
  }
  return rows;
}

void SortSearchRows(std::vector<TSearchRow>& rows, int column) {
  // Column 2 is the index column, compared as numbers.
  if (column == 2) {
    std::stable_sort(rows.begin(), rows.end(), [](const TSearchRow& a, const TSearchRow& b) { return a.Index < b.Index; });
    return;
  }
  // Column 0 sorts by name, 1 by type, and any other column by level text; the key is recomputed
  // at each comparison.
  const auto key = [column](const TSearchRow& r) {
    return rtl::AnsiUpperCaseKey(column == 0 ? r.Name : column == 1 ? r.Type : r.Level);
  };
  std::stable_sort(rows.begin(), rows.end(), [&](const TSearchRow& a, const TSearchRow& b) { return key(a) < key(b); });
}

int FindSearchRow(const std::vector<TSearchRow>& rows, const std::string& text) {
  const std::string wanted = rtl::AnsiUpperCase(text);
  for (size_t r = 0; r < rows.size(); ++r)
    if (rtl::AnsiUpperCase(rows[r].Name).find(wanted) != std::string::npos) return static_cast<int>(r);
  return -1;
}

// An index outside the list deselects every block.
void SelectFoundBlock(TMainForm& form, int32_t index) {
  for (int32_t i = 0; i < form.BlockList.Count(); ++i) {
    model::TBlock* b = form.BlockList.Get(i);
    b->Selected = i == index;
    // Nested blocks change their Selected flag without a repaint.
    if (b->ParentIndex < 0) b->RepaintFace();
  }
}

bool Blocksuchen1Click(TMainForm& form, const TBlockSearchHooks& hooks) {
  // The whole command runs under the wait cursor, its dialog included.
  const TBusyScope busy(form.Ui);
  std::string superblockFile;
  int32_t found = -1;
  bool chosen = false;
  {
    // A failed check returns before anything is expanded or held.
    if (!CheckSuperblocks(form)) return false;
    const TDiagramHold hold(form);
    // If expansion fails or there is no dialog hook, chosen stays false, but the expanded blocks
    // are still removed below.
    if (ExpandSuperblocks(form) && hooks.ShowDialog) chosen = hooks.ShowDialog(found) && ValidIndex(form, found);
    if (chosen) {
      const model::TBlock* b = form.BlockList.Get(found);
      // A nested block's index is only meaningful in the expanded list, so it is dropped and only
      // the enclosing superblock's file is kept.
      if (b->ParentIndex >= 0) {
        chosen = false;
        // A parent that is not a TSuperblock leaves nothing chosen.
        if (ValidIndex(form, b->ParentIndex))
          if (auto* s = dynamic_cast<const studies::TSuperblock*>(form.BlockList.Get(b->ParentIndex)))
            superblockFile = s->FileName, chosen = true;
        found = -1;
      }
    }
    RemoveExpandedBlocks(form);
  }
  if (!chosen) return false;
  if (!superblockFile.empty()) {
    // The second instance opens the file the search finds (the stored name keeps its own letters).
    std::string file = superblockFile;
    form.FindFileInSearchPaths(file);
    // A supplied hook takes precedence over the default detached start.
    const bool started = hooks.StartSecondInstance
                             ? hooks.StartSecondInstance(file)
                             : StartDetachedProgram(
                                   {hooks.ProgramPath.empty() ? OwnProgramPath() : hooks.ProgramPath, file}, {});
    if (!started)
      form.MessageBox(form.Numbered(kTextStartFailed), form.Numbered(kCaptionError), MB_ICONEXCLAMATION);
    return started;
  }
  // Without a paint window, only the controls are updated.
  if (form.PaintWindow != nullptr) form.PaintWindow->ScrollToCentre(form.BlockList.Get(found)->GetDiagramRect());
  form.UpdateControls();
  return true;
}

}  // namespace velix::shell
