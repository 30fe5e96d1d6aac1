// The block palette without a screen: its pages, what a click or a drop inserts, the greyed
// pictures and the status indicators.
#include <gtest/gtest.h>

#include <set>

#include "CanvasFixture.h"
#include "shell/Palette.h"

namespace velix::model::test {
namespace {

// gtest builds a new fixture for each test, so whatever one test sets on the form and canvas is
// gone in the next.
class Palette : public CanvasFixture, public ::testing::Test {};

TEST_F(Palette, PagesHoldEveryBlockTypeOnceAndEachButtonMakesItsType) {
  std::set<int32_t> seen;
  size_t total = 0;
  for (int page = 0; page < shell::kPalettePages; ++page)
    for (int32_t id : shell::PaletteButtons(page)) {
      SCOPED_TRACE(id);
      EXPECT_TRUE(seen.insert(id).second) << "twice on the palette";
      // The range 301 to 424 spans 124 ids, so with 116 buttons in all, eight ids in it appear on
      // no page.
      EXPECT_GE(id, 301);
      EXPECT_LE(id, 424);
      // Each button must build a block whose TypeId equals the button's id, so no button creates
      // some other type.
      TBlock* b = form.CreateBlock(id, false, false, false, -1, false);
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b->TypeId, id);
      ++total;
    }
  EXPECT_EQ(total, 116u);
  EXPECT_EQ(shell::PaletteButtons(0).front(), 301);
  EXPECT_EQ(shell::PaletteButtons(12).back(), 402);
  // Past the last filled page, and for a negative index, the button list comes back empty rather
  // than failing, though page 13 still has a caption.
  EXPECT_TRUE(shell::PaletteButtons(13).empty());  // the favourites page
  EXPECT_TRUE(shell::PaletteButtons(14).empty());
  EXPECT_TRUE(shell::PaletteButtons(-1).empty());
  EXPECT_EQ(shell::PalettePageCaptionId(13), 1571);
}

// From the table: mode 0 inserts on a plain click only, mode 1 only in a drop that is not a drag,
// and mode 2 on a plain click; the button is draggable in modes 1 and 2 whatever the drag and drop
// flags.
TEST_F(Palette, ClickAndDropInsertAsTheBlockModeSays) {
  struct Case {
    uint8_t mode;
    bool dragging, drop;
    bool inserts, draggable;
  } cases[] = {
      {0, false, false, true, false},  {0, true, false, false, false}, {1, false, false, false, true},
      {1, false, true, true, true},    {1, true, true, false, true},   {2, false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << int(c.mode) << " dragging " << c.dragging << " drop " << c.drop);
    // The list is cleared on each pass so the count checks only this case's insert.
    form.BlockList.Clear();
    form.NewBlockMode = c.mode;
    canvas.DropInProgress = c.drop;
    TBlock* b = shell::InsertBlockFromPaletteButton(form, 314, c.dragging);
    EXPECT_EQ(b != nullptr, c.inserts);
    EXPECT_EQ(form.BlockList.Count(), c.inserts ? 1 : 0);
    EXPECT_EQ(shell::PaletteButtonDraggable(form), c.draggable);
  }
  canvas.DropInProgress = false;
}

TEST_F(Palette, DroppedToolButtonLandsSnappedAtThePointAndRefusalsAddNothing) {
  form.NewBlockMode = 1;  // drag and drop only: the drop itself inserts
  const auto drop = [&](int tag, const std::string& hint, int x, int y) {
    return canvas.DropToolButton(tag, x, y, [&](int t) { return shell::InsertDroppedToolButton(form, t, hint); });
  };
  ASSERT_TRUE(drop(314, "", 37, 62));
  const TBlock* b = form.BlockList.Get(0);
  EXPECT_EQ(b->TypeId, 314);
  // The drop point 37,62 becomes 25,50, which fits each coordinate being rounded down to a
  // multiple of 25.
  EXPECT_EQ((TPoint{b->xPos, b->yPos}), (TPoint{25, 50}));
  // Plug-in and superblock buttons are refused during a run; outside the drop, mode 1 refuses.
  form.Running = true;
  EXPECT_FALSE(drop(1500, "Rekorder|RECORDER.DLL", 100, 100));
  EXPECT_FALSE(drop(4000, "SUB.SBL", 100, 100));
  form.Running = false;
  EXPECT_EQ(shell::InsertUserDLLByToolbar(form, "Rekorder|RECORDER.DLL"), nullptr);
  EXPECT_EQ(shell::InsertSuperblockByToolbar(form, "SUB.SBL"), nullptr);
  form.ReadOnly = true;
  // Read-only refuses even an ordinary block's drop, so the block from the first drop stays the
  // only one.
  EXPECT_FALSE(drop(314, "", 300, 300));
  EXPECT_EQ(form.BlockList.Count(), 1);
}

// The cases fit one rule: a channel sum of 384 or more gives silver, so 0x808080 and 0x81FF00 (384
// each) turn silver, while 0x7F8080, 0x0080FF and 0x80FF00 (383 each) turn grey.
TEST(PaletteGrey, LightPixelsTurnSilverTheRestGrey) {
  struct Case {
    uint32_t rgb, grey;
  } cases[] = {{0xFFFFFF, 0xC0C0C0}, {0x808080, 0xC0C0C0}, {0x7F8080, 0x808080}, {0x000000, 0x808080},
               {0xFF0000, 0x808080}, {0xFFFF00, 0xC0C0C0}, {0x0080FF, 0x808080}, {0x80FF00, 0x808080}, {0x81FF00, 0xC0C0C0}};
  for (const Case& c : cases) EXPECT_EQ(shell::GreyPalettePixel(c.rgb), c.grey) << std::hex << c.rgb;
}

TEST_F(Palette, StatusIndicatorsFollowTheFormState) {
  using States = std::array<bool, 5>;
  form.AutoRouter = false;
  // Index 0 follows AutoRouter and index 1 follows Modified; the last three are on once Running, a
  // nonzero breakpoint time and StudyRunning are all set.
  EXPECT_EQ(shell::StatusIndicatorStates(form), (States{false, false, false, false, false}));
  form.AutoRouter = true;
  form.Modified = true;
  form.BreakpointTime = 0;  // no breakpoint at time 0
  EXPECT_EQ(shell::StatusIndicatorStates(form), (States{true, true, false, false, false}));
  form.Running = true;
  form.BreakpointTime = 0.5L;
  form.StudyRunning = true;
  EXPECT_EQ(shell::StatusIndicatorStates(form), (States{true, true, true, true, true}));
  EXPECT_EQ(shell::StatusIndicatorResource(0, true), "STATUS_AUTOROUTER_ON");
  EXPECT_EQ(shell::StatusIndicatorResource(3, false), "STATUS_BREAKPOINT_OFF");
  EXPECT_EQ(shell::StatusIndicatorResource(4, true), "STATUS_OPTIMIZING_ON");
  // An index past the last indicator yields an empty resource name.
  EXPECT_EQ(shell::StatusIndicatorResource(5, true), "");
}

}  // namespace
}  // namespace velix::model::test
