// Face geometry of a block: size classes, face size, pin positions and hit tests.
#include <algorithm>

#include "model/Block.h"
#include "model/FaceMetrics.h"
#include "model/PaintWindow.h"
#include "model/ReadingBlocks.h"
#include "model/RecordBounds.h"
#include "model/Rounding.h"
#include "shell/MainForm.h"

namespace velix::model {

int TBlock::SizeClass() const {
  if (SizePercent == 100) return 1;
  if (SizePercent >= 80) return 2;
  if (SizePercent < 60) return 4;
  return 3;
}

void TBlock::SetSizePercent(int32_t p, bool recomputeHeight) {
  Width = RoundHalfEven(p * static_cast<long double>(BaseWidth) * 0.01L);
  if (recomputeHeight)
    BaseHeight = std::max(18 * std::max<int>(NumInputs, NumOutputs) + 10 + 3, 52);
  Height = RoundHalfEven(p * static_cast<long double>(BaseHeight) * 0.01L);
  SizePercent = p;
}

void TBlock::ResizeAndPlace(int w, int h) {
  Width = w;
  Height = h;
  // A face grown at the end of the record range is pulled back inside it; an edge beyond it
  // would be saved into a file that never opens again.
  xPos = static_cast<int32_t>(std::min<int64_t>(xPos, int64_t{kMaxRecordCoordinate} - (Width - 1)));
  yPos = static_cast<int32_t>(std::min<int64_t>(yPos, int64_t{kMaxRecordCoordinate} - (Height - 1)));
  FindFreePlace();  // a grown face must not cover its neighbours
  Owner()->RoutesDirty = true;
}

void TBlock::UpdateSize() {
  SetSizePercent(SizePercent, true);
  // A block read from a file keeps the place stored with it, so that opening and saving a file
  // moves nothing; at any other time the face is snapped and moved off its neighbours.
  if (TReadingBlocks::Active(*Owner()))
    Owner()->RoutesDirty = true;
  else
    ResizeAndPlace(Width, Height);
  // The face grew or shrank and its wires moved with the pins.
  if (Owner()->PaintWindow != nullptr) Owner()->PaintWindow->InvalidateBackground();
}

int TBlock::InputPinY(int i) const {
  if (NumInputs == 0) return -1;
  return RoundHalfEven(static_cast<long double>(Height) / (NumInputs + 1) * i);
}

int TBlock::OutputPinY(int k) const {
  if (NumOutputs == 0) return -1;
  return RoundHalfEven(static_cast<long double>(Height) / (NumOutputs + 1) * k);
}

int TBlock::InputPinAt(int x, int y) const {
  const TFaceMetrics& m = FaceMetrics(SizeClass());
  const bool inX = Rotated ? (Width - m.PinBoxWidth - 2 < x && x < Width)
                           : (0 < x && x < m.PinBoxWidth);
  if (!inX) return 0;
  for (int i = std::min<int>(NumInputs, kMaxPins); i >= 1; --i) {
    const int py = InputPinY(i);
    if (py - m.PinBoxHeight / 2 < y && y < py + m.PinBoxHeight / 2) return i;
  }
  return 0;
}

int TBlock::OutputPinAt(int x, int y) const {
  const TFaceMetrics& m = FaceMetrics(SizeClass());
  const bool inX = Rotated ? (0 < x && x < m.PinBoxWidth)
                           : (Width - m.PinBoxWidth - 2 < x && x < Width);
  if (!inX) return 0;
  for (int k = std::min<int>(NumOutputs, kMaxPins); k >= 1; --k) {
    const int py = OutputPinY(k);
    if (py - m.PinBoxHeight / 2 < y && y < py + m.PinBoxHeight / 2) return k;
  }
  return 0;
}

bool TBlock::HeaderHit(int x, int y) const {
  return 0 < x && x < Width && 0 <= y && y <= FaceMetrics(SizeClass()).HeaderHeight;
}

bool TBlock::ShowsValueInHeader() const {
  return ParentIndex < 0 && TypeId != 383 && TypeId != 386 && TypeId != 387 && NumOutputs > 0;
}

void DrawNormalizedFocusRect(TCanvas& canvas, TRect r) {
  if (r.Left > r.Right) std::swap(r.Left, r.Right);
  if (r.Top > r.Bottom) std::swap(r.Top, r.Bottom);
  canvas.DrawFocusRect(r);
}

}  // namespace velix::model
