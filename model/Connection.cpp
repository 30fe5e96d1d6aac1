/*
 * Builds a wire's state and the geometry of its pin ends. The constructor takes the routing mode
 * from the owner's AutoRouter setting. GetPinPositions turns the source and destination blocks'
 * rectangles into two pin points with rotation flags. The pin helpers pick the block's left or
 * right edge by Rotated, and use the drag rectangle instead while a block is being moved.
 * RoutePointAt hit-tests the manual points of a selected wire.
 */
#include "model/Connection.h"

#include <cstdlib>

#include "model/Block.h"
#include "shell/MainForm.h"

namespace velix::model {

TConnection::TConnection(TMainForm* owner, TBlock* sourceBlock, int32_t sourceOutput,
                         TColor colour)
    : SourceBlock(sourceBlock), SourceOutput(sourceOutput), Colour(colour), owner_(owner) {
  // A new wire is automatic when the router is on; otherwise it is manual with zero points.
  RoutingMode = owner_->AutoRouter ? kAutomaticRoute : 0;
}

// The index is the wire's current position in the owner's list, so it shifts when that list
// changes.
int32_t TConnection::GetIndex() const { return owner_->ConnList.IndexOf(this); }

namespace {

TRect EdgeRect(const TBlock& block, bool useDragRect) {
  return useDragRect ? block.DragRect : block.GetDiagramRect();
}

}  // namespace

TPoint SourcePinOf(const TBlock& block, int k, bool useDragRect) {
  const TRect r = EdgeRect(block, useDragRect);
  // An unrotated block has its outputs on the right edge and a rotated one on the left; OutputPinY
  // gives the offset from the top.
  return {block.Rotated ? r.Left : r.Right, r.Top + block.OutputPinY(k)};
}

TPoint DestPinOf(const TBlock& block, int i, bool useDragRect) {
  const TRect r = EdgeRect(block, useDragRect);
  // Inputs sit on the edge opposite the outputs.
  return {block.Rotated ? r.Right : r.Left, r.Top + block.InputPinY(i)};
}

TPinPositions TConnection::GetPinPositions(bool sourceUsesDragRect, bool destUsesDragRect) const {
  TPinPositions p;
  if (SourceBlock != nullptr) {
    const TPoint s = SourcePinOf(*SourceBlock, SourceOutput, sourceUsesDragRect);
    p.sx = s.X;
    p.sy = s.Y;
    p.srot = SourceBlock->Rotated;
  }
  if (DestBlock != nullptr) {
    const TPoint d = DestPinOf(*DestBlock, DestInput, destUsesDragRect);
    p.dx = d.X;
    p.dy = d.Y;
    p.drot = DestBlock->Rotated;
  } else {
    // A wire still being drawn has no destination yet; it ends where it starts.
    p.dx = p.sx;
    p.dy = p.sy;
    p.drot = p.srot;
  }
  return p;
}

void TConnection::SetRouteSegment(int k, int32_t xA, int32_t xB, int32_t y) {
  // Indexes outside 1..3 are ignored, which keeps cache slot 0 unused.
  if (k >= 1 && k <= 3) RouteCache[k] = {xA, xB, y};
}

int TConnection::RoutePointAt(TPoint p) const {
  if (!Selected) return -1;
  // A point is hit when both coordinates differ by at most 4; the first such point in order wins.
  for (int k = 1; k <= ManualPointCount(); ++k)
    if (std::abs(Points[k].X - p.X) < 5 && std::abs(Points[k].Y - p.Y) < 5) return k;
  return -1;
}

}  // namespace velix::model
