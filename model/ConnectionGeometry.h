#pragma once
// Route segments of a connection numbered from the source, and the branch-knot test that
// decides where wires of one output part ways.
#include <vector>

#include "platform/Canvas.h"

namespace velix {
class TMainForm;
}

namespace velix::model {

class TConnection;

struct TWireSegment {
  TPoint A, B;  // from A (source side) to B
};

// Automatic: the five segments of the cached route. Manual: source pin, points 1..n,
// destination pin, with the pins cached by the last drawing (SourcePin, DestPin).
std::vector<TWireSegment> RouteSegments(const TConnection& conn);

// The corners that may carry a knot: (xs, sy), (xs, ym), (xd, ym), (xd, dy) of an automatic
// route, the points 1..n of a manual one.
std::vector<TPoint> RouteCorners(const TConnection& conn);

// Corner k (1-based) of conn is a branch point against the other wires of its source output.
// `sameSource`, when given, holds the wires of conn's source output that may meet it (those
// drawn with it); otherwise the whole list is searched.
bool IsBranchKnot(const TMainForm& form, const TConnection& conn, int k,
                  const std::vector<TConnection*>* sameSource = nullptr);

}  // namespace velix::model
