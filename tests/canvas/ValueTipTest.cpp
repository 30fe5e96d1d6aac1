// Pin hints and the pin tool-tip window: which text shows where, when the window is pinned to
// a block, and when it is left alone.
#include <gtest/gtest.h>

#include "CanvasFixture.h"
#include "model/ToolTipWindow.h"

namespace velix::model::test {
namespace {

// Text extent: 6 pixels a character, 13 high.
class TRecordingTipScreen : public TToolTipScreen {
 public:
  TPoint TextExtent(const std::string& text) override { return {6 * static_cast<int>(text.size()), 13}; }
  void SetSize(int w, int h) override {
    Size = {w, h};
    ++Resizes;
  }
  void PaintText(const std::string& text) override { Painted.push_back(text); }
  TPoint CursorPos() override { return Cursor; }
  void MoveTo(TPoint p) override { Moves.push_back(p); }
  void ShowNoActivate() override { Shown = true; }
  void Hide() override { Shown = false; }

  TPoint Size, Cursor{400, 300};
  int Resizes = 0;
  std::vector<std::string> Painted;
  std::vector<TPoint> Moves;
  bool Shown = false;
};

class ValueTip : public CanvasFixture, public ::testing::Test {
 protected:
  ValueTip() : tip(&screen) {
    canvas.TipWindow = &tip;
    src = Block(100, 100);
    dst = Block(300, 100, 314, 2, 1);
    Wire(src, dst);
    src->Outputs[1] = 1.5L;
    dst->Outputs[1] = -0.25L;
  }
  // Sets the pointer over the canvas and refreshes every block as a run step does.
  void Step(TPoint pointer) {
    host.Pointer = pointer;
    host.PointerInside = true;
    for (int b = 0; b < form.BlockList.Count(); ++b) canvas.RefreshAfterStep(*form.BlockList.Get(b));
  }
  static TPoint In(const TBlock* b, int i) { return {b->xPos + 2, b->yPos + b->InputPinY(i)}; }
  static TPoint Header(const TBlock* b) { return {b->xPos + 36, b->yPos + 4}; }
  static TPoint Face(const TBlock* b) { return {b->xPos + 36, b->yPos + 40}; }

  TRecordingTipScreen screen;
  TVeToolTipWnd tip;
  TBlock *src = nullptr, *dst = nullptr;
};

TEST_F(ValueTip, HoverOutsideALiveRunShowsTheOrdinaryHint) {
  const TPoint freeInput = In(dst, 2);
  struct Case {
    const char* where;
    bool running, paused;
    TPoint p;
    const char* hint;
    bool shown;
  } cases[] = {
      {"wired input", false, false, In(dst, 1), "1.5", true},
      {"output", false, false, OutPin(dst), "-0.25", true},
      {"free input", false, false, freeInput, "", false},
      {"header", false, false, Header(src), "B0 (PT1)   I:0", true},
      {"face", false, false, Face(src), "", false},
      {"output, paused run", true, true, OutPin(src), "1.5", true},
      {"output, live run", true, false, OutPin(src), "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    form.Running = c.running;
    form.Paused = c.paused;
    host.Hint = "stale";
    host.HintShown = true;
    Move(c.p);
    EXPECT_EQ(host.HintShown, c.shown);
    if (c.shown) {
      EXPECT_EQ(host.Hint, c.hint);
    }
    EXPECT_FALSE(tip.Visible);  // the tip window belongs to the run's refresh
  }
  // Moving on to empty canvas takes the hint away.
  form.Running = false;
  Move(OutPin(src));
  Move({700, 700});
  EXPECT_FALSE(host.HintShown);
}

TEST_F(ValueTip, LiveRunPinsTheWindowToTheBlockUnderThePointer) {
  form.Running = true;
  form.ToolTipOutput = true;
  Step(OutPin(src));
  EXPECT_TRUE(tip.Visible);
  EXPECT_EQ(tip.PinnedBlock, 0);
  EXPECT_EQ(tip.CurrentText, "      1.500000");
  ASSERT_EQ(screen.Moves.size(), 1u);
  EXPECT_EQ(screen.Moves[0], (TPoint{400, 310}));  // 10 pixels below the pointer
  // The pinned block alone updates the window; its new value shows, no new placement.
  src->Outputs[1] = 2;
  Step(OutPin(src));
  EXPECT_EQ(tip.CurrentText, "      2.000000");
  EXPECT_EQ(screen.Moves.size(), 1u);
  EXPECT_TRUE(tip.Visible);
  // The wired input of the other block shows its source's value once the pointer moves there.
  Step(In(dst, 1));
  EXPECT_EQ(tip.PinnedBlock, 1);
  EXPECT_EQ(tip.CurrentText, "      2.000000");
  Step(Header(dst));
  EXPECT_EQ(tip.CurrentText, "B1 (PT1)   I:1");
  // The pointer on the free input: the window goes and follows the mouse again.
  Step(In(dst, 2));
  EXPECT_FALSE(tip.Visible);
  EXPECT_EQ(tip.PinnedBlock, -1);
  EXPECT_EQ(tip.CurrentText, "");
}

TEST_F(ValueTip, RefreshLeavesTheWindowAloneWhenNotAsked) {
  struct Case {
    const char* what;
    bool toolTipOutput, pointerInside, showing;
    int parent;
  } cases[] = {{"tip output off", false, true, true, -1},
               {"pointer off the canvas", true, false, true, -1},
               {"canvas not on the screen", true, true, false, -1},
               {"block inside a superblock", true, true, true, 0}};
  form.Running = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form.ToolTipOutput = c.toolTipOutput;
    host.Showing = c.showing;
    src->ParentIndex = c.parent;
    host.Pointer = OutPin(src);
    host.PointerInside = c.pointerInside;
    canvas.RefreshAfterStep(*src);
    EXPECT_FALSE(tip.Visible);
    EXPECT_EQ(tip.PinnedBlock, -1);
  }
  src->ParentIndex = -1;
  host.Showing = true;
  // The header value is repainted after each step only while it is shown, and only on a
  // canvas that is on the screen.
  form.ShowValueInTitle = true;
  host.Invalidations = 0;
  canvas.RefreshAfterStep(*src);
  EXPECT_EQ(host.Invalidations, 1);
  host.Showing = false;
  canvas.RefreshAfterStep(*src);
  EXPECT_EQ(host.Invalidations, 1);
  host.Showing = true;
  form.ShowValueInTitle = false;
  canvas.RefreshAfterStep(*src);
  EXPECT_EQ(host.Invalidations, 1);
}

TEST_F(ValueTip, EmptyCanvasMoveHidesAndDeletingThePinnedBlockReleasesIt) {
  form.Running = true;
  form.ToolTipOutput = true;
  Step(OutPin(dst));
  ASSERT_EQ(tip.PinnedBlock, 1);
  Move({700, 700});
  EXPECT_FALSE(tip.Visible);
  EXPECT_FALSE(screen.Shown);
  EXPECT_EQ(tip.PinnedBlock, 1);  // hiding keeps the pin; the next refresh decides
  form.Running = false;
  src->DeleteFromSystem(true);  // dst becomes block 0: the old pin would name nothing
  EXPECT_EQ(tip.PinnedBlock, -1);
}

TEST_F(ValueTip, WindowSizeIsTextPlusMarginsAndSameTextIsLeftAlone) {
  tip.ShowText("123456789012");
  EXPECT_EQ((TPoint{tip.Width, tip.Height}), (TPoint{6 * 12 + 4, 13 + 6}));
  EXPECT_EQ(screen.Size, (TPoint{76, 19}));
  tip.ShowText("123456789012");
  EXPECT_EQ(screen.Resizes, 1);
  EXPECT_EQ(screen.Painted.size(), 1u);
  tip.ShowText("1");
  EXPECT_EQ(screen.Size, (TPoint{10, 19}));
  EXPECT_EQ(screen.Painted.size(), 2u);
}

}  // namespace
}  // namespace velix::model::test
