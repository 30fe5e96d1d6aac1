/*
 * Sets the create function of each coupling block's entry in the block class table by matching its
 * type id. An entry whose id fits none of these blocks keeps its old creator, and the function
 * always returns true.
 */
#include "blocks/coupling/CouplingBlocks.h"

#include "blocks/coupling/dde/DDEBlocks.h"
#include "blocks/coupling/hardware/HWBlock.h"
#include "blocks/coupling/modellib/ModelLibrary.h"
#include "blocks/coupling/tcp/TCPBlocks.h"
#include "shell/BlockFactory.h"

namespace velix::coupling {

namespace {

// The constructors take passive before parentIndex, the reverse of this creator's parameter order.
template <class T>
model::TBlock* Make(TMainForm* owner, int32_t parentIndex, bool passive) {
  return new T(owner, passive, parentIndex);
}

template <class T>
void Put(std::vector<shell::TBlockClassInfo>& table) {
  // Every entry with a matching TypeId is set, so duplicate ids all get the creator.
  for (shell::TBlockClassInfo& info : table)
    if (info.TypeId == T::kTypeId) info.Create = Make<T>;
}

}  // namespace

bool RegisterCouplingBlocks(std::vector<shell::TBlockClassInfo>& table) {
  Put<TDDEIn>(table);
  Put<TDDEOut>(table);
  Put<TTCPInClient>(table);
  Put<TTCPInServer>(table);
  Put<TTCPOutClient>(table);
  Put<TTCPOutServer>(table);
  Put<THWBlock>(table);
  Put<TAlaska>(table);
  Put<TNeuroModel>(table);
  Put<TFuzzyTECH>(table);
  return true;
}

}  // namespace velix::coupling
