// Fields, inputs, ordering, outer pins and face geometry of the block base.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ModelFixture.h"
#include "model/FaceMetrics.h"

using namespace velix;
using namespace velix::model;
using namespace velix::model::test;

TEST(BlockBase, NewBlockDefaultsAndModifiedFlag) {
  TMainForm form;
  // A block that is constructed but never added to the form leaves Modified false; only AddBlock
  // below sets it.
  TBlock inner(&form, "PT1", 314, 1, 1, 10, 20, 72, 52, false, 3);
  EXPECT_FALSE(form.Modified);
  TBlock* b = AddBlock(form, 10, 20);
  EXPECT_TRUE(form.Modified);
  EXPECT_EQ(b->BlockName, "PT1");
  EXPECT_EQ(b->ParamIdent, 0);
  EXPECT_EQ(b->GenerateCode(), 0);
  // Pins are numbered from 1 up to and including kMaxPins, so index 0 is never checked here.
  for (int i = 1; i <= kMaxPins; ++i) {
    EXPECT_EQ(b->Inputs[i].Source, nullptr);
    EXPECT_EQ(b->Outputs[i], 0.0L);
  }
  EXPECT_EQ(b->Width, 72);
  // Right and Bottom are inclusive edges: 10 + 72 - 1 = 81, and 20 + 52 - 1 = 71.
  EXPECT_EQ(b->Right(), 81);
  EXPECT_EQ(b->Bottom(), 71);
}

TEST(BlockBase, InputValueDefaultsForOpenAndPassiveSources) {
  TMainForm form;
  TBlock* src = AddBlock(form, 0, 0, 0, 2);
  TBlock* dst = AddBlock(form, 200, 0, 2, 1);
  src->Outputs[2] = 7.25L;
  // An open input gives back the caller's default, 2.5, not the source's value of 7.25.
  EXPECT_EQ(dst->GetInputValue(1, 2.5L), 2.5L);
  Connect(form, src, 2, dst, 1);
  EXPECT_EQ(dst->GetInputValue(1, 2.5L), 7.25L);
  EXPECT_EQ(dst->GetInputSourceName(1, "-"), "PT1");
  src->Passive = true;
  // A passive source also falls back to the default, although its name is still reported just
  // below.
  EXPECT_EQ(dst->GetInputValue(1, 2.5L), 2.5L);
  EXPECT_EQ(dst->GetInputSourceName(1, "-"), "PT1");  // a passive source still names itself
  EXPECT_EQ(dst->GetInputSourceName(2, "-"), "-");
  EXPECT_EQ(dst->GetInputValue(0, 1.0L), 1.0L);  // no pin 0
}

TEST(BlockBase, OutputsInRange) {
  TMainForm form;
  TBlock* b = AddBlock(form, 0, 0, 0, 2);
  // 9.99e19 passes but -1e20 already fails, and NaN fails too, so the check also catches values
  // that compare false.
  b->Outputs[2] = 9.99e19L;
  EXPECT_TRUE(b->OutputsInRange());
  b->Outputs[2] = -1e20L;
  EXPECT_FALSE(b->OutputsInRange());
  b->Outputs[2] = std::numeric_limits<long double>::quiet_NaN();
  EXPECT_FALSE(b->OutputsInRange());
  // Outputs above NumOutputs are not scanned, so 1e30 in slot 3 does not count.
  b->Outputs[3] = 1e30L;  // beyond NumOutputs
  b->Outputs[2] = 0;
  EXPECT_TRUE(b->OutputsInRange());
  // A block with no outputs passes whatever its Outputs array holds.
  TBlock* sink = AddBlock(form, 0, 0, 1, 0);
  sink->Outputs[1] = 1e25L;
  EXPECT_TRUE(sink->OutputsInRange());
}

namespace {
struct DelayBlock : TBlock {
  using TBlock::TBlock;
  // Reporting a delay lets ReadyForOrdering skip its inputs, so the delay is ready while its
  // source is still unplaced.
  bool HasDelay() override { return true; }
};
}  // namespace

TEST(BlockBase, ReadyForOrdering) {
  TMainForm form;
  TBlock* src = AddBlock(form, 0, 0);
  TBlock* dst = AddBlock(form, 200, 0);
  auto* delay = new DelayBlock(&form, "DELAY", 330, 1, 1, 0, 0, 72, 52, false, -1);
  form.BlockList.Add(delay);
  Connect(form, src, 1, dst, 1);
  Connect(form, src, 1, delay, 1);
  // dst waits because its only source, src, has not been Placed yet.
  EXPECT_FALSE(dst->ReadyForOrdering());
  EXPECT_TRUE(delay->ReadyForOrdering());
  dst->Passive = true;
  EXPECT_TRUE(dst->ReadyForOrdering());
  dst->Passive = false;
  // Placing the source is enough; dst itself stays non-passive.
  src->Placed = true;
  EXPECT_TRUE(dst->ReadyForOrdering());
  // A named signal source answers with its bound drain's Placed flag only; one that no drain
  // serves reads nothing and waits for nothing.
  TBlock* named = AddBlock(form, 0, 100, 1, 1, "SIGIN", 310);
  EXPECT_TRUE(named->ReadyForOrdering());
  Connect(form, dst, 1, named, 1);
  EXPECT_FALSE(named->ReadyForOrdering());
  dst->Placed = true;
  EXPECT_TRUE(named->ReadyForOrdering());
  // A passive one is ready from the start, bound or not.
  TBlock* passiveNamed = AddBlock(form, 0, 200, 1, 1, "SIGIN", 310);
  passiveNamed->Passive = true;
  EXPECT_TRUE(passiveNamed->ReadyForOrdering());
}

TEST(BlockBase, ConnectionQueriesAndOuterPins) {
  TMainForm form;
  TBlock* a = AddBlock(form, 0, 0, 0, 2);
  TBlock* b = AddBlock(form, 200, 0, 2, 1);
  TBlock* c = AddBlock(form, 400, 0, 1, 1);
  Connect(form, a, 1, b, 1);
  Connect(form, a, 1, c, 1);
  // Block index 0 is a, the first block added; a's output 2 feeds nothing, so the second query is
  // false.
  EXPECT_TRUE(b->IsInputFedBy(1, 0, 1));
  EXPECT_FALSE(b->IsInputFedBy(1, 0, 2));
  // Output 2 of a is unconnected, so the highest connected output is 1.
  EXPECT_EQ(a->LastConnectedOutput(), 1);
  EXPECT_EQ(b->ConnectedInputCount(), 1);
  EXPECT_EQ(b->LastConnectedInput(), 1);
  EXPECT_TRUE(a->HasConnectedOutputs());
  EXPECT_FALSE(c->HasConnectedOutputs());
  // Selection {a, b}: b's input 1 comes from a (inner), input 2 is open (outer); a's output 1
  // also feeds c (outer), a's output 2 feeds nothing (outer).
  EXPECT_FALSE(a->IsOuterOutput(1));
  a->Selected = b->Selected = true;
  EXPECT_FALSE(b->IsOuterInput(1));
  EXPECT_TRUE(b->IsOuterInput(2));
  EXPECT_TRUE(a->IsOuterOutput(1));
  EXPECT_TRUE(a->IsOuterOutput(2));
  // Only b's open input 2 counts; input 1 comes from a, which is inside the selection.
  EXPECT_EQ(b->CountOuterInputs(), 1);
  EXPECT_EQ(a->CountOuterOutputs(), 2);
  // Once c is selected too, every drain of a's output 1 lies inside, so the pin becomes inner.
  c->Selected = true;
  EXPECT_FALSE(a->IsOuterOutput(1));
}

TEST(BlockBase, DiagramRectIsInclusiveAndListNumbersShift) {
  TMainForm form;
  TBlock* a = AddBlock(form, 100, 50);
  TBlock* b = AddBlock(form, 300, 50);
  // The rect corners are inclusive: 171 - 100 + 1 = 72 wide and 101 - 50 + 1 = 52 high.
  a->SetDiagramRect({100, 50, 171, 101});
  EXPECT_EQ(a->Width, 72);
  EXPECT_EQ(a->Height, 52);
  EXPECT_EQ(b->GetIndex(), 1);
  // Deleting entry 0 shifts b down, so GetIndex follows the list position.
  form.BlockList.DeleteAndFree(0);
  EXPECT_EQ(b->GetIndex(), 0);
  b->ParamIdent = 4;
  AddBlock(form, 0, 0);
  std::vector<TBlock*> found;
  // Only the block just added still has ParamIdent 0; b was moved to 4. The match sits at index 1,
  // behind b.
  form.BlockList.GetBlocksWithParam(0, found);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->GetIndex(), 1);
}

TEST(BlockFace, SizeClassesAndFaceSizes) {
  TMainForm form;
  TBlock* b = AddBlock(form, 0, 0, 3, 1);
  // Exactly 100 is class 1, both 80 and 120 are class 2, 60 to 79 is class 3, and below 60 is
  // class 4.
  const std::pair<int, int> classes[] = {{100, 1}, {120, 2}, {80, 2}, {79, 3}, {60, 3}, {59, 4}, {50, 4}};
  for (auto [percent, cls] : classes) {
    b->SizePercent = percent;
    EXPECT_EQ(b->SizeClass(), cls) << percent;
  }
  // BaseHeight grows with NumInputs: 67 for three inputs, 52 for one, and 913 for fifty.
  b->SetSizePercent(100, true);
  EXPECT_EQ(b->BaseHeight, 67);
  b->NumInputs = 1;
  b->SetSizePercent(100, true);
  EXPECT_EQ(b->BaseHeight, 52);
  b->NumInputs = 50;
  b->SetSizePercent(100, true);
  EXPECT_EQ(b->BaseHeight, 913);
  TBlock* c = AddBlock(form, 0, 0);
  c->SetSizePercent(80, false);
  // 80 percent rounds to the nearest pixel: 72 * 0.8 = 57.6 gives 58, and 52 * 0.8 = 41.6 gives
  // 42.
  EXPECT_EQ(c->Width, 58);
  EXPECT_EQ(c->Height, 42);
}

TEST(BlockFace, PinPositionsAndHits) {
  TMainForm form;
  TBlock* b = AddBlock(form, 0, 0, 1, 2);
  // One input sits at 26, half the 52-pixel height; two outputs sit at 17 and 35.
  EXPECT_EQ(b->InputPinY(1), 26);
  EXPECT_EQ(b->OutputPinY(1), 17);
  EXPECT_EQ(b->OutputPinY(2), 35);
  TBlock* none = AddBlock(form, 0, 0, 0, 0);
  // A missing pin has y -1, and a hit test returns 0 for no pin.
  EXPECT_EQ(none->InputPinY(1), -1);
  EXPECT_EQ(none->InputPinAt(5, 26), 0);
  // Class 1 boxes are 12 x 12: x strictly inside 0..12, y strictly within 6 of the pin.
  EXPECT_EQ(b->InputPinAt(1, 26), 1);
  EXPECT_EQ(b->InputPinAt(0, 26), 0);
  EXPECT_EQ(b->InputPinAt(12, 26), 0);
  EXPECT_EQ(b->InputPinAt(5, 20), 0);
  EXPECT_EQ(b->InputPinAt(5, 21), 1);
  // Output boxes lie at the right edge, so x 70 hits pin 2 and x 58 misses.
  EXPECT_EQ(b->OutputPinAt(70, 35), 2);
  EXPECT_EQ(b->OutputPinAt(58, 35), 0);
  // Rotation swaps the sides: inputs are hit on the right and outputs on the left.
  b->Rotated = true;
  EXPECT_EQ(b->InputPinAt(70, 26), 1);
  EXPECT_EQ(b->OutputPinAt(5, 17), 1);
  EXPECT_TRUE(b->HeaderHit(1, 10));
  EXPECT_FALSE(b->HeaderHit(0, 5));
  EXPECT_FALSE(b->HeaderHit(5, 11));
}

TEST(BlockBase, PinValueText) {
  TMainForm form;
  TBlock* src = AddBlock(form, 0, 0);
  TBlock* dst = AddBlock(form, 200, 0);
  std::string text = "x";
  // An unconnected input clears the text rather than leaving the old "x".
  dst->PinValueText(false, 1, text, false);
  EXPECT_EQ(text, "");
  src->Outputs[1] = 1.5L;
  src->PinValueText(true, 1, text, false);
  EXPECT_EQ(text, "1.5");
  // The last flag selects a fixed format with six decimals, padded to 14 characters.
  src->PinValueText(true, 1, text, true);
  EXPECT_EQ(text, "      1.500000");
  Connect(form, src, 1, dst, 1);
  src->Passive = true;
  // Unlike GetInputValue, the text for a passive source still shows its output.
  dst->PinValueText(false, 1, text, false);
  EXPECT_EQ(text, "1.5");
}

TEST(BlockBase, NestingLevelFollowsTheParentChain) {
  TMainForm form;
  TBlock* top = AddBlock(form, 0, 0, 1, 1, "SUPER", 383);
  // The last constructor argument links a block to its parent by list index: inner hangs under top
  // (index 0), and leaf hangs under inner (index 1).
  auto* inner = new TBlock(&form, "SUPER", 383, 1, 1, 0, 0, 72, 52, false, 0);
  form.BlockList.Add(inner);
  auto* leaf = new TBlock(&form, "PT1", 314, 1, 1, 0, 0, 72, 52, false, 1);
  form.BlockList.Add(leaf);
  EXPECT_EQ(top->GetNestingLevel(), 0);
  EXPECT_EQ(inner->GetNestingLevel(), 1);
  EXPECT_EQ(leaf->GetNestingLevel(), 2);
  EXPECT_FALSE(leaf->ShowsValueInHeader());  // inner blocks never show values
  EXPECT_FALSE(top->ShowsValueInHeader());   // nor does a superblock
  // A plain top-level block is the only kind here that shows its value in the header.
  EXPECT_TRUE(AddBlock(form, 0, 0)->ShowsValueInHeader());
}
