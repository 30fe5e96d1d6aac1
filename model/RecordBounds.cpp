#include "model/RecordBounds.h"

namespace velix::model {

int32_t MovedRecordCoordinate(int64_t place, int64_t offset, const std::string& what) {
  const int64_t moved = place + offset;
  if (!InRecordRange(moved))
    throw ERecordError(what + ": Koordinate " + std::to_string(moved) + " außerhalb von " +
                       std::to_string(kMinRecordCoordinate) + ".." + std::to_string(kMaxRecordCoordinate));
  return static_cast<int32_t>(moved);
}

void CheckMovedBlock(const TBlock& block, int64_t dx, int64_t dy) {
  const std::string what = "Block \"" + block.BlockName + "\"";
  const TRect r = block.GetDiagramRect();
  for (int32_t x : {r.Left, r.Right}) MovedRecordCoordinate(x, dx, what);
  for (int32_t y : {r.Top, r.Bottom}) MovedRecordCoordinate(y, dy, what);
}

void CheckMovedRoutePoints(const TRoutePoints& points, int count, int64_t dx, int64_t dy) {
  for (int k = 1; k <= count && k <= kMaxRoutePoints; ++k) {
    const std::string what = "Verbindung: Stützpunkt " + std::to_string(k);
    MovedRecordCoordinate(points[k].X, dx, what);
    MovedRecordCoordinate(points[k].Y, dy, what);
  }
}

bool MovedBlockFits(const TBlock& block, int64_t dx, int64_t dy) {
  const TRect r = block.GetDiagramRect();
  return InRecordRange(r.Left + dx) && InRecordRange(r.Right + dx) && InRecordRange(r.Top + dy) &&
         InRecordRange(r.Bottom + dy);
}

bool MovedRoutePointsFit(const TRoutePoints& points, int count, int64_t dx, int64_t dy) {
  for (int k = 1; k <= count && k <= kMaxRoutePoints; ++k)
    if (!InRecordRange(points[k].X + dx) || !InRecordRange(points[k].Y + dy)) return false;
  return true;
}

}  // namespace velix::model
