/*
 * Runs the checks before a run and answers small queries on the form's block list. CheckBlocks
 * refuses an empty list with a message. It then lets CheckBlockTypesComputable refuse active
 * placeholder blocks in one listing box. Last, it asks CanSimulate of each active block, stopping
 * at the first refusal; CheckSuperblocks does only that last step, for superblocks.
 * ComputeEvalOrder writes the evaluation order into the form and, when OrderBlocks fails, shows
 * the algebraic loop through the run environment. OrderWithBlockMadeDirect rebuilds that order
 * while a run is going on, and CountBlocks and HasMessageBlock only read the list.
 */
#include "shell/RunChecks.h"

#include <utility>
#include <vector>

#include "foundation/MessageBoxes.h"
#include "foundation/StringLibrary.h"
#include "shell/BoxText.h"
#include "model/PlaceholderBlock.h"
#include "shell/EvalOrder.h"
#include "shell/RunMessages.h"

namespace velix::shell {

bool CheckSuperblocks(TMainForm& form) {
  const auto& list = form.BlockList;
  for (int32_t i = 0; i < list.Count(); ++i) {
    model::TBlock* b = list.Get(i);
    // The && short-circuits, so CanSimulate is asked only of active superblocks and a passive one
    // can never show a refusal of its own.
    if (b->TypeId == kTypeSuperblock && !b->Passive && !b->CanSimulate()) return false;
  }
  return true;
}

bool CheckBlocks(TMainForm& form, TUiServices& ui) {
  const auto& list = form.BlockList;
  if (list.Count() == 0) {
    MsgBoxIds(ui, kMsgNoBlocks, kMsgSimulationErrorCaption, MB_ICONERROR);
    return false;
  }
  // This runs before any CanSimulate, so every block of an unknown type is named in one box before
  // any block can show its own message.
  if (!CheckBlockTypesComputable(form, ui)) return false;
  for (int32_t i = 0; i < list.Count(); ++i) {
    model::TBlock* b = list.Get(i);
    if (!b->Passive && !b->CanSimulate()) return false;
  }
  return true;
}

bool CheckBlockTypesComputable(const TMainForm& form, TUiServices& ui) {
  std::string blocks;
  const auto& list = form.BlockList;
  for (int32_t i = 0; i < list.Count(); ++i) {
    const auto* p = dynamic_cast<const model::TPlaceholderBlock*>(list.Get(i));
    // Placeholders are filtered by PassiveInFile, not by Passive, so a placeholder the file holds
    // as passive is never listed.
    if (p == nullptr || p->PassiveInFile) continue;
    // A block "PID1" of type 42 named "Regler" adds the line `  "PID1" (Typ 42 Regler)`, each
    // entry starting on a new line under the fixed text.
    blocks += "\n  \"" + p->BlockName + "\" (Typ " + std::to_string(p->TypeId) + " " + p->TypeName + ")";
  }
  // An empty text means no active placeholder was found, which includes a list without
  // placeholders.
  if (blocks.empty()) return true;
  ShowBox(ui, kBlocksWithoutClassText + blocks, NumberedText(kMsgSimulationErrorCaption), MB_ICONERROR);
  return false;
}

bool ComputeEvalOrder(TMainForm& form, TUiServices& ui, TRunEnvironment& env) {
  if (OrderBlocks(form.BlockList, form.EvalOrder)) return true;
  // The message box comes first; the loop is searched for and centred on the canvas only after the
  // user has closed it.
  MsgBoxIdCaption(ui, kMsgAlgebraicLoop, kProgramCaption, MB_ICONERROR);
  const auto loop = FindAlgebraicLoop(form.BlockList);
  env.ShowAlgebraicLoop(SelectAlgebraicLoop(form.BlockList, loop));
  return false;
}

bool OrderWithBlockMadeDirect(TMainForm& form) {
  if (!form.Running) return true;
  std::vector<int32_t> order;
  if (!OrderBlocks(form.BlockList, order)) return false;
  // A vector of its own, so the step's plan (which keeps the order's data and size) sees the
  // change even when the new order has as many entries as the old one.
  form.EvalOrder = std::move(order);
  return true;
}

int32_t CountBlocks(const TMainForm& form, bool allLevels, bool withText) {
  int32_t count = 0;
  const auto& list = form.BlockList;
  for (int32_t i = 0; i < list.Count(); ++i) {
    const model::TBlock* b = list.Get(i);
    // With allLevels false, a block expanded from a superblock (ParentIndex 0 or more) is not
    // counted; a text block counts only when withText is set.
    if ((allLevels || b->ParentIndex < 0) && (withText || b->TypeId != kTypeText)) ++count;
  }
  return count;
}

bool HasMessageBlock(const TMainForm& form) {
  const auto& list = form.BlockList;
  for (int32_t i = 0; i < list.Count(); ++i)
    if (list.Get(i)->TypeId == kTypeMessage) return true;
  return false;
}

}  // namespace velix::shell
