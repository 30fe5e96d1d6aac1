// The automatic router: three horizontal segments joined by two verticals, placed clear of
// blocks and of the wires routed before.
#include "model/Router.h"

#include <algorithm>
#include <cstdlib>

#include "model/Block.h"
#include "model/Connection.h"
#include "platform/UiServices.h"
#include "shell/MainForm.h"

namespace velix::model {

namespace {

// A candidate at distance e from a parallel segment: blocked at e = 4, or closer with
// overlapping extents (closed intervals).
bool Blocks(int e, int a1, int a2, int b1, int b2) {
  // A distance of exactly 4 blocks whatever the extents, and a distance beyond 4 never blocks.
  // Below 4, a candidate blocks only when the closed intervals overlap. For example, e = 2 with a
  // = 10..20 and b = 20..30 gives max of lows 20 ≤ min of highs 20, so the candidate is blocked.
  if (e == 4) return true;
  if (e > 4) return false;
  return std::max(std::min(a1, a2), std::min(b1, b2)) <= std::min(std::max(a1, a2), std::max(b1, b2));
}

// Holds the search for one connection. Callers set xs and xd, the x of the source-side and
// destination-side verticals, before they call FindFreeY and FindFreeX. Only connections before
// this one in ConnList count as obstacles.
class TRouteSearch {
 public:
  TRouteSearch(const TMainForm& form, const TConnection& conn, const TPinPositions& p)
      : form_(form), index_(conn.GetIndex()), p_(p) {}

  int xs = 0, xd = 0;

  bool IsHorizontalFree(int y, int x1, int x2) const {
    const int lo = std::min(x1, x2), hi = std::max(x1, x2);
    const auto& blocks = form_.BlockList;
    for (int b = 0; b < blocks.Count(); ++b) {
      const TBlock* blk = blocks.Get(b);
      // Only top-level blocks obstruct. A row is blocked when its span overlaps a block's x extent
      // and y lies within 8 of the block's top or bottom.
      if (blk->ParentIndex >= 0) continue;
      if (blk->Right() > lo && blk->xPos < hi && blk->yPos - 8 <= y && y <= blk->Bottom() + 8)
        return false;
    }
    for (int c = 0; c < index_; ++c) {
      const TConnection* o = form_.ConnList.Get(c);
      if (SharesTrunk(*o)) continue;
      for (int k = 1; k <= 3; ++k) {
        const TRouteSegment& s = o->RouteCache[k];
        if (Blocks(std::abs(y - s.y), x1, x2, s.xA, s.xB)) return false;
      }
    }
    return true;
  }

  bool IsVerticalFree(int x, int y1, int y2) const {
    for (int c = 0; c < index_; ++c) {
      const TConnection* o = form_.ConnList.Get(c);
      if (SharesTrunk(*o)) continue;
      const TRouteSegment& dst = o->RouteCache[1];
      const TRouteSegment& mid = o->RouteCache[2];
      const TRouteSegment& src = o->RouteCache[3];
      // An earlier wire's destination vertical stands at dst.xA between dst.y and its middle row.
      // Its source vertical stands at src.xA between the middle row and src.y.
      if (Blocks(std::abs(x - dst.xA), y1, y2, dst.y, mid.y)) return false;
      if (Blocks(std::abs(x - src.xA), y1, y2, mid.y, src.y)) return false;
    }
    return true;
  }

  // Tries the source row first, then the destination row. Otherwise n steps by 5 from dy until it
  // is free or within 3 of sy. Then n alternates between rows around dy and rows around sy while n
  // ≥ 5, and finally n climbs by 5.
  int FindFreeY(bool increasing) const {
    const int sy = p_.sy, dy = p_.dy;
    if (IsHorizontalFree(sy, xs, xd)) return sy;
    if (IsHorizontalFree(dy, xs, xd)) return dy;
    int n = dy;
    while ((n <= sy - 3 || n >= sy + 3) && !IsHorizontalFree(n, xs, xd)) n += increasing ? 5 : -5;
    int k = 0;
    bool flip = increasing;
    while (!IsHorizontalFree(n, xs, xd) && n >= 5) {
      if (flip) {
        n = increasing ? dy + 5 * k : dy - 5 * k;
        ++k;
      } else {
        n = increasing ? sy - 5 * k : sy + 5 * k;
      }
      flip = !flip;
    }
    // Every y below all blocks and wires is free, so this ends.
    while (!IsHorizontalFree(n, xs, xd)) n += 5;
    return n;
  }

  int FindFreeX(int x0, int pin, int y1, int y2, bool away) const {
    const int span = std::abs(x0 - pin);
    int n = x0;
    while (!IsVerticalFree(n, y1, y2) && std::abs(x0 - n) < span && n >= 8) n += away ? 2 : -2;
    if (IsVerticalFree(n, y1, y2)) return n;
    // If the first walk, in steps of 2 in the away direction, found no free column, the search
    // walks the other way. It stays at least 8 from the pin and within span of x0. If no column is
    // free, x0 is kept even though it is blocked.
    n = x0;
    while (std::abs(x0 - n) < span && std::abs(n - pin) >= 8 && n >= 8) {
      if (IsVerticalFree(n, y1, y2)) return n;
      n += away ? -2 : 2;
    }
    return x0;
  }

 private:
  // Wires from the same output may share their trunk.
  bool SharesTrunk(const TConnection& o) const {
    return o.RouteCache[3].xB == p_.sx && o.RouteCache[3].y == p_.sy;
  }

  const TMainForm& form_;
  int index_;
  TPinPositions p_;
};

}  // namespace

void TConnection::AutoRoute() {
  if (!IsAutomatic()) {
    for (int k = 1; k <= 3; ++k) RouteCache[k] = {kNoRoute, kNoRoute, kNoRoute};
    return;
  }
  const TPinPositions p = GetPinPositions(false, false);
  const int sx = p.sx, sy = p.sy, dx = p.dx, dy = p.dy;
  TRouteSearch r(*owner_, *this, p);
  // When both pins face the same way on one row and the straight line is free, segment 1 spans the
  // whole wire and segments 2 and 3 collapse onto the source pin.
  if (p.srot == p.drot && sy == dy && r.IsHorizontalFree(sy, sx, dx)) {
    SetRouteSegment(1, sx, dx, sy);
    SetRouteSegment(2, sx, sx, sy);
    SetRouteSegment(3, sx, sx, sy);
    return;
  }
  bool xdSet = false;
  const int d = sx - dx;
  // With the same facing, |d| in 15..39 and d ≤ 15 (unrotated) or d ≥ 15 (rotated), both verticals
  // share the midpoint. For example, unrotated sx = 100 and dx = 130 give d = −30, so xs = xd =
  // 115.
  if (p.srot == p.drot && std::abs(d) >= 15 && std::abs(d) < 40 && (p.drot ? d >= 15 : d <= 15)) {
    r.xs = r.xd = (sx + dx) / 2;
    xdSet = true;
  } else {
    r.xs = p.srot ? sx - 15 : sx + 15;
  }
  if (!xdSet) {
    if (p.drot) {
      r.xd = dx + 15;
      // A source vertical that falls 0..15 left of xd moves to dx − 2 for a rotated source, or
      // onto xd otherwise. The unrotated branch below mirrors this.
      if (r.xs - r.xd >= -15 && r.xs - r.xd <= 0) r.xs = p.srot ? dx - 2 : r.xd;
    } else {
      r.xd = dx - 15;
      if (r.xs - r.xd >= 0 && r.xs - r.xd <= 15) r.xs = p.srot ? r.xd : dx + 2;
    }
  }
  // The first search reads a result of 0 as the source's row; the search that follows a source
  // vertical moved next to the destination pin takes its row as found.
  int ym = r.FindFreeY(sy > dy);
  if (ym == 0) ym = sy;
  r.xs = r.FindFreeX(r.xs, sx, sy, ym, sx < r.xs);
  const bool nearNormal = !p.srot && !p.drot && r.xs - dx >= 0 && r.xs - dx <= 10;
  const bool nearRotated = p.srot && p.drot && r.xs - dx >= -10 && r.xs - dx <= 0;
  // A source vertical that lands 0..10 inside the destination pin is put one pixel beside the pin.
  // Then the middle row and the source vertical are searched again.
  if (nearNormal || nearRotated) {
    r.xs = nearNormal ? dx + 1 : dx - 1;
    ym = r.FindFreeY(sy >= dy);
    r.xs = r.FindFreeX(r.xs, sx, sy, ym, sx < r.xs);
  }
  r.xd = r.FindFreeX(r.xd, dx, ym, dy, dx < r.xd);
  // Segment 3 is stored with xA at the source vertical and segment 1 with xA at the destination
  // vertical. IsVerticalFree reads those xA values when it checks later wires.
  SetRouteSegment(3, r.xs, sx, sy);
  SetRouteSegment(2, std::min(r.xd, r.xs), std::max(r.xd, r.xs), ym);
  SetRouteSegment(1, r.xd, dx, dy);
}

bool SameConnectionSource(const TMainForm& form, int i, int j) {
  const TConnection* a = form.ConnList.Get(i);
  const TConnection* b = form.ConnList.Get(j);
  return a->SourceBlock == b->SourceBlock && a->SourceOutput == b->SourceOutput;
}

namespace {

std::pair<int, int> OrderKey(const TConnection& c) {
  const TPinPositions p = c.GetPinPositions(false, false);
  // The key is the horizontal pin distance, then the vertical one. Short wires sort first, so they
  // are routed first and get first choice of free rows.
  return {std::abs(p.sx - p.dx), std::abs(p.sy - p.dy)};
}

}  // namespace

void OrderConnections(TMainForm& form, int count) {
  count = std::min(count, form.ConnList.Count());
  form.ConnDrawOrder.clear();
  // The keys are taken once and moved along with their wires (the key of a wire does not
  // change while the list is re-ordered), so a large diagram does not recompute pin positions
  // in every comparison.
  std::vector<std::pair<int, int>> keys(static_cast<size_t>(std::max(count, 0)));
  for (int c = 0; c < count; ++c) keys[static_cast<size_t>(c)] = OrderKey(*form.ConnList.Get(c));
  // Any later wire with a smaller key is moved to position i. std::rotate makes the same move in
  // keys, so keys[k] stays the key of connection k.
  for (int i = 1; i <= count - 1; ++i)
    for (int j = i + 1; j <= count; ++j)
      if (keys[static_cast<size_t>(j - 1)] < keys[static_cast<size_t>(i - 1)]) {
        form.ConnList.Move(j - 1, i - 1);
        std::rotate(keys.begin() + (i - 1), keys.begin() + (j - 1), keys.begin() + j);
      }
  for (int c = 0; c < count; ++c) form.ConnList.Get(c)->Grouped = false;
  // Each ungrouped wire in sorted order starts a group and pulls in every later wire from the same
  // source. For example, sorted sources A, B, A give ConnDrawOrder 1, 3, 2 (1-based).
  for (int first = 0; first < count; ++first) {
    TConnection* head = form.ConnList.Get(first);
    if (head->Grouped) continue;
    form.ConnDrawOrder.push_back(first + 1);
    head->Grouped = true;
    for (int later = first + 1; later < count; ++later) {
      TConnection* c = form.ConnList.Get(later);
      if (!c->Grouped && SameConnectionSource(form, first, later)) {
        form.ConnDrawOrder.push_back(later + 1);
        c->Grouped = true;
      }
    }
  }
}

void PutLastInDrawOrder(TMainForm& form, int count) {
  if (count <= 0) return;
  auto& order = form.ConnDrawOrder;
  if (static_cast<int>(order.size()) < count)
    order.push_back(count);
  else
    order[count - 1] = count;
}

void RouteConnections(TMainForm& form) { RouteConnections(form, form.ConnList.Count()); }

void RouteConnections(TMainForm& form, int count) {
  if (!form.RoutesDirty) return;
  // Routing a large diagram takes a while: the user sees the wait cursor meanwhile.
  TBusyScope busy(form.Ui);
  count = std::clamp(count, 0, form.ConnList.Count());
  OrderConnections(form, count);
  form.RoutesDirty = false;
  // Each wire avoids only the wires routed before it in the new order.
  for (int c = 0; c < count; ++c) form.ConnList.Get(c)->AutoRoute();
}

int32_t FindManualConnectionAt(const TMainForm& form, TPoint p) {
  for (int c = 0; c < form.ConnList.Count(); ++c) {
    const TConnection* conn = form.ConnList.Get(c);
    if (conn->IsAutomatic() || conn->DestBlock == nullptr) continue;
    const TPinPositions pins = conn->GetPinPositions(false, false);
    const int n = conn->ManualPointCount();
    for (int i = 1; i <= n + 1; ++i) {
      const TPoint a = i == 1 ? TPoint{pins.sx, pins.sy} : conn->Points[i - 1];
      const TPoint b = i == n + 1 ? TPoint{pins.dx, pins.dy} : conn->Points[i];
      bool hit;
      if (a.X == b.X) {
        hit = std::abs(p.X - a.X) <= 5 && p.Y >= std::min(a.Y, b.Y) && p.Y <= std::max(a.Y, b.Y);
      } else {
        const bool between = p.X >= std::min(a.X, b.X) && p.X <= std::max(a.X, b.X);
        const long double yAt =
            a.Y + static_cast<long double>(b.Y - a.Y) * (p.X - a.X) / (b.X - a.X);
        hit = between && std::abs(yAt - p.Y) <= 5;
      }
      // The segment number is at least 1, so a hit is never 0. For example, segment 2 of
      // connection 7 gives 2·65536 + 7 = 131079.
      if (hit) return 65536 * i + c;
    }
  }
  return 0;
}

}  // namespace velix::model
