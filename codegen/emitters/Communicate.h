#pragma once
// The emitters of the DDE and TCP coupling blocks: each becomes a structure holding its
// connection settings and calls of the communication functions of codegen/runtime/tcpipdde.c.
#include "codegen/EmitterTable.h"

namespace velix::codegen::emitters {

void RegisterCommunicate(TEmitterTable& table);

}  // namespace velix::codegen::emitters
