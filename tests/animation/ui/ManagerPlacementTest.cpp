// The window manager's stored place, as a host record brings it: applied where the window can
// take it, and taken back as edges the record's reader takes again. A record may hold any edges
// (an edited system file); a place whose sizes or far edges leave the int range keeps the window
// as it is.
#include "animation/ui/ManagerPlacement.h"

#include "tests/platform/ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <climits>

namespace velix::anx {
namespace {

TEST(ManagerPlacement, AppliedWhereItFitsAndTakenBackAsEdgesThatFit) {
  test::TestApp();
  const struct {
    int32_t Left, Top, Right, Bottom;
    bool Applied;
    QRect Window;  // left, top, width, height afterwards
  } cases[] = {
      {100, 150, 400, 450, true, {100, 150, 300, 300}},
      {0, 0, 0, 0, false, {10, 20, 200, 100}},  // left = right: no stored place
      {300, 150, 100, 450, true, {300, 150, 74, 300}},  // right < left: the window's least width
      {2147483500, 150, 2147483600, 450, true, {2147483500, 150, 100, 300}},
      {-2000000000, 150, 2000000000, 450, false, {10, 20, 200, 100}},  // width beyond int
      {100, -2000000000, 400, 2000000000, false, {10, 20, 200, 100}},
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX, false, {10, 20, 200, 100}},
      // 47 wide as stored, 74 as taken: the right edge would leave int
      {2147483600, 150, INT_MAX, 450, false, {10, 20, 200, 100}},
      {100, 2147483600, 400, INT_MAX, false, {10, 20, 200, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Left << " " << c.Top << " " << c.Right << " " << c.Bottom);
    QWidget window;
    window.setMinimumSize(74, 74);
    window.setGeometry(10, 20, 200, 100);
    TManagerPlacement stored;
    stored.Left = c.Left, stored.Top = c.Top, stored.Right = c.Right, stored.Bottom = c.Bottom;
    EXPECT_EQ(ApplyManagerPlacement(window, stored), c.Applied);
    EXPECT_EQ(QRect(window.pos(), window.size()), c.Window);
    TManagerPlacement taken;
    TakeManagerEdges(window, taken);
    EXPECT_EQ(taken.Left, c.Window.x());
    EXPECT_EQ(taken.Top, c.Window.y());
    EXPECT_EQ(int64_t{taken.Right}, int64_t{c.Window.x()} + c.Window.width());
    EXPECT_EQ(int64_t{taken.Bottom}, int64_t{c.Window.y()} + c.Window.height());
    EXPECT_GE(taken.Right, taken.Left);
  }
}

}  // namespace
}  // namespace velix::anx
