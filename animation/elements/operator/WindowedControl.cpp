/*
 * Base for elements shown as a child control. The constructor makes a hidden box holding the given
 * content. Unless mouse is Never, it forwards the box's mouse events to the window, and for
 * DesignOnly it does so only in design mode. Subclasses call ApplyGeometry, ApplyLook and
 * ApplyVisibility from WriteOutput to bring the box in line with the properties. SetBounds moves X
 * and Y and then calls WriteOutput, so dragging updates the box through the same path. During a
 * run the box is enabled by SimEnabled, and it is enabled again when the run ends.
 */
#include "animation/elements/operator/WindowedControl.h"

#include "animation/Picture.h"
#include "animation/elements/display/ShapeSupport.h"
#include "animation/elements/operator/OperatorRules.h"

namespace velix::anx {

TWindowedControlGraph::TWindowedControlGraph(TPicture& window, TVariableValues& vars,
                                             const char* keyword,
                                             std::unique_ptr<TChildContent> content,
                                             TMouseHandOn mouse)
    : TControlGraph(window, vars) {
  Keyword = keyword;
  Box = std::make_unique<TChildControl>(window.ChildControls, std::move(content));
  // The box stays hidden until a subclass's WriteOutput calls ApplyVisibility.
  Box->SetVisible(false);
  if (mouse == TMouseHandOn::Never) return;
  Box->OnMouse = [this, mouse](const TChildMouse& e) {
    if (mouse == TMouseHandOn::DesignOnly && !Window->DesignMode) return;
    ForwardChildMouseToWindow(*this, e, true);
  };
}

TWindowedControlGraph::~TWindowedControlGraph() = default;

bool TWindowedControlGraph::ApplyGeometry() {
  try {
    // Evaluated as any property (0 when a text cannot be evaluated), then rounded.
    const int width = NInt(Value(W)), height = NInt(Value(H));
    const int left = NInt(Value(X)), bottom = NInt(Value(Y));
    // Y is the bottom edge: Y 50 with H 30 places the box from 20 to 50. Both top and right are
    // formed in long long so the range test can see them leave 32 bits.
    const long long top = static_cast<long long>(bottom) - height;
    if (top < INT32_MIN || static_cast<long long>(left) + width > INT32_MAX) return false;
    Box->SetBounds({left, static_cast<int>(top), left + width, bottom});
    return true;
  } catch (const std::exception&) {
    return false;  // a value that cannot be rounded into 32 bits leaves the box where it is
  }
}

void TWindowedControlGraph::ApplyLook(const std::string& font, int32_t fontSize,
                                      std::optional<TColor> textColour) {
  try {
    Box->SetColor(ElementColor(NInt(Value(RGBFill))));
    TFont f;
    f.Name = font;
    f.Size = fontSize;
    // A text colour passed in takes the place of RGBStroke.
    f.Color = textColour ? *textColour : ElementColor(NInt(Value(RGBStroke)));
    Box->SetFont(f);
  } catch (const std::exception&) {
    // a colour that cannot be rounded into 32 bits keeps the last one
  }
}

void TWindowedControlGraph::ApplyVisibility() {
  bool shown = false;
  try {
    // If visibility cannot be decided, the box is hidden.
    shown = IsShownByInput();
  } catch (const std::exception&) {
  }
  Box->SetVisible(shown);
}

std::string TWindowedControlGraph::WindowColourText() const {
  return std::to_string(Window->Settings.BackColor);
}

TRect TWindowedControlGraph::GetBounds() { return OperatorBounds(*this, X, Y, W, H, 5); }

void TWindowedControlGraph::DrawSelection(TCanvas& canvas) {
  try {
    // If the rectangle cannot be evaluated, no frame is drawn and SelRect keeps its last value.
    SelRect = OperatorRect(*this, X, Y, W, H);
  } catch (const std::exception&) {
    return;
  }
  DrawSelectionFrame(canvas);
}

bool TWindowedControlGraph::PositionIsConstant() { return OperatorPositionIsConstant(X, Y); }

void TWindowedControlGraph::SetBounds(const TRect& r) {
  MoveOperator(*this, X, Y, r);
  WriteOutput(0);
}

// Only a SimEnabled of exactly 1 leaves the box enabled during a run.
void TWindowedControlGraph::InitSimulation() { Box->SetEnabled(SimEnabled == 1); }
void TWindowedControlGraph::EndSimulation() { Box->SetEnabled(true); }

std::string TWindowedControlGraph::DocText() {
  return Keyword + " (OUTPUT = " + Output + ", VALUE = " + DocValue() + ")\n\r";
}

}  // namespace velix::anx
