// The automatic router on the worked cases, wire ordering and grouping, and the hit tests.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ModelFixture.h"
#include "model/ConnectionDrawing.h"
#include "model/Router.h"
#include "platform/RecordingCanvas.h"

using namespace velix;
using namespace velix::model;
using namespace velix::model::test;

namespace {

std::array<TRouteSegment, 3> Route(const TConnection& c) {
  return {c.RouteCache[1], c.RouteCache[2], c.RouteCache[3]};
}

using R = std::array<TRouteSegment, 3>;

}  // namespace

TEST(Router, LevelPinsGiveOneStraightSegment) {
  TMainForm form;
  TBlock* a = AddBlock(form, 100, 100);
  TBlock* b = AddBlock(form, 300, 100);
  TConnection* c = Connect(form, a, 1, b, 1);
  c->AutoRoute();
  EXPECT_EQ(Route(*c), (R{{{171, 300, 126}, {171, 171, 126}, {171, 171, 126}}}));
}

TEST(Router, BlockInTheWayGivesFiveSegmentsAroundIt) {
  TMainForm form;
  TBlock* a = AddBlock(form, 100, 100);
  TBlock* b = AddBlock(form, 300, 100);
  AddBlock(form, 200, 90, 0, 0);  // 200..271 x 90..141, the band 82..149 is blocked
  TConnection* c = Connect(form, a, 1, b, 1);
  c->AutoRoute();
  // Stubs of 15 pixels out of both pins; the middle searched alternately below and above
  // the pins in steps of 5 until it clears the band.
  EXPECT_EQ(Route(*c), (R{{{285, 300, 126}, {186, 285, 151}, {186, 171, 126}}}));
}

TEST(Router, CloseBlocksShareTheMidpointVertical) {
  TMainForm form;
  TBlock* a = AddBlock(form, 100, 100);
  TBlock* near = AddBlock(form, 191, 150);  // input pin 20 pixels right of the output pin
  TConnection* c = Connect(form, a, 1, near, 1);
  c->AutoRoute();
  EXPECT_EQ(Route(*c), (R{{{181, 191, 176}, {181, 181, 126}, {181, 171, 126}}}));
  TMainForm form2;
  TBlock* a2 = AddBlock(form2, 100, 100);
  TBlock* far = AddBlock(form2, 211, 150);  // 40 pixels: stubs instead
  TConnection* c2 = Connect(form2, a2, 1, far, 1);
  c2->AutoRoute();
  EXPECT_EQ(Route(*c2), (R{{{196, 211, 176}, {186, 196, 126}, {186, 171, 126}}}));
}

TEST(Router, RotatedBlocksRouteOutOfTheLeftEdge) {
  TMainForm form;
  TBlock* a = AddBlock(form, 300, 100);
  TBlock* b = AddBlock(form, 100, 100);
  a->Rotated = b->Rotated = true;
  TConnection* c = Connect(form, a, 1, b, 1);
  c->AutoRoute();
  // Output on a's left edge (300), input on b's right edge (171): one straight wire.
  EXPECT_EQ(Route(*c), (R{{{300, 171, 126}, {300, 300, 126}, {300, 300, 126}}}));
}

TEST(Router, WiresOfOneOutputShareTheTrunkOthersKeepAway) {
  TMainForm form;
  TBlock* a = AddBlock(form, 100, 100, 0, 2);
  TBlock* b = AddBlock(form, 400, 200, 2, 1);
  TBlock* c = AddBlock(form, 400, 300, 2, 1);
  TConnection* w1 = Connect(form, a, 1, b, 1);
  TConnection* w2 = Connect(form, a, 1, c, 1);
  TConnection* w3 = Connect(form, a, 2, c, 2);
  form.RoutesDirty = true;
  RouteConnections(form);
  // Same output: the second wire runs on the first one's vertical.
  EXPECT_EQ(w1->RouteCache[3], w2->RouteCache[3]);
  // Another output: its verticals keep at least 5 pixels from every overlapping vertical.
  for (const TConnection* other : {w1, w2}) {
    const int verticals[2][3] = {{other->RouteCache[1].xA, other->RouteCache[1].y, other->RouteCache[2].y},
                                 {other->RouteCache[3].xA, other->RouteCache[2].y, other->RouteCache[3].y}};
    const int mine[2][3] = {{w3->RouteCache[1].xA, w3->RouteCache[1].y, w3->RouteCache[2].y},
                            {w3->RouteCache[3].xA, w3->RouteCache[2].y, w3->RouteCache[3].y}};
    for (auto& v : verticals) {
      for (auto& m : mine) {
        const bool overlap = std::max(std::min(v[1], v[2]), std::min(m[1], m[2])) <=
                             std::min(std::max(v[1], v[2]), std::max(m[1], m[2]));
        if (overlap) {
          EXPECT_GE(std::abs(v[0] - m[0]), 5);
        }
      }
    }
  }
}

// The middle row search can end on y 0, the first free row above a destination drawn at a
// negative y. The first search takes 0 as the source's row; the search made after the source
// vertical was moved next to the destination pin keeps the 0 it found.
TEST(Router, AMiddleRowOfZeroIsTheSourceRowOnlyInTheFirstSearch) {
  struct Case {
    const char* name;
    int sourceX;        // source block left; its output pin is 71 further right
    bool blockers;      // blocks on the source's and destination's rows between the verticals
    R route;
  };
  // Destination input pin (500, -35), source output pin (sourceX + 71, 200).
  const Case cases[] = {
      // Source pin 10 left of the destination pin: the source vertical moves to dx + 1 and the
      // middle row is searched again; it runs on the free row 0, not through the source block.
      {"vertical moved next to the pin", 419, false, {{{485, 500, -35}, {485, 501, 0}, {501, 490, 200}}}},
      // Source pin 100 left: only the first search runs; its 0 stands for the source's row.
      {"first search only", 329, true, {{{485, 500, -35}, {415, 485, 200}, {415, 400, 200}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMainForm form;
    TBlock* dst = AddBlock(form, 500, -61);
    TBlock* src = AddBlock(form, c.sourceX, 174);
    if (c.blockers) {
      AddBlock(form, 420, 174, 0, 0);
      AddBlock(form, 420, -61, 0, 0);
    }
    TConnection* w = Connect(form, src, 1, dst, 1);
    w->AutoRoute();
    EXPECT_EQ(Route(*w), c.route);
  }
}

TEST(Router, OrderingSortsByPinDistanceAndGroupsBySource) {
  TMainForm form;
  TBlock* a = AddBlock(form, 100, 100, 0, 2);
  TBlock* far = AddBlock(form, 600, 100, 2, 1);
  TBlock* mid = AddBlock(form, 400, 300, 2, 1);
  TBlock* near = AddBlock(form, 250, 100, 2, 1);
  TConnection* cFar = Connect(form, a, 1, far, 1);   // span 429
  TConnection* cMid = Connect(form, a, 2, mid, 1);   // span 229
  TConnection* cNear = Connect(form, a, 1, near, 1);  // span 79
  TConnection* cNear2 = Connect(form, a, 2, near, 2);  // span 79, larger vertical distance
  OrderConnections(form, 4);
  EXPECT_EQ(form.ConnList.Get(0), cNear);
  EXPECT_EQ(form.ConnList.Get(1), cNear2);
  EXPECT_EQ(form.ConnList.Get(2), cMid);
  EXPECT_EQ(form.ConnList.Get(3), cFar);
  EXPECT_EQ(form.ConnDrawOrder, (std::vector<int32_t>{1, 4, 2, 3}));
}

// Routing before drawing takes the count it is given: the connections after it (a wire being
// drawn, last in the list) are neither sorted nor routed, whatever the count.
TEST(Router, RoutingBeforeDrawingTakesOnlyTheGivenCount) {
  for (const int count : {2, 1, 0}) {
    SCOPED_TRACE(count);
    TMainForm form;
    TBlock* a = AddBlock(form, 100, 100, 0, 1);
    TBlock* far = AddBlock(form, 600, 100, 1, 0);
    TBlock* near = AddBlock(form, 250, 300, 1, 0);
    TConnection* cFar = Connect(form, a, 1, far, 1);
    TConnection* cNear = Connect(form, a, 1, near, 1);
    auto* drawing = new TConnection(&form, a, 1, RGB(0, 0, 255));  // no destination yet
    form.ConnList.Add(drawing);
    form.RoutesDirty = true;
    TRecordingCanvas canvas;
    RouteAndDrawConnections(form, canvas, count, 1, false, false, 0, 0);
    EXPECT_FALSE(form.RoutesDirty);
    EXPECT_EQ(form.ConnList.Get(2), drawing);
    EXPECT_EQ(form.ConnDrawOrder.size(), static_cast<size_t>(count));
    EXPECT_EQ(drawing->RouteCache[1], TRouteSegment{});
    // Two wires: the shorter span first; fewer: the list stays as it was.
    EXPECT_EQ(form.ConnList.Get(0), count == 2 ? cNear : cFar);
  }
}

TEST(Router, ManualRouteHits) {
  TMainForm form;
  form.AutoRouter = false;
  TBlock* a = AddBlock(form, 100, 100);
  TBlock* b = AddBlock(form, 400, 300);
  Connect(form, a, 1, b, 1);  // index 0, straight manual wire (171,126) -> (400,326)
  TConnection* c = Connect(form, a, 1, b, 1);
  c->RoutingMode = 2;
  c->Points[1] = {250, 126};
  c->Points[2] = {250, 326};
  // Segment 2 of connection 1 is the vertical at x = 250.
  EXPECT_EQ(FindManualConnectionAt(form, {254, 300}), 65536 * 2 + 1);
  // The straight wire of connection 0 passes (285, 226) within 5 pixels.
  EXPECT_EQ(FindManualConnectionAt(form, {285, 228}), 65536 * 1 + 0);
  EXPECT_EQ(FindManualConnectionAt(form, {600, 600}), 0);
  EXPECT_EQ(c->RoutePointAt({252, 129}), -1);  // only while selected
  c->Selected = true;
  EXPECT_EQ(c->RoutePointAt({252, 129}), 1);
  EXPECT_EQ(c->RoutePointAt({255, 126}), -1);
  c->AutoRoute();
  EXPECT_EQ(c->RouteCache[2], (TRouteSegment{-100, -100, -100}));
}
