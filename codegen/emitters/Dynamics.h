#pragma once
// The emitters of the dynamic blocks: proportional element, lags, integrators, differentiator,
// PID controller, dead time and unit delay. Their C library is codegen/runtime/dynamic.c, the
// fixed-point PID controllers and the delays' step count in codegen/runtime/fixed_pid.c.
#include "codegen/EmitterTable.h"

namespace velix::codegen::emitters {

void RegisterDynamics(TEmitterTable& table);

}  // namespace velix::codegen::emitters
