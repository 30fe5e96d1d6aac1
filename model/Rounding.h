#pragma once
// Round to the nearest integer with halves to even, as every face and canvas formula uses.
// Results beyond ±2^30 are held there, so that a far-away point scaled for a page or a picture
// still leaves room for the offset added to it.
#include <algorithm>
#include <cstdint>

#include "platform/rtl/Rounding.h"

namespace velix::model {

constexpr int64_t kMaxCanvasValue = int64_t{1} << 30;

inline int RoundHalfEven(long double x) {
  return static_cast<int>(std::clamp<int64_t>(rtl::Round(x), -kMaxCanvasValue, kMaxCanvasValue));
}

// The integer part, toward zero, held at ±2^30 as RoundHalfEven holds its results.
inline int TruncHeld(long double x) {
  return static_cast<int>(std::clamp<int64_t>(rtl::Trunc(x), -kMaxCanvasValue, kMaxCanvasValue));
}

}  // namespace velix::model
