/*
 * Fills in the Create pointer of the factory table entries whose type id matches one of twelve
 * label, routing, scaling, parameter, dead-time, driving-curve, quantizer, state-file and
 * table-file block types. Each creator passes only the owner, the passive flag and the parent
 * index to the type's constructor.
 */
#include "blocks/static_logic/DataBlocks.h"

#include "blocks/static_logic/CtrlDrivingCurve.h"
#include "blocks/static_logic/ParameterBlocks.h"
#include "blocks/static_logic/Quantizer.h"
#include "blocks/static_logic/Routing.h"
#include "blocks/static_logic/StateFiles.h"
#include "blocks/static_logic/TabFileInput.h"
#include "blocks/static_logic/VarDelay.h"
#include "shell/BlockFactory.h"

namespace velix::blocks {

namespace {

template <class T>
model::TBlock* Make(TMainForm* owner, int32_t parentIndex, bool passive) {
  // No position is passed; the constructor takes the owner, the passive flag and the parent index.
  return new T(owner, passive, parentIndex);
}

template <class T>
void Put(std::vector<shell::TBlockClassInfo>& table) {
  // Every entry with T's type id is set, and nothing is added when no entry matches.
  for (shell::TBlockClassInfo& info : table)
    if (info.TypeId == T::kTypeId) info.Create = Make<T>;
}

}  // namespace

bool RegisterDataBlocks(std::vector<shell::TBlockClassInfo>& table) {
  Put<TVeLabel>(table);
  Put<TMux>(table);
  Put<TDemux>(table);
  Put<TLinSkal>(table);
  Put<TParMod>(table);
  Put<TVarDelay>(table);
  Put<TCtrlDrivingCurve>(table);
  Put<TParVal>(table);
  Put<TQuantizer>(table);
  Put<TState2File>(table);
  Put<TFile2State>(table);
  Put<TTabFileInput>(table);
  return true;
}

}  // namespace velix::blocks
