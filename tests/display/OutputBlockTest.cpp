// The window data of output blocks: pull-back after loading, show and hide before and after
// placement, and the view's notifications.
#include "blocks/display/DigitalDisplay.h"
#include "blocks/display/TimePlot.h"
#include "tests/display/DisplayFixture.h"

namespace velix::display::test {
namespace {

TEST(OutputBlock, PullBackOntoScreen) {
  struct Case {
    int Left, Top, WantLeft, WantTop;
  } cases[] = {{2000, 300, 920, 300}, {-500, 300, -500, 300}, {924, 668, 924, 668}, {925, 669, 915, 659},
               {100, 5000, 100, 660}, {2147483647, 300, 917, 300}, {40000, 2147483600, 920, 660},
               {-2147483647 - 1, -2147483647 - 1, -2147483647 - 1, -2147483647 - 1}};
  for (const Case& c : cases) {
    TWindowData w;
    w.Left = c.Left, w.Top = c.Top;
    PullBackOntoScreen(w, 1024, 768);
    EXPECT_EQ(w.Left, c.WantLeft) << c.Left << "," << c.Top;
    EXPECT_EQ(w.Top, c.WantTop) << c.Left << "," << c.Top;
  }
}

// The window group takes any integer placement as stored: a position beyond the screen is pulled
// back after loading, one left of or above it stays, and a size the window system cannot give
// is its business.
TEST(OutputBlock, WindowGroupTakesThePlacementAsStored) {
  struct Case {
    const char* Group;  // minimised flag, Left, Top, Width, Height
    int32_t Left, Top, Width, Height;
    int32_t LoadedLeft, LoadedTop;  // after the pull-back onto 1024 x 768
  } cases[] = {
      {"0 40000 300 400 250", 40000, 300, 400, 250, 920, 300},
      {"0 -40000 -70000 400 250", -40000, -70000, 400, 250, -40000, -70000},
      {"0 600 300 -5 -1", 600, 300, -5, -1, 600, 300},
      {"0 600 300 40000 2147483647", 600, 300, 40000, 2147483647, 600, 300},
      {"0 2147483647 2147483647 400 250", 2147483647, 2147483647, 400, 250, 917, 667},
      {"0 -2147483648 -2147483648 400 250", -2147483647 - 1, -2147483647 - 1, 400, 250, -2147483647 - 1,
       -2147483647 - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Group);
    TDisplayForm f;
    auto* a = Add(f.Form, new TZeitverlauf(&f.Form));
    a->Window.Left = 600, a->Window.Top = 300, a->Window.Width = 400, a->Window.Height = 250;
    a->Window.Minimized = false;
    std::string record = RecordOf(*a);
    const size_t at = record.find("0 600 300 400 250");
    ASSERT_NE(at, std::string::npos);
    record.replace(at, 17, c.Group);
    auto* b = Add(f.Form, new TZeitverlauf(&f.Form));
    ASSERT_NO_THROW(ReadRecord(*b, record));
    EXPECT_EQ(b->Window.Left, c.Left);
    EXPECT_EQ(b->Window.Top, c.Top);
    EXPECT_EQ(b->Window.Width, c.Width);
    EXPECT_EQ(b->Window.Height, c.Height);
    b->PlaceOnDiagram(false);
    b->AfterLoad();
    EXPECT_EQ(b->Window.Left, c.LoadedLeft);
    EXPECT_EQ(b->Window.Top, c.LoadedTop);
    // What was read is what a save writes.
    EXPECT_NE(RecordOf(*b).find("0 " + std::to_string(c.LoadedLeft) + " " + std::to_string(c.LoadedTop) + " " +
                                std::to_string(c.Width) + " " + std::to_string(c.Height)),
              std::string::npos);
  }
}

// Counts what the block tells its window.
struct TCountingView : TOutputView {
  int Changes = 0, Invalidates = 0, Repaints = 0, Steps = 0;
  void WindowDataChanged() override { ++Changes; }
  void Invalidate() override { ++Invalidates; }
  void RepaintNow() override { ++Repaints; }
  void StepDone() override { ++Steps; }
};

TEST(OutputBlock, LoadRestoresStateAndShowHideNeedPlacement) {
  TDisplayForm f;
  TCountingView* view = nullptr;
  f.Env.CreateView = [&view](TOutputBlock& b) {
    auto v = std::make_unique<TCountingView>();
    view = v.get();
    b.SetView(std::move(v));
  };
  auto* a = Add(f.Form, new TDigitalDisplay(&f.Form));
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(a->Window.Minimized);
  EXPECT_EQ(a->Window.Caption, "DIGITALANZEIGE");
  EXPECT_TRUE(a->Window.FixedSize);

  a->ShowDisplayWindow();  // not placed yet: nothing happens
  EXPECT_TRUE(a->Window.Minimized);

  auto* b = Add(f.Form, new TDigitalDisplay(&f.Form));
  a->BlockName = "Anzeige";
  a->Window.Left = 2000, a->Window.Minimized = false;
  ReadRecord(*b, RecordOf(*a));
  b->PlaceOnDiagram(false);
  EXPECT_EQ(b->Window.Caption, "Anzeige");
  EXPECT_TRUE(b->Window.Minimized);  // still the creation state until AfterLoad
  const int before = view->Changes;
  b->AfterLoad();
  EXPECT_FALSE(b->Window.Minimized);
  EXPECT_EQ(b->Window.Left, 920);
  EXPECT_GT(view->Changes, before);
  b->HideDisplayWindow();
  EXPECT_TRUE(b->Window.Minimized);
}

}  // namespace
}  // namespace velix::display::test
