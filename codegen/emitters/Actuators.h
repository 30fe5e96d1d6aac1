#pragma once
// The emitters of the two controlling elements. Their C library is codegen/runtime/actuator.c.
#include "codegen/EmitterTable.h"

namespace velix::codegen::emitters {

void RegisterActuators(TEmitterTable& table);

}  // namespace velix::codegen::emitters
