#pragma once
// Tool windows that snap to the edges of the editor window when dragged or resized near them
// and then move along with it. Pure geometry: the window layer feeds it proposed rectangles
// and applies what comes back.
#include <cstdint>

namespace velix::plc::editor {

struct DockRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  DockRect Moved(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
  bool operator==(const DockRect&) const = default;
};

struct DockPoint {
  int x = 0, y = 0;
};

// Edge contacts of a tool window with its owner.
enum DockFlag : int32_t {
  kDockBottomToTop = 0x001,       // window bottom on the owner's top
  kDockRightToLeft = 0x002,       // window right edge on the owner's left
  kDockLeftToRight = 0x004,       // window left edge on the owner's right
  kDockTopToBottom = 0x008,       // window top on the owner's bottom
  kDockRightTop = 0x010,
  kDockRightBottom = 0x020,
  kDockLeftTop = 0x040,
  kDockLeftBottom = 0x080,
  kDockAboveLeft = 0x100,         // also: overlapping the owner without an edge contact
  kDockAboveRight = 0x200,
  kDockBelowLeft = 0x400,
  kDockBelowRight = 0x800,
};

struct DockContact {
  int32_t state = 0;
  int dx = 0;
  int dy = 0;
};

// The contacts of window w with owner o ("near" = less than 10 pixels apart) and the offset
// that makes them flush; a later edge test's offset replaces an earlier one's.
DockContact ComputeDockContact(const DockRect& w, const DockRect& o);

class TDockGeometry {
 public:
  int32_t State() const { return DockState; }
  void SetState(int32_t state, const DockRect& owner) {
    DockState = state;
    Owner = owner;
  }
  const DockRect& OwnerRect() const { return Owner; }
  // A move or resize begins: where the mouse holds the window.
  void BeginMove(DockPoint mouse, DockPoint windowTopLeft) {
    Grab = {mouse.x - windowTopLeft.x, mouse.y - windowTopLeft.y};
  }
  // Dragging: the proposed rectangle snapped to the owner, unless the mouse would leave the
  // point it holds by more than 20 pixels, which abandons the snap.
  DockRect Moving(const DockRect& proposed, const DockRect& owner, DockPoint mouse);
  // Resizing: only the edge being dragged follows the snap.
  DockRect Sizing(const DockRect& proposed, const DockRect& owner);
  // The owner moved to n: a docked window keeps its distance to the edges it touches.
  // Returns the window's new rectangle (unchanged when free).
  DockRect FollowOwner(const DockRect& window, const DockRect& n);

 private:
  int32_t DockState = 0;
  DockRect Owner;
  DockPoint Grab;
};

}  // namespace velix::plc::editor
