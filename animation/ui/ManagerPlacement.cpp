/*
 * Converts between a window's geometry and the stored edges, with every edge sum done in 64 bits
 * so no int overflows.
 */
#include "animation/ui/ManagerPlacement.h"

#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace velix::anx {

namespace {
constexpr int64_t kIntMin = std::numeric_limits<int>::min(), kIntMax = std::numeric_limits<int>::max();

bool FitsInt(int64_t v) { return v >= kIntMin && v <= kIntMax; }

// Qt forms a window's right and bottom edges as left + width - 1 in int.
bool EndsInsideInt(int64_t left, int64_t top, const QWidget& window) {
  // The size really taken: the resize as bounded by minimum and maximum, or the frame where that
  // is larger.
  const QSize taken = window.size().expandedTo(window.frameSize());
  return left + taken.width() <= kIntMax && top + taken.height() <= kIntMax;
}
}  // namespace

bool ApplyManagerPlacement(QWidget& window, const TManagerPlacement& placement) {
  if (placement.Left == placement.Right) return false;
  // In 64 bits: Left = -1 and Right = INT_MAX give 2^31, which FitsInt then rejects.
  const int64_t width = int64_t{placement.Right} - placement.Left;
  const int64_t height = int64_t{placement.Bottom} - placement.Top;
  if (!FitsInt(width) || !FitsInt(height)) return false;
  const QSize before = window.size();
  window.resize(static_cast<int>(width), static_cast<int>(height));
  if (!EndsInsideInt(placement.Left, placement.Top, window)) {
    // The size from before is restored, so a refused place leaves the window unchanged.
    window.resize(before);
    return false;
  }
  window.move(placement.Left, placement.Top);
  return true;
}

void TakeManagerEdges(const QWidget& window, TManagerPlacement& placement) {
  // Clamps the edge: x = INT_MAX - 10 with width 20 is stored as INT_MAX.
  const auto edge = [](int64_t v) { return static_cast<int32_t>(std::clamp(v, kIntMin, kIntMax)); };
  placement.Left = window.x();
  placement.Top = window.y();
  placement.Right = edge(int64_t{window.x()} + window.width());
  placement.Bottom = edge(int64_t{window.y()} + window.height());
}

}  // namespace velix::anx
