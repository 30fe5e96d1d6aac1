#pragma once
// The emitters of the signal sources: constant, simulation time, the signal generator's sine,
// pulse, noise and formula forms, the voltage-controlled oscillator and the driving curve; the
// file input and the controllable driving curve (DataSources.cpp). Their C library is
// codegen/runtime/inputs.c.
#include "codegen/EmitterTable.h"

namespace velix::codegen::emitters {

void RegisterInputs(TEmitterTable& table);
// The file input and the controllable driving curve.
void RegisterDataSources(TEmitterTable& table);

}  // namespace velix::codegen::emitters
