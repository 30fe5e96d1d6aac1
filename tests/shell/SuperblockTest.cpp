// The superblock's side of superblock files: reading the interface part, keeping values of
// export parameters, refusals, and the run-time checks and output copy.
#include "model/Connection.h"
#include "studies/Superblock.h"
#include "tests/shell/ShellFixture.h"

namespace velix::shell::test {
namespace {

class SuperblockTest : public ShellTest {
 protected:
  // Blocks of type 313 become TTestGainBlock, which the casts in the first test require.
  void SetUp() override {
    ShellTest::SetUp();
    UseTestGainBlock();
  }
  studies::TSuperblock* NewSuperblock(const std::string& file) {
    // Type 383 makes a superblock, hence the static_cast. The stored file name is only looked up
    // later, when ReloadSuperblockHeader runs.
    auto* sb = static_cast<studies::TSuperblock*>(form.CreateBlock(383, false, false, false, -1, false));
    sb->BlockName = "SB";
    sb->FileName = file;
    return sb;
  }
  // A superblock file with the given interface part and no body.
  void WriteSbl(const std::string& name, bool versioned, int nIn, int nOut,
                const std::string& portName = "Innen") {
    // A versioned file starts with its version and file-access sections; an unversioned one begins
    // straight with the eight comment lines.
    std::string f = versioned ? "[Version]\r\n6.1.1.268\r\n[File Access]\r\n100   \r\n0\r\n" : "";
    for (int n = 0; n < 8; ++n) f += "! \r\n";
    // The counts line comes first. Then each port gets a name line and a line with its index k and
    // pin 1. Inputs come first, so with 50 inputs and 50 outputs the last output gets index 99.
    f += std::to_string(nIn) + "   " + std::to_string(nOut) + "\r\n";
    for (int k = 0; k < nIn + nOut; ++k) f += portName + "\r\n" + std::to_string(k) + "   1\r\n";
    // Only versioned files get the one export-parameter record.
    if (versioned)
      f += "[Export Parameter Count]\r\n1\r\n[Export Parameter]\r\nInnen\r\n314\r\nK\r\n1\r\nF\r\n"
           " 0.00000000000000E+0000    1.00000000000000E+0001    3.00000000000000E+0000\r\n";
    WriteBytes(Path(name), f);
  }
};

// A system saved by the shell, two gain blocks joined by one connection, is read as the interface:
// the first block gives the single input port (index 0) and the second block the single output
// port (index 1).
TEST_F(SuperblockTest, ReadsTheInterfaceTheShellWrote) {
  {
    TMainForm inner;
    inner.Ui = &ui;
    auto* a = static_cast<TTestGainBlock*>(inner.CreateBlock(313, false, false, false, -1, false));
    auto* b = static_cast<TTestGainBlock*>(inner.CreateBlock(313, false, false, false, -1, false));
    a->BlockName = "Eingang";
    b->BlockName = "Ausgang";
    a->K = 4;
    auto* c = new model::TConnection(&inner, a, 1, 0);
    c->DestBlock = b, c->DestInput = 1, b->Inputs[1] = {a, 1};
    inner.ConnList.Add(c);
    ASSERT_TRUE(inner.SaveAs(Path("Teil.SBL")));
  }
  form.SearchPaths = {dir.string()};
  studies::TSuperblock* sb = NewSuperblock("C:\\Daten\\teil.sbl");
  // The held entry matches the first block's parameter 1 and keeps its value 7 through the reload;
  // the new entries take the file's values, such as 1.0 for the second block.
  auto* held = new model::TExportPar;
  held->BlockName = "Eingang", held->TypeId = 313, held->ParamIndex = 1, held->FloatValue = 7;
  sb->ExportPars.Add(held);
  ASSERT_TRUE(sb->ReloadSuperblockHeader(true));
  // Found in the search folder: that folder with the stored name's own file part.
  EXPECT_EQ(sb->FileName, Path("teil.sbl"));
  EXPECT_EQ(sb->InputCount, 1);
  EXPECT_EQ(sb->OutputCount, 1);
  EXPECT_EQ(sb->InputPorts[1].PortName, "Eingang");
  EXPECT_EQ(sb->InputPorts[1].BlockIndex, 0);
  EXPECT_EQ(sb->OutputPorts[1].PortName, "Ausgang");
  EXPECT_EQ(sb->OutputPorts[1].BlockIndex, 1);
  ASSERT_EQ(sb->ExportPars.Count(), 4);
  EXPECT_EQ(sb->ExportPars.Get(0)->FloatValue, 7.0L);  // the held value stays
  EXPECT_EQ(sb->ExportPars.Get(2)->BlockName, "Ausgang");
  EXPECT_EQ(sb->ExportPars.Get(2)->FloatValue, 1.0L);
  EXPECT_TRUE(ui.Boxes().empty());

  EXPECT_FALSE(sb->CanSimulate());  // the block still has no pins
  EXPECT_EQ(ui.Boxes().back().Text, "M1423 SB!");
  EXPECT_EQ(ui.Boxes().back().Caption, "RT-VELIX");
  sb->NumInputs = sb->NumOutputs = 1;
  EXPECT_TRUE(sb->CanSimulate());
}

// Fifty inputs and fifty outputs are accepted. Port names are cut to 20 characters, so the
// 25-character name keeps "Ein_Name_mit_25_Zeic".
TEST_F(SuperblockTest, InterfaceLimitsAndOlderFiles) {
  studies::TSuperblock* sb = NewSuperblock(Path("a.sbl"));
  WriteSbl("a.sbl", true, 50, 50, "Ein_Name_mit_25_Zeichen_");
  ASSERT_TRUE(sb->ReloadSuperblockHeader(true));
  EXPECT_EQ(sb->InputCount, 50);
  EXPECT_EQ(sb->OutputPorts[50].BlockIndex, 99);
  EXPECT_EQ(sb->InputPorts[1].PortName, "Ein_Name_mit_25_Zeic");
  ASSERT_EQ(sb->ExportPars.Count(), 1);

  // 51 ports on either side are refused with a box, and the interface and export list read before
  // stay as they were.
  for (auto [in, out] : {std::pair{51, 0}, std::pair{0, 51}}) {
    WriteSbl("a.sbl", true, in, out);
    const size_t boxes = ui.Boxes().size();
    EXPECT_FALSE(sb->ReloadSuperblockHeader(true));
    ASSERT_EQ(ui.Boxes().size(), boxes + 1);
    EXPECT_EQ(ui.Boxes().back().Text, "M1423SB!");
    EXPECT_EQ(ui.Boxes().back().Caption, "M1001");
    EXPECT_EQ(sb->InputCount, 50);  // untouched
    EXPECT_EQ(sb->ExportPars.Count(), 1);
  }

  WriteSbl("a.sbl", false, 2, 1);  // no "[Version]": no export parameters
  ASSERT_TRUE(sb->ReloadSuperblockHeader(false));
  EXPECT_EQ(sb->InputCount, 2);
  EXPECT_EQ(sb->ExportPars.Count(), 0);

  // A negative export count reads no record: the file is read and the list becomes empty.
  std::string negative = "[Version]\r\n6.1.1.268\r\n[File Access]\r\n100   \r\n0\r\n";
  for (int n = 0; n < 8; ++n) negative += "! \r\n";
  WriteBytes(Path("a.sbl"), negative + "1   0\r\nName\r\n0   1\r\n[Export Parameter Count]\r\n-1\r\n");
  sb->ExportPars.Add(new model::TExportPar);
  ASSERT_TRUE(sb->ReloadSuperblockHeader(true));
  EXPECT_EQ(sb->InputCount, 1);
  EXPECT_EQ(sb->OutputCount, 0);
  EXPECT_EQ(sb->ExportPars.Count(), 0);

  WriteBytes(Path("a.sbl"), "! \r\n1   0\r\nName\r\n0   99\r\n");  // pin 99 at the inner block
  const size_t boxes = ui.Boxes().size();
  // The out-of-range pin is refused with one box, and InputCount keeps the value read before.
  EXPECT_FALSE(sb->ReloadSuperblockHeader(true));
  EXPECT_EQ(ui.Boxes().size(), boxes + 1);
  EXPECT_EQ(sb->InputCount, 1);

  // A file that is not found makes the run check fail with a box whose caption differs from that
  // of the interface refusal.
  sb->FileName = Path("fehlt.sbl");
  EXPECT_FALSE(sb->CanSimulate());
  EXPECT_EQ(ui.Boxes().back().Caption, "M1002");
}

// Simulate copies each output from its bound inner block and pin, and sets an output with no
// source to 0, which output 2 shows, going from 9 to 0.
TEST_F(SuperblockTest, SimulateCopiesTheBoundInnerOutputs) {
  studies::TSuperblock* sb = NewSuperblock("*.SBL");
  model::TBlock* inner = form.CreateBlock(313, false, false, false, -1, false);
  inner->Outputs[1] = 4.5L;
  sb->NumOutputs = 2;
  sb->Outputs[2] = 9;
  sb->OutputSources[1] = {inner, 1};
  sb->Simulate(0, 0.1L);
  EXPECT_EQ(sb->Outputs[1], 4.5L);
  EXPECT_EQ(sb->Outputs[2], 0.0L);
}

// The goal index of a run comes from the last QUALITY block; an unconnected one gives 0.
TEST_F(SuperblockTest, GoalIndexBlocks) {
  EXPECT_EQ(form.FindQualityBlock(), nullptr);
  model::TBlock* first = form.CreateBlock(451, false, false, false, -1, false);
  model::TBlock* source = form.CreateBlock(313, false, false, false, -1, false);
  model::TBlock* last = form.CreateBlock(451, false, false, false, -1, false);
  source->Outputs[1] = 0.25L;
  last->Inputs[1] = {source, 1};
  first->Outputs[1] = 9;
  first->Simulate(0, 0.1L);
  last->Simulate(0, 0.1L);
  EXPECT_EQ(form.CountQualityBlocks(), 2);
  EXPECT_EQ(form.FindQualityBlock(), last);
  EXPECT_EQ(first->Outputs[1], 0.0L);
  EXPECT_EQ(last->Outputs[1], 0.25L);
  // With the source passive, the goal index falls to 0, as it does for an unconnected block.
  source->Passive = true;
  last->Simulate(0, 0.1L);
  EXPECT_EQ(last->Outputs[1], 0.0L);
}

}  // namespace
}  // namespace velix::shell::test
