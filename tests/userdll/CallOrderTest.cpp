// The order of the calls into a plug-in in each phase of a block's life, as the recording
// plug-in logs them.
#include "blocks/sources_dynamic/ParameterDialog.h"
#include "model/Connection.h"
#include "platform/RecordingCanvas.h"
#include "platform/rtl/TextFile.h"
#include "tests/userdll/UserDllFixture.h"

namespace velix::coupling::test {
namespace {

using TCalls = std::vector<std::string>;

TEST_F(UserDllTest, CallsFollowThePhasesOfTheBlocksLife) {
  Configure("inputs 2\noutputs 2\nfloats 1\ndoc 2\ndata 1\n");
  auto* src = b.Add("Q", 0, 1);
  src->OnSimulate = [](shell::test::TTestBlock& q, long double t) { q.Outputs[1] = 10 * t; };
  // Binding and placing.
  TUser1* u = Add("R");
  EXPECT_EQ(Calls(), (TCalls{"GetParameterStruct -", "GetNumberOfInputsOutputs",
                             "GetNumberOfInputsOutputs2 instance=0", "InitUserDLL R",
                             "GetNumberOfInputsOutputs2 instance=1"}));
  TRunBench::Wire(src, u, 1);
  // Drawing.
  TRecordingCanvas canvas;
  u->Paint(canvas, false);
  EXPECT_EQ(Calls(), (TCalls{"SetInputChar2 R", "SetOutputChar2 R"}));

  // The parameter operation, branch by branch.
  {
    // Not skipped, no block dialog registered: as after Cancel, no DialogOK.
    u->GetParameter();
    EXPECT_EQ(Calls(), (TCalls{"SkipStandardDialog R"}));
    blocks::RegisterParameterDialog(TUser1::kTypeId, [](model::TBlock&) { return true; });
    u->GetParameter();
    EXPECT_EQ(Calls(), (TCalls{"SkipStandardDialog R", "DialogOK R"}));
    blocks::RegisterParameterDialog(TUser1::kTypeId, nullptr);
    // Skipped: the plug-in's own dialog.
    Configure("inputs 2\noutputs 2\nfloats 1\nskip 1\ndoc 2\ndata 1\n");
    u->BindPlugInExports();
    Calls();
    u->GetParameter();
    EXPECT_EQ(Calls(), (TCalls{"SkipStandardDialog R", "CallParameterDialogDLL R", "DialogOK R"}));
    // Skipped, no dialog of its own: the standard dialog (cancelled, still confirmed).
    u->Exports().CallParameterDialogDLL = nullptr;
    bool shown = false;
    TUser1::StandardDialog() = [&](TUser1&) { return shown = true, false; };
    u->GetParameter();
    EXPECT_TRUE(shown);
    EXPECT_EQ(Calls(), (TCalls{"SkipStandardDialog R", "DialogOK R"}));
    // ... and with OK: the ports are asked again.
    TUser1::StandardDialog() = [&](TUser1&) { return true; };
    u->GetParameter();
    EXPECT_EQ(Calls(), (TCalls{"SkipStandardDialog R", "GetNumberOfInputsOutputs2 instance=1",
                               "DialogOK R"}));
    // Skipped with no parameters and no dialog: nothing shown, not confirmed.
    u->Params.FloatCount = 0;
    shown = false;
    TUser1::StandardDialog() = [&](TUser1&) { return shown = true; };
    u->GetParameter();
    EXPECT_FALSE(shown);
    EXPECT_EQ(Calls(), (TCalls{"SkipStandardDialog R"}));
    TUser1::StandardDialog() = nullptr;
  }

  // A run of two steps: check, initialisation, steps, after-run.
  Configure("inputs 2\noutputs 2\nfloats 1\ndoc 2\ndata 1\n");
  u->BindPlugInExports();
  Calls();
  b.Form.EndTime = 0.2L;
  b.Form.StepSize = 0.1L;
  ASSERT_TRUE(b.Run.RunToEnd()) << (b.Ui.Boxes().empty() ? "" : b.Ui.Boxes().back().Text);
  EXPECT_EQ(Calls(), (TCalls{
                         "CanSimulateDLL R",
                         "CanSimulateDLL2 R end=0.2 h=0.1",
                         "InitUserData R",
                         "SetEnhancedInformation R h=0.1 end=0.2",
                         "SetEnhancedInformation2 R h=0.1 end=0.2 connected=10",
                         "InitSimulationDLL R in=0,0",
                         "InitSimulationDLL2 R in=0,0",
                         "SimulateDLL t=0.1 R in=1,0",
                         "SimulateDLL2 R t=0.1 h=0.1",
                         "SimulateDLL3 R t=0.1 h=0.1",
                         "SimulateDLL t=0.2 R in=2,0",
                         "SimulateDLL2 R t=0.2 h=0.1",
                         "SimulateDLL3 R t=0.2 h=0.1",
                         "EndSimulationDLL",
                         "EndSimulationDLL2 R",
                         "DisposeUserData R",
                     }));
  EXPECT_EQ(u->Outputs[2], 2 + 1);  // the plug-in's outputs are the block's

  // Writing: the count line asks for the line count, then the plug-in's data follow.
  rtl::TTextWriter w;
  u->WriteToFile(w);
  EXPECT_EQ(Calls(), (TCalls{"NumberOfLinesInSystemFile", "WriteToFile R"}));
  EXPECT_NE(w.Bytes().find("0 0 1   2\r\n0.5\r\ndata R 1\r\nend\r\n"), std::string::npos) << w.Bytes();

  // Documentation: texts until the first answer 0 (whose text is still written).
  rtl::TTextWriter doc;
  u->WriteParToDocFile(doc);
  EXPECT_EQ(Calls(), (TCalls{"WriteParToDocFileDLL R 0", "WriteParToDocFileDLL R 1"}));
  EXPECT_NE(doc.Bytes().find("Sonstige: Text0  Text1  "), std::string::npos) << doc.Bytes();

  // Destruction.
  b.Form.BlockList.Remove(u);
  delete u;
  EXPECT_EQ(Calls(), (TCalls{"DisposeUserDLL R"}));
}

struct TRunCheckCase {
  int CanSim, CanSim2;
  bool Accepted;
};

TEST_F(UserDllTest, TheSecondRunCheckDecides) {
  const TRunCheckCase cases[] = {{1, 1, true}, {1, 0, false}, {0, 1, true}, {0, 0, false}};
  TUser1* u = Add("R");
  for (const TRunCheckCase& c : cases) {
    Configure("cansim " + std::to_string(c.CanSim) + "\ncansim2 " + std::to_string(c.CanSim2) + "\n");
    u->BindPlugInExports();
    u->TakePortCounts();
    const size_t before = b.Ui.Boxes().size();
    EXPECT_EQ(u->CanSimulate(), c.Accepted) << c.CanSim << c.CanSim2;
    if (!c.Accepted) {
      ASSERT_EQ(b.Ui.Boxes().size(), before + 1);
      EXPECT_EQ(b.Ui.Boxes().back().Text, "R (USER1) lehnt den Simulationsstart ab.");
      EXPECT_EQ(b.Ui.Boxes().back().Caption, "Simulationsfehler");
    }
  }
  // Accepted by the plug-in, but the block's pins differ from its ports.
  Configure("");
  u->BindPlugInExports();
  u->TakePortCounts();
  u->NumInputs = 3;
  EXPECT_FALSE(u->CanSimulate());
  ASSERT_FALSE(b.Ui.Boxes().empty());
  EXPECT_NE(b.Ui.Boxes().back().Text.find("stimmt nicht mit dem Block überein: Block R!"),
            std::string::npos)
      << b.Ui.Boxes().back().Text;
  // Unbound: refused.
  u->ReleaseLibrary();
  EXPECT_FALSE(u->CanSimulate());
}

TEST_F(UserDllTest, ADelayingPlugInSeesTheValuesLatchedAtTheStartOfEachStep) {
  for (bool delay : {false, true}) {
    SCOPED_TRACE(delay);
    Configure(std::string("inputs 1\noutputs 1\ndelay ") + (delay ? "1" : "0") + "\n");
    auto* src = b.Add("Q", 0, 1);
    src->OnSimulate = [](shell::test::TTestBlock& q, long double t) { q.Outputs[1] = 10 * t + 5; };
    TUser1* u = Add("R");
    TRunBench::Wire(src, u, 1);
    b.Form.EndTime = 0.3L;
    b.Form.StepSize = 0.1L;
    Calls();
    ASSERT_TRUE(b.Run.RunToEnd());
    std::vector<std::string> seen;
    for (const std::string& c : Calls())
      if (c.rfind("InitSimulationDLL ", 0) == 0 || c.rfind("SimulateDLL ", 0) == 0) seen.push_back(c);
    // Q is evaluated before R in each step; the delaying plug-in sees Q's value of the start
    // of the step, the other one the value Q has just computed.
    if (delay)
      EXPECT_EQ(seen, (TCalls{"InitSimulationDLL R in=0", "SimulateDLL t=0.1 R in=5",
                              "SimulateDLL t=0.2 R in=6", "SimulateDLL t=0.3 R in=7"}));
    else
      EXPECT_EQ(seen, (TCalls{"InitSimulationDLL R in=5", "SimulateDLL t=0.1 R in=6",
                              "SimulateDLL t=0.2 R in=7", "SimulateDLL t=0.3 R in=8"}));
    b.Form.ClearModel();
  }
}

}  // namespace
}  // namespace velix::coupling::test

namespace velix::coupling::test {
namespace {

TEST_F(UserDllTest, AParameterFileWhosePortsDoNotFitIsTakenBack) {
  Configure("inputs 1\noutputs 2\nfloats 1\nskip 1\n");
  TUser1* u = Add("R");
  u->Exports().CallParameterDialogDLL = nullptr;
  auto* c = new model::TConnection(&b.Form, u, 2, RGB(0, 0, 255));
  c->DestBlock = u;
  c->DestInput = 1;
  b.Form.ConnList.Add(c);
  // The dialog chooses a parameter file that declares a single output.
  const std::string smaller = (dir / "small.cfg").string();
  WriteAll(smaller, "log " + (dir / "log.txt").string() + "\ninputs 1\noutputs 1\nfloats 1\nskip 1\n");
  TUser1::StandardDialog() = [&](TUser1& block) {
    std::strcpy(block.Params.ParameterFile, smaller.c_str());
    return true;
  };
  Calls();
  u->GetParameter();
  TUser1::StandardDialog() = nullptr;
  EXPECT_STREQ(u->Params.ParameterFile, ConfigFile().c_str());
  EXPECT_EQ(u->Port.OutputCount, 2);
  EXPECT_EQ(u->NumOutputs, 2);
  ASSERT_FALSE(b.Ui.Boxes().empty());
  EXPECT_NE(b.Ui.Boxes().back().Text.find("Ausgänge"), std::string::npos);
  EXPECT_EQ(Calls(), (TCalls{"SkipStandardDialog R", "GetNumberOfInputsOutputs2 instance=1",
                             "GetNumberOfInputsOutputs2 instance=1", "DialogOK R"}));
}

}  // namespace
}  // namespace velix::coupling::test
