#pragma once
// The evaluation order computed the plain way: whole passes over the list until a pass places
// nothing. Slow (blocks times passes), but obviously what the order is defined as; the tests
// and the benchmark compare the real computation with it.
#include <cstdint>
#include <vector>

#include "model/ModelLists.h"
#include "shell/EvalOrder.h"

namespace velix::shell::test {

inline bool ReferenceOrder(model::TBlockList& list, std::vector<int32_t>& order) {
  order.clear();
  std::vector<int32_t> parMods, superblocks;
  for (int32_t i = 0; i < list.Count(); ++i) {
    model::TBlock* b = list.Get(i);
    b->Placed = b->TypeId == kTypeParameterModifier || b->TypeId == kTypeSuperblock;
    if (b->TypeId == kTypeParameterModifier) parMods.push_back(i);
    if (b->TypeId == kTypeSuperblock) superblocks.push_back(i);
  }
  const auto toPlace = static_cast<size_t>(list.Count()) - parMods.size() - superblocks.size();
  while (order.size() < toPlace) {
    bool any = false;
    for (int32_t i = 0; i < list.Count(); ++i) {
      model::TBlock* b = list.Get(i);
      if (!b->Placed && b->ReadyForOrdering()) {
        b->Placed = true;
        order.push_back(i + 1);
        any = true;
      }
    }
    if (!any) return false;
  }
  for (int32_t i : superblocks) order.push_back(i + 1);
  for (int32_t i : parMods) order.push_back(i + 1);
  return true;
}

}  // namespace velix::shell::test
