#pragma once
// The emitters of the function blocks: the junction (sum, product, quotient), maximum/minimum,
// the analog switches, the multiple switch, the sample-and-holds; the functions of one, two
// and several variables (FormulaFunctions.cpp). Their C library is codegen/runtime/function.c.
#include "codegen/EmitterTable.h"

namespace velix::codegen::emitters {

void RegisterFunctions(TEmitterTable& table);
// The functions of one, two and several variables.
void RegisterFormulaFunctions(TEmitterTable& table);
// The extreme value and the statistics.
void RegisterStatistics(TEmitterTable& table);

}  // namespace velix::codegen::emitters
