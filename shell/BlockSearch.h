#pragma once
// "Block suchen" without a screen: the tree of all blocks nested by superblock, the list of
// blocks with the superblock path each lies in, searching and sorting that list, and the
// command that expands the superblocks around the dialog and then acts on the chosen block.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace velix {
class TMainForm;
}
namespace velix::model {
class TBlock;
}

namespace velix::shell {

// Icon of a block type in the search tree; the root (the system) has kSearchRootIcon.
int GetTreeViewBitmapIndex(int32_t typeId);
inline constexpr int kSearchRootIcon = 4;
inline constexpr int kSearchIconCount = 26;

// One node below the root: the block it stands for, the node it hangs under (-1 = the root),
// its icon and text, and its depth (1 = a top-level block).
struct TSearchNode {
  int32_t BlockIndex = 0;
  int32_t ParentNode = -1;
  int Icon = 8;
  std::string Text;
  int32_t TreeLevel = 1;
};

struct TSearchTree {
  std::string RootText;  // the system's file name
  std::vector<TSearchNode> Nodes;  // in block-list order; a parent comes before its children
  int32_t DeepestLevel = 0;  // the largest nesting level met (0: no superblock contents)
};

// The tree over the block list as superblock expansion leaves it; text annotations are left out.
TSearchTree BuildSearchTree(const TMainForm& form);

// A row of the block list: Name, Typ, Index, Ebene.
struct TSearchRow {
  std::string Name, Type;
  int32_t Index = 0;
  std::string Level;  // "MAIN", then "." and each enclosing superblock's name, outermost first
};
inline constexpr int kSearchColumns = 4;

std::string BlockLevelText(const TMainForm& form, const model::TBlock& block);
// One row per block with a type above 0, in list order.
std::vector<TSearchRow> BuildSearchRows(const TMainForm& form);
// Sorted by a column's text upper-cased (the index column by number); equal rows keep their order.
void SortSearchRows(std::vector<TSearchRow>& rows, int column);
// The first row whose name contains `text` (both upper-cased); -1 when none. An empty text
// finds the first row.
int FindSearchRow(const std::vector<TSearchRow>& rows, const std::string& text);

// OK of the dialog on block `index`: that block alone is selected, every top-level block
// repaints its face.
void SelectFoundBlock(TMainForm& form, int32_t index);

// What the search command needs from its surroundings.
struct TBlockSearchHooks {
  // Shows the dialog over the expanded block list; true with the chosen block's index on OK.
  std::function<bool(int32_t& foundIndex)> ShowDialog;
  // Starts a second instance of the program on a superblock file; the default passes
  // {ProgramPath, file} as the argument vector.
  std::function<bool(const std::string& file)> StartSecondInstance;
  // The program the default start runs; empty: the running program itself.
  std::string ProgramPath;
};

// "Block s&uchen...": the superblocks are checked and expanded, the dialog shown, the expanded
// blocks removed again. A chosen block inside a superblock starts a second instance on the
// file of its enclosing superblock (a start that fails is reported in a message box); a
// top-level block is scrolled into the middle of the view. False when nothing was chosen, the
// expansion failed or the second instance could not be started.
bool Blocksuchen1Click(TMainForm& form, const TBlockSearchHooks& hooks);

}  // namespace velix::shell
