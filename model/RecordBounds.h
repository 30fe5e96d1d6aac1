#pragma once
// What the block, connection and frame records of a system file may hold. Sums of two such
// values and a margin or grid step (right edges, differences in hit tests, a frame's rectangle
// grown by its distance) stay inside int32, and the canvas mapping holds far points at 2^30
// (RoundHalfEven); a value further out would overflow those sums.
#include <string>

#include "model/Block.h"

namespace velix::model {

constexpr int kMaxRecordCoordinate = (1 << 29) - 1;
constexpr int kMinRecordCoordinate = -kMaxRecordCoordinate;
// A face size in percent whose largest face (50 pins: 913 pixels high) still fits that range.
constexpr int kMaxRecordSizePercent = kMaxRecordCoordinate / 913 * 100;

// CheckedRecordValue for a coordinate of a block, connection or frame record.
inline int CheckedRecordCoordinate(int value, const std::string& what) {
  return CheckedRecordValue(value, kMinRecordCoordinate, kMaxRecordCoordinate, what);
}

}  // namespace velix::model
