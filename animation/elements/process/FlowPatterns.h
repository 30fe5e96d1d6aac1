#pragma once
// The flow patterns pipes and tanks fill with: ten shared 8 x 8 two-colour bitmaps (five for
// horizontal, five for vertical flow), and per element five copies recoloured in its stroke
// (black pixels) and fill (white pixels) colours.
#include "platform/Canvas.h"

#include <array>
#include <cstdint>
#include <memory>

namespace velix::anx {

inline constexpr int kFlowPatternCount = 5;

// The shared pattern `number` (0..4) of the horizontal or vertical set, black and white; made
// once (when the module starts, or on first use before that) and shared by every element.
const TBitmap& FlowPattern(bool vertical, int number);

// An element's five recoloured copies. A copy is rebuilt only when the colours it is asked for
// differ from those it was last made with.
class TPatternBrushes {
 public:
  explicit TPatternBrushes(bool vertical) : vertical_(vertical) {}
  // The bitmap of pattern `number` (0..4) in the two colours.
  std::shared_ptr<const TBitmap> Brush(int number, TColor stroke, TColor fill);

 private:
  bool vertical_;
  std::array<std::shared_ptr<const TBitmap>, kFlowPatternCount> bitmaps_{};
  std::array<int64_t, kFlowPatternCount> stroke_{-1, -1, -1, -1, -1};
  std::array<int64_t, kFlowPatternCount> fill_{-1, -1, -1, -1, -1};
};

}  // namespace velix::anx
