/*
 * Holds the two LED face bitmaps in a module-wide singleton built on first use. InitElementUnit
 * also warms the variable name table and both variants of every flow pattern. DoneElementUnit
 * frees the faces, so a later call to Faces() builds them again.
 */
#include "animation/elements/instruments/ElementUnit.h"

#include "animation/PropertyChecks.h"
#include "animation/Variables.h"
#include "animation/elements/process/FlowPatterns.h"

#include <memory>

namespace velix::anx {

namespace {
#include "animation/elements/instruments/LedFaces.inc"

struct TFaces {
  TBitmap Round, Rect;
};
std::unique_ptr<TFaces> gFaces;

TBitmap MakeFace(const TColor (&rows)[kLedFaceSize][kLedFaceSize]) {
  TBitmap b(kLedFaceSize, kLedFaceSize);
  for (int y = 0; y < kLedFaceSize; ++y)
    for (int x = 0; x < kLedFaceSize; ++x) b.SetPixel(x, y, rows[y][x]);
  b.Transparent = true;
  // Pixels of this colour are left undrawn, so the face's background shows through.
  b.TransparentColor = b.Pixel(0, kLedFaceSize - 1);  // the lower-left pixel
  return b;
}

const TFaces& Faces() {
  // Builds both faces together on the first request.
  if (!gFaces) gFaces = std::make_unique<TFaces>(TFaces{MakeFace(kLedFace), MakeFace(kRectLedFace)});
  return *gFaces;
}
}  // namespace

void InitElementUnit() {
  (void)VariableNames();
  // Builds each pattern once for false and once for true.
  for (int k = 0; k < kFlowPatternCount; ++k) {
    (void)FlowPattern(false, k);
    (void)FlowPattern(true, k);
  }
  (void)Faces();
}

void DoneElementUnit() {
  gFaces.reset();
  PropertyErrors().PropertyErrorText.clear();
}

// Reports only whether the faces exist.
bool ElementUnitReady() { return gFaces != nullptr; }

const TBitmap& LEDBitmap() { return Faces().Round; }
const TBitmap& RectLEDBitmap() { return Faces().Rect; }

}  // namespace velix::anx
