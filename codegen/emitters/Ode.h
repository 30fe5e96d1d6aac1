#pragma once
// The emitter of the ODE-system block: a step function and a free function generated from the
// block's formulas, integrated by the library's DGLIntMethod.
#include "codegen/EmitterTable.h"

namespace velix::codegen::emitters {

void RegisterOde(TEmitterTable& table);

}  // namespace velix::codegen::emitters
