// Memory areas: sizes, collected bit ranges, notification of overlapping views.
#include <gtest/gtest.h>

#include <vector>

#include "plc/engine/MemoryArea.h"

namespace velix::plc {
namespace {

using Ranges = std::vector<std::pair<int32_t, int32_t>>;

// Copies every range of a TIntRanges into a vector of inclusive (first, last) pairs, in index
// order, so a test can compare the whole set with one EXPECT_EQ.
Ranges All(const TIntRanges& r) {
  Ranges out;
  for (int i = 0; i < r.Count(); ++i) out.push_back(r.GetRange(i));
  return out;
}

// Ranges are inclusive and touching ranges merge. Here (5, 7) touches 4 on one side and the range
// added as (9, 8) on the other, so all three collapse into 0..9.
TEST(PlcIntRanges, MergeOverlappingAndTouching) {
  TIntRanges r;
  r.AddRange(0, 4);
  r.AddRange(9, 8);
  r.AddRange(5, 7);
  EXPECT_EQ(All(r), (Ranges{{0, 9}}));
  // In s, 4 and 6 stay apart because bit 5 is not covered. (10, 12) is listed before (20, 30) even
  // though it was added later, so the set stays ordered by start.
  TIntRanges s;
  s.AddRange(0, 4);
  s.AddRange(6, 6);
  s.AddRange(20, 30);
  s.AddRange(10, 12);
  EXPECT_EQ(All(s), (Ranges{{0, 4}, {6, 6}, {10, 12}, {20, 30}}));
  // (3, 25) overlaps or touches all four ranges, so a single range 0..30 remains.
  s.AddRange(3, 25);
  EXPECT_EQ(All(s), (Ranges{{0, 30}}));
  // Asking for an index beyond the count, here 5 with one range, yields (0, 0) instead of an
  // error.
  EXPECT_EQ(s.GetRange(5), std::make_pair(0, 0));
}

TEST(PlcMemoryArea, SizesRoundUpToWholeWords) {
  TSPS_Memory_Class area;
  // Sizes round up to a multiple of four bytes, and zero still gives four. For example, asking for
  // 5 gives 8, while 20 is already whole.
  for (auto [asked, got] : {std::pair{0, 4}, {3, 4}, {4, 4}, {5, 8}, {20, 20}}) {
    area.SetSize(asked);
    EXPECT_EQ(area.Size(), got) << asked;
  }
}

// Records the bit ranges the area passes to its change and refresh handlers, in call order. The
// lambdas capture this, so the recorder must stay alive while the area can still call them.
struct Recorder {
  Ranges Changes, Refreshes;
  void Attach(TSPS_Memory_Class& a) {
    a.OnChange = [this](TSPS_Memory_Class&, int32_t f, int32_t l) { Changes.emplace_back(f, l); };
    a.OnRefresh = [this](TSPS_Memory_Class&, int32_t f, int32_t l) { Refreshes.emplace_back(f, l); };
  }
};

TEST(PlcMemoryArea, WriteNotifiesOverlappingViews) {
  TSPS_Memory_Class area;
  area.SetSize(20);
  Recorder rec;
  rec.Attach(area);
  // The word covers bytes 2..3, which are bits 16..31. The bool is bit 5 of byte 3, which is bit
  // 29. The byte view covers byte 1, which is bits 8..15.
  auto word = area.CreateVar(spsWord, 2, 0);
  auto bit = area.CreateVar(spsBool, 3, 5);
  auto other = area.CreateVar(spsByte, 1, 0);
  // The three views are listed as aliases in the area's variables. The counts below show that a
  // write reaches each listed view that overlaps the written bytes.
  area.Variables.AddAlias("W", word);
  area.Variables.AddAlias("X", bit);
  area.Variables.AddAlias("B", other);
  // Views of the debugger hang behind the area's handler: count what reaches each variable.
  int wordSeen = 0, bitSeen = 0, otherSeen = 0;
  // Each view's change event is replaced by one that counts the call and then forwards to
  // area.VarChanged, so the area still hears every write.
  auto wrap = [&](TSPSVarPtr v, int& seen) {
    v->SetChangeEvent([&area, &seen](TSPSVar& var) {
      ++seen;
      area.VarChanged(var);
    });
  };
  wrap(word, wordSeen);
  wrap(bit, bitSeen);
  wrap(other, otherSeen);
  // 0x2000 lands in byte 3 as 0x20, so bit 29 is set and the bool view reads true. This relies on
  // the low byte being stored first.
  word->SetWord(0x2000);
  // The range is reported in bits: bytes 2..3 become 16..31.
  EXPECT_EQ(rec.Changes, (Ranges{{16, 31}}));
  EXPECT_EQ(wordSeen, 2) << "its own write and the notification of the range";
  EXPECT_EQ(bitSeen, 1);
  EXPECT_EQ(otherSeen, 0) << "a view of byte 1 does not overlap bytes 2..3";
  EXPECT_TRUE(bit->GetBool());
  EXPECT_EQ(area.LastChange(), std::make_pair(16, 31));
  // Clearing bit 29 reports the single bit 29..29 as the new change, and the earlier 16..31 comes
  // back through the refresh handler.
  bit->SetBool(false);
  EXPECT_EQ(rec.Refreshes, (Ranges{{16, 31}})) << "the previous change is no longer the latest";
  EXPECT_EQ(rec.Changes.back(), std::make_pair(29, 29));
}

// While collecting, writes go to Pending instead of OnChange. Byte 0 is bits 0..7 and the bool at
// byte 1 is bit 8, so the two touch and merge into 0..8. Switching collecting off reports that
// range once and leaves it in Marked.
TEST(PlcMemoryArea, CollectingReportsOnceAtTheEnd) {
  TSPS_Memory_Class area;
  area.SetSize(20);
  Recorder rec;
  rec.Attach(area);
  auto b0 = area.CreateVar(spsByte, 0, 0);
  auto x8 = area.CreateVar(spsBool, 1, 0);
  area.SetCollecting(true);
  b0->SetByte(1);
  x8->SetBool(true);
  EXPECT_TRUE(rec.Changes.empty());
  EXPECT_EQ(All(area.Pending()), (Ranges{{0, 8}}));
  area.SetCollecting(false);
  EXPECT_EQ(rec.Changes, (Ranges{{0, 8}}));
  EXPECT_EQ(All(area.Marked()), (Ranges{{0, 8}}));
  // Clear refreshes the whole area, 20 bytes giving bits 0..159, and empties Marked.
  area.Clear();
  EXPECT_EQ(rec.Refreshes.back(), std::make_pair(0, 159));
  EXPECT_EQ(area.Marked().Count(), 0);
}

// With no handlers attached, a write records no last change, and LastChange stays (-1, -1).
TEST(PlcMemoryArea, NoHandlerRecordsNothing) {
  TSPS_Memory_Class area;
  area.SetSize(8);
  auto w = area.CreateVar(spsDWord, 4, 0);
  w->SetDWord(7);
  EXPECT_EQ(area.LastChange(), std::make_pair(-1, -1));
  // A DWORD at byte 5 would end at byte 8, past an 8-byte area. A bool at byte 8 is outside as
  // well.
  EXPECT_EQ(area.CreateVar(spsDWord, 5, 0), nullptr) << "a view may not leave its area";
  EXPECT_EQ(area.CreateVar(spsBool, 8, 0), nullptr);
}

// An area added out of order throws std::logic_error. Here a marker area comes right after the
// input area, and it is not counted.
TEST(PlcMemoryAreas, InsertionOrderIsEnforced) {
  TSPS_Memory_Classes areas;
  areas.AddInputArea(std::make_unique<TSPS_Memory_Class>());
  EXPECT_THROW(areas.AddMarkerArea(std::make_unique<TSPS_Memory_Class>()), std::logic_error);
  areas.AddOutputArea(std::make_unique<TSPS_Memory_Class>());
  EXPECT_EQ(areas.Count(), 2);
}

}  // namespace
}  // namespace velix::plc
