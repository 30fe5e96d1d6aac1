#pragma once
// Grouped elements that show a child control of the picture window (the table and the message
// list): the master's control is placed by x, y, w and h and shown while the element is shown
// by its input; a member's control stays hidden. Dragging in design mode hides the control
// until the mouse is released; the control's mouse presses go to the window, its moves and
// releases only in design mode.
#include "animation/ChildControl.h"
#include "animation/elements/display/GroupGraph.h"

#include <memory>

namespace velix::anx {

class TGroupControlGraph : public TGroupGraph {
 public:
  void MouseMove(int x, int y) override;
  void MouseUp() override;
  // As the operator elements: per-step repaints only when an input hides it.
  bool IsDynamic() override { return CIn != "-1"; }

  TChildControl& Control() { return *Control_; }
  const TChildControl& Control() const { return *Control_; }

 protected:
  TGroupControlGraph(TPicture& window, TVariableValues& vars, const char* keyword,
                     std::unique_ptr<TChildContent> content);
  // Places this element's control by its own x, y, w and h, visible when it is shown and its
  // own master; raises on a value that cannot be evaluated.
  void PlaceOwnControl();
  // The group master's element of this class (this one when it is its own master).
  template <class T>
  T& MasterAs() {
    return static_cast<T&>(Master());
  }
  template <class T>
  const T& MasterAs() const {
    return static_cast<const T&>(Master());
  }

 private:
  std::unique_ptr<TChildControl> Control_;
};


}  // namespace velix::anx
