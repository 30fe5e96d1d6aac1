/*
 * Snaps a tool window to its owner. ComputeDockContact finds which window edges lie within 10
 * pixels of an owner edge and the shift that closes the gap. Moving and Sizing apply that shift
 * during a drag or resize and store the flags and the owner rectangle. FollowOwner later moves the
 * window by the owner's own movement, so it relies on Moving or Sizing having stored Owner first.
 */
#include "plc/editor/DockSnap.h"

#include <cstdlib>

namespace velix::plc::editor {

namespace {
bool Near(int a, int b) { return std::abs(a - b) < 10; }
// The comparisons are strict, so rectangles that only touch at an edge do not overlap.
bool RowsOverlap(const DockRect& w, const DockRect& o) { return w.top < o.bottom && o.top < w.bottom; }
bool ColumnsOverlap(const DockRect& w, const DockRect& o) { return w.left < o.right && o.left < w.right; }

// Each mask gathers the flags set below whose snap lines up that edge of the window.
constexpr int32_t kRightEdgeFlags = 0x002 | 0x010 | 0x020 | 0x200 | 0x800;
constexpr int32_t kLeftEdgeFlags = 0x004 | 0x040 | 0x080 | 0x100 | 0x400;
constexpr int32_t kTopEdgeFlags = 0x008 | 0x010 | 0x040 | 0x400 | 0x800;
constexpr int32_t kBottomEdgeFlags = 0x001 | 0x020 | 0x080 | 0x100 | 0x200;
}  // namespace

DockContact ComputeDockContact(const DockRect& w, const DockRect& o) {
  DockContact c;
  // Along a vertical edge the window may also line up with the owner's bottom or top.
  auto vertical = [&](int32_t edge, int32_t bottom, int32_t top, int dx) {
    c.state |= edge;
    c.dx = dx;
    if (Near(w.bottom, o.bottom)) {
      c.state |= bottom;
      c.dy = o.bottom - w.bottom;
    } else if (Near(w.top, o.top)) {
      c.state |= top;
      c.dy = o.top - w.top;
    }
  };
  auto horizontal = [&](int32_t edge, int32_t left, int32_t right, int dy) {
    c.state |= edge;
    c.dy = dy;
    if (Near(w.left, o.left)) {
      c.state |= left;
      c.dx = o.left - w.left;
    } else if (Near(w.right, o.right)) {
      c.state |= right;
      c.dx = o.right - w.right;
    }
  };
  if (Near(w.left, o.right) && RowsOverlap(w, o)) vertical(0x004, 0x080, 0x040, o.right - w.left);
  if (Near(w.top, o.bottom) && ColumnsOverlap(w, o)) horizontal(0x008, 0x400, 0x800, o.bottom - w.top);
  if (Near(w.right, o.left) && RowsOverlap(w, o)) vertical(0x002, 0x020, 0x010, o.left - w.right);
  if (Near(w.bottom, o.top) && ColumnsOverlap(w, o)) horizontal(0x001, 0x100, 0x200, o.top - w.bottom);
  // Overlapping without touching still gives a nonzero state, so FollowOwner keeps moving the
  // window along.
  if (c.state == 0 && RowsOverlap(w, o) && ColumnsOverlap(w, o)) c.state = 0x100;
  return c;
}

DockRect TDockGeometry::Moving(const DockRect& proposed, const DockRect& owner, DockPoint mouse) {
  Owner = owner;
  const DockContact c = ComputeDockContact(proposed, owner);
  DockState = c.state;
  const DockRect snapped = proposed.Moved(c.dx, c.dy);
  const DockPoint offset{mouse.x - snapped.left, mouse.y - snapped.top};
  // Flags 0x001 and 0x008 only ever shift vertically and 0x002 and 0x004 only horizontally, so
  // each test asks whether snapping shifted that axis.
  const bool xApplied = (c.state & ~(0x001 | 0x008)) != 0;
  const bool yApplied = (c.state & ~(0x002 | 0x004)) != 0;
  // Pulling the mouse more than 20 pixels from the grab offset along a snapped axis breaks free,
  // placing the window where the grab offset puts it.
  if ((xApplied && std::abs(Grab.x - offset.x) > 20) || (yApplied && std::abs(Grab.y - offset.y) > 20))
    return proposed.Moved(offset.x - Grab.x, offset.y - Grab.y);
  return snapped;
}

DockRect TDockGeometry::Sizing(const DockRect& proposed, const DockRect& owner) {
  Owner = owner;
  const DockContact c = ComputeDockContact(proposed, owner);
  DockState = c.state;
  DockRect p = proposed;
  // Example: a right edge dragged to 95 against an owner left of 100 gives dx 5, so right becomes
  // 100.
  if (c.dx > 0 && (c.state & kLeftEdgeFlags) == 0) p.right += c.dx;
  else if (c.dx < 0 && (c.state & kRightEdgeFlags) == 0) p.left += c.dx;
  if (c.dy < 0 && (c.state & kTopEdgeFlags) == 0) p.bottom += c.dy;
  else if (c.dy > 0 && (c.state & kBottomEdgeFlags) == 0) p.top += c.dy;
  return p;
}

DockRect TDockGeometry::FollowOwner(const DockRect& window, const DockRect& n) {
  if (DockState == 0) return window;
  const DockRect& o = Owner;
  int dx = 0, dy = 0;
  // Earlier groups take precedence when several are set; with 0x113, an owner moved from left 100
  // to 150 gives dx 50.
  if (DockState & 0x113) {
    dx = n.left - o.left;
    dy = n.top - o.top;
  } else if (DockState & 0x244) {
    dx = n.right - o.right;
    dy = n.top - o.top;
  } else if (DockState & 0x428) {
    dx = n.left - o.left;
    dy = n.bottom - o.bottom;
  } else if (DockState & 0x880) {
    dx = n.right - o.right;
    dy = n.bottom - o.bottom;
  }
  Owner = n;
  return window.Moved(dx, dy);
}

}  // namespace velix::plc::editor
