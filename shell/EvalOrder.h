#pragma once
// The evaluation order of a run and the search for an algebraic loop.
//
// A block can be simulated in a step once every block it reads without delay has been
// simulated; the order lists the blocks so that this holds. A set of blocks that read each
// other without any delay has no such order: that is an algebraic loop, and the run is refused.
#include <cstdint>
#include <vector>

#include "model/ModelLists.h"
#include "platform/Canvas.h"

namespace velix::shell {

// Type ids the order and the run treat specially.
inline constexpr int32_t kTypeText = 0;             // text annotation
inline constexpr int32_t kTypeNamedSource = 310;    // QUELLE: reads the SENKE of its name
inline constexpr int32_t kTypeNamedDrain = 376;     // SENKE
inline constexpr int32_t kTypeSuperblock = 383;
inline constexpr int32_t kTypeMessage = 388;
inline constexpr int32_t kTypeParameterModifier = 406;  // PARMOD

// Fills `order` with the 1-based numbers of all blocks in evaluation order and sets every
// block's Placed flag. Blocks are placed in passes over the list in list order: a pass places
// each block that is ReadyForOrdering at that moment (blocks placed earlier in the same pass
// count), and passes repeat until all are placed. Superblocks and parameter modifiers count
// as placed from the start and follow all other blocks, superblocks first.
// False when a pass would place nothing: an algebraic loop. The blocks left unplaced are then
// those on a loop or fed by one, and `order` holds the blocks placed so far.
// Only blocks whose inputs got placed are checked again, so the cost grows with the number of
// blocks and wires, not with blocks times passes; the result is that of the full passes.
bool OrderBlocks(model::TBlockList& list, std::vector<int32_t>& order);

// After OrderBlocks returned false: the 0-based indexes of the blocks of one algebraic loop,
// in the order the search met them (each block reads the next one, the last reads the first).
// Depth-first from each unvisited block in list order, going from a block to the blocks it
// reads (a QUELLE to the first SENKE of its name in its scope, others to the source of each input 1..n).
// Every block with inputs (or a QUELLE) and no delay is followed, passive ones included, so a
// wire through a delay never counts as part of a loop, while a ring through a passive block that
// comes first in the list is the one shown. Empty when no loop is found.
std::vector<int32_t> FindAlgebraicLoop(const model::TBlockList& list);

// The block that stands for `index` on the canvas: its outermost enclosing superblock, or the
// block itself at the top level. A ParentIndex outside the list ends the walk.
int32_t TopLevelAncestor(const model::TBlockList& list, int32_t index);

// What the canvas shows of a loop.
struct TLoopDisplay {
  std::vector<int32_t> Selected;  // top-level blocks selected, in loop order, no repeats
  TRect Union;                    // union of their diagram rectangles
  TRect LastRect;                 // diagram rectangle of the last loop block's top-level block
};

// Deselects every block, selects the top-level block of each loop block and returns what the
// canvas needs to repaint and centre on them.
TLoopDisplay SelectAlgebraicLoop(model::TBlockList& list, const std::vector<int32_t>& loop);

// Scroll positions that centre the view on the loop: on Union when it fits into the client
// area, otherwise on LastRect.
TPoint LoopScrollPosition(const TLoopDisplay& display, int clientWidth, int clientHeight);

}  // namespace velix::shell
