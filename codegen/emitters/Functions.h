#pragma once
// The emitters of the function blocks built so far: the junction (sum, product, quotient).
#include "codegen/EmitterTable.h"

namespace velix::codegen::emitters {

void RegisterFunctions(TEmitterTable& table);

}  // namespace velix::codegen::emitters
