#pragma once
// The emitters of the signal sources: constant, simulation time, the signal generator's sine,
// pulse and noise forms, the voltage-controlled oscillator and the driving curve. Their C library is
// codegen/runtime/inputs.c.
#include "codegen/EmitterTable.h"

namespace velix::codegen::emitters {

void RegisterInputs(TEmitterTable& table);

}  // namespace velix::codegen::emitters
