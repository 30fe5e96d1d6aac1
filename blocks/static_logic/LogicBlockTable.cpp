/*
 * Fills in the creator of each block-factory row whose type id belongs to one of the listed logic
 * and switching block classes.
 */
#include "blocks/static_logic/LogicBlockTable.h"

#include <utility>

#include "blocks/static_logic/Comparators.h"
#include "blocks/static_logic/EdgeBlocks.h"
#include "blocks/static_logic/FlipFlops.h"
#include "blocks/static_logic/LogicGates.h"
#include "blocks/static_logic/Switches.h"
#include "blocks/static_logic/Timers.h"

namespace velix::blocks {
namespace {

// The block constructors take passive before parentIndex, while the creator signature has them the
// other way round.
template <class T>
model::TBlock* Create(TMainForm* owner, int32_t parentIndex, bool passive) {
  return new T(owner, passive, parentIndex);
}

template <class... T>
void Install(std::vector<shell::TBlockClassInfo>& table) {
  // Holds one pair of type id and creator per class in the pack. Rows with no matching id keep
  // their creator. If two classes shared an id, the later one in the pack would win.
  const std::pair<int32_t, shell::TBlockCreator> creators[] = {{T::kTypeId, &Create<T>}...};
  for (shell::TBlockClassInfo& row : table)
    for (const auto& [id, create] : creators)
      if (row.TypeId == id) row.Create = create;
}

}  // namespace

void InstallLogicBlockCreators(std::vector<shell::TBlockClassInfo>& table) {
  Install<TLogic1, TLogic2, TLogic, TRSFlipFlop, TDFlipFlop, TJKFlipFlop, TZeroDetect, TLogChange,
          TMonoFlop, TCounter, TComparator, TDiscriminator, TOnDelay, TOffDelay, TOnOffDelay, TPWM,
          TAnaSwitch, TAnaSwitch2, TMultiSwitch, TSampleHold, TTrigSampleHold>(table);
}

}  // namespace velix::blocks
