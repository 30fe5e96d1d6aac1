#pragma once
// The emitters of the function blocks built so far: the junction (sum, product, quotient),
// maximum/minimum, the analog switches and sample-and-hold; their C library is
// codegen/runtime/function.c.
#include "codegen/EmitterTable.h"

namespace velix::codegen::emitters {

void RegisterFunctions(TEmitterTable& table);

}  // namespace velix::codegen::emitters
