/*
 * Memoises ArcShape results per thread in two hash-map generations, keyed by all seventeen
 * integers of a call. A lookup first tries the current generation, then the previous one, and only
 * then computes the shape. A shape found in the previous generation, or newly computed, is stored
 * into the current one through Keep. Keep retires the current generation to previous once it is
 * full.
 */
#include "platform/ArcShapeCache.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace velix::raster {
namespace {

using TKey = std::array<int, 17>;

struct TKeyHash {
  // Mixes the 17 key values one after another into a single 64-bit state, so the order of the
  // fields affects the result.
  std::size_t operator()(const TKey& k) const {
    uint64_t h = 0x9E3779B97F4A7C15ull;
    for (int v : k) h = (h ^ static_cast<uint32_t>(v)) * 0x100000001B3ull + (h >> 29);
    return static_cast<std::size_t>(h);
  }
};

using TShapes = std::unordered_map<TKey, std::shared_ptr<const ArcShapeRuns>, TKeyHash>;

// A generation is retired when it holds this many shapes, or points and runs in all; a shape
// still asked for moves on into the new one.
constexpr std::size_t kShapesPerGeneration = 4096;
constexpr std::size_t kItemsPerGeneration = std::size_t{1} << 20;

struct TGenerations {
  TShapes Current, Previous;
  std::size_t CurrentItems = 0;

  void Keep(const TKey& key, std::shared_ptr<const ArcShapeRuns> shape) {
    const std::size_t items = shape->Outline.size() + shape->Interior.size();
    if (Current.size() >= kShapesPerGeneration || CurrentItems + items > kItemsPerGeneration) {
      // The rotation drops the old previous generation; its shapes live on only where a caller
      // still holds their shared_ptr.
      Previous = std::move(Current);
      Current.clear();
      CurrentItems = 0;
    }
    CurrentItems += items;
    Current.emplace(key, std::move(shape));
  }
};

}  // namespace

std::shared_ptr<const ArcShapeRuns> CachedArcShape(int kind, int x1, int y1, int x2, int y2, int x3, int y3, int x4,
                                                   int y4, const TRect& window, const TRect& interiorWindow) {
  thread_local TGenerations shapes;
  const TKey key{kind,        x1,         y1,           x2,
                 y2,          x3,         y3,           x4,
                 y4,          window.Left, window.Top,  window.Right,
                 window.Bottom, interiorWindow.Left, interiorWindow.Top, interiorWindow.Right,
                 interiorWindow.Bottom};
  if (const auto it = shapes.Current.find(key); it != shapes.Current.end()) return it->second;
  std::shared_ptr<const ArcShapeRuns> shape;
  if (const auto it = shapes.Previous.find(key); it != shapes.Previous.end()) {
    // The shape is copied out before Keep, because a rotation inside Keep can replace Previous and
    // end the entry this iterator points to.
    shape = it->second;
  } else {
    shape = std::make_shared<const ArcShapeRuns>(ArcShape(kind, x1, y1, x2, y2, x3, y3, x4, y4, window, interiorWindow));
  }
  shapes.Keep(key, shape);
  return shape;
}

}  // namespace velix::raster
