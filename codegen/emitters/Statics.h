#pragma once
// The emitters of the static nonlinear blocks: limiter, preload, dead zone, two- and
// three-point element, the two hysteresis elements, linear scaling and the quantizer; the
// characteristic curve and map (StaticTables.cpp). Their C library is codegen/runtime/statics.c.
#include "codegen/EmitterTable.h"

namespace velix::codegen::emitters {

void RegisterStatics(TEmitterTable& table);
// The characteristic curve and map, allocated or as constant tables.
void RegisterStaticTables(TEmitterTable& table);

}  // namespace velix::codegen::emitters
