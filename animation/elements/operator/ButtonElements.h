#pragma once
namespace velix::anx {
// Registers the push-button, switch and bitmap operator elements with the element factory.
void RegisterButtonElements();
}  // namespace velix::anx
