// The run command around the steps: refusals, the preparation passes, the end of a run after
// success, abort and fault, and the end messages.
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <tuple>

#include "blocks/sources_dynamic/Vco.h"
#include "model/PlaceholderBlock.h"
#include "shell/RunMessages.h"
#include "tests/shell/RunFixture.h"

namespace velix::shell::test {
namespace {

// ---- refusals ----------------------------------------------------------------------------------

struct TRefusalCase {
  const char* Name;
  // Builds the bench's blocks and settings before the run starts.
  std::function<void(TRunBench&)> Setup;
  bool Removed;            // the expanded blocks are removed
  std::string BoxText;     // empty: the block shows its own message (none here)
};

class Refusal : public testing::TestWithParam<TRefusalCase> {};

// Every refusal must come before the first preparation pass. RunToEnd returns false and Running is
// cleared. StudyRunFailed is set because the study flag was raised first.
TEST_P(Refusal, RefusedBeforeAnyPassAndStudyIsTold) {
  const TRefusalCase& c = GetParam();
  TRunBench bench;
  bench.Form.StudyRunning = true;
  c.Setup(bench);
  EXPECT_FALSE(bench.Run.RunToEnd());
  EXPECT_FALSE(bench.Form.Running);
  EXPECT_TRUE(bench.Form.StudyRunFailed);
  EXPECT_TRUE(bench.Entries("Prepare").empty());
  // The removal of expanded blocks shows up only as a "RemoveExpanded" entry in the environment's
  // event list.
  const bool removed = std::find(bench.Env.Events.begin(), bench.Env.Events.end(), "RemoveExpanded") != bench.Env.Events.end();
  EXPECT_EQ(removed, c.Removed);
  if (c.BoxText.empty()) {
    EXPECT_TRUE(bench.Ui.Boxes().empty());
  } else {
    ASSERT_EQ(bench.Ui.Boxes().size(), 1u);
    EXPECT_EQ(bench.Ui.Boxes()[0].Text, c.BoxText);
    EXPECT_EQ(bench.Ui.Boxes()[0].Flags, MB_ICONERROR);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Run, Refusal,
    testing::Values(
        TRefusalCase{"SuperblockRefuses",
                     [](TRunBench& b) {
                       b.Add("A");
                       // The superblock refuses before any expansion, so nothing is removed and no
                       // box is shown.
                       b.Add("S", 1, 1, false, kTypeSuperblock)->Refuse = true;
                     },
                     false, ""},
        TRefusalCase{"ExpansionFails", [](TRunBench& b) { b.Add("A"); b.Env.OnExpand = [] { return false; }; }, true, ""},
        TRefusalCase{"BlockRefuses", [](TRunBench& b) { b.Add("A")->Refuse = true; }, true, ""},
        TRefusalCase{"NoBlocks", [](TRunBench&) {}, true, "Das System enthält keine Blöcke."},
        TRefusalCase{"AlgebraicLoop",
                     [](TRunBench& b) {
                       auto* a = b.Add("A");
                       // Wiring A's output back to its own input makes the algebraic loop.
                       TRunBench::Wire(a, a);
                     },
                     true, "Das System enthält eine algebraische Schleife!"},
        TRefusalCase{"ActiveBlocksWithoutClass",
                     [](TRunBench& b) {
                       b.Add("A");
                       // Of the three placeholders, only the active ones are listed, each on its
                       // own line as "  "name" (Typ id TYPE)". The passive 353 block is left out.
                       for (const auto& [id, type, name, passive] :
                            {std::tuple{999, "FUTURE", "Zukunft", false}, std::tuple{353, "ANASWITCH2", "Weiche", true},
                             std::tuple{394, "FTRUN", "Fuzzy", false}}) {
                         auto* p = new model::TPlaceholderBlock(&b.Form, id, type, -1);
                         p->BlockName = name;
                         p->PassiveInFile = passive;
                         b.Form.BlockList.Add(p);
                       }
                     },
                     true,
                     std::string(kBlocksWithoutClassText) + "\n  \"Zukunft\" (Typ 999 FUTURE)\n  \"Fuzzy\" (Typ 394 FTRUN)"},
        TRefusalCase{"StepSizeZero",
                     [](TRunBench& b) {
                       b.Add("A");
                       b.Form.StepSize = 0;
                     },
                     true, kStepSizeNotPositiveText},
        // A method number the file gives but no block can step with (3, 7, 255).
        TRefusalCase{"UnknownIntegrationMethod",
                     [](TRunBench& b) {
                       b.Add("A");
                       // 7 is not one of the three methods 0, 1 and 2 named in the message.
                       b.Form.IntegrationMethod = 7;
                     },
                     true,
                     "Das Integrationsverfahren 7 ist unbekannt. Dieses Programm rechnet mit Euler (0), "
                     "Runge-Kutta (1) oder Matrixexponential (2): Tragen Sie eine dieser Zahlen als siebten Wert "
                     "unter [Simulation Parameters] in die Systemdatei ein oder wählen Sie das Verfahren in der "
                     "Entwicklungsumgebung und speichern Sie das System neu."}),
    [](const testing::TestParamInfo<TRefusalCase>& info) { return info.param.Name; });

// Checks run in list order and stop at B, so C is never checked.
TEST(Run, ChecksStopAtTheFirstRefusingBlock) {
  TRunBench bench;
  bench.Add("A");
  bench.Add("B")->Refuse = true;
  bench.Add("C");
  EXPECT_FALSE(bench.Run.RunToEnd());
  EXPECT_EQ(bench.Entries("Check"), (TLog{"Check A", "Check B"}));
}

// A placeholder that the file marks passive needs no class, so the run goes on and shows no box.
TEST(Run, BlocksWithoutClassMarkedPassiveDoNotStopTheRun) {
  TRunBench bench;
  bench.Form.EndTime = 0.2L;
  bench.Add("A");
  auto* p = new model::TPlaceholderBlock(&bench.Form, 999, "FUTURE", -1);
  p->PassiveInFile = true;
  bench.Form.BlockList.Add(p);
  EXPECT_TRUE(bench.Run.RunToEnd());
  EXPECT_TRUE(bench.Ui.Boxes().empty());
}

// ---- a whole run ---------------------------------------------------------------------------------

TEST(Run, PassesAndStepsFollowTheOrderAndSkipPassiveBlocks) {
  TRunBench bench;
  bench.Form.EndTime = 0.2L;
  // B is added before A, but A feeds B, so the two orders differ. Checks follow list order (B, A).
  // Preparation, Init, Sim, End and After follow evaluation order (A, B). BeginStep follows list
  // order again. The passive C never appears in the log.
  auto* b = bench.Add("B");
  auto* a = bench.Add("A", 0, 1);
  bench.Add("C", 0, 1, false, 500, /*passive=*/true);
  TRunBench::Wire(a, b);
  ASSERT_TRUE(bench.Run.RunToEnd());
  EXPECT_EQ(bench.Log, (TLog{"Check B", "Check A",                                   //
                             "Prepare A", "Prepare B", "Prepare2 A", "Prepare2 B",   //
                             "Init A", "Sim A", "Init B", "Sim B",                   //
                             "Begin B", "Begin A", "Sim A", "Sim B",                 // step 1, BeginStep in list order
                             "Begin B", "Begin A", "Sim A", "Sim B",                 // step 2
                             "End A", "End B", "After A", "After B"}));
  // EvalOrder holds list positions counted from 1: A (2), the passive C (3), then B (1). C is
  // placed in the order even though its passes are skipped.
  EXPECT_EQ(bench.Form.EvalOrder, (std::vector<int32_t>{2, 3, 1}));
  EXPECT_FALSE(bench.Form.Running);
  // The run is bracketed by events: the panel text, the lock and the log opening at the start, and
  // the removal of expanded blocks, the log closing and the unlock at the end.
  EXPECT_EQ(bench.Env.Events.front(), "Panel1 Simulation läuft");
  EXPECT_EQ(bench.Env.Events[1], "Lock");
  EXPECT_EQ(bench.Env.Events[2], "OpenLog");
  EXPECT_EQ(bench.Env.Events[bench.Env.Events.size() - 3], "RemoveExpanded");
  EXPECT_EQ(bench.Env.Events[bench.Env.Events.size() - 2], "CloseLog");
  EXPECT_EQ(bench.Env.Events.back(), "Unlock");
}

TEST(Run, BlocksMissingInTheStateFileAreListedAndTheRunGoesOn) {
  TRunBench bench;
  const std::string file = testing::TempDir() + "run_state.bsf";
  auto* reader = bench.Add("Reader", 0, 1);
  // Reader opens the state file in the second preparation pass, so the Init pass reads states from
  // it.
  reader->OnPrepare2 = [&](TTestBlock&) { bench.Form.InitialStateFile = std::make_unique<TIniFile>(file); };
  bench.Add("Known", 0, 1);
  for (const char* name : {"Lost1", "Lost2"}) bench.Add(name, 0, 1)->OnFileToState = [](TTestBlock&) { return false; };
  ASSERT_TRUE(bench.Run.RunToEnd());
  EXPECT_EQ(bench.Env.InitErrorFile, file);
  // Only the blocks whose FileToState returned false are listed against the state file. The file
  // is released afterwards, and the run still completes its 100 steps.
  EXPECT_EQ(bench.Env.InitErrorLines, (std::vector<std::string>{"   2: T500 (Lost1)", "   3: T500 (Lost2)"}));
  EXPECT_EQ(bench.Form.InitialStateFile, nullptr);
  EXPECT_EQ(bench.Form.StepCount, 100);
}

TEST(Run, AbortDuringInitialisationStillEndsEveryPreparedBlockAfterTheBeep) {
  TRunBench bench;
  bench.Form.BeepAtEnd = true;
  bench.Add("A", 0, 1);
  // B's Init raises the abort flag, so C's Init never runs and no step begins.
  bench.Add("B", 0, 1)->OnInit = [&](TTestBlock&) { bench.Form.AbortRequested = true; };
  bench.Add("C", 0, 1);
  bench.Run.RunToEnd();
  EXPECT_EQ(bench.Entries("Init"), (TLog{"Init A", "Init B"}));
  EXPECT_TRUE(bench.Entries("Begin").empty());
  const TLog tail(bench.Log.end() - 7, bench.Log.end());
  // The beep comes before the end passes. End and After still reach C, which was prepared but
  // never initialised.
  EXPECT_EQ(tail, (TLog{"Beep", "End A", "End B", "End C", "After A", "After B", "After C"}));
  EXPECT_FALSE(bench.Form.Running);
}

// A step-size-controlled VCO changes the system's step size in its preparation; the end of a
// run stopped in the start pass must put it back, or the changed value is saved with the system.
TEST(Run, StopInTheStartPassRestoresTheStepSizeAVcoChanged) {
  for (bool stopped : {false, true}) {
    SCOPED_TRACE(stopped ? "stopped in the start pass" : "whole run");
    TRunBench bench;
    bench.Form.StepSize = 0.1L;
    bench.Form.EndTime = 1;
    // Only the "stopped" round aborts, inside A's Init. Either way the step size the VCO changed
    // must be back to 0.1 afterwards.
    bench.Add("A", 0, 1)->OnInit = [&](TTestBlock&) {
      if (stopped) bench.Form.AbortRequested = true;
    };
    auto* vco = new blocks::TVCO(&bench.Form, 0, 0, false, -1);
    vco->StepControl = 1;
    vco->StepFactor = 0.5L;
    vco->LastOmega = 2;
    bench.Form.BlockList.Add(vco);
    bench.Run.RunToEnd();
    EXPECT_EQ(bench.Form.StepSize, 0.1L);
  }
}

// A fault in the second preparation pass ends only the blocks that pass completed.
TEST(Run, FaultInThePreparationEndsOnlyTheBlocksItPrepared) {
  TRunBench bench;
  bench.Add("A", 0, 1);
  bench.Add("B", 0, 1)->OnPrepare2 = [](TTestBlock&) { throw std::runtime_error("kaputt"); };
  bench.Add("C", 0, 1);
  // The exception leaves RunToEnd. Only A, which completed the second pass, receives End and
  // After, and Running is still cleared.
  EXPECT_THROW(bench.Run.RunToEnd(), std::runtime_error);
  EXPECT_TRUE(bench.Entries("Init").empty());
  EXPECT_EQ(bench.Entries("End"), (TLog{"End A"}));
  EXPECT_EQ(bench.Entries("After"), (TLog{"After A"}));
  EXPECT_FALSE(bench.Form.Running);
}

TEST(Run, FaultInSimulateEndsTheRunAndNamesTheBlock) {
  TRunBench bench;
  bench.Add("A", 0, 1);
  bench.Add("Bad", 0, 1)->OnSimulate = [](TTestBlock&, long double t) {
    // At 0.25 the block runs normally; the first time past 0.25 makes StepCount 3.
    if (t > 0.25L) throw std::runtime_error("Division durch Null");
  };
  try {
    bench.Run.RunToEnd();
    FAIL() << "no fault";
  } catch (const ESimulationFault& e) {
    // The fault text is "name (Ttype): original message".
    EXPECT_STREQ(e.what(), "Bad (T500): Division durch Null");
  }
  // The step that threw counts, and the After pass still reaches every block.
  EXPECT_EQ(bench.Form.StepCount, 3);
  EXPECT_EQ(bench.Entries("After"), (TLog{"After A", "After Bad"}));
  EXPECT_FALSE(bench.Form.Running);
  EXPECT_EQ(bench.Env.Events.back(), "Unlock");
}

TEST(Run, OutputOutOfRangeEndsTheStepAndTheRun) {
  for (bool study : {false, true}) {
    TRunBench bench;
    bench.Form.StudyRunning = study;
    // The limit is written in the real form of the form's settings.
    bench.Form.General = DefaultKXOptions("/tmp");
    // With notation 1 and precision 6 the reported value is formatted as "1.00000E+020".
    bench.Form.General.DefaultFloatNotation = 1;
    bench.Form.General.DefaultFloatPrecision = 6;
    // 9.99e19 is accepted; 1e20 first appears in step 3 and ends that step before the "After"
    // block runs in it.
    bench.Add("Big", 0, 1)->OnSimulate = [](TTestBlock& b, long double t) { b.Outputs[1] = t > 0.25L ? 1e20L : 9.99e19L; };
    auto* after = bench.Add("After", 0, 1);
    ASSERT_TRUE(bench.Run.RunToEnd());
    EXPECT_EQ(bench.Form.StepCount, 3);
    EXPECT_EQ(after->Times.size(), 3u);  // time 0, steps 1 and 2: not in step 3
    EXPECT_EQ(bench.Form.RangeFaultBlock, "Big (T500)");
    // In a study run the fault is recorded in RangeFaultBlock but no box is shown.
    if (study) {
      EXPECT_TRUE(bench.Ui.Boxes().empty());
      continue;
    }
    ASSERT_EQ(bench.Ui.Boxes().size(), 1u);
    EXPECT_EQ(bench.Ui.Boxes()[0].Text, "Big (T500): " + LoadResString(kMsgOutputOutOfRange) + "1.00000E+020");
    EXPECT_EQ(bench.Ui.Boxes()[0].Caption, "Bereichsüberschreitung");
    EXPECT_EQ(bench.Ui.Boxes()[0].Flags, MB_ICONWARNING);
  }
  TRunBench unchecked;
  // With the range check off, even 1e30 lets the run go its full 100 steps.
  unchecked.Form.RangeCheck = false;
  unchecked.Add("Big", 0, 1)->OnSimulate = [](TTestBlock& b, long double) { b.Outputs[1] = 1e30L; };
  unchecked.Run.RunToEnd();
  EXPECT_EQ(unchecked.Form.StepCount, 100);
}

// The step count is taken after the preparation passes, where a block may change the step size.
TEST(Run, StepCountThatCannotBeRunEndsTheRunBeforeItsFirstStep) {
  struct TCase {
    long double EndTime, NewStepSize;
    bool Endless;
    const char* Text;
  };
  // Zero and NaN step sizes count as not positive. 1e12 / 1e-3 gives too many steps, and a
  // negative end time gives a negative total. An endless run skips the total and runs until A
  // stops it at step 5.
  const TCase cases[] = {
      {10, 0, false, kStepSizeNotPositiveText},
      {10, std::numeric_limits<long double>::quiet_NaN(), false, kStepSizeNotPositiveText},
      {1e12L, 1e-3L, false, kStepTotalOutOfRangeText},
      {-1, 0.1L, false, kStepTotalOutOfRangeText},
      {1e12L, 1e-3L, true, nullptr},  // an endless run has no step total
  };
  for (const TCase& c : cases) {
    TRunBench bench;
    bench.Form.EndTime = c.EndTime;
    bench.Form.Endless = c.Endless;
    bench.Form.StudyRunning = true;
    auto* a = bench.Add("A", 0, 1);
    a->OnPrepare2 = [&](TTestBlock&) { bench.Form.StepSize = c.NewStepSize; };
    a->OnSimulate = [&](TTestBlock&, long double) {
      if (bench.Form.StepCount == 5) bench.Form.StopRequested = true;
    };
    const bool started = bench.Run.RunToEnd();
    EXPECT_EQ(started, c.Text == nullptr);
    EXPECT_EQ(bench.Form.StudyRunFailed, c.Text != nullptr);
    EXPECT_EQ(bench.Form.StepCount, c.Text ? 0 : 5);
    // The blocks were prepared before the step count was refused, so End still reaches A.
    EXPECT_EQ(bench.Entries("End"), TLog{"End A"});
    EXPECT_FALSE(bench.Form.Running);
    if (c.Text) {
      ASSERT_EQ(bench.Ui.Boxes().size(), 1u);
      EXPECT_EQ(bench.Ui.Boxes()[0].Text, c.Text);
    }
  }
}

TEST(Run, SmallCommands) {
  TRunBench bench;
  bench.Form.BreakpointTime = 2;
  bench.Run.Breakpointlschen1Click();
  EXPECT_EQ(bench.Form.BreakpointTime, 0);

  bench.Form.SingleStepRequested = false;
  // Switching pause on clears any pending single step.
  bench.Run.PauseEinzelschrittmodus1Click();
  EXPECT_TRUE(bench.Form.Paused);
  EXPECT_FALSE(bench.Form.SingleStepRequested);
  bench.Run.PauseEinzelschrittmodus1Click();
  EXPECT_FALSE(bench.Form.Paused);
  EXPECT_TRUE(bench.Form.SingleStepRequested);  // switching pause off lets the run go on

  bench.Add("A", 0, 1);
  bench.Add("B", 0, 1, false, 500, true);
  // Every block, the passive B included, writes its state into its initial values, and the system
  // is marked modified.
  bench.Run.SystemzustandinAnfangswerte1Click();
  EXPECT_EQ(bench.Log, (TLog{"State A", "State B"}));
  EXPECT_TRUE(bench.Form.Modified);
}

}  // namespace
}  // namespace velix::shell::test
