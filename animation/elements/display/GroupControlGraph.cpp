/*
 * Ties a group element to a child control of the picture window. The constructor hands the content
 * to a new control and sends the control's mouse events on to the window. PlaceOwnControl sets the
 * control's bounds and visibility from the element's position texts. The mouse overrides hide the
 * control and move it while a selected element is dragged, then write output 0 on release.
 */
#include "animation/elements/display/GroupControlGraph.h"

#include "animation/DesignerLink.h"
#include "animation/Picture.h"
#include "animation/PropertyChecks.h"
#include "animation/elements/display/ShapeSupport.h"

#include <cstdint>
#include <limits>

namespace velix::anx {

TGroupControlGraph::TGroupControlGraph(TPicture& window, TVariableValues& vars,
                                       const char* keyword, std::unique_ptr<TChildContent> content)
    : TGroupGraph(window, vars, keyword),
      Control_(std::make_unique<TChildControl>(window.ChildControls, std::move(content))) {
  Control_->OnMouse = [this](const TChildMouse& e) { ForwardChildMouseToWindow(*this, e, false); };
}

void TGroupControlGraph::PlaceOwnControl() {
  const TCoordinate w = Coordinate(CheckedValue(*this, W)), h = Coordinate(CheckedValue(*this, H));
  // Y is the bottom edge, so the top is y - h: y 100 and h 40 give rows 60 to 100.
  const TCoordinate left = Coordinate(CheckedValue(*this, X)), top = Coordinate(CheckedValue(*this, Y)) - h;
  Control_->SetBounds(PixelRect(left, top, left + w, top + h));
  // Both conditions are needed, so a member's control stays hidden even while it is shown by its
  // input.
  Control_->SetVisible(IsShownByInput() && IsOwnMaster());
}

void TGroupControlGraph::MouseMove(int x, int y) {
  TGroupGraph::MouseMove(x, y);
  const TPicture& w = *Window;
  const bool locked = w.Designer != nullptr && w.Designer->LockButtonDown();
  // Only a drag of the selected element with a constant position, and no lock button held, moves
  // the control.
  if (!w.ElementHoldsMouse || locked || !Selected || !PositionIsConstant()) return;
  Control_->SetVisible(false);
  // The control's size at the mouse point, in 64 bits: a size that would carry an edge past the
  // int range leaves the (hidden) control where it is.
  const TRect& b = Control_->Bounds();
  // Example: a control 120 wide at Left 10 and Right 130, moved to x 500, gets right 620; an x
  // near the int maximum gives a right that does not fit.
  const int64_t right = x + (static_cast<int64_t>(b.Right) - b.Left);
  const int64_t bottom = y + (static_cast<int64_t>(b.Bottom) - b.Top);
  const auto fits = [](int64_t v) {
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
  };
  if (fits(right) && fits(bottom))
    Control_->SetBounds({x, y, static_cast<int32_t>(right), static_cast<int32_t>(bottom)});
}

void TGroupControlGraph::MouseUp() {
  TGroupGraph::MouseUp();
  // The base release handling runs first, then the element's output is written with 0.
  WriteOutput(0);
}


}  // namespace velix::anx
