#pragma once
// The emitters of the operator blocks: button, slider, rotary knob, spin edit, joystick and the
// industrial PID controller. Each becomes a structure with the block's present settings and calls
// of codegen/runtime/actions.c.
#include "codegen/EmitterTable.h"

namespace velix::codegen::emitters {

void RegisterActions(TEmitterTable& table);

}  // namespace velix::codegen::emitters
