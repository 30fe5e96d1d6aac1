#pragma once
// The emitters of blocks that route a signal or reach into other blocks: the label, the
// fuzzyTECH run-time block and the parameter-modifier and parameter-value blocks.
#include "codegen/EmitterTable.h"

namespace velix::codegen::emitters {

void RegisterOthers(TEmitterTable& table);

}  // namespace velix::codegen::emitters
