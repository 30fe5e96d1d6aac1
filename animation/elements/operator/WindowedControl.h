#pragma once
// What every windowed operator element shares: it owns one child control of the picture window
// (made hidden, freed with the element), places it with its bottom edge on y, shows it by CIn,
// colours it and sets its font, writes by the output-number rule, is selected by its rectangle
// grown by 5 pixels, moves by SetBounds, is enabled by SimEnabled during a run and hands the
// control's mouse events to the picture window by its kind's rule.
#include "animation/ChildControl.h"
#include "animation/elements/operator/OperatorFields.h"
#include "animation/elements/operator/OperatorRules.h"

#include <memory>
#include <optional>
#include <string>

namespace velix::anx {

// Which mouse events of the control reach the picture window.
enum class TMouseHandOn {
  Always,      // every press; moves in design mode; releases to the element's own MouseUp
  DesignOnly,  // the same, but only in design mode
  Never,
};

class TWindowedControlGraph : public TControlGraph {
 public:
  TWindowedControlGraph(TPicture& window, TVariableValues& vars, const char* keyword,
                        std::unique_ptr<TChildContent> content, TMouseHandOn mouse);
  ~TWindowedControlGraph() override;

  void DrawSelection(TCanvas& canvas) override;
  bool PositionIsConstant() override;
  void SetBounds(const TRect& r) override;
  TRect GetBounds() override;
  void InitSimulation() override;
  void EndSimulation() override;
  // KEYWORD (OUTPUT = n, VALUE = v) and a line feed and a carriage return.
  std::string DocText() override;

  std::string X = "40", Y = "40", W = "60", H = "21";
  std::string Output = "1";
  int32_t SimEnabled = 1;
  std::unique_ptr<TChildControl> Box;

 protected:
  // The value shown by DocText.
  virtual std::string DocValue() = 0;
  // Shared step 1: place (width w, height h, left x, top y - height, each rounded); false
  // when a value cannot be rounded (the box then stays where it is).
  bool ApplyGeometry();
  // Box colour RGBFill, text colour RGBStroke (or `textColour`), font name and size.
  void ApplyLook(const std::string& font, int32_t fontSize,
                 std::optional<TColor> textColour = std::nullopt);
  // Shown by CIn; a visibility bound that is no number hides the control, as it ends the
  // drawing of a painted element (its output is still written).
  void ApplyVisibility();
  void WriteValue(long double v) { WriteOperatorOutput(*this, Output, v); }
  template <class T>
  T& Content() {
    return Box->ContentAs<T>();
  }
  // The window's background colour as a number text (choice controls blend with it).
  std::string WindowColourText() const;
};

}  // namespace velix::anx
