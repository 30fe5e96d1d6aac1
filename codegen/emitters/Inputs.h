#pragma once
// The emitters of the signal sources: constant, simulation time, the signal generator's sine
// and pulse forms and the voltage-controlled oscillator. Their C library is
// codegen/runtime/inputs.c.
#include "codegen/EmitterTable.h"

namespace velix::codegen::emitters {

void RegisterInputs(TEmitterTable& table);

}  // namespace velix::codegen::emitters
