/*
 * Fills in the Create pointer of the block factory's table entries for seventeen static
 * characteristic, formula, statistics, actuator, curve and map block types. Each type is matched
 * to its entry by its kTypeId, and the creator it gets builds the block with the owner, the
 * passive flag and the parent index. The table is only searched, never extended.
 */
#include "blocks/static_logic/BlockCreators.h"

#include "blocks/static_logic/Actuators.h"
#include "blocks/static_logic/Characteristics.h"
#include "blocks/static_logic/Functions.h"
#include "blocks/static_logic/Kennfeld.h"
#include "blocks/static_logic/Statistics.h"
#include "blocks/static_logic/SwitchingElements.h"
#include "blocks/static_logic/UserCurve.h"
#include "shell/BlockFactory.h"
#include "shell/MainForm.h"

namespace velix::blocks {

namespace {

// Placed at the insertion point of the grid.
template <class T>
model::TBlock* Create(TMainForm* owner, int32_t parentIndex, bool passive) {
  // The owner is dereferenced here without a check, so it must not be null.
  return new T(owner, owner->GridPitchX, owner->GridPitchY, passive, parentIndex);
}

template <class T>
void Set(std::vector<shell::TBlockClassInfo>& table) {
  // The whole table is scanned, so every entry with T's type id gets the creator, and nothing is
  // added when no entry matches.
  for (shell::TBlockClassInfo& info : table)
    if (info.TypeId == T::kTypeId) info.Create = &Create<T>;
}

}  // namespace

void AddCharacteristicCreators(std::vector<shell::TBlockClassInfo>& table) {
  Set<TLimiter>(table);
  Set<TPreLoad>(table);
  Set<TDeadZone>(table);
  Set<TTwoPoint>(table);
  Set<TThreePoint>(table);
  Set<THysteresis>(table);
  Set<TTPHyst>(table);
  Set<TUserCurve>(table);
  Set<TActuator1>(table);
  Set<TActuator2>(table);
  Set<TFct1>(table);
  Set<TFct2>(table);
  Set<TFctn>(table);
  Set<TExtrValue>(table);
  Set<TMaxMin>(table);
  Set<TStatistics>(table);
  Set<TKennfeld>(table);
}

}  // namespace velix::blocks
