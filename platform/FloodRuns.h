#pragma once
// The region a flood fill covers, as runs of pixels. The 4-connected region from a seed is a set
// of maximal runs of pixels that belong (a pixel beside a region pixel in its row belongs to the
// region too), so each run is found once, known by its first pixel, and leads to the runs that
// touch it in the rows above and below. Pixels are only read, never changed, so the caller
// paints the runs afterwards.
#include <algorithm>
#include <unordered_set>
#include <vector>

namespace velix {

struct TFloodRun {
  int Row, Left, Right;  // Right is exclusive
};

// The runs of the region of (x, y) in a w x h device, sorted by row and column; empty when the
// seed lies outside or does not belong. Belongs(px, py) is asked only for pixels on the device.
template <typename Belongs>
std::vector<TFloodRun> FloodRuns(int x, int y, int w, int h, Belongs belongs) {
  if (x < 0 || y < 0 || x >= w || y >= h || !belongs(x, y)) return {};
  auto runAt = [&](int row, int col) {
    int l = col, r = col + 1;
    while (l > 0 && belongs(l - 1, row)) --l;
    while (r < w && belongs(r, row)) ++r;
    return TFloodRun{row, l, r};
  };
  std::vector<TFloodRun> runs{runAt(y, x)};
  // The runs found, by their first pixel: a mark per pixel where the device is small (a label's
  // box), a set where clearing a mark per pixel would cost more than the fill.
  const long long area = static_cast<long long>(w) * h;
  std::vector<bool> marks(area <= (1LL << 16) ? static_cast<std::size_t>(area) : 0);
  std::unordered_set<long long> known;
  auto firstTime = [&](long long at) {
    if (marks.empty()) return known.insert(at).second;
    if (marks[static_cast<std::size_t>(at)]) return false;
    marks[static_cast<std::size_t>(at)] = true;
    return true;
  };
  firstTime(static_cast<long long>(y) * w + runs.front().Left);
  for (std::size_t k = 0; k < runs.size(); ++k) {
    const TFloodRun cur = runs[k];
    for (const int row : {cur.Row - 1, cur.Row + 1}) {
      if (row < 0 || row >= h) continue;
      for (int col = cur.Left; col < cur.Right; ++col) {
        if (!belongs(col, row)) continue;
        const TFloodRun next = runAt(row, col);
        if (firstTime(static_cast<long long>(row) * w + next.Left)) runs.push_back(next);
        col = next.Right;  // the pixel after a run does not belong
      }
    }
  }
  std::sort(runs.begin(), runs.end(), [](const TFloodRun& a, const TFloodRun& b) {
    return a.Row != b.Row ? a.Row < b.Row : a.Left < b.Left;
  });
  return runs;
}

}  // namespace velix
