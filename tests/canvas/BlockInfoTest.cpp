// The block info lines: who feeds a block's inputs and whom its outputs feed.
#include <gtest/gtest.h>

#include "CanvasFixture.h"
#include "model/BlockInfo.h"

namespace velix::model::test {
namespace {

class BlockInfo : public CanvasFixture, public ::testing::Test {};

using Lines = std::vector<std::string>;

TEST_F(BlockInfo, ListsWiredInputsAndEveryWireFromAnOutput) {
  TBlock* lone = Block(100, 400);
  TBlock* src = Block(100, 100, 314, 1, 2);
  TBlock* a = Block(300, 100, 314, 12, 1);
  TBlock* b = Block(300, 300, 314, 2, 1);
  Wire(src, a, 1, 12);
  Wire(src, b, 2, 2);
  Wire(src, a, 1, 3);
  Wire(src, b, 1, 1);
  // A named signal source binds an input without a wire; it counts as a feeding block.
  a->Inputs[1] = {lone, 1};

  const TBlockInfoLines none = BlockInfoLines(*Block(500, 500));
  EXPECT_TRUE(none.Inputs.empty());
  EXPECT_TRUE(none.Outputs.empty());
  // Output 1 feeds three inputs: three lines beginning with its number, in list order.
  EXPECT_EQ(BlockInfoLines(*src).Outputs, (Lines{" 1: B2[12]", " 1: B2[ 3]", " 1: B3[ 1]", " 2: B3[ 2]"}));
  EXPECT_TRUE(BlockInfoLines(*src).Inputs.empty());
  EXPECT_EQ(BlockInfoLines(*a).Inputs, (Lines{" 1: B0[ 1]", " 3: B1[ 1]", "12: B1[ 1]"}));
  EXPECT_EQ(BlockInfoLines(*b).Inputs, (Lines{" 1: B1[ 1]", " 2: B1[ 2]"}));
  // A wire still being drawn (no destination yet) is no line.
  form.ConnList.Add(new TConnection(&form, src, 2, 0));
  EXPECT_EQ(BlockInfoLines(*src).Outputs.size(), 4u);
}

}  // namespace
}  // namespace velix::model::test
