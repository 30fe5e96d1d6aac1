#pragma once
// Rendering a picture into its buffer and the window's mouse and key handling, on any canvas,
// so both run headless.
#include "animation/Picture.h"
#include "platform/Canvas.h"

namespace velix::anx {

// Background, CW and CH, every element in list order (a failing element ends only its own
// drawing), then in design mode with ShowGrid the rulers and the dot grid.
void PaintPicture(TPicture& picture, TCanvas& canvas, int width, int height);
void PaintRulers(TCanvas& canvas, int width, int height);

// Windows key codes of the keys the window treats itself.
inline constexpr int32_t kKeyDelete = 46;
inline constexpr int32_t kKeyF1 = 112;

}  // namespace velix::anx
