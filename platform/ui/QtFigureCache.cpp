#include "platform/ui/QtFigureCache.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace velix::ui {
namespace {

uint64_t KeyHash(std::span<const int> k) {
  uint64_t h = k.size();
  for (int v : k) {
    h = (h ^ static_cast<uint32_t>(v)) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
  }
  return h ^ (h >> 32);
}

// How often each figure was asked for, by its key's hash alone, in buckets of two slots; a figure
// that finds neither slot its own takes the one that counted less. It only decides when a figure
// is worth keeping, never which pixels are drawn, so a shared hash costs at most a scratch drawing.
class TSightings {
 public:
  int Count(uint64_t hash) {
    TSlot* bucket = &slots_[(hash & (kBuckets - 1)) * 2];
    TSlot* s = bucket[0].Hash == hash ? &bucket[0] : bucket[1].Hash == hash ? &bucket[1] : nullptr;
    if (s == nullptr) {
      s = bucket[0].Count <= bucket[1].Count ? &bucket[0] : &bucket[1];
      *s = {hash, 0};
    }
    if (s->Count < kFigureSightings) ++s->Count;
    return s->Count;
  }

 private:
  static constexpr std::size_t kBuckets = std::size_t{1} << 14;
  struct TSlot {
    uint64_t Hash = 0;
    int Count = 0;
  };
  std::vector<TSlot> slots_ = std::vector<TSlot>(2 * kBuckets);
};

// A generation of kept figures is retired when it holds this many figures or runs in all; a
// figure still asked for moves on into the new one.
constexpr std::size_t kFiguresPerGeneration = 16384;
constexpr std::size_t kRunsPerGeneration = std::size_t{1} << 20;

struct TKept {
  std::vector<int> Key;
  std::shared_ptr<const TFigurePixels> Pixels;
};
using TKeptByHash = std::unordered_map<uint64_t, std::vector<TKept>>;

struct TKeptFigures {
  TKeptByHash Current, Previous;
  std::size_t CurrentFigures = 0, CurrentRuns = 0;

  std::shared_ptr<const TFigurePixels> Find(uint64_t hash, std::span<const int> key) {
    if (TKept* k = In(Current, hash, key)) return k->Pixels;
    if (TKept* k = In(Previous, hash, key)) {
      TKept moved = std::move(*k);
      k->Key.clear();  // a key of no figure: every key holds at least the device's size
      Keep(hash, std::move(moved));
      return In(Current, hash, key)->Pixels;
    }
    return nullptr;
  }
  void Keep(uint64_t hash, TKept kept) {
    const std::size_t runs = kept.Pixels->Inside.size() + kept.Pixels->Outline.size();
    if (CurrentFigures >= kFiguresPerGeneration || CurrentRuns + runs > kRunsPerGeneration) {
      Previous = std::move(Current);
      Current.clear();
      CurrentFigures = CurrentRuns = 0;
    }
    ++CurrentFigures;
    CurrentRuns += runs;
    Current[hash].push_back(std::move(kept));
  }

 private:
  static TKept* In(TKeptByHash& m, uint64_t hash, std::span<const int> key) {
    const auto it = m.find(hash);
    if (it == m.end()) return nullptr;
    for (TKept& k : it->second)
      if (std::equal(k.Key.begin(), k.Key.end(), key.begin(), key.end())) return &k;
    return nullptr;
  }
};

struct TFigures {
  TKeptFigures Kept;
  TSightings Seen;
  std::vector<int> Key;  // the key of the figure asked for, kept for its memory
  QImage Scratch;        // the device's size, all clear outside a capture
};

std::atomic<bool> keeping{true};

constexpr QRgb kClear = 0xFF000000u, kBrushMark = 0xFF000001u, kPenMark = 0xFF000002u;

// The runs of each marker in the rows and columns of area; area is cleared again.
void CollectRuns(QImage& scratch, const QRect& area, TFigurePixels& out) {
  for (int y = area.top(); y <= area.bottom(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(scratch.scanLine(y));
    for (int x = area.left(); x <= area.right();) {
      const QRgb v = row[x];
      if (v == kClear) {
        ++x;
        continue;
      }
      const int from = x;
      while (x <= area.right() && row[x] == v) row[x++] = kClear;
      (v == kPenMark ? out.Outline : out.Inside).push_back({y, from, x});
    }
  }
}

// Whether a pixel is marked on a side of area (inside it) that is not the device's own edge.
bool BorderMarked(const QImage& scratch, const QRect& area) {
  const QRect all = scratch.rect();
  auto at = [&](int x, int y) { return reinterpret_cast<const QRgb*>(scratch.constScanLine(y))[x] != kClear; };
  for (int x = area.left(); x <= area.right(); ++x)
    if ((area.top() != all.top() && at(x, area.top())) || (area.bottom() != all.bottom() && at(x, area.bottom())))
      return true;
  for (int y = area.top(); y <= area.bottom(); ++y)
    if ((area.left() != all.left() && at(area.left(), y)) || (area.right() != all.right() && at(area.right(), y)))
      return true;
  return false;
}

std::shared_ptr<const TFigurePixels> Capture(QImage& scratch, const QPen& pen, bool withBrush, const QRect& reach,
                                             const std::function<void(QPainter&)>& draw) {
  {
    QPainter p(&scratch);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBackgroundMode(Qt::TransparentMode);
    QPen marker(pen);
    if (marker.style() != Qt::NoPen) marker.setColor(QColor::fromRgb(kPenMark));
    p.setPen(marker);
    p.setBrush(withBrush ? QBrush(QColor::fromRgb(kBrushMark)) : QBrush(Qt::NoBrush));
    draw(p);
  }
  auto figure = std::make_shared<TFigurePixels>();
  // The figure's pixels lie inside reach; a marked pixel on the border of the searched area
  // would mean they might not, and the whole device is searched (so is it for a reach that
  // misses the device).
  const QRect area = reach.adjusted(-1, -1, 1, 1) & scratch.rect();
  CollectRuns(scratch, area.isEmpty() || BorderMarked(scratch, area) ? scratch.rect() : area, *figure);
  return figure;
}

thread_local long long handed = 0;  // kept pixels handed out, for KeptFiguresHanded

}  // namespace

void SetFigureKeeping(bool on) { keeping = on; }

long long KeptFiguresHanded() { return handed; }

std::shared_ptr<const TFigurePixels> KeptFigure(std::span<const int> geometry, const QSize& device, const QPen& pen,
                                                bool withBrush, const QRect& reach,
                                                const std::function<void(QPainter&)>& draw) {
  if (!keeping || device.isEmpty() || (pen.style() != Qt::SolidLine && pen.style() != Qt::NoPen)) return nullptr;
  thread_local TFigures figures;
  std::vector<int>& key = figures.Key;
  key.assign(geometry.begin(), geometry.end());
  // The width and miter limit as Qt holds them (reals); equal values give equal keys.
  const double reals[] = {pen.widthF(), pen.miterLimit()};
  int realBits[4];
  static_assert(sizeof realBits == sizeof reals);
  std::memcpy(realBits, reals, sizeof reals);
  key.insert(key.end(), {device.width(), device.height(), withBrush ? 1 : 0, static_cast<int>(pen.style()),
                         static_cast<int>(pen.capStyle()), static_cast<int>(pen.joinStyle()), realBits[0],
                         realBits[1], realBits[2], realBits[3], pen.isCosmetic() ? 1 : 0});
  const uint64_t hash = KeyHash(key);
  if (figures.Seen.Count(hash) < kFigureSightings) return nullptr;
  if (auto kept = figures.Kept.Find(hash, key)) {
    ++handed;
    return kept;
  }
  if (figures.Scratch.size() != device) {
    figures.Scratch = QImage(device, QImage::Format_RGB32);
    figures.Scratch.fill(kClear);
  }
  std::shared_ptr<const TFigurePixels> figure = Capture(figures.Scratch, pen, withBrush, reach, draw);
  figures.Kept.Keep(hash, {key, figure});
  ++handed;
  return figure;
}

}  // namespace velix::ui
