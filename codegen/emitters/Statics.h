#pragma once
// The emitters of the static nonlinear blocks built so far: limiter, preload, dead zone, two- and
// three-point element, the two hysteresis elements and linear scaling. Their C library is codegen/runtime/statics.c.
#include "codegen/EmitterTable.h"

namespace velix::codegen::emitters {

void RegisterStatics(TEmitterTable& table);

}  // namespace velix::codegen::emitters
