#pragma once
// The emitters of the logic and sequential blocks: gates, comparator, flip-flops, mono-flop,
// counter, discriminator, zero-crossing and edge detectors, PWM and the delay timers. Their C
// library is codegen/runtime/digitals.c.
#include "codegen/EmitterTable.h"

namespace velix::codegen::emitters {

void RegisterLogicals(TEmitterTable& table);

}  // namespace velix::codegen::emitters
