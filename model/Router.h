#pragma once
// Ordering, grouping and hit tests of the connections of a diagram; the automatic route of one
// connection is TConnection::AutoRoute.
#include <cstdint>

#include "platform/Canvas.h"

namespace velix {
class TMainForm;
}

namespace velix::model {

// Connections i and j (0-based) start at the same block and output.
bool SameConnectionSource(const TMainForm& form, int i, int j);
// Sorts the first count connections by pin distance and rebuilds ConnDrawOrder, grouped by
// source output.
void OrderConnections(TMainForm& form, int count);
// Makes connection number `count` (1-based) the entry at position `count` of ConnDrawOrder,
// appended when the list is shorter: a wire added at the end of the list (being drawn or just
// completed) is drawn without re-ordering and re-routing the others.
void PutLastInDrawOrder(TMainForm& form, int count);
// When RoutesDirty: order the first count connections, then route them in the new order (busy
// meanwhile); the ones after them (a wire being drawn) stay where they are, unrouted.
void RouteConnections(TMainForm& form, int count);
// The same for every connection.
void RouteConnections(TMainForm& form);
// 65536 x segment number + connection index of the manual route under p, 0 when none.
int32_t FindManualConnectionAt(const TMainForm& form, TPoint p);

}  // namespace velix::model
