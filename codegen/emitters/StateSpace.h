#pragma once
// The emitters of the blocks written as a state-space model (all-pass 1 and 2, DT1, lead-lag,
// transfer function) and the model writer they share.
#include <array>

#include "codegen/EmitterTable.h"

namespace velix::codegen::emitters {

void RegisterStateSpace(TEmitterTable& table);

}  // namespace velix::codegen::emitters
