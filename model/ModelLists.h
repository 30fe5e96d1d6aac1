#pragma once
// The three owning lists of a loaded system. The 0-based position of an element is its number
// in records, the evaluation order, documentation and tips.
#include <cstdint>
#include <vector>

#include "foundation/ObjectList.h"
#include "model/Block.h"
#include "model/Connection.h"
#include "model/Frame.h"

namespace velix::model {

class TBlockList : public TTypedObjectList<TBlock> {
 public:
  // Appends every block whose ParamIdent equals ident, in list order; target is not cleared.
  void GetBlocksWithParam(int32_t ident, std::vector<TBlock*>& target) const;
};

class TConnList : public TTypedObjectList<TConnection> {};
class TFrameList : public TTypedObjectList<TFrame> {};

inline TBlock* BlockListItem(const TBlockList& list, int32_t i) { return list.Get(i); }
inline TConnection* ConnListItem(const TConnList& list, int32_t i) { return list.Get(i); }
inline TFrame* FrameListItem(const TFrameList& list, int32_t i) { return list.Get(i); }

}  // namespace velix::model
