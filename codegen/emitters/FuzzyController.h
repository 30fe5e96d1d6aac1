#pragma once
// The emitter of the fuzzy controller: its knowledge base as allocated arrays or constant
// tables and the inference call. Its C library is codegen/runtime/fuzzy.c.
#include "codegen/EmitterTable.h"

namespace velix::codegen::emitters {

void RegisterFuzzyController(TEmitterTable& table);

}  // namespace velix::codegen::emitters
