// Plug-in blocks copied and pasted through the copy file: each pasted block hands its plug-in
// exactly its own data lines, the blocks after it and the wires are read on, and a paste that
// is refused later frees the plug-in instances it had already made.
#include <algorithm>

#include "model/Connection.h"
#include "platform/rtl/Cp1252.h"
#include "shell/EditCommands.h"
#include "tests/userdll/UserDllFixture.h"

namespace velix::coupling::test {
namespace {

int CountStarting(const std::vector<std::string>& calls, const std::string& head) {
  return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                        [&](const std::string& c) { return c.rfind(head, 0) == 0; }));
}

class CopyPasteTest : public UserDllTest {
 protected:
  // Two plug-in blocks with two data lines each, then a plain block; wires plain -> first ->
  // second. Everything selected and copied to the copy file.
  void CopyThreeBlocks() {
    copy = dir / "VECOPY.TMP";
    Configure("inputs 1\noutputs 1\nfloats 2\ndata 2\n");
    TUser1* first = Add("A");
    TUser1* second = Add("Ölpumpe");
    first->Params.FloatValue[1] = 2.25L;
    model::TBlock* plain = b.Form.CreateBlock(301, false, true, true, -1, false);  // a signal generator
    ASSERT_NE(plain, nullptr);
    plain->BlockName = "Takt";
    plain->xPos = 300;
    plain->yPos = 40;
    plain->PlaceOnDiagram(false);
    WireUp(plain, first);
    WireUp(first, second);
    shell::SelectAllBlocks(b.Form);
    ASSERT_TRUE(shell::CopySelection(b.Form, copy));
    Calls();
  }
  void WireUp(model::TBlock* source, model::TBlock* dest) {
    auto* c = new model::TConnection(&b.Form, source, 1, RGB(0, 0, 255));
    c->DestBlock = dest;
    c->DestInput = 1;
    dest->Inputs[1] = {source, 1};
    b.Form.ConnList.Add(c);
  }
  fs::path copy;
};

TEST_F(CopyPasteTest, PastedPlugInBlocksReadTheirOwnDataAndTheRestOfTheFileFollows) {
  CopyThreeBlocks();
  ASSERT_TRUE(shell::PasteBlocksAt(b.Form, copy, 500, 400)) << (b.Ui.Boxes().empty() ? "" : b.Ui.Boxes().back().Text);
  const std::vector<std::string> calls = Calls();
  std::vector<std::string> reads;
  for (const std::string& c : calls)
    if (c.rfind("ReadFromFile", 0) == 0) reads.push_back(c);
  EXPECT_EQ(reads, (std::vector<std::string>{"ReadFromFile A data A 1|data A 2",
                                             rtl::Utf8ToCp1252("ReadFromFile Ölpumpe data Ölpumpe 1|data Ölpumpe 2")}));
  ASSERT_EQ(b.Form.BlockList.Count(), 6);
  ASSERT_EQ(b.Form.ConnList.Count(), 4);
  auto* pasted = dynamic_cast<TUser1*>(b.Form.BlockList.Get(3));
  ASSERT_NE(pasted, nullptr);
  EXPECT_EQ(pasted->Params.FloatValue[1], 2.25L);
  EXPECT_EQ(pasted->NumInputs, 1);
  const model::TBlock* plain = b.Form.BlockList.Get(5);
  EXPECT_EQ(plain->TypeId, 301);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(b.Form.BlockList.Get(k)->Selected, k >= 3) << k;
  // The pasted wires join the pasted blocks.
  for (int k = 2; k < 4; ++k) {
    const model::TConnection* c = b.Form.ConnList.Get(k);
    EXPECT_GE(c->SourceBlock->GetIndex(), 3);
    EXPECT_GE(c->DestBlock->GetIndex(), 3);
    EXPECT_EQ(c->DestBlock->Inputs[1].Source, c->SourceBlock);
  }
  EXPECT_TRUE(b.Ui.Boxes().empty());
}

TEST_F(CopyPasteTest, APasteRefusedAfterItsPlugInBlocksWerePlacedFreesTheirInstances) {
  CopyThreeBlocks();
  // One wire more announced than the file holds: found after every block was read and placed.
  std::string bytes = ReadAll(copy);
  const std::string count = "[Connection Count]\r\n2\r\n";
  ASSERT_NE(bytes.find(count), std::string::npos);
  bytes.replace(bytes.find(count), count.size(), "[Connection Count]\r\n3\r\n");
  WriteAll(copy, bytes);
  EXPECT_FALSE(shell::PasteBlocksAt(b.Form, copy, 500, 400));
  ASSERT_EQ(b.Ui.Boxes().size(), 1u);
  EXPECT_NE(b.Ui.Boxes()[0].Text.find("Verbindung 2 fehlt"), std::string::npos) << b.Ui.Boxes()[0].Text;
  EXPECT_EQ(b.Form.BlockList.Count(), 3);
  EXPECT_EQ(b.Form.ConnList.Count(), 2);
  const std::vector<std::string> calls = Calls();
  EXPECT_EQ(CountStarting(calls, "ReadFromFile "), 2);
  EXPECT_EQ(CountStarting(calls, "InitUserDLL "), 2);
  EXPECT_EQ(CountStarting(calls, "DisposeUserDLL "), 2);
}

}  // namespace
}  // namespace velix::coupling::test
