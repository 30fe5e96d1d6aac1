#pragma once
// The bevelled face of the push-button elements (button, switch, dialog button, analysis
// button): filled rectangle, two-colour bevel that turns over when pressed, an optional bitmap
// left of or above the caption, the caption centred on one line, and the disabled pattern.
#include "animation/elements/operator/OperatorRules.h"

#include <string>

namespace velix::anx {

struct TButtonFace {
  TRect R;                    // the element rectangle
  bool Pressed = false;
  bool ShiftContents = true;  // pressed contents move 2 pixels right and down
  std::string Caption;        // the text shown
  std::string WholeCaption;   // the Caption property (its height places a bitmap above)
  int32_t BMPPosition = 0;    // 0: bitmap left of the caption; else above it
  int32_t FontSize = 8;
  TColor Fill = clBtnFace;
  TColor Stroke = clBlack;
  bool Disabled = false;      // drawn with the disable pattern over R
};

// Bevel colours of the face.
inline constexpr TColor kBevelDark = RGB(113, 111, 100);
inline constexpr TColor kBevelLight = RGB(241, 239, 226);
inline constexpr TColor kBevelMid = RGB(172, 168, 153);

// Paints the face; the bitmap named `bmp` is looked up through `slot` and drawn transparently
// (keyed on its bottom-left pixel). True when a bitmap was drawn.
bool PaintButtonFace(TCanvas& canvas, const TButtonFace& face, const TGraph& g, TBitmapSlot& slot,
                     const std::string& bmp);

}  // namespace velix::anx
