#include "shell/EvalOrder.h"

#include <algorithm>
#include <functional>
#include <queue>
#include <unordered_map>

#include "blocks/sources_dynamic/NamedLinks.h"
#include "blocks/sources_dynamic/SourceSupport.h"
#include "platform/rtl/Rounding.h"

namespace velix::shell {

using model::TBlock;
using model::TBlockList;

namespace {

using TIndexOf = std::unordered_map<const TBlock*, int32_t>;

TIndexOf IndexMap(const TBlockList& list) {
  TIndexOf map;
  map.reserve(static_cast<size_t>(list.Count()));
  for (int32_t i = 0; i < list.Count(); ++i) map.emplace(list.Get(i), i);
  return map;
}

bool PlacedFromStart(const TBlock& b) {
  return b.TypeId == kTypeParameterModifier || b.TypeId == kTypeSuperblock;
}

// For each block, the blocks that read it through any input slot. Readiness depends only on
// the Placed flags of input sources, so these are the blocks to check again once it is placed.
std::vector<std::vector<int32_t>> Readers(const TBlockList& list, const TIndexOf& indexOf) {
  std::vector<std::vector<int32_t>> readers(static_cast<size_t>(list.Count()));
  for (int32_t i = 0; i < list.Count(); ++i) {
    const TBlock* b = list.Get(i);
    for (int k = 1; k <= model::kMaxPins; ++k) {
      if (b->Inputs[k].Source == nullptr) continue;
      auto it = indexOf.find(b->Inputs[k].Source);
      if (it != indexOf.end()) readers[static_cast<size_t>(it->second)].push_back(i);
    }
  }
  return readers;
}

// The blocks of one pass still to be checked, smallest list index first.
class TPassQueue {
 public:
  explicit TPassQueue(size_t n) : queuedIn_(n, 0) {}
  void Push(int32_t i, int32_t pass) {
    if (queuedIn_[static_cast<size_t>(i)] == pass) return;
    queuedIn_[static_cast<size_t>(i)] = pass;
    heap_.push(i);
  }
  bool Empty() const { return heap_.empty(); }
  int32_t Pop() {
    int32_t i = heap_.top();
    heap_.pop();
    return i;
  }

 private:
  std::priority_queue<int32_t, std::vector<int32_t>, std::greater<>> heap_;
  std::vector<int32_t> queuedIn_;  // the pass a block was last queued for
};

}  // namespace

bool OrderBlocks(TBlockList& list, std::vector<int32_t>& order) {
  order.clear();
  const int32_t n = list.Count();
  std::vector<int32_t> parMods, superblocks;
  for (int32_t i = 0; i < n; ++i) {
    TBlock* b = list.Get(i);
    b->Placed = PlacedFromStart(*b);
    if (b->TypeId == kTypeParameterModifier) parMods.push_back(i);
    if (b->TypeId == kTypeSuperblock) superblocks.push_back(i);
  }
  const int32_t toPlace = n - static_cast<int32_t>(parMods.size() + superblocks.size());
  order.reserve(static_cast<size_t>(n));

  const TIndexOf indexOf = IndexMap(list);
  const auto readers = Readers(list, indexOf);
  // Two queues: this pass and the next. A reader after the placed block in list order is
  // checked later in the same pass; one before it only in the next pass.
  TPassQueue queues[2] = {TPassQueue(static_cast<size_t>(n)), TPassQueue(static_cast<size_t>(n))};
  int32_t pass = 1;
  for (int32_t i = 0; i < n; ++i)
    if (!list.Get(i)->Placed) queues[0].Push(i, pass);

  int32_t placed = 0;
  while (placed < toPlace) {
    TPassQueue& now = queues[(pass - 1) % 2];
    TPassQueue& next = queues[pass % 2];
    bool any = false;
    while (!now.Empty()) {
      const int32_t i = now.Pop();
      TBlock* b = list.Get(i);
      if (b->Placed || !b->ReadyForOrdering()) continue;
      b->Placed = true;
      order.push_back(i + 1);
      ++placed;
      any = true;
      for (int32_t r : readers[static_cast<size_t>(i)]) {
        if (list.Get(r)->Placed) continue;
        if (r > i)
          now.Push(r, pass);
        else
          next.Push(r, pass + 1);
      }
    }
    if (!any) return false;
    ++pass;
  }
  for (int32_t i : superblocks) order.push_back(i + 1);
  for (int32_t i : parMods) order.push_back(i + 1);
  return true;
}

namespace {

// The drain the loop search goes on at from a named source: the first of its name (case
// ignored) in list order within the source's scope. (The run check binds the last one; the two
// differ only when drains of one name differ in case.) A block of the type that is not a named
// source of the block library goes on at the drain it is bound to.
const TBlock* DrainFollowedFrom(const TBlock& b, const TBlockList& list) {
  const auto* source = dynamic_cast<const blocks::TQuelle*>(&b);
  if (source == nullptr) return b.Inputs[1].Source;
  for (int32_t i = 0; i < list.Count(); ++i) {
    const auto* drain = dynamic_cast<const blocks::TSenke*>(list.Get(i));
    if (drain != nullptr && blocks::SameTextNoCase(drain->BlockName, source->BlockName) &&
        blocks::LinkScopesMatch(source->Global, source->ParentIndex, drain->Global, drain->ParentIndex))
      return drain;
  }
  return nullptr;
}

// The blocks a block reads within the same step, in the order the loop search follows them.
std::vector<int32_t> SourcesOf(const TBlock& b, const TBlockList& list, const TIndexOf& indexOf) {
  std::vector<int32_t> sources;
  auto add = [&](const TBlock* source) {
    auto it = indexOf.find(source);
    if (it != indexOf.end()) sources.push_back(it->second);
  };
  if (b.TypeId == kTypeNamedSource) {
    add(DrainFollowedFrom(b, list));
  } else {
    for (int k = 1; k <= b.NumInputs && k <= model::kMaxPins; ++k) add(b.Inputs[k].Source);
  }
  return sources;
}

}  // namespace

std::vector<int32_t> FindAlgebraicLoop(const TBlockList& list) {
  const int32_t n = list.Count();
  const TIndexOf indexOf = IndexMap(list);
  std::vector<char> visited(static_cast<size_t>(n), 0), onPath(static_cast<size_t>(n), 0);
  // Every block that reads within the step: one with inputs (or a named source) and no delay.
  // Passive ones count too, so a ring through a passive block is shown when it comes first.
  auto followed = [&](int32_t i) {
    TBlock* b = list.Get(i);
    return !b->HasDelay() && (b->NumInputs > 0 || b->TypeId == kTypeNamedSource);
  };

  struct TFrame {
    int32_t Block;
    std::vector<int32_t> Sources;
    size_t Next = 0;
  };
  std::vector<TFrame> path;  // the chain being followed; each frame reads the next one
  for (int32_t start = 0; start < n; ++start) {
    if (visited[static_cast<size_t>(start)] || !followed(start)) continue;
    visited[static_cast<size_t>(start)] = 1;
    onPath[static_cast<size_t>(start)] = 1;
    path.push_back({start, SourcesOf(*list.Get(start), list, indexOf)});
    while (!path.empty()) {
      TFrame& top = path.back();
      if (top.Next == top.Sources.size()) {
        onPath[static_cast<size_t>(top.Block)] = 0;
        path.pop_back();
        continue;
      }
      const int32_t s = top.Sources[top.Next++];
      if (!followed(s)) continue;
      if (onPath[static_cast<size_t>(s)]) {
        std::vector<int32_t> loop;
        auto first = std::find_if(path.begin(), path.end(), [s](const TFrame& f) { return f.Block == s; });
        for (auto it = first; it != path.end(); ++it) loop.push_back(it->Block);
        return loop;
      }
      // A block searched to its end before leads to no loop: any loop behind it was found then.
      if (visited[static_cast<size_t>(s)]) continue;
      visited[static_cast<size_t>(s)] = 1;
      onPath[static_cast<size_t>(s)] = 1;
      path.push_back({s, SourcesOf(*list.Get(s), list, indexOf)});
    }
  }
  return {};
}

int32_t TopLevelAncestor(const TBlockList& list, int32_t index) {
  // At most Count steps, so a malformed parent chain cannot hang the walk.
  for (int32_t steps = 0; steps < list.Count(); ++steps) {
    const int32_t parent = list.Get(index)->ParentIndex;
    if (parent < 0 || parent >= list.Count()) break;
    index = parent;
  }
  return index;
}

TLoopDisplay SelectAlgebraicLoop(TBlockList& list, const std::vector<int32_t>& loop) {
  TLoopDisplay display;
  for (int32_t i = 0; i < list.Count(); ++i) list.Get(i)->Selected = false;
  bool first = true;
  for (int32_t member : loop) {
    const int32_t top = TopLevelAncestor(list, member);
    TBlock* b = list.Get(top);
    b->Selected = true;
    const TRect r = b->GetDiagramRect();
    display.LastRect = r;
    if (first) {
      display.Union = r;
      first = false;
    } else {
      display.Union = {std::min(display.Union.Left, r.Left), std::min(display.Union.Top, r.Top),
                       std::max(display.Union.Right, r.Right), std::max(display.Union.Bottom, r.Bottom)};
    }
    if (std::find(display.Selected.begin(), display.Selected.end(), top) == display.Selected.end())
      display.Selected.push_back(top);
  }
  return display;
}

TPoint LoopScrollPosition(const TLoopDisplay& display, int clientWidth, int clientHeight) {
  const TRect& u = display.Union;
  const bool fits = u.Right - u.Left <= clientWidth && u.Bottom - u.Top <= clientHeight;
  const TRect& r = fits ? u : display.LastRect;
  auto centre = [](int a, int b, int size) {
    return static_cast<int>(rtl::Round((static_cast<long double>(a) + b) / 2 - static_cast<long double>(size) / 2));
  };
  return {centre(r.Left, r.Right, clientWidth), centre(r.Top, r.Bottom, clientHeight)};
}

}  // namespace velix::shell
