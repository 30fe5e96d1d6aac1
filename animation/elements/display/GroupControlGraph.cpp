#include "animation/elements/display/GroupControlGraph.h"

#include "animation/DesignerLink.h"
#include "animation/Picture.h"
#include "animation/PropertyChecks.h"
#include "animation/elements/display/ShapeSupport.h"

namespace velix::anx {

TGroupControlGraph::TGroupControlGraph(TPicture& window, TVariableValues& vars,
                                       const char* keyword, std::unique_ptr<TChildContent> content)
    : TGroupGraph(window, vars, keyword),
      Control_(std::make_unique<TChildControl>(window.ChildControls, std::move(content))) {
  Control_->OnMouse = [this](const TChildMouse& e) { ForwardChildMouseToWindow(*this, e, false); };
}

void TGroupControlGraph::PlaceOwnControl() {
  const TCoordinate w = Coordinate(CheckedValue(*this, W)), h = Coordinate(CheckedValue(*this, H));
  const TCoordinate left = Coordinate(CheckedValue(*this, X)), top = Coordinate(CheckedValue(*this, Y)) - h;
  Control_->SetBounds(PixelRect(left, top, left + w, top + h));
  Control_->SetVisible(IsShownByInput() && IsOwnMaster());
}

void TGroupControlGraph::MouseMove(int x, int y) {
  TGroupGraph::MouseMove(x, y);
  const TPicture& w = *Window;
  const bool locked = w.Designer != nullptr && w.Designer->LockButtonDown();
  if (!w.ElementHoldsMouse || locked || !Selected || !PositionIsConstant()) return;
  Control_->SetVisible(false);
  const TRect& b = Control_->Bounds();
  Control_->SetBounds({x, y, x + b.Width(), y + b.Height()});
}

void TGroupControlGraph::MouseUp() {
  TGroupGraph::MouseUp();
  WriteOutput(0);
}

long double TakePlainRealRow(const TStringGrid& elements, TStringGrid& properties, int row,
                             int elementRow) {
  std::string checked;
  CheckFloatProperty(properties.Cell(1, row), elements, properties, checked, row, elementRow);
  return ParseFloat(checked);
}

}  // namespace velix::anx
