#pragma once
// The wiring of a superblock file's blocks into the block list, shared by expansion and
// dissolving.
#include <unordered_set>

#include "model/Block.h"
#include "shell/SuperblockFile.h"

namespace velix {
class TMainForm;
}

namespace velix::shell {

// Sets the input links of the file's blocks from its connections (no connection objects).
void WireInnerConnections(TMainForm& form, const TSuperblockFileContents& contents);

// Feeds each interface input's inner block from whatever feeds the superblock's input, and
// re-links every input in the list that the superblock's output m fed (the file's own blocks
// included, when the superblock's output is wired back to its input) to the inner block and
// output behind output m.
void WireInterface(TMainForm& form, const model::TBlock& superblock,
                   const TSuperblockFileContents& contents);

// Applies each export value of the superblock that names this block (block name compared
// exactly, type id, parameter index) to the block.
void ApplyExportValues(const studies::TSuperblock& s, model::TBlock& block);

// Clears every input link of `block` whose source is one of `sources`.
void ClearLinksInto(model::TBlock& block, const std::unordered_set<const model::TBlock*>& sources);

}  // namespace velix::shell
