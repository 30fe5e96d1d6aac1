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
               {100, 5000, 100, 660}};
  for (const Case& c : cases) {
    TWindowData w;
    w.Left = c.Left, w.Top = c.Top;
    PullBackOntoScreen(w, 1024, 768);
    EXPECT_EQ(w.Left, c.WantLeft) << c.Left << "," << c.Top;
    EXPECT_EQ(w.Top, c.WantTop) << c.Left << "," << c.Top;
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
