#pragma once
// Arcs, chords and pies for the checks that the canvases' arc shapes take the pixels the angles
// give: boxes of every kind of size and place against a device of kDeviceW x kDeviceH pixels,
// each with radials through the box's axes, corners and centre and off them; plus a seeded
// random set.
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

namespace velix::test {

inline constexpr int kDeviceW = 64, kDeviceH = 48;

struct TArcCase {
  int x1, y1, x2, y2, x3, y3, x4, y4;
};

struct TBox {
  int x1, y1, x2, y2;
};

inline const std::vector<TBox>& ArcBoxes() {
  constexpr int kBig = 1'000'000'000;
  static const std::vector<TBox> boxes = {
      {4, 6, 30, 26},            // even sizes: the centre between pixels' edges
      {5, 5, 26, 26},            // odd sizes: pixel centres lie on the axes and diagonals
      {3, 4, 40, 21},            // flat
      {10, 10, 10, 10},          // no size
      {10, 10, 11, 11},          // one pixel
      {10, 10, 12, 12},          // two pixels
      {10, 10, 12, 30},          // two wide, tall
      {10, 10, 11, 30},          // one wide
      {8, 20, 40, 21},           // one high
      {30, 26, 4, 6},            // corners given the other way round
      {30, 6, 4, 26},            // flipped in x only
      {-10, -8, 20, 18},         // cut by the device's top left
      {50, 30, 90, 70},          // cut by the bottom right
      {-20, 20, 30, 70},         // cut by the left and bottom
      {-100, -100, 140, 120},    // covering the device, outline crossing it
      {-kBig, -kBig, kBig, kBig},            // holding the whole device
      {-kBig, 20, kBig, 30},                 // a band across it, far wider than it
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX},  // the whole int range
      {kBig, kBig, kBig + 40, kBig + 30},    // far away
  };
  return boxes;
}

// Points the radials pass through for a box: the ends of its axes, its corners, its centre,
// a point far out, points off the axes.
inline std::vector<std::pair<int, int>> RadialPoints(const TBox& b) {
  const int cx = static_cast<int>((int64_t{b.x1} + b.x2) / 2), cy = static_cast<int>((int64_t{b.y1} + b.y2) / 2);
  return {{b.x2, cy}, {cx, b.y1}, {b.x1, cy}, {cx, b.y2}, {b.x1, b.y1}, {b.x2, b.y2}, {cx, cy},
          {cx + 1000, cy + 1}, {cx + 3, cy - 7}, {cx - 5, cy + 2}};
}

// Every box with every ordered pair of its radial points (start and end alike included).
inline std::vector<TArcCase> ArcCases() {
  std::vector<TArcCase> out;
  for (const TBox& b : ArcBoxes()) {
    const auto points = RadialPoints(b);
    for (const auto& [x3, y3] : points)
      for (const auto& [x4, y4] : points) out.push_back({b.x1, b.y1, b.x2, b.y2, x3, y3, x4, y4});
  }
  return out;
}

// count random arcs from seed: mostly small boxes on and around the device with radial points
// on whole and half steps around them (many pixel centres fall on the radials), some far larger.
inline std::vector<TArcCase> RandomArcCases(uint32_t seed, int count) {
  std::mt19937 random(seed);
  auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  std::vector<TArcCase> out;
  for (int i = 0; i < count; ++i) {
    const int scale = in(0, 9) == 0 ? 1000 : 1;
    const int x1 = in(-20, 70) * scale, y1 = in(-20, 60) * scale;
    const int x2 = x1 + in(-40, 40) * scale, y2 = y1 + in(-40, 40) * scale;
    const int cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
    const int reach = (std::abs(x2 - x1) + std::abs(y2 - y1)) / 2 + 3;
    out.push_back({x1, y1, x2, y2, cx + in(-reach, reach), cy + in(-reach, reach), cx + in(-reach, reach),
                   cy + in(-reach, reach)});
  }
  return out;
}

}  // namespace velix::test
