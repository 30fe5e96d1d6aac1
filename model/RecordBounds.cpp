/*
 * Checks the commands that move stored places. Each check adds the offset in 64 bits and tests the
 * result against the record range. A failing check either throws ERecordError naming the item and
 * the place, or answers false. The throwing form and the yes/no form share the same private
 * helpers, so both apply one rule and report the same first offending edge or route point.
 */
#include "model/RecordBounds.h"

#include <optional>

namespace velix::model {

namespace {

[[noreturn]] void RefuseCoordinate(const std::string& what, int64_t moved) {
  throw ERecordError(what + ": Koordinate " + std::to_string(moved) + " außerhalb von " +
                     std::to_string(kMinRecordCoordinate) + ".." + std::to_string(kMaxRecordCoordinate));
}

// The first of the moved block's edges (left, right, top, bottom) outside the record range.
std::optional<int64_t> EdgeOutside(const TBlock& block, int64_t dx, int64_t dy) {
  const TRect r = block.GetDiagramRect();
  for (int64_t moved : {r.Left + dx, r.Right + dx, r.Top + dy, r.Bottom + dy})
    if (!InRecordRange(moved)) return moved;
  return std::nullopt;
}

struct TPointOutside {
  int Number;
  int64_t Moved;
};

// The first moved coordinate of route points 1..count outside the record range.
std::optional<TPointOutside> RoutePointOutside(const TRoutePoints& points, int count, int64_t dx, int64_t dy) {
  // Route points are counted from 1. The loop also stops at kMaxRoutePoints, so a count above it
  // checks only the stored points.
  for (int k = 1; k <= count && k <= kMaxRoutePoints; ++k)
    for (int64_t moved : {points[k].X + dx, points[k].Y + dy})
      if (!InRecordRange(moved)) return TPointOutside{k, moved};
  return std::nullopt;
}

}  // namespace

int32_t MovedRecordCoordinate(int64_t place, int64_t offset, const std::string& what) {
  const int64_t moved = place + offset;
  if (!InRecordRange(moved)) RefuseCoordinate(what, moved);
  // The cast loses nothing, because the range check has kept moved within ±(2^29 − 1).
  return static_cast<int32_t>(moved);
}

void CheckMovedBlock(const TBlock& block, int64_t dx, int64_t dy) {
  if (const auto moved = EdgeOutside(block, dx, dy)) RefuseCoordinate("Block \"" + block.BlockName + "\"", *moved);
}

void CheckMovedRoutePoints(const TRoutePoints& points, int count, int64_t dx, int64_t dy) {
  if (const auto outside = RoutePointOutside(points, count, dx, dy))
    RefuseCoordinate("Verbindung: Stützpunkt " + std::to_string(outside->Number), outside->Moved);
}

bool MovedBlockFits(const TBlock& block, int64_t dx, int64_t dy) { return !EdgeOutside(block, dx, dy); }

bool MovedRoutePointsFit(const TRoutePoints& points, int count, int64_t dx, int64_t dy) {
  return !RoutePointOutside(points, count, dx, dy);
}

}  // namespace velix::model
