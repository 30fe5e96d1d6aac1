/*
 * Builds ten black-and-white flow pattern bitmaps from character tables and hands out per-element
 * copies recoloured on demand. MakePatterns runs once, through the function-local static in
 * FlowPattern, and TPatternBrushes::Brush copies from that shared set pixel by pixel, caching the
 * result for each pattern number.
 */
#include "animation/elements/process/FlowPatterns.h"

namespace velix::anx {

namespace {
// Rows from the top, pixels from the left: S black (stroke colour), F white (fill colour).
constexpr const char* kHorizontal[kFlowPatternCount][8] = {
    {"FFFFFSFF", "FFFFFFFF", "FSFFFFFF", "FFFFFFFF", "FFFFFSFF", "FFFFFFFF", "FSFFFFFF", "FFFFFFFF"},
    {"FFFFFFFF", "FFFFFFFF", "FFFFFFFF", "FFFFFFFF", "SFFFSFFF", "FFFFFFFF", "FFFFFFFF", "FFFFFFFF"},
    {"SFFFSFFF", "FFSFFFSF", "SFFFSFFF", "FFSFFFSF", "SFFFSFFF", "FFSFFFSF", "SFFFSFFF", "FFSFFFSF"},
    {"FFFFFFFF", "FSFFSFFF", "FFFFFFFF", "FFSFFFSF", "FFFFFFFF", "FFFSFFFF", "SFFFFSFF", "FFFFFFFF"},
    {"FFFFFFFF", "FFFFFFFF", "FFSSFSSF", "FSFFSFFS", "SFFFFFFF", "FFFFFFFF", "FFFFFFFF", "FFFFFFFF"},
};
// Same encoding as kHorizontal, for the vertical set.
constexpr const char* kVertical[kFlowPatternCount][8] = {
    {"FFSFFFSF", "FFFFFFFF", "FFFFFFFF", "FFFFFFFF", "FFFFSFFF", "FFFFFFFF", "FFFFFFFF", "FFFFFFFF"},
    {"FFFFFFFF", "FFFFFFFF", "FFFFFFFF", "FFFFFFFF", "SFFFSFFF", "FFFFFFFF", "FFFFFFFF", "FFFFFFFF"},
    {"FFSFFFSF", "FFFFFFFF", "SFFFSFFF", "FFFFFFFF", "FFSFFFSF", "FFFFFFFF", "SFFFSFFF", "FFFFFFFF"},
    {"FFFFSFFF", "SFFFFFSF", "FFFFFFFF", "FFSFFFFF", "FFFFFSFF", "FFFFFFFF", "FSFFFFFS", "FFFSFFFF"},
    {"FSFFFSFF", "FFFSFFFS", "FSFFFSFF", "FFFSFFFS", "FSFFFSFF", "FFFSFFFS", "FSFFFSFF", "FFFSFFFS"},
};

std::array<TBitmap, 2 * kFlowPatternCount> MakePatterns() {
  std::array<TBitmap, 2 * kFlowPatternCount> all;
  for (int set = 0; set < 2; ++set) {
    for (int n = 0; n < kFlowPatternCount; ++n) {
      // Horizontal patterns take indices 0..4 and vertical ones 5..9, the layout FlowPattern
      // indexes by.
      TBitmap& b = all[static_cast<std::size_t>(set * kFlowPatternCount + n)];
      // Everything starts white, so only the 'S' pixels need setting.
      b.SetSize(8, 8, clWhite);
      const auto& rows = set == 0 ? kHorizontal[n] : kVertical[n];
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
          if (rows[y][x] == 'S') b.SetPixel(x, y, clBlack);
    }
  }
  return all;
}
}  // namespace

const TBitmap& FlowPattern(bool vertical, int number) {
  static const auto patterns = MakePatterns();
  // Callers must pass a number of 0..4; no range check is made here.
  return patterns[static_cast<std::size_t>((vertical ? kFlowPatternCount : 0) + number)];
}

std::shared_ptr<const TBitmap> TPatternBrushes::Brush(int number, TColor stroke, TColor fill) {
  const auto k = static_cast<std::size_t>(number);
  // A cached copy is reused only when it exists and both colours equal those it was built with.
  if (bitmaps_[k] && stroke_[k] == stroke && fill_[k] == fill) return bitmaps_[k];
  const TBitmap& shared = FlowPattern(vertical_, number);
  auto copy = std::make_shared<TBitmap>(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) copy->SetPixel(x, y, shared.Pixel(x, y) == clBlack ? stroke : fill);
  // Replacing the pointer keeps a bitmap that a caller still holds alive until its last shared_ptr
  // goes.
  bitmaps_[k] = std::move(copy);
  stroke_[k] = stroke;
  fill_[k] = fill;
  return bitmaps_[k];
}

}  // namespace velix::anx
