// Tool windows without widgets: snapping to the editor window, the marker memory grid text,
// its caret and typing rules, and the red marks of program writes.
#include <gtest/gtest.h>

#include <stdexcept>

#include "plc/editor/BinaryGrid.h"
#include "plc/editor/DockSnap.h"
#include "plc/editor/MemoryView.h"
#include "plc/engine/MemoryArea.h"

namespace velix::plc::editor {
namespace {

const DockRect kOwner{100, 100, 500, 400};  // the editor window

TEST(DockSnap, ContactFlagsAndOffsets) {
  struct Case {
    const char* what;
    DockRect window;
    int32_t state;
    int dx, dy;
  };
  const Case cases[] = {
      {"5 px right of the right edge", {505, 150, 605, 250}, 0x004, -5, 0},
      {"right edge, tops 3 px apart", {503, 103, 603, 203}, 0x004 | 0x040, -3, -3},
      {"right edge, bottoms 2 px apart", {498, 302, 598, 402}, 0x004 | 0x080, 2, -2},
      {"below, lefts 4 px apart", {104, 406, 204, 506}, 0x008 | 0x400, -4, -6},
      {"below, rights 1 px apart", {401, 395, 501, 495}, 0x008 | 0x800, -1, 5},
      {"left of the left edge", {0, 200, 95, 300}, 0x002, 5, 0},
      {"left, tops aligned", {0, 100, 102, 200}, 0x002 | 0x010, -2, 0},
      {"left, bottoms aligned", {0, 305, 96, 405}, 0x002 | 0x020, 4, -5},
      {"above, lefts aligned", {98, 0, 198, 93}, 0x001 | 0x100, 2, 7},
      {"above, rights aligned", {300, 0, 507, 108}, 0x001 | 0x200, -7, -8},
      {"inside without an edge", {200, 200, 300, 300}, 0x100, 0, 0},
      {"far away", {700, 700, 800, 800}, 0, 0, 0},
      {"edge near but rows apart", {505, 450, 605, 550}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const DockContact got = ComputeDockContact(c.window, kOwner);
    EXPECT_EQ(got.state, c.state) << c.what;
    EXPECT_EQ(got.dx, c.dx) << c.what;
    EXPECT_EQ(got.dy, c.dy) << c.what;
  }
}

TEST(DockSnap, DraggedNearTheRightEdgeSnapsFlushAndFollows) {
  TDockGeometry dock;
  dock.BeginMove({530, 160}, {505, 150});  // the mouse holds the window 25/10 from its corner
  const DockRect snapped = dock.Moving({505, 150, 605, 250}, kOwner, {530, 160});
  EXPECT_EQ(snapped, (DockRect{500, 150, 600, 250}));
  EXPECT_EQ(dock.State(), 0x004);
  // The editor moves 30 right and 20 down, then grows 50 wider: the window stays on its edge.
  DockRect w = dock.FollowOwner(snapped, kOwner.Moved(30, 20));
  EXPECT_EQ(w, (DockRect{530, 170, 630, 270}));
  w = dock.FollowOwner(w, {130, 120, 580, 420});
  EXPECT_EQ(w, (DockRect{580, 170, 680, 270}));
  // A free window does not follow.
  TDockGeometry free;
  EXPECT_EQ(free.FollowOwner(w, kOwner), w);
}

TEST(DockSnap, SnapIsAbandonedWhenTheMouseWouldSlipAway) {
  TDockGeometry dock;
  dock.BeginMove({510, 160}, {505, 150});  // grab offset 5
  // The window lands 8 px right of the edge, snap would move it 8 left: offset 13, still held.
  EXPECT_EQ(dock.Moving({508, 150, 608, 250}, kOwner, {513, 160}).left, 500);
  // A grab offset of 30 and a snap that puts the window 9 px under the mouse's old grip: kept.
  TDockGeometry far;
  far.BeginMove({540, 160}, {510, 150});
  const DockRect p{491, 150, 591, 250};  // left 9 left of the edge: snaps right by 9
  EXPECT_EQ(far.Moving(p, kOwner, {521, 160}).left, 500);
  // Snapping by 9 when the mouse sits only 9 from the corner but was grabbed at 35: abandoned.
  TDockGeometry slip;
  slip.BeginMove({545, 160}, {510, 150});
  const DockRect moved = slip.Moving({491, 150, 591, 250}, kOwner, {500, 160});
  EXPECT_EQ(moved.left, 491 + 0 - 35);  // the kept copy moved by (offset 0 - grab 35)
}

TEST(DockSnap, ResizingMovesOnlyTheDraggedEdge) {
  TDockGeometry dock;
  // Growing the right edge to 96 px left of the owner: the right edge snaps on, the left stays.
  EXPECT_EQ(dock.Sizing({0, 200, 96, 300}, kOwner), (DockRect{0, 200, 100, 300}));
  // The left edge dragged to 4 px beyond the owner's right edge snaps back by 4.
  EXPECT_EQ(dock.Sizing({504, 200, 700, 300}, kOwner), (DockRect{500, 200, 700, 300}));
}

TEST(BinaryGrid, LabelsAndBytesPerLine) {
  EXPECT_EQ(MemoryLabelFormat(20), "MB %2d");
  EXPECT_EQ(MemoryLabelFormat(256), "MB %3d");
  uint8_t bytes[20] = {0x81, 0x0F};
  TBinaryEdit grid(MemoryLabelFormat(20), 0, 4);
  grid.Add(bytes, 20);
  ASSERT_EQ(grid.LineCount(), 5);
  EXPECT_EQ(grid.LineText(0), "MB  0 10000001 00001111 00000000 00000000");
  EXPECT_EQ(grid.LineText(1).substr(0, 6), "MB  4 ");
  EXPECT_EQ(grid.LabelLength(), 6);
  grid.Clear();
  grid.SetDisplayMode(1);
  grid.Add(bytes, 20);
  EXPECT_EQ(grid.LineText(0), "MB  0 81 0F 00 00");
  EXPECT_THROW(grid.Add(bytes, 3), std::invalid_argument);
  struct Fit {
    int cells, size, perLine;
  };
  for (const Fit f : {Fit{7, 20, 4}, Fit{5, 20, 4}, Fit{3, 20, 2}, Fit{1, 20, 1}, Fit{0, 20, 1}, Fit{9, 20, 4},
                      Fit{9, 24, 8}, Fit{16, 20, 4}})
    EXPECT_EQ(BytesPerLineFor(f.cells, f.size), f.perLine) << f.cells << " cells, " << f.size << " bytes";
}

TEST(BinaryGrid, ShownBytesAndBitsWithTheirRangeChecks) {
  uint8_t bytes[8] = {};
  TBinaryEdit grid("MB %2d", 0, 4);
  EXPECT_THROW(grid.GetByte(0), std::out_of_range);
  EXPECT_NO_THROW(grid.SetByte(0, 1));  // no lines: nothing
  EXPECT_THROW(grid.SetBit(0, 1, true), std::out_of_range);
  grid.Add(bytes, 8);
  grid.SetByte(5, 0xA5);
  EXPECT_EQ(grid.GetByte(5), 0xA5);
  grid.SetBit(6, 7, true);
  EXPECT_EQ(grid.LineText(1), "MB  4 00000000 10100101 10000000 00000000");
  EXPECT_EQ(grid.ColourAt(1, 24), TBinaryEdit::kRed);  // the one digit written
  EXPECT_EQ(grid.ColourAt(1, 25), TBinaryEdit::kBlack);
  EXPECT_THROW(grid.GetByte(8), std::out_of_range);
  EXPECT_THROW(grid.SetByte(-1, 0), std::out_of_range);
  // Base 16 rewrites only the digit holding the bit.
  grid.Clear();
  grid.SetDisplayMode(1);
  grid.Add(bytes, 8);
  grid.SetByte(1, 0x3C);
  grid.SetBit(1, 0, true);
  grid.SetBit(1, 7, true);
  EXPECT_EQ(grid.GetByte(1), 0xBD);
}

TEST(BinaryGrid, TypingOverwritesAndReportsOnlyRealChanges) {
  uint8_t bytes[8] = {0x01};
  TBinaryEdit grid("MB %2d", 0, 4);
  grid.Add(bytes, 8);
  std::vector<std::pair<int, int>> changes;
  grid.OnByteChanged = [&](uint8_t v, int i) { changes.emplace_back(i, v); };
  grid.SetCaret(0, 13);  // the last digit of byte 0, a "1"
  EXPECT_TRUE(grid.Type('1'));
  EXPECT_TRUE(changes.empty()) << "1 over 1 is no change";
  EXPECT_EQ(grid.CaretColumn(), 15) << "the separator blank is skipped";
  grid.SetCaret(0, 6);
  EXPECT_FALSE(grid.Type('2'));  // not a base-2 digit
  EXPECT_EQ(grid.LineText(0).substr(6, 8), "00000001");
  EXPECT_TRUE(grid.Type('1'));
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0], (std::pair<int, int>{0, 0x81}));
  // The caret never reaches the label or the line's end; navigation stops at the edges.
  grid.SetCaret(1, 0);
  EXPECT_EQ(grid.CaretColumn(), 6);
  EXPECT_FALSE(grid.Key(GridKey::Left));
  EXPECT_FALSE(grid.Key(GridKey::Down));
  EXPECT_TRUE(grid.Key(GridKey::Up));
  EXPECT_EQ(grid.CaretLine(), 0);
  grid.Key(GridKey::End);
  EXPECT_EQ(grid.CaretColumn(), grid.LineLength() - 2);
  EXPECT_FALSE(grid.Key(GridKey::Right));
  EXPECT_FALSE(grid.Key(GridKey::Insert));
  // Stepping left over a separator lands on the previous cell's last digit.
  grid.SetCaret(0, 15);
  grid.Key(GridKey::Left);
  EXPECT_EQ(grid.CaretColumn(), 13);
  // Base 16 takes lower-case digits upper-cased.
  grid.Clear();
  grid.SetDisplayMode(1);
  grid.Add(bytes, 8);
  grid.SetCaret(0, 6);
  EXPECT_TRUE(grid.Type('a'));
  EXPECT_EQ(grid.LineText(0).substr(6, 2), "A1");
  EXPECT_FALSE(grid.Type('g'));
}


// PageUp and PageDown move the caret by the lines a page shows, stop at the first and last
// line and keep the caret's column.
TEST(BinaryGrid, PageKeysMoveByThePageAndStopAtTheEnds) {
  uint8_t bytes[40] = {};
  TBinaryEdit grid("MB %2d", 0, 4);
  grid.Add(bytes, 40);  // lines 0..9
  grid.SetPageLines(3);
  grid.SetCaret(0, 15);  // byte 1's first digit
  const struct {
    GridKey Key;
    int Line;
  } presses[] = {{GridKey::PageDown, 3}, {GridKey::PageDown, 6}, {GridKey::PageDown, 9},
                 {GridKey::PageDown, 9}, {GridKey::PageUp, 6},   {GridKey::PageUp, 3},
                 {GridKey::PageUp, 0},   {GridKey::PageUp, 0}};
  for (const auto& p : presses) {
    EXPECT_TRUE(grid.Key(p.Key));
    EXPECT_EQ(grid.CaretLine(), p.Line);
    EXPECT_EQ(grid.CaretColumn(), 15);
  }
  grid.SetPageLines(0);  // a window lower than a line still moves by one
  EXPECT_TRUE(grid.Key(GridKey::PageDown));
  EXPECT_EQ(grid.CaretLine(), 1);
}
TEST(MemoryView, ProgramWritesAreRedUntilTheAreaClears) {
  TSPS_Memory_Class area;
  area.SetSize(20);
  TMemoryView view(area, MemoryLabelFormat(20));
  TBinaryEdit& grid = view.Grid();
  ASSERT_EQ(grid.LineCount(), 5);
  auto redDigits = [&] {
    std::string red;
    for (int l = 0; l < grid.LineCount(); ++l)
      for (int c = 0; c < static_cast<int>(grid.LineText(l).size()); ++c)
        if (grid.ColourAt(l, c) == TBinaryEdit::kRed) red += std::to_string(l) + ":" + std::to_string(c) + " ";
    return red;
  };
  // %MX0.3 set: only that digit (bit 3 of byte 0 is the fifth digit) turns red.
  area.Memory()[0] = 0x08;
  view.ShowRange(3, 3);
  EXPECT_EQ(redDigits(), "0:10 ");
  EXPECT_EQ(grid.GetByte(0), 0x08);
  // Bits 3..19: bits 3-7 of byte 0, byte 1 whole, bits 0-3 of byte 2.
  area.Memory()[1] = 0xFF;
  area.Memory()[2] = 0xFF;
  view.ShowRange(3, 19);
  EXPECT_EQ(grid.LineText(0).substr(6, 26), "00001000 11111111 00001111");
  // Clearing the area shows everything in black.
  area.Clear();
  EXPECT_EQ(redDigits(), "");
  EXPECT_EQ(grid.GetByte(1), 0);
}

TEST(MemoryView, TypedBytesReachTheAreaAndItsVariables) {
  TSPS_Memory_Class area;
  area.SetSize(8);
  TMemoryView view(area, "MB %2d");
  view.SetDisplayMode(1);
  EXPECT_EQ(view.Headings(), std::vector<std::string>{"       0  1  2  3 "});
  view.Grid().SetCaret(1, 7);  // byte 4, second digit
  view.Grid().Type('5');
  EXPECT_EQ(area.Memory()[4], 0x05);
  EXPECT_EQ(view.Grid().CaretByte(), 5) << "the caret went on to the next cell";
  // Switching to base 2 keeps the caret's byte and the values.
  view.SetDisplayMode(0);
  EXPECT_EQ(view.Grid().CaretByte(), 5);
  EXPECT_EQ(view.Grid().GetByte(4), 0x05);
  EXPECT_EQ(view.Headings()[1], "      76543210 76543210 76543210 76543210 ");
  // A narrower window: two bytes per line, same caret byte.
  EXPECT_TRUE(view.FitCells(3));
  EXPECT_EQ(view.Grid().BytesPerLine(), 2);
  EXPECT_EQ(view.Grid().CaretByte(), 5);
  EXPECT_FALSE(view.FitCells(2));
}

}  // namespace
}  // namespace velix::plc::editor
