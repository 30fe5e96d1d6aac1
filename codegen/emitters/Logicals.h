#pragma once
// The emitters of the logic blocks built so far: the gates with one, two and several inputs and
// the comparator. Their C library is codegen/runtime/digitals.c.
#include "codegen/EmitterTable.h"

namespace velix::codegen::emitters {

void RegisterLogicals(TEmitterTable& table);

}  // namespace velix::codegen::emitters
