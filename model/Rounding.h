#pragma once
// Round to the nearest integer with halves to even, as every face and canvas formula uses;
// coordinates stay far inside the int range.
#include "platform/rtl/Rounding.h"

namespace velix::model {

inline int RoundHalfEven(long double x) { return static_cast<int>(rtl::Round(x)); }

}  // namespace velix::model
