#pragma once
// Registers the operator elements (keys, controls, the analysis button) with the factory.
namespace velix::anx {

void RegisterOperatorElements();

}  // namespace velix::anx
