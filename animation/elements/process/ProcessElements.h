#pragma once
// The process elements (lines, shapes, meters, valves, drives, belts, tanks, pipes): registers
// the classes of their keywords with the element factory.

namespace velix::anx {

void RegisterProcessElements();

}  // namespace velix::anx
