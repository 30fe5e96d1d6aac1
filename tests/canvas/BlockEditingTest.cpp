// Editing operations of blocks: snapping, the free-place search, deleting, wire commands and
// the popup commands by tag.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "CanvasFixture.h"
#include "model/ReadingBlocks.h"
#include "model/RecordBounds.h"
#include "shell/EditCommands.h"
#include "platform/UiServices.h"

namespace velix::model::test {
namespace {

class BlockEditing : public CanvasFixture, public ::testing::Test {};

TEST_F(BlockEditing, SnapRoundsHalvesToEvenAndKeepsAnnotations) {
  struct Case {
    int typeId, gx, gy, x, y, ex, ey;
  } cases[] = {{314, 25, 25, 37, 62, 25, 50},   {314, 25, 25, 38, 63, 50, 75},
               {314, 25, 20, 37, 31, 25, 40},   {314, 10, 10, 15, 25, 20, 20},
               {0, 25, 25, 37, 62, 37, 62}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    form.GridPitchX = c.gx;
    form.GridPitchY = c.gy;
    TBlock* b = Block(c.x, c.y, c.typeId);
    b->SnapPosition();
    EXPECT_EQ((TPoint{b->xPos, b->yPos}), (TPoint{c.ex, c.ey}));
  }
  form.SnapToGrid = false;
  TBlock* b = Block(37, 62);
  b->SnapPosition();
  EXPECT_EQ((TPoint{b->xPos, b->yPos}), (TPoint{37, 62}));
}

TEST_F(BlockEditing, FreePlaceGoesRightThenToTheNextRow) {
  TBlock* other = Block(100, 100);
  TBlock* b = Block(100, 100);
  b->FindFreePlace();
  // 100 + 72 + 10 = 182 is the first free left edge; the grid steps are 25: 100 + 4 * 25.
  EXPECT_EQ((TPoint{b->xPos, b->yPos}), (TPoint{200, 100}));
  EXPECT_EQ(b->Width, 72);
  // Near the visible right edge the search goes on at the next row, from the start column.
  canvas.ScrollX = 0;
  canvas.ViewWidth = 200;
  TBlock* c = Block(100, 100);
  c->FindFreePlace();
  EXPECT_EQ((TPoint{c->xPos, c->yPos}), (TPoint{100, 175}));
  // A text annotation needs no distance.
  canvas.ViewWidth = 1000;
  TBlock* text = Block(172, 100, 0);
  text->Width = 20;
  text->FindFreePlace();
  EXPECT_EQ((TPoint{text->xPos, text->yPos}), (TPoint{172, 100}));
  (void)other;
}

// Snapping and the free-place search never put a block beyond the record range: a grid place
// past its end gives way to the one before it, and where no free place is left inside the range
// the block stays where it is.
TEST_F(BlockEditing, PlacingKeepsTheBlockInsideTheRecordRange) {
  constexpr int kMax = kMaxRecordCoordinate;
  struct Case {
    const char* name;
    int grid;  // 0: no snapping
    int width;
    TPoint at;
    std::optional<TPoint> blocker;  // another block lying there
    TPoint expected;
  } cases[] = {
      // kMax - 51 = 536870860 rounds to 536870900 on a grid of 100; its bottom edge would be beyond.
      {"snapped past the bottom end", 100, 72, {0, kMax - 51}, std::nullopt, {0, 536870800}},
      {"snapped past the right end", 100, 20, {kMax - 19, 0}, std::nullopt, {536870800, 0}},
      // -kMax rounds to -2^29 on a grid of 64.
      {"snapped past the top end", 64, 72, {0, -kMax}, std::nullopt, {0, -536870848}},
      {"snapped past the left end", 64, 72, {-kMax, 0}, std::nullopt, {-536870848, 0}},
      {"snapped inside", 100, 72, {0, kMax - 151}, std::nullopt, {0, 536870800}},
      {"no free row left below", 0, 72, {0, kMax - 51}, TPoint{0, kMax - 51}, {0, kMax - 51}},
      {"a free row left below", 0, 72, {0, kMax - 151}, TPoint{0, kMax - 151}, {0, kMax - 76}},
  };
  canvas.ScrollX = 0;
  canvas.ViewWidth = 100;  // every step of the search goes one row down
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form.ConnList.Clear();
    form.BlockList.Clear();
    form.SnapToGrid = c.grid > 0;
    form.GridPitchX = form.GridPitchY = c.grid > 0 ? c.grid : 25;
    if (c.blocker) Block(c.blocker->X, c.blocker->Y);
    TBlock* b = Block(c.at.X, c.at.Y);
    b->Width = c.width;
    b->FindFreePlace();
    EXPECT_EQ((TPoint{b->xPos, b->yPos}), c.expected);
    EXPECT_TRUE(InRecordRange(b->Right()) && InRecordRange(b->Bottom()));
  }
}

// A change that alters what a top-level block's face shows repaints it at once: a new C-code
// mark (not the same mark again), the end of its parameter dialog, a new size. Blocks inside
// an expanded superblock have no face on the canvas.
TEST_F(BlockEditing, FaceChangesRepaintTheCanvas) {
  struct Case {
    const char* name;
    bool inner;
    std::function<void(TBlock&)> change;
    bool repainted;
  } cases[] = {
      {"new C-code mark", false, [](TBlock& b) { b.SetGenerateCode(-1); }, true},
      {"same C-code mark", false, [](TBlock& b) { b.SetGenerateCode(0); }, false},
      {"C-code mark inside a superblock", true, [](TBlock& b) { b.SetGenerateCode(1); }, false},
      {"parameters changed", false, [](TBlock& b) { b.ParametersChanged(); }, true},
      {"size from the pin count", false,
       [](TBlock& b) {
         b.NumInputs = 4;
         b.UpdateSize();
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TBlock* b = Block(100, 100);
    if (c.inner) b->ParentIndex = 0;
    const int before = host.Invalidations;
    c.change(*b);
    EXPECT_EQ(host.Invalidations > before, c.repainted);
  }
}

// A block whose face grows with its pin count moves off the block it would cover, by whole
// grid pitches to the right; with nothing in the way it stays.
TEST_F(BlockEditing, GrownFaceMovesOffItsNeighbour) {
  for (const bool neighbour : {true, false}) {
    SCOPED_TRACE(neighbour);
    form.BlockList.Clear();
    TBlock* a = Block(100, 100, 314, 2, 1);
    if (neighbour) Block(100, 170);
    a->NumInputs = 8;
    a->UpdateSize();
    EXPECT_EQ(a->Height, 18 * 8 + 13);
    // Past the neighbour's right edge (172) and its 10-pixel margin: 100 + 4 * 25.
    EXPECT_EQ((TPoint{a->xPos, a->yPos}), neighbour ? (TPoint{200, 100}) : (TPoint{100, 100}));
  }
}

// A new size always snaps the block and moves it off its neighbours, also when the face keeps
// its size (a second input still fits 52 pixels); only a block being read from a file keeps its
// stored place.
TEST_F(BlockEditing, NewSizePlacesTheBlockUnlessItIsBeingRead) {
  const struct {
    const char* name;
    int inputs;
    bool neighbour, reading;
    TPoint at;
  } cases[] = {
      {"same size, off the grid", 2, false, false, {25, 50}},
      {"same size, on a neighbour", 2, true, false, {125, 50}},
      {"grown, on a neighbour", 8, true, false, {125, 50}},
      {"same size, read from a file", 2, true, true, {37, 62}},
      {"grown, read from a file", 8, true, true, {37, 62}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    form.BlockList.Clear();
    if (c.neighbour) Block(25, 50);
    TBlock* a = Block(37, 62, 314, 1, 1);
    a->NumInputs = c.inputs;
    {
      std::optional<TReadingBlocks> reading;
      if (c.reading) reading.emplace(form);
      a->UpdateSize();
    }
    EXPECT_EQ(a->Height, std::max(18 * c.inputs + 13, 52));
    EXPECT_EQ((TPoint{a->xPos, a->yPos}), c.at);
    EXPECT_FALSE(TReadingBlocks::Active(form));
  }
}

// A face that grows at the end of the record range (more pins, a larger size) is pulled back
// inside it, snapped or not: a block whose edge lay beyond it would save a file that never opens
// again.
TEST_F(BlockEditing, AFaceGrownAtTheEndOfTheRecordRangeStaysInsideIt) {
  const struct {
    bool snap;
    int inputs, percent;
  } cases[] = {{false, 8, 100}, {true, 8, 100}, {false, 1, 200}, {true, 1, 200}, {true, 50, 150}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.inputs) + " inputs, " + std::to_string(c.percent) + "%" +
                 (c.snap ? ", snapped" : ""));
    form.BlockList.Clear();
    form.SnapToGrid = c.snap;
    TBlock* a = Block(0, 0, 314, 1, 1);
    // On the last grid place whose face still fits, right and bottom edges near the range's end.
    a->xPos = (kMaxRecordCoordinate - a->Width + 1) / 25 * 25;
    a->yPos = (kMaxRecordCoordinate - a->Height + 1) / 25 * 25;
    ASSERT_TRUE(MovedBlockFits(*a, 0, 0));
    a->NumInputs = c.inputs;
    a->SizePercent = c.percent;
    a->UpdateSize();
    EXPECT_GT(a->Height, 52);
    EXPECT_TRUE(MovedBlockFits(*a, 0, 0)) << a->Right() << " " << a->Bottom();
    // Pulled back no further than to the next grid place inside.
    EXPECT_GT(a->Right(), kMaxRecordCoordinate - 25);
    EXPECT_GT(a->Bottom(), kMaxRecordCoordinate - 25);
  }
}

TEST_F(BlockEditing, DeletingABlockClearsEveryReferenceToIt) {
  TBlock* a = Block(100, 100);
  TBlock* b = Block(300, 100, 314, 2, 1);
  TBlock* c = Block(500, 100);
  Wire(a, b, 1, 1);
  Wire(b, c);
  TBlock* sink = Block(300, 300, 314, 2, 0);
  sink->Inputs[2] = {b, 1};  // bound by name, no wire
  canvas.MouseBlock = b;
  b->DeleteFromSystem(true);
  EXPECT_EQ(form.BlockList.Count(), 3);
  EXPECT_EQ(form.ConnList.Count(), 0);
  EXPECT_EQ(c->Inputs[1].Source, nullptr);
  EXPECT_EQ(sink->Inputs[2].Source, nullptr);
  EXPECT_EQ(canvas.MouseBlock, nullptr);
  EXPECT_TRUE(form.Modified && form.RoutesDirty);
  (void)a;
}

TEST_F(BlockEditing, RoutingModeSwitchesBetweenTheAutomaticCornersAndNone) {
  TBlock* a = Block(100, 100);
  TBlock* b = Block(400, 300);
  TConnection* w = Wire(a, b);
  w->AutoRoute();
  const TRouteSegment src = w->RouteCache[3], mid = w->RouteCache[2], dst = w->RouteCache[1];
  b->SetInputRoutingMode(0, false, true);
  ASSERT_EQ(w->RoutingMode, 4);
  EXPECT_EQ(w->Points[1], (TPoint{src.xA, src.y}));
  EXPECT_EQ(w->Points[2], (TPoint{src.xA, mid.y}));
  EXPECT_EQ(w->Points[3], (TPoint{dst.xA, mid.y}));
  EXPECT_EQ(w->Points[4], (TPoint{dst.xA, dst.y}));
  EXPECT_EQ(w->Points[1].Y, 126);  // the source pin's height
  EXPECT_EQ(w->Points[4].Y, 326);  // the destination pin's height
  w->Selected = true;
  a->SetOutputRoutingMode(1, true, true);
  EXPECT_TRUE(w->IsAutomatic());
  EXPECT_FALSE(w->Selected);
  for (int k = 1; k <= kMaxRoutePoints; ++k) EXPECT_EQ(w->Points[k], (TPoint{0, 0}));
}

// A switch to manual routing takes the corners of the automatic route, whose stubs reach 15
// pixels beyond the pins: where one would lie beyond the record range, the switch is refused
// with the coordinate named, every wire and the changed flag as they were.
TEST_F(BlockEditing, ManualRoutingIsRefusedWhereACornerWouldLeaveTheRecordRange) {
  TScriptedUiServices ui;
  form.Ui = &ui;
  constexpr int kMax = kMaxRecordCoordinate;
  enum How { kInputsOfB, kOutputOfA, kPopupOfB, kPopupPinOfA, kSelectionCommand };
  struct Case {
    const char* name;
    int right;  // the right edge of the wire's source block
    How how;
    bool switches;
  } cases[] = {
      {"stub on the range's end, inputs of the block", kMax - 15, kInputsOfB, true},
      {"stub one beyond, inputs of the block", kMax - 14, kInputsOfB, false},
      {"stub one beyond, output of the block", kMax - 14, kOutputOfA, false},
      {"stub one beyond, popup command", kMax - 14, kPopupOfB, false},
      {"stub one beyond, popup command of the pin", kMax - 14, kPopupPinOfA, false},
      {"stub on the range's end, popup command of the pin", kMax - 15, kPopupPinOfA, true},
      {"stub one beyond, command on the selection", kMax - 14, kSelectionCommand, false},
      {"stub on the range's end, command on the selection", kMax - 15, kSelectionCommand, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form.ConnList.Clear();
    form.BlockList.Clear();
    TBlock* a = Block(c.right - 71, 100);
    TBlock* b = Block(400, 300);
    TBlock* near = Block(100, 500);
    TConnection* far = Wire(a, b);
    TConnection* other = Wire(near, Block(400, 600));
    form.RoutesDirty = true;
    form.Modified = false;
    const size_t boxes = ui.Boxes().size();
    switch (c.how) {
      case kInputsOfB: b->SetInputRoutingMode(0, false, true); break;
      case kOutputOfA: a->SetOutputRoutingMode(1, false, true); break;
      case kPopupOfB: b->PopupCommand(10); break;     // the inputs' routes to manual
      case kPopupPinOfA: a->PopupCommand(1101); break;  // output 1's routes to manual
      case kSelectionCommand:
        a->Selected = near->Selected = true;
        shell::SetSelectedRoutingMode(form, false, false);
        break;
    }
    EXPECT_EQ(far->IsAutomatic(), !c.switches);
    if (c.how == kSelectionCommand) {
      EXPECT_EQ(other->IsAutomatic(), !c.switches) << "switched as a whole";
    }
    if (c.switches) {
      EXPECT_EQ(far->Points[1].X, kMax);
      EXPECT_EQ(ui.Boxes().size(), boxes);
      EXPECT_EQ(form.Modified, c.how != kSelectionCommand);
    } else {
      for (int k = 1; k <= kMaxRoutePoints; ++k) EXPECT_EQ(far->Points[k], (TPoint{0, 0}));
      EXPECT_FALSE(form.Modified);
      EXPECT_EQ(ui.Boxes().size(), boxes + 1);
      const std::string shown = ui.Boxes().size() > boxes ? ui.Boxes().back().Text : "";
      EXPECT_NE(shown.find("Koordinate 536870912 außerhalb von -536870911..536870911"), std::string::npos)
          << shown;
    }
  }
  form.Ui = nullptr;
}

TEST_F(BlockEditing, SwitchingAStaleAutomaticWireToManualRoutesItFirst) {
  // A system just opened (or a block just moved) has no current route yet: the manual points
  // must come from the route the wire has now, not from an empty or old cache.
  TBlock* a = Block(100, 100);
  TBlock* b = Block(400, 300);
  TConnection* w = Wire(a, b);
  w->AutoRoute();
  b->yPos = 500;  // moved since it was routed
  form.RoutesDirty = true;
  a->SetOutputRoutingMode(0, false, true);
  ASSERT_EQ(w->RoutingMode, 4);
  EXPECT_EQ(w->Points[1].Y, 126);
  EXPECT_EQ(w->Points[4].Y, 526);
}

TEST_F(BlockEditing, PopupTagsActOnTheNamedPins) {
  struct Case {
    int tag;
    int inputsLeft;  // wires still ending at the 3-input block
  } cases[] = {{6, 0}, {699, 0}, {600, 0}, {602, 2}, {603, 2}, {650, 3}, {651, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    form.ConnList.Clear();
    form.BlockList.Clear();
    TBlock* a = Block(100, 100);
    TBlock* b = Block(300, 100, 314, 3, 1);
    Wire(a, b, 1, 1);
    Wire(a, b, 1, 2);
    Wire(a, b, 1, 3);
    form.Modified = false;
    b->PopupCommand(c.tag);
    EXPECT_EQ(form.ConnList.Count(), c.inputsLeft);
    EXPECT_EQ(b->ConnectedInputCount(), c.inputsLeft);
    EXPECT_TRUE(form.Modified);
  }
}

TEST_F(BlockEditing, PopupCommandsOfTheBlockItself) {
  TBlock* a = Block(100, 100);
  TBlock* b = Block(300, 100);
  TConnection* w = Wire(a, b);
  a->PopupCommand(1);
  EXPECT_TRUE(a->Passive);
  a->PopupCommand(2);
  EXPECT_FALSE(a->Passive);
  a->PopupCommand(3);
  EXPECT_TRUE(a->Rotated);
  a->PopupCommand(14);
  EXPECT_EQ(a->GenerateCode(), 1);
  a->PopupCommand(15);
  EXPECT_EQ(a->GenerateCode(), 0);
  // Colours: a cancelled dialog changes nothing, a confirmed one colours the output wires.
  bool confirm = false;
  canvas.ChooseColour = [&](TColor& c) {
    c = RGB(255, 0, 0);
    return confirm;
  };
  a->PopupCommand(9);
  EXPECT_EQ(w->Colour, RGB(0, 0, 255));
  confirm = true;
  a->PopupCommand(901);
  EXPECT_EQ(w->Colour, RGB(255, 0, 0));
  TBlock* shown = nullptr;
  canvas.OnShowInfo = [&](TBlock& blk) { shown = &blk; };
  b->PopupCommand(5);
  EXPECT_EQ(shown, b);
  a->PopupCommand(4);
  EXPECT_EQ(form.BlockList.Count(), 1);
  EXPECT_EQ(b->Inputs[1].Source, nullptr);
  // A text annotation is never passive.
  TBlock* text = Block(0, 0, 0);
  text->SetPassive(true);
  EXPECT_FALSE(text->Passive);
}

TEST_F(BlockEditing, SelectionIndexAndTipText) {
  TBlock* a = Block(0, 0);
  TBlock* b = Block(100, 0);
  TBlock* c = Block(200, 0);
  a->Selected = c->Selected = true;
  EXPECT_EQ(a->GetSelectionIndex(), 0);
  EXPECT_EQ(b->GetSelectionIndex(), -1);
  EXPECT_EQ(c->GetSelectionIndex(), 1);
  c->BlockName = "Regler";
  EXPECT_EQ(c->BlockTipText(), "Regler (PT1)   I:2");
  c->Exported = true;
  c->ParamIdent = 7;
  EXPECT_EQ(c->BlockTipText(), "Regler (PT1)   I:2  X  P:7");
}

}  // namespace
}  // namespace velix::model::test
