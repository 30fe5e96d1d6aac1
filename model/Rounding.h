#pragma once
// Round to the nearest integer with halves to even, as every face and canvas formula uses.
#include <cmath>

namespace velix::model {

inline int RoundHalfEven(long double x) { return static_cast<int>(std::nearbyintl(x)); }

}  // namespace velix::model
