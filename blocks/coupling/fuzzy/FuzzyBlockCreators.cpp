/*
 * Fills the Create callback of the table entries whose type id is that of the fuzzy controller or
 * the online fuzzy coupling. Entries are never added, other entries stay untouched, and the result
 * is always true.
 */
#include "blocks/coupling/fuzzy/FuzzyBlockCreators.h"

#include "blocks/coupling/fuzzy/FuzzyController.h"
#include "blocks/coupling/fuzzy/FuzzyOnline.h"
#include "shell/BlockFactory.h"

namespace velix::fuzzy {

bool RegisterFuzzyBlocks(std::vector<shell::TBlockClassInfo>& table) {
  for (shell::TBlockClassInfo& info : table) {
    if (info.TypeId == TFC::kTypeId)
      info.Create = [](TMainForm* owner, int32_t parentIndex, bool passive) -> model::TBlock* {
        // The constructors take passive before parentIndex, the reverse of the callback's order.
        return new TFC(owner, passive, parentIndex);
      };
    if (info.TypeId == TFCOnline::kTypeId)
      info.Create = [](TMainForm* owner, int32_t parentIndex, bool passive) -> model::TBlock* {
        return new TFCOnline(owner, passive, parentIndex);
      };
  }
  return true;
}

}  // namespace velix::fuzzy
