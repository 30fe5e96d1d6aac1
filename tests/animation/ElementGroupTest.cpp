// The group rules of the plots, tables and message lists: which element is a group's master,
// its member list, each element's position and the group's size, the master's place as the
// selection and the bounds of masters and members.
#include "animation/Picture.h"
#include "animation/elements/display/GroupGraph.h"
#include "platform/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace velix::anx {
namespace {

class TKindGraph : public TGroupGraph {
 public:
  TKindGraph(TPicture& w, const char* keyword, int32_t group, int x)
      : TGroupGraph(w, w.Values, keyword) {
    Group = group;
    X = std::to_string(x);
    Y = "150";
    W = "200";
    H = "120";
  }
};

// Element list: kind, group. Two kinds share the numbers 1 without forming one group; an
// element of another class between them does not count.
struct TElement {
  const char* Keyword;
  int32_t Group;
};
const std::vector<TElement> kList = {
    {"YTPLOT", 1}, {"XYPLOT", 1}, {"YTPLOT", -1}, {"RECT", 1},   {"YTPLOT", 1},
    {"YTPLOT", 2}, {"YTPLOT", 1}, {"XYPLOT", 1},  {"YTPLOT", -1}, {"YTPLOT", 2},
};

void Fill(TPicture& p) {
  for (std::size_t i = 0; i < kList.size(); ++i) {
    if (std::string(kList[i].Keyword) == "RECT") {
      auto g = std::make_unique<TGraph>(p, p.Values);
      g->Keyword = "RECT";
      p.Add(std::move(g));
    } else {
      p.Add(std::make_unique<TKindGraph>(p, kList[i].Keyword, kList[i].Group, 10 * static_cast<int>(i)));
    }
  }
}

TGroupGraph& At(TPicture& p, int i) { return dynamic_cast<TGroupGraph&>(*p.Elements[static_cast<size_t>(i)]); }

std::vector<int> MembersOf(const TGroupGraph& g) {
  std::vector<int> m;
  for (int k = 0; k < g.Members.Count(); ++k) m.push_back(g.Members.GetValue(k));
  return m;
}

TEST(ElementGroup, MasterMembersPositionAndSizeOfEveryElement) {
  struct TCase {
    int Index;
    int Master;  // FindGroupMaster
    std::vector<int> Members;
    int Position, Size;
  };
  const TCase cases[] = {
      {0, -1, {4, 6}, 1, 3},  // first YTPLOT of group 1
      {1, -1, {7}, 1, 2},     // first XYPLOT of group 1: kinds do not mix
      {2, -1, {}, 1, 1},      // group -1 is alone, even beside another -1
      {4, 0, {6}, 2, 3},      // a member lists only the later ones
      {5, -1, {9}, 1, 2},
      {6, 0, {}, 3, 3},
      {7, 1, {}, 2, 2},
      {8, -1, {}, 1, 1},
      {9, 5, {}, 2, 2},
  };
  TPicture p;
  Fill(p);
  for (const TCase& c : cases) {
    TGroupGraph& g = At(p, c.Index);
    g.BuildMemberList();
    EXPECT_EQ(g.FindGroupMaster(), c.Master) << c.Index;
    EXPECT_EQ(g.IsOwnMaster(), c.Master < 0) << c.Index;
    EXPECT_EQ(&g.Master(), c.Master < 0 ? &g : &At(p, c.Master)) << c.Index;
    EXPECT_EQ(MembersOf(g), c.Members) << c.Index;
    EXPECT_EQ(g.GroupPosition(), c.Position) << c.Index;
    EXPECT_EQ(g.GroupSize(), c.Size) << c.Index;
  }
}

TEST(ElementGroup, MembersBuiltBeforeAnEditAreSkippedNotFollowed) {
  TPicture p;
  Fill(p);
  TGroupGraph& master = At(p, 0);
  master.BuildMemberList();
  ASSERT_NE(master.Member(0), nullptr);
  EXPECT_EQ(master.Member(0), &At(p, 4));
  EXPECT_EQ(master.Member(2), nullptr);  // beyond the list
  // The designer removes elements: index 6 no longer exists, index 4 is now another kind.
  p.Elements.erase(p.Elements.begin() + 3, p.Elements.end());
  p.Add(std::make_unique<TKindGraph>(p, "XYPLOT", 1, 0));
  EXPECT_EQ(master.Member(0), nullptr);
  EXPECT_EQ(master.Member(1), nullptr);
  master.BuildMemberList();
  EXPECT_TRUE(MembersOf(master).empty());
}

TEST(ElementGroup, BoundsSelectionAndMovingFollowTheMaster) {
  TPicture p;
  Fill(p);
  TGroupGraph& master = At(p, 0);  // x 0, y 150, w 200, h 120
  TGroupGraph& member = At(p, 4);  // x 40: its own place is never used
  master.H = "119.5";              // nint(150 - 119.5) = 30 (half to even)
  EXPECT_EQ(master.GetBounds(), (TRect{0, 30, 200, 150}));
  EXPECT_EQ(member.GetBounds(), (TRect{-1, -1, 0, 0}));
  EXPECT_EQ(member.LastBounds, (TRect{-1, -1, 0, 0}));

  TRecordingCanvas canvas;
  member.DrawSelection(canvas);
  EXPECT_EQ(member.SelRect, (TRect{0, 30, 200, 150}));
  EXPECT_FALSE(canvas.Lines().empty());

  // Moved by the designer: x and y shift with the left and top edges.
  master.SetBounds({7, 25, 207, 145});
  EXPECT_EQ(master.X, "7");
  EXPECT_EQ(master.Y, "145");
  EXPECT_TRUE(master.PositionIsConstant());

  // An expression cannot be dragged; one that cannot be evaluated gives empty bounds and no
  // selection frame.
  master.X = "I1+3";
  EXPECT_FALSE(master.PositionIsConstant());
  master.W = "3+(";
  EXPECT_EQ(master.GetBounds(), (TRect{-1, -1, 0, 0}));
  TRecordingCanvas none;
  member.DrawSelection(none);
  EXPECT_TRUE(none.Lines().empty());
}

}  // namespace
}  // namespace velix::anx
