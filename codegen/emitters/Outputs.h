#pragma once
// The emitters of the display and file-output blocks: each becomes a structure and calls of the
// display or file functions of codegen/runtime/outputs.c, the signals passed by address.
#include "codegen/EmitterTable.h"

namespace velix::codegen::emitters {

void RegisterOutputs(TEmitterTable& table);

}  // namespace velix::codegen::emitters
