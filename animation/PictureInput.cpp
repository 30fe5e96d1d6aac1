// The picture window's mouse and key handling: elements first, then in design mode the
// rubber band that selects every element lying wholly inside it.
#include "animation/DesignerLink.h"
#include "animation/Picture.h"

#include <algorithm>
#include <string>

namespace velix::anx {

namespace {
// A band whose Right holds this value was pressed but not yet dragged.
constexpr int kNotDragged = 99999;
}

void TPicture::MousePress(int x, int y, bool shift, bool ctrl) {
  ElementHoldsMouse = false;
  // Elements are asked from last to first, the one painted on top first; any of them may set
  // ElementHoldsMouse, cleared just before.
  for (auto it = Elements.rbegin(); it != Elements.rend(); ++it) (*it)->MouseDown(x, y, shift, ctrl);
  if (DesignMode && !ElementHoldsMouse) {
    // The row one past the last element's row, so that no element's row is selected.
    if (Designer != nullptr) Designer->SelectElementRow(static_cast<int>(Elements.size()) + 1);
    RubberBand = true;
    RubberRect = {x, y, kNotDragged, 0};
  }
}

void TPicture::MouseMove(int x, int y) {
  if (!DesignMode) {
    for (auto& e : Elements) e->MouseMoveRun(x, y);
    return;
  }
  if (Designer != nullptr) Designer->ShowMousePosition(std::to_string(x) + ", " + std::to_string(y));
  // While the designer's lock button is down, elements are not moved; without a designer they
  // always are.
  if (Designer == nullptr || !Designer->LockButtonDown())
    for (auto& e : Elements) e->MouseMove(x, y);
  if (RubberBand) {
    if (RubberRect.Right == kNotDragged) {
      // The first move only collapses the band to its corner; later moves drag it.
      RubberRect.Right = RubberRect.Left;
      RubberRect.Bottom = RubberRect.Top;
    } else {
      RubberRect.Right = x;
      RubberRect.Bottom = y;
    }
  }
}

void TPicture::MouseRelease() {
  for (auto& e : Elements) e->MouseUp();
  ElementHoldsMouse = false;
  if (!RubberBand) return;
  RubberBand = false;
  // A click with no drag gives an empty band at the origin, which deselects every element whose
  // bounds are not that point.
  if (RubberRect.Right == kNotDragged) RubberRect = {0, 0, 0, 0};
  TRect band = RubberRect;
  // Normalised so that bands dragged up or left select as well.
  if (band.Left > band.Right) std::swap(band.Left, band.Right);
  if (band.Top > band.Bottom) std::swap(band.Top, band.Bottom);
  TGraph* last = nullptr;
  for (auto& e : Elements) {
    e->Active = false;
    const TRect b = e->GetBounds();
    // Every element is deactivated and is selected only when its bounds lie wholly inside the
    // band.
    e->Selected = b.Left >= band.Left && b.Right <= band.Right && b.Top >= band.Top &&
                  b.Bottom <= band.Bottom;
    if (e->Selected) last = e.get();
  }
  // The last selected element in list order becomes the active one, and its row (index + 1) is
  // selected in the designer.
  if (last != nullptr) {
    last->Active = true;
    if (Designer != nullptr) Designer->SelectElementRow(IndexOf(*last) + 1);
  }
}

void TPicture::KeyDown(int32_t key) {
  for (auto& e : Elements) e->KeyDown(key);
}

void TPicture::KeyUp(int32_t key) {
  for (auto& e : Elements) e->KeyUp(key);
}

}  // namespace velix::anx
