#pragma once
// Elements of one kind that share a group number work as one: the first of them in the element
// list is the group's master, which owns the place on the picture (and the axes, the grid or the
// list), and the later ones are its members, which only add their data to the master's. The
// plots, tables and message lists derive from this base; an element with group -1 is alone.
#include "animation/Graph.h"
#include "foundation/NumberLists.h"

#include <cstdint>
#include <string>

namespace velix::anx {

class TGroupGraph : public TGraph {
 public:
  TGroupGraph(TPicture& window, TVariableValues& vars, const char* keyword);

  // -1 with group -1; else the index of the first earlier element of this keyword and group,
  // -1 when there is none. An element for which it is -1 is its own master.
  int FindGroupMaster() const;
  // The master's element, or this one.
  TGroupGraph& Master();
  const TGroupGraph& Master() const;
  bool IsOwnMaster() const { return FindGroupMaster() < 0; }
  // Members := the indexes of every later element of this keyword and group, in list order;
  // empty with group -1.
  void BuildMemberList();
  // The element behind Members[k] while it is still one of this group; null when the list was
  // edited after Members was built (an index no longer valid is skipped, never followed).
  TGroupGraph* Member(int k) const;
  // 1 with group -1; else the number of elements of this keyword and group from the start of
  // the list up to and with this one (the master has 1).
  int GroupPosition() const;
  // 1 with group -1; else the number of elements of this keyword and group in the whole list.
  int GroupSize() const;

  // This element's own rectangle nint(x), nint(y - h), nint(x + w), nint(y) of the values of
  // its position texts; raises EElementError when one cannot be evaluated or rounded.
  TRect OwnRect() const;

  // The master's rectangle is the selection of every element of the group.
  void DrawSelection(TCanvas& canvas) override;
  // The own rectangle for a master, (-1, -1, 0, 0) for a member (it cannot be clicked) and for
  // a position that cannot be evaluated; kept as the last bounds.
  TRect GetBounds() override;
  bool PositionIsConstant() override;
  // x and y move by the shift of the left and top edges against the last bounds; then the
  // picture repaints.
  void SetBounds(const TRect& r) override;

  int32_t Group = -1;
  std::string X, Y, W, H;
  TIntegerList Members;

 private:
  bool SameGroup(const TGraph& other) const;
  int OwnIndex() const;
};

}  // namespace velix::anx
