/*
 * Works out group relations by scanning the picture's element list on each call. An element's
 * master, position and group size all come from comparing keyword and group number with the other
 * entries, so they follow any reordering. The only stored state is Members, which BuildMemberList
 * fills and Member checks again on every lookup. Only the master reports bounds, so only it can be
 * clicked and dragged, and a selected member draws the master's rectangle.
 */
#include "animation/elements/display/GroupGraph.h"

#include "animation/Picture.h"
#include "animation/elements/display/ShapeSupport.h"

namespace velix::anx {

TGroupGraph::TGroupGraph(TPicture& window, TVariableValues& vars, const char* keyword)
    : TGraph(window, vars) {
  Keyword = keyword;
}

bool TGroupGraph::SameGroup(const TGraph& other) const {
  // The keyword test rejects most elements before the cast; the cast also rejects an element of
  // the same keyword that is not a group element.
  if (other.Keyword != Keyword) return false;
  const auto* g = dynamic_cast<const TGroupGraph*>(&other);
  return g != nullptr && g->Group == Group;
}

int TGroupGraph::OwnIndex() const {
  const int i = Window->IndexOf(*this);
  // An element not (yet) in the list stands after all others.
  return i < 0 ? static_cast<int>(Window->Elements.size()) : i;
}

int TGroupGraph::FindGroupMaster() const {
  if (Group == -1) return -1;
  const int self = OwnIndex();
  // Scanning stops before self, so the first match is the master and self never matches.
  for (int i = 0; i < self; ++i)
    if (SameGroup(*Window->Elements[static_cast<size_t>(i)])) return i;
  return -1;
}

TGroupGraph& TGroupGraph::Master() {
  const int m = FindGroupMaster();
  // The static_cast holds because SameGroup has already checked the element's dynamic type.
  return m < 0 ? *this : static_cast<TGroupGraph&>(*Window->Elements[static_cast<size_t>(m)]);
}

const TGroupGraph& TGroupGraph::Master() const { return const_cast<TGroupGraph*>(this)->Master(); }

void TGroupGraph::BuildMemberList() {
  Members.Clear();
  if (Group == -1) return;
  const int count = static_cast<int>(Window->Elements.size());
  for (int i = OwnIndex() + 1; i < count; ++i)
    if (SameGroup(*Window->Elements[static_cast<size_t>(i)])) Members.AddValue(i);
}

TGroupGraph* TGroupGraph::Member(int k) const {
  if (k < 0 || k >= Members.Count()) return nullptr;
  const int32_t i = Members.GetValue(k);
  // A stored index may have gone stale after list edits, so it is range-checked before use.
  if (i < 0 || i >= static_cast<int32_t>(Window->Elements.size())) return nullptr;
  TGraph& e = *Window->Elements[static_cast<size_t>(i)];
  if (&e == this || !SameGroup(e)) return nullptr;
  return static_cast<TGroupGraph*>(&e);
}

int TGroupGraph::GroupPosition() const {
  if (Group == -1) return 1;
  const int self = OwnIndex();
  int n = 1;
  for (int i = 0; i < self; ++i)
    if (SameGroup(*Window->Elements[static_cast<size_t>(i)])) ++n;
  return n;
}

int TGroupGraph::GroupSize() const {
  if (Group == -1) return 1;
  // An element outside the list counts itself, since the loop sees only listed elements; a listed
  // element is counted by the loop, because SameGroup matches itself.
  int n = Window->IndexOf(*this) < 0 ? 1 : 0;
  for (const auto& e : Window->Elements)
    if (SameGroup(*e)) ++n;
  return n;
}

TRect TGroupGraph::OwnRect() const {
  const long double x = CheckedValue(*this, X), y = CheckedValue(*this, Y);
  // Y is the bottom edge: x 10, y 50, w 20, h 30 give (10, 20, 30, 50).
  return {NInt(x), NInt(y - CheckedValue(*this, H)), NInt(x + CheckedValue(*this, W)), NInt(y)};
}

void TGroupGraph::DrawSelection(TCanvas& canvas) {
  try {
    SelRect = Master().OwnRect();
  } catch (const std::exception&) {
    return;
  }
  DrawSelectionFrame(canvas);
}

TRect TGroupGraph::GetBounds() {
  // Reset first, so a member and a failed evaluation both leave (-1, -1, 0, 0).
  LastBounds = {-1, -1, 0, 0};
  try {
    if (IsOwnMaster()) LastBounds = OwnRect();
  } catch (const std::exception&) {
    LastBounds = {-1, -1, 0, 0};
  }
  return LastBounds;
}

bool TGroupGraph::PositionIsConstant() { return IsPlainInteger(X) && IsPlainInteger(Y); }

void TGroupGraph::SetBounds(const TRect& r) {
  // The difference is taken in 64 bits: last Left 10 and new Left 25 shift X by 15.
  ShiftIntegerText(X, int64_t{r.Left} - LastBounds.Left);
  ShiftIntegerText(Y, int64_t{r.Top} - LastBounds.Top);
  Window->Repaint();
}

}  // namespace velix::anx
