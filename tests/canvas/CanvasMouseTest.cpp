// Mouse editing on the canvas: rubber band, selection, moving, wiring and route points.
#include <gtest/gtest.h>

#include "CanvasFixture.h"
#include "model/RecordBounds.h"
#include "model/Router.h"

namespace velix::model::test {
namespace {

class CanvasMouse : public CanvasFixture, public ::testing::Test {};

TEST_F(CanvasMouse, RubberBandSelectsOnlyWhenWiderAndHigherThan20) {
  struct Case {
    int w, h;
    bool selects;
  } cases[] = {{20, 30, false}, {30, 20, false}, {21, 21, true}, {-21, -21, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    form.BlockList.Clear();
    TBlock* inside = Block(100, 100);
    inside->Width = 10;
    inside->Height = 10;
    TBlock* other = Block(500, 500);
    other->Selected = true;  // the mouse-down on empty canvas deselects it
    const TPoint start = c.w > 0 ? TPoint{95, 95} : TPoint{95 + 21, 95 + 21};
    Drag(start, {start.X + c.w, start.Y + c.h});
    EXPECT_EQ(inside->Selected, c.selects);
    EXPECT_FALSE(other->Selected);
    EXPECT_FALSE(canvas.RubberBandActive);
  }
}

TEST_F(CanvasMouse, RubberBandTakesOnlyBlocksWhollyInside) {
  TBlock* whole = Block(100, 100);
  TBlock* partly = Block(200, 100);
  Drag({90, 90}, {250, 200});
  EXPECT_TRUE(whole->Selected);
  EXPECT_FALSE(partly->Selected);
}

TEST_F(CanvasMouse, ClickSelectionRules) {
  TBlock* a = Block(100, 100);
  TBlock* b = Block(300, 100);
  TBlock* c = Block(500, 100);
  a->Selected = b->Selected = true;
  form.Modified = false;
  // Clicking an unselected block without Shift or Ctrl deselects the others.
  Click({520, 110});
  EXPECT_FALSE(a->Selected);
  EXPECT_FALSE(b->Selected);
  EXPECT_TRUE(c->Selected);
  // Shift and Ctrl toggle; a deselecting Shift click starts no move.
  Click({120, 110}, ssShift);
  Click({320, 110}, ssCtrl);
  EXPECT_TRUE(a->Selected && b->Selected && c->Selected);
  Down({120, 110}, ssShift);
  EXPECT_FALSE(a->Selected);
  EXPECT_FALSE(a->Dragging);
  Up({120, 110}, ssShift);
  EXPECT_FALSE(form.Modified);
}

TEST_F(CanvasMouse, DraggingABlockOfAGroupMovesTheGroupAndSnaps) {
  TBlock* a = Block(100, 100);
  TBlock* b = Block(300, 100);
  TBlock* lone = Block(100, 400);
  a->Selected = b->Selected = true;
  TConnection* w = Wire(a, b);
  w->RoutingMode = 1;
  w->Points[1] = {200, 126};
  // Moved by (37, 62): snapped each to (125, 150) and (325, 150), a move of (25, 50).
  Drag({110, 110}, {147, 172});
  EXPECT_EQ((TPoint{a->xPos, a->yPos}), (TPoint{125, 150}));
  EXPECT_EQ((TPoint{b->xPos, b->yPos}), (TPoint{325, 150}));
  EXPECT_EQ((TPoint{lone->xPos, lone->yPos}), (TPoint{100, 400}));
  EXPECT_EQ(w->Points[1], (TPoint{225, 176}));  // manual points of wires inside the group follow
  EXPECT_TRUE(form.Modified);
  EXPECT_TRUE(form.RoutesDirty);
  EXPECT_FALSE(form.MovingActive);
}

TEST_F(CanvasMouse, GroupStopsAtTheTopAndLeftBorder) {
  TBlock* a = Block(50, 50);
  TBlock* b = Block(200, 50);
  a->Selected = b->Selected = true;
  form.SnapToGrid = false;
  Down({60, 60});
  Move({40, 40});  // by (-20, -20): stays inside
  Move({0, 0});    // by (-40, -40) more: would leave the canvas, nothing moves
  EXPECT_EQ((TPoint{a->xPos, a->yPos}), (TPoint{30, 30}));
  EXPECT_EQ((TPoint{b->xPos, b->yPos}), (TPoint{180, 30}));
  Up({0, 0});
}

// Dragging moves every selected block, and at its end the manual points of the wires among
// them: a step that would put one of these places beyond the record range is not made, so the
// selection stays at the last place that fits.
TEST_F(CanvasMouse, DraggedSelectionStopsWhereAPlaceWouldLeaveTheRecordRange) {
  constexpr int kMax = kMaxRecordCoordinate;
  struct Case {
    const char* name;
    TPoint far;    // a third selected block
    TPoint point;  // the manual point of the wire from a to b
    TPoint step;   // the first step fits exactly, a second one of twice its size does not
  } cases[] = {
      {"block far right", {kMax - 71 - 5, 300}, {200, 126}, {5, 0}},
      {"block far down", {300, kMax - 51 - 5}, {200, 126}, {0, 5}},
      {"route point far right", {300, 300}, {kMax - 5, 126}, {5, 0}},
      {"route point far down", {300, 300}, {200, kMax - 5}, {0, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form.ConnList.Clear();
    form.BlockList.Clear();
    form.SnapToGrid = false;
    form.Modified = false;
    TBlock* a = Block(100, 100);
    TBlock* b = Block(400, 100);
    TBlock* far = Block(c.far.X, c.far.Y);
    TConnection* w = Wire(a, b);
    w->RoutingMode = 1;
    w->Points[1] = c.point;
    a->Selected = b->Selected = far->Selected = true;
    Down({110, 110});
    Move({110 + c.step.X, 110 + c.step.Y});
    Move({110 + 3 * c.step.X, 110 + 3 * c.step.Y});
    Up({110 + 3 * c.step.X, 110 + 3 * c.step.Y});
    EXPECT_EQ((TPoint{a->xPos, a->yPos}), (TPoint{100 + c.step.X, 100 + c.step.Y}));
    EXPECT_EQ((TPoint{b->xPos, b->yPos}), (TPoint{400 + c.step.X, 100 + c.step.Y}));
    EXPECT_EQ((TPoint{far->xPos, far->yPos}), (TPoint{c.far.X + c.step.X, c.far.Y + c.step.Y}));
    EXPECT_EQ(w->Points[1], (TPoint{c.point.X + c.step.X, c.point.Y + c.step.Y}));
    EXPECT_TRUE(form.Modified);
  }
}

TEST_F(CanvasMouse, ReadOnlySelectsButNeverMovesOrWires) {
  TBlock* a = Block(100, 100);
  TBlock* b = Block(300, 100);
  form.ReadOnly = true;
  Drag({110, 110}, {200, 200});
  EXPECT_TRUE(a->Selected);
  EXPECT_EQ((TPoint{a->xPos, a->yPos}), (TPoint{100, 100}));
  Click(OutPin(a));
  EXPECT_FALSE(form.ConnectingActive);
  EXPECT_EQ(form.ConnList.Count(), 0);
  (void)b;
}

TEST_F(CanvasMouse, WireFromOutputToInputWithTheAutorouter) {
  TBlock* a = Block(100, 100);
  TBlock* b = Block(300, 100);
  Click(OutPin(a));
  ASSERT_TRUE(form.ConnectingActive);
  EXPECT_FALSE(host.AutoPopup);
  EXPECT_EQ(canvas.RubberRect, (TRect{a->Right(), 126, a->Right(), 126}));
  Move({250, 130});
  EXPECT_EQ(host.Cursor, crAutoConnection);
  Move(InPin(b));
  EXPECT_EQ(host.Cursor, crAutoConnectionMark);
  Click(InPin(b));
  EXPECT_FALSE(form.ConnectingActive);
  ASSERT_EQ(form.ConnList.Count(), 1);
  EXPECT_EQ(b->Inputs[1].Source, a);
  EXPECT_EQ(form.ConnList.Get(0)->DestBlock, b);
  EXPECT_TRUE(form.Modified);
  EXPECT_TRUE(host.AutoPopup);
}

// A wire completed on the canvas is routed alone and drawn at the end of the list: the wires
// already there keep their places in the list and their routes, with the autorouter and
// without (a manual wire with one point).
TEST_F(CanvasMouse, ACompletedWireLeavesTheOtherWiresAsTheyAre) {
  for (const bool autoRouter : {true, false}) {
    SCOPED_TRACE(autoRouter);
    form.ConnList.Clear();
    form.BlockList.Clear();
    form.ConnDrawOrder.clear();
    form.AutoRouter = autoRouter;
    TBlock* a = Block(100, 100);
    TBlock* b = Block(700, 100);
    TBlock* c = Block(100, 250);
    TBlock* d = Block(700, 300);
    Wire(a, b);
    Wire(c, d);
    form.RoutesDirty = true;
    RouteConnections(form);
    const TConnection* first = form.ConnList.Get(0);
    const TConnection* second = form.ConnList.Get(1);
    const auto firstRoute = first->RouteCache, secondRoute = second->RouteCache;
    // A short wire, which sorting by pin distance would put first.
    TBlock* e = Block(100, 450);
    TBlock* f = Block(300, 450);
    Click(OutPin(e));
    if (!autoRouter) Click({220, 476});
    Move(InPin(f));
    Click(InPin(f));
    ASSERT_FALSE(form.ConnectingActive);
    ASSERT_EQ(form.ConnList.Count(), 3);
    EXPECT_FALSE(form.RoutesDirty);
    EXPECT_EQ(form.ConnDrawOrder, (std::vector<int32_t>{1, 2, 3}));
    RouteConnections(form);  // as the next paint does
    EXPECT_EQ(form.ConnList.Get(0), first);
    EXPECT_EQ(form.ConnList.Get(1), second);
    EXPECT_EQ(form.ConnList.Get(2)->DestBlock, f);
    EXPECT_EQ(first->RouteCache, firstRoute);
    EXPECT_EQ(second->RouteCache, secondRoute);
  }
}

TEST_F(CanvasMouse, ClickOnAWiredInputBranchesTheSameSignal) {
  TBlock* a = Block(100, 100);
  TBlock* b = Block(300, 100);
  TBlock* c = Block(300, 300);
  Wire(a, b);
  Click(InPin(b));
  ASSERT_TRUE(form.ConnectingActive);
  Move({320, 250});
  Click(InPin(c));
  EXPECT_EQ(c->Inputs[1].Source, a);
  EXPECT_EQ(form.ConnList.Count(), 2);
}

TEST_F(CanvasMouse, WireCannotEndOnAWiredInputOrItsOwnBlock) {
  TBlock* a = Block(100, 100, 314, 1, 1);
  TBlock* b = Block(300, 100);
  TBlock* c = Block(300, 300);
  Wire(c, b);
  // Without the autorouter a click no block takes is a route point of the wire.
  form.AutoRouter = false;
  form.SnapToGrid = false;
  Click(OutPin(a));
  Move({250, 130});
  Click(InPin(b));  // already wired
  Click(InPin(a));  // the wire's own source
  EXPECT_TRUE(form.ConnectingActive);
  EXPECT_EQ(form.ConnList.Get(1)->RoutingMode, 2);
  EXPECT_EQ(b->Inputs[1].Source, c);
  EXPECT_EQ(a->Inputs[1].Source, nullptr);
  canvas.ViewDblClick(InPin(a).X, InPin(a).Y);
  // With the autorouter a click on a wired input gives the unfinished wire up.
  form.AutoRouter = true;
  Click(OutPin(a));
  Move({250, 130});
  Click(InPin(b));
  EXPECT_FALSE(form.ConnectingActive);
  EXPECT_EQ(form.ConnList.Count(), 1);
  EXPECT_EQ(b->Inputs[1].Source, c);
}

// While a wire is drawn the canvas holds the mouse: a click over a block goes through the
// canvas, which offers it to the blocks and then goes on as after any click on it.
TEST_F(CanvasMouse, ClickOverABlockWhileConnectingGoesThroughTheCanvas) {
  struct Case {
    const char* name;
    bool autoRouter;
    TPoint routePoint;   // a manual point set before the last click (autorouter off)
    bool onInput;        // the last click on b's free input, else on b's face (430, 320)
    bool connecting;     // still drawing after the last click
    int wires;           // connections left
    TPoint lastPoint;    // the wire's last route point afterwards (manual cases)
  };
  // a at (100, 100), b at (400, 300): b's input pin at (402, 326).
  const Case cases[] = {
      {"autorouter, face: the wire is given up", true, {}, false, false, 0, {}},
      {"autorouter, input: the wire ends there", true, {}, true, false, 1, {}},
      {"manual, face: a route point there", false, {300, 200}, false, true, 1, {430, 320}},
      {"manual, input 6 below the point: its y snaps to the pin", false, {300, 320}, true, false, 1, {300, 326}},
      {"manual, input 10 below the point: no snap", false, {300, 316}, true, false, 1, {300, 316}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CanvasFixture f;
    TBlock* a = f.Block(100, 100);
    TBlock* b = f.Block(400, 300);
    TBlock* other = f.Block(600, 100);
    f.form.AutoRouter = c.autoRouter;
    f.Click(CanvasFixture::OutPin(a));
    if (!c.autoRouter) {
      f.Move(c.routePoint);
      f.Click(c.routePoint);
    }
    other->Selected = true;
    const TPoint last = c.onInput ? CanvasFixture::InPin(b) : TPoint{430, 320};
    f.Move(last);
    f.Down(last);
    EXPECT_EQ(f.form.ConnectingActive, c.connecting);
    EXPECT_EQ(f.form.ConnList.Count(), c.wires);
    EXPECT_EQ(b->Inputs[1].Source, c.onInput ? a : nullptr);
    // Every click deselects the blocks; one that ends the drawing starts a rubber band.
    EXPECT_FALSE(other->Selected);
    EXPECT_EQ(f.canvas.RubberBandActive, !c.connecting);
    if (!c.autoRouter) {
      const TConnection* w = f.form.ConnList.Get(0);
      EXPECT_EQ(w->Points[w->ManualPointCount()], c.lastPoint);
    }
    f.Up(last);
  }
}

TEST_F(CanvasMouse, ManualWireTakesAtMostEightPointsAndSnapsNearPoints) {
  TBlock* a = Block(100, 100);
  TBlock* b = Block(900, 600);
  form.AutoRouter = false;
  Click(OutPin(a));
  Move({300, 300});
  Click({200, 131});  // within 10 of the pin's y (126): the y is taken over
  TConnection* w = form.ConnList.Get(0);
  EXPECT_EQ(w->RoutingMode, 1);
  EXPECT_EQ(w->Points[1], (TPoint{200, 126}));
  EXPECT_EQ(host.Pointers.back(), (TPoint{200, 126}));
  for (int k = 2; k <= 9; ++k) Click({180 + 40 * k, 100 + 50 * k});
  EXPECT_EQ(w->RoutingMode, 8);  // the ninth click adds nothing
  EXPECT_EQ(w->Points[8], (TPoint{500, 500}));
  Move(InPin(b));
  Click(InPin(b));
  EXPECT_FALSE(form.ConnectingActive);
  EXPECT_EQ(b->Inputs[1].Source, a);
  EXPECT_EQ(w->RoutingMode, 8);
}

TEST_F(CanvasMouse, DoubleClickGivesAManualWireUp) {
  TBlock* a = Block(100, 100);
  form.AutoRouter = false;
  Click(OutPin(a));
  Click({300, 300});
  canvas.ViewDblClick(300, 300);
  EXPECT_FALSE(form.ConnectingActive);
  EXPECT_EQ(form.ConnList.Count(), 0);
}

TEST_F(CanvasMouse, RoutePointReleasedWithShiftOrCtrlSnapsToTheFiveGrid) {
  struct Case {
    unsigned shift;
    TPoint expected;
  } cases[] = {{ssShift, {126, 46}}, {ssCtrl, {126, 46}}, {0, {123, 47}},
               {ssShift | ssCtrl, {123, 47}}};
  TBlock* a = Block(0, 0);
  TBlock* b = Block(400, 200);
  TConnection* w = Wire(a, b);
  for (const Case& c : cases) {
    w->RoutingMode = 2;
    w->Points[1] = {200, 26};
    w->Points[2] = {200, 226};
    w->Selected = true;
    Down({202, 24});
    ASSERT_TRUE(canvas.DraggingRoutePoint);
    EXPECT_EQ(canvas.DragPointIndex, 1);
    EXPECT_EQ(canvas.PrevPoint, (TPoint{a->Right(), 26}));  // the source pin
    EXPECT_EQ(canvas.NextPoint, (TPoint{200, 226}));
    Move({123, 47}, c.shift);
    Up({123, 47}, c.shift);
    EXPECT_EQ(w->Points[1], c.expected);
    EXPECT_FALSE(canvas.DraggingRoutePoint);
  }
}

TEST_F(CanvasMouse, DoubleClickInsertsAPointProjectedOntoTheSegment) {
  TBlock* a = Block(0, 0);
  TBlock* b = Block(400, 300);
  TConnection* w = Wire(a, b);
  w->RoutingMode = 2;
  w->Points[1] = {100, 26};
  w->Points[2] = {300, 226};  // segment 2 runs from (100, 26) to (300, 226), slope 1
  Down({150, 81});            // 5 px below the line
  EXPECT_TRUE(w->Selected);
  Up({150, 81});
  canvas.ViewDblClick(150, 81);
  EXPECT_EQ(w->RoutingMode, 3);
  EXPECT_EQ(w->Points[1], (TPoint{100, 26}));
  EXPECT_EQ(w->Points[2], (TPoint{150, 76}));
  EXPECT_EQ(w->Points[3], (TPoint{300, 226}));
  EXPECT_TRUE(form.Modified);
  // On a vertical segment the point keeps the segment's x.
  w->RoutingMode = 2;
  w->Points[2] = {100, 226};
  Down({104, 150});
  Up({104, 150});
  canvas.ViewDblClick(104, 150);
  EXPECT_EQ(w->Points[2], (TPoint{100, 150}));
  // With eight points nothing is added, yet the wire is selected and the system modified.
  w->RoutingMode = 8;
  for (int k = 1; k <= 8; ++k) w->Points[k] = {100 + 10 * k, 26};
  w->Selected = false;
  form.Modified = false;
  Down({125, 27});
  Up({125, 27});
  canvas.ViewDblClick(125, 27);
  EXPECT_EQ(w->RoutingMode, 8);
  EXPECT_TRUE(w->Selected);
  EXPECT_TRUE(form.Modified);
}

TEST_F(CanvasMouse, PasteAndTextModesTakeTheNextClick) {
  Block(100, 100);
  std::vector<TPoint> pastes, texts;
  canvas.OnPaste = [&](TPoint p) { pastes.push_back(p); };
  canvas.OnInsertText = [&](TPoint p) { texts.push_back(p); };
  canvas.PasteMode = true;
  Move({110, 110});
  EXPECT_EQ(host.Cursor, crPaste);
  Click({110, 110});  // over a block: still the paste point
  canvas.TextInsertMode = true;
  Move({5, 7});
  EXPECT_EQ(host.Cursor, crTextInsert);
  Click({5, 7});
  Click({9, 9});
  EXPECT_EQ(pastes, std::vector<TPoint>{(TPoint{110, 110})});
  EXPECT_EQ(texts, std::vector<TPoint>{(TPoint{5, 7})});
  EXPECT_FALSE(canvas.PasteMode || canvas.TextInsertMode);
}

TEST_F(CanvasMouse, AutoScrollStepsBySpeedAtTheEdges) {
  form.ScrollSpeed = 1;
  canvas.ScrollX = 100;
  canvas.ScrollY = 100;
  EXPECT_FALSE(canvas.AutoScroll(500, 500, false));
  EXPECT_TRUE(canvas.AutoScroll(100 + 1000 - 20, 500, false));
  EXPECT_EQ(canvas.ScrollX, 105);
  EXPECT_TRUE(canvas.AutoScroll(500, 105, true));
  EXPECT_EQ(canvas.ScrollY, 90);
  canvas.ScrollX = 0;
  EXPECT_TRUE(canvas.AutoScroll(2, 500, false));  // at the left end: outside, nothing to scroll
  EXPECT_EQ(canvas.ScrollX, 0);
  EXPECT_EQ(host.Scrolls, 2);
  // The pointer is put back where it is on the screen: the same distance from the edge, in
  // the diagram moved on by the scroll.
  EXPECT_EQ(host.Pointers, (std::vector<TPoint>{{1085, 500}, {500, 95}, {2, 500}}));
}

// A new block starts in the visible part: its position counts from the view's corner. Blocks
// of an expanded superblock are not on the diagram and keep theirs.
TEST_F(CanvasMouse, NewBlocksStartInTheVisiblePart) {
  canvas.ScrollX = 3000;
  canvas.ScrollY = 2000;
  TBlock top(&form, "PT1", 314, 1, 1, 25, 25, 72, 52, false, -1);
  EXPECT_EQ(top.xPos, 3025);
  EXPECT_EQ(top.yPos, 2025);
  TBlock inner(&form, "PT1", 314, 1, 1, 25, 25, 72, 52, false, 0);
  EXPECT_EQ(inner.xPos, 25);
  EXPECT_EQ(inner.yPos, 25);
}

// The pointer shows a cross-hair over a block and the arrow over the empty canvas.
TEST_F(CanvasMouse, CrossHairOverABlock) {
  Block(100, 100);
  Move({130, 120});
  EXPECT_EQ(host.Cursor, crBlock);
  Move({600, 500});
  EXPECT_EQ(host.Cursor, crDefault);
}

// With the autorouter, a click on empty canvas gives the wire up and starts a rubber band there.
TEST_F(CanvasMouse, ClickOnEmptyCanvasWhileConnectingStartsARubberBand) {
  TBlock* a = Block(100, 100);
  Click(OutPin(a));
  ASSERT_TRUE(form.ConnectingActive);
  Down({600, 500});
  EXPECT_FALSE(form.ConnectingActive);
  EXPECT_EQ(form.ConnList.Count(), 0);
  EXPECT_TRUE(canvas.RubberBandActive);
  EXPECT_EQ(canvas.RubberRect, (TRect{600, 500, 600, 500}));
}

TEST_F(CanvasMouse, AutoScrollRepeatsWhileThePointerRestsAtAnEdge) {
  // A fresh form scrolls at the slowest speed, not at none. Clock: 1000 ticks a second.
  ASSERT_EQ(form.ScrollSpeed, 1);
  Down({100, 100});
  Move({995, 400});  // rubber band reaching the right edge of the 1000-wide viewport
  EXPECT_EQ(canvas.ScrollX, 5);
  ASSERT_TRUE(canvas.AutoScrollArmed());
  EXPECT_TRUE(canvas.AutoScrollTick(1000, 1000));  // first tick: the interval starts
  EXPECT_TRUE(canvas.AutoScrollTick(1039, 1000));
  EXPECT_EQ(canvas.ScrollX, 5);
  EXPECT_TRUE(canvas.AutoScrollTick(1040, 1000));  // repeated at the same viewport place
  EXPECT_EQ(canvas.ScrollX, 10);
  EXPECT_EQ(canvas.RubberRect.Right, 995 + 5);
  EXPECT_TRUE(canvas.AutoScrollTick(1080, 1000));
  EXPECT_EQ(canvas.ScrollX, 15);
  EXPECT_EQ(canvas.RubberRect.Right, 995 + 10);
  // Back inside the viewport: the repeats end.
  Move({500, 400});
  EXPECT_FALSE(canvas.AutoScrollTick(2000, 1000));
  EXPECT_EQ(canvas.ScrollX, 15);
  // At the far end nothing more scrolls, so nothing repeats; the button's release ends it too.
  canvas.ScrollX = kCanvasSize - canvas.ViewWidth;
  Move({canvas.ScrollX + 995, 400});
  EXPECT_FALSE(canvas.AutoScrollArmed());
  canvas.ScrollX = 0;
  Move({995, 400});
  ASSERT_TRUE(canvas.AutoScrollArmed());
  Up({995, 400});
  EXPECT_FALSE(canvas.AutoScrollTick(5000, 1000));
}

TEST_F(CanvasMouse, DropPlacesTheNewBlockSnapped) {
  const bool ok = canvas.DropToolButton(314, 37, 62, [&](int tag) {
    Block(0, 0, tag);
    return true;
  });
  ASSERT_TRUE(ok);
  const TBlock* b = form.BlockList.Get(0);
  EXPECT_EQ((TPoint{b->xPos, b->yPos}), (TPoint{25, 50}));
  EXPECT_FALSE(canvas.DropInProgress);
}

}  // namespace
}  // namespace velix::model::test
