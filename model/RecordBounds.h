#pragma once
// What the block, connection and frame records of a system file may hold. Sums of two such
// values and a margin or grid step (right edges, differences in hit tests, a frame's rectangle
// grown by its distance) stay inside int32, and the canvas mapping holds far points at 2^30
// (RoundHalfEven); a value further out would overflow those sums.
#include <cstdint>
#include <string>

#include "model/Block.h"
#include "model/Connection.h"

namespace velix::model {

constexpr int kMaxRecordCoordinate = (1 << 29) - 1;
constexpr int kMinRecordCoordinate = -kMaxRecordCoordinate;
// A face size in percent whose largest face (50 pins: 913 pixels high) still fits that range.
constexpr int kMaxRecordSizePercent = kMaxRecordCoordinate / 913 * 100;

// CheckedRecordValue for a coordinate of a block, connection or frame record.
inline int CheckedRecordCoordinate(int value, const std::string& what) {
  return CheckedRecordValue(value, kMinRecordCoordinate, kMaxRecordCoordinate, what);
}

constexpr bool InRecordRange(int64_t place) {
  return place >= kMinRecordCoordinate && place <= kMaxRecordCoordinate;
}

// Every command that moves stored places (paste, merge, shift, drag, grouping, dissolving) goes
// through these: a place moved outside the record range would give a system that saves but
// never opens again, and further out the sum would leave the 32 bits a place is held in. The
// sum is taken in 64 bits; a place that leaves the range raises ERecordError
// ("<what>: Koordinate <place> außerhalb von <min>..<max>") before anything is changed.
int32_t MovedRecordCoordinate(int64_t place, int64_t offset, const std::string& what);
// Checks the four edges of `block`'s rectangle moved by (dx, dy), as its record holds them.
void CheckMovedBlock(const TBlock& block, int64_t dx, int64_t dy);
// Checks the route points 1..count (at most all eight) moved by (dx, dy).
void CheckMovedRoutePoints(const TRoutePoints& points, int count, int64_t dx, int64_t dy);
// The same as a yes/no question, for places that are kept where they last fitted.
bool MovedBlockFits(const TBlock& block, int64_t dx, int64_t dy);
bool MovedRoutePointsFit(const TRoutePoints& points, int count, int64_t dx, int64_t dy);

}  // namespace velix::model
