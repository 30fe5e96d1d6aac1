#pragma once
// The Qt widgets of the operator elements' child controls, registered by kind.
namespace velix::anx {

void RegisterOperatorWidgets();

}  // namespace velix::anx
