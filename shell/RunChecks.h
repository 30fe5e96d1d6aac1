#pragma once
// The checks before a run and the small queries on the block list that the run uses.
#include <cstdint>

#include "platform/UiServices.h"
#include "shell/MainForm.h"
#include "shell/RunEnvironment.h"

namespace velix::shell {

// CanSimulate of every active superblock in list order; the first refusal ends the checks.
bool CheckSuperblocks(TMainForm& form);
// Message 1134 for an empty list; a refusal naming every block (with its type) that the file
// holds as active but whose type has no class here; else CanSimulate of every active block in
// list order, the first refusal ending the checks (the block has shown its own message).
bool CheckBlocks(TMainForm& form, TUiServices& ui);
// False, with one message listing them, when blocks of a type without a class are active.
bool CheckBlockTypesComputable(const TMainForm& form, TUiServices& ui);
// Fills form.EvalOrder; an algebraic loop gives message 1124, selects the loop and shows it.
bool ComputeEvalOrder(TMainForm& form, TUiServices& ui, TRunEnvironment& env);
// A block can lose its delay during a run: a part switched on in its dialog or its window gives
// it direct feed-through, which the run's evaluation order was built without. True when the
// blocks, as they stand now, can still be ordered; during a run the run then goes on in that
// order, the one a run started now would take, so the block follows the blocks it now reads
// within the step. False when they form an algebraic loop (the block was what broke it): the
// run's order stays as it was and the caller takes the switch back. Outside a run true at once:
// the next run orders the blocks and refuses a loop itself.
bool OrderWithBlockMadeDirect(TMainForm& form);
// Blocks of all levels or of the top level only; text annotations only when asked.
int32_t CountBlocks(const TMainForm& form, bool allLevels, bool withText);
bool HasMessageBlock(const TMainForm& form);

}  // namespace velix::shell
