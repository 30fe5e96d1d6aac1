/*
 * Derives a wire's geometry as segments running from the source side, and finds where wires of one
 * output part. RouteSegments builds five segments from the automatic route cache, or n+1 segments
 * from the manual points and the cached pins. RouteCorners takes the inner corners of those
 * segments. IsBranchKnot tests each corner against every other wire of the same source output,
 * using slopes and a point-on-segment test. The manual path reads SourcePin and DestPin, so its
 * result reflects the last drawing.
 */
#include "model/ConnectionGeometry.h"

#include <cmath>

#include "model/Connection.h"
#include "model/Rounding.h"
#include "shell/MainForm.h"

namespace velix::model {

std::vector<TWireSegment> RouteSegments(const TConnection& c) {
  std::vector<TWireSegment> segs;
  if (c.IsAutomatic()) {
    const int xd = c.RouteCache[1].xA, dx = c.RouteCache[1].xB, dy = c.RouteCache[1].y;
    const int ym = c.RouteCache[2].y;
    const int xs = c.RouteCache[3].xA, sx = c.RouteCache[3].xB, sy = c.RouteCache[3].y;
    // The path runs from the source pin along sy to xs, along xs to the middle line ym, along ym
    // to xd, along xd to dy, and then into the destination pin.
    const TPoint pts[6] = {{sx, sy}, {xs, sy}, {xs, ym}, {xd, ym}, {xd, dy}, {dx, dy}};
    for (int k = 0; k < 5; ++k) segs.push_back({pts[k], pts[k + 1]});
    return segs;
  }
  const int n = c.ManualPointCount();
  TPoint from = c.SourcePin;
  for (int k = 1; k <= n; ++k) {
    segs.push_back({from, c.Points[k]});
    from = c.Points[k];
  }
  segs.push_back({from, c.DestPin});
  return segs;
}

std::vector<TPoint> RouteCorners(const TConnection& c) {
  std::vector<TPoint> corners;
  if (c.IsAutomatic()) {
    const auto segs = RouteSegments(c);
    // Corner k is the start of segment k, so neither pin end counts as a corner.
    for (int k = 1; k <= 4; ++k) corners.push_back(segs[k].A);
    return corners;
  }
  for (int k = 1; k <= c.ManualPointCount(); ++k) corners.push_back(c.Points[k]);
  return corners;
}

namespace {

// Slope dy/dx; a vertical segment +-100000 by the sign of dy, a null segment 0.
long double Slope(const TWireSegment& s) {
  const int dx = s.B.X - s.A.X, dy = s.B.Y - s.A.Y;
  // A vertical segment gets a large finite slope signed by dy, so that slopes compare with == and
  // upward and downward verticals differ.
  if (dx == 0) return dy > 0 ? 100000.0L : dy < 0 ? -100000.0L : 0.0L;
  return static_cast<long double>(dy) / dx;
}

// v between start (inclusive) and end (exclusive).
bool Between(int v, int start, int end) {
  // Half-open in the direction of travel, for either direction: Between(8, 8, 5) is true and
  // Between(5, 8, 5) is false.
  return start < end ? (start <= v && v < end) : (end < v && v <= start);
}

bool LiesOn(TPoint p, const TWireSegment& s, bool allowSloped) {
  if (s.A.Y == s.B.Y) return p.Y == s.A.Y && Between(p.X, s.A.X, s.B.X);
  if (s.A.X == s.B.X) return p.X == s.A.X && Between(p.Y, s.A.Y, s.B.Y);
  if (!allowSloped || !Between(p.X, s.A.X, s.B.X)) return false;
  // On a sloped manual segment, the y interpolated at p.X is rounded half to even and must match
  // p.Y exactly.
  const long double y =
      s.A.Y + static_cast<long double>(s.B.Y - s.A.Y) * (p.X - s.A.X) / (s.B.X - s.A.X);
  return p.Y == RoundHalfEven(y);
}

// The segment of another wire that holds p, or -1.
int SegmentHolding(const TConnection& other, TPoint p, const std::vector<TWireSegment>& segs) {
  if (other.IsAutomatic()) {
    // Automatic routes are searched from the destination end, and sloped tests are not used for
    // them.
    for (int k = 4; k >= 0; --k)
      if (LiesOn(p, segs[k], false)) return k;
    return -1;
  }
  // Only the first n segments are tested; the last leg into the destination pin is left out.
  for (int k = 0; k < other.ManualPointCount(); ++k)
    if (LiesOn(p, segs[k], true)) return k;
  return -1;
}

}  // namespace

bool IsBranchKnot(const TMainForm& form, const TConnection& conn, int k,
                  const std::vector<TConnection*>* sameSource) {
  const auto segs = RouteSegments(conn);
  // Corner k joins segment k-1 to segment k, so it must be an inner corner.
  if (k < 1 || k >= static_cast<int>(segs.size())) return false;
  const TWireSegment& in = segs[k - 1];
  const TWireSegment& out = segs[k];
  // A corner the wire passes straight through is never a knot.
  if (Slope(in) == Slope(out)) return false;
  const TPoint corner = out.A;
  const int n = sameSource != nullptr ? static_cast<int>(sameSource->size()) : form.ConnList.Count();
  for (int c = 0; c < n; ++c) {
    const TConnection* other = sameSource != nullptr ? (*sameSource)[static_cast<size_t>(c)] : form.ConnList.Get(c);
    if (other == &conn || other->SourceBlock != conn.SourceBlock ||
        other->SourceOutput != conn.SourceOutput)
      continue;
    const auto otherSegs = RouteSegments(*other);
    const int found = SegmentHolding(*other, corner, otherSegs);
    if (found < 0) continue;
    const TWireSegment& o = otherSegs[found];
    // A negative product means that out and o run in opposite directions on that axis. A knot is
    // set when the other wire passes the corner with another slope or backwards. long long keeps
    // the products from overflowing int.
    const long long xSteps = static_cast<long long>(out.B.X - out.A.X) * (o.B.X - o.A.X);
    const long long ySteps = static_cast<long long>(out.B.Y - out.A.Y) * (o.B.Y - o.A.Y);
    if (Slope(out) != Slope(o) || xSteps < 0 || ySteps < 0) return true;
  }
  return false;
}

}  // namespace velix::model
