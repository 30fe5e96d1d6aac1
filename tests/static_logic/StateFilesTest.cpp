// State files: what the state-output block writes at run end, what a refused run leaves, one
// file read at the start and written at the end, blocks without state listed, and a PT1 that
// continues over two runs as over one.
#include <cmath>
#include <filesystem>
#include <functional>
#include <utility>

#include "DataBlockFixture.h"
#include "blocks/sources_dynamic/ConstTimeClock.h"
#include "blocks/sources_dynamic/Lag.h"
#include "blocks/static_logic/ParameterBlocks.h"
#include "blocks/static_logic/Quantizer.h"
#include "blocks/static_logic/StateFiles.h"
#include "shell/RunOutcome.h"

using namespace velix;
using namespace velix::blocks;
using namespace velix::blocks::test;

namespace {

struct Plant {
  TConst* Source;
  TPT1* Lag;
  TState2File* Out;
};

// A constant 1 into a PT1 (K 1, T 0.5), matrix exponential, h 0.125, `steps` steps, the state
// written to `file`.
Plant MakePlant(TMainForm& form, const std::string& file, int steps) {
  SetRun(form, 0.125L, steps, 2);
  form.SystemFileName = "C:\\Sim\\Anlage.BSY";
  auto* out = Add(form, new TState2File(&form));
  out->BlockName = "Zustand";
  out->FileName = file;
  out->SaveOutputs = true;
  auto* c = Add(form, new TConst(&form, 0, 0, false, -1));
  c->BlockName = "Eins";
  c->C = 1;
  auto* pt1 = Add(form, new TPT1(&form));
  pt1->BlockName = "Strecke";
  pt1->K = 1, pt1->T = 0.5L;
  Wire(form, c, 1, pt1, 1);
  return {c, pt1, out};
}

// Calls an action in its first step.
class TFirstStep : public model::TBlock {
 public:
  TFirstStep(TMainForm* f, std::function<void()> action)
      : TBlock(f, "ACTION", 9004, 0, 0, 0, 0, 72, 52, false, -1), action_(std::move(action)) {}
  void Simulate(long double time, long double) override {
    if (time > 0 && action_) std::exchange(action_, nullptr)();
  }

 private:
  std::function<void()> action_;
};

}  // namespace

TEST(StateFiles, WrittenFileHasOneSectionPerBlock) {
  velix::test::TempDir dir;
  TMainForm form;
  MakePlant(form, dir / "ende.bsf", 8);
  ASSERT_TRUE(RunSystem(form));
  const std::string written = velix::test::TempDir::Read(dir / "ende.bsf");
  // The same bytes are kept in tests/data, where tools/check_state_file.py reads them with
  // Python's configparser.
  EXPECT_EQ(written, velix::test::TempDir::Read(DataPath("data_blocks/state_written.bsf")));
  std::ofstream(std::string(VELIX_BINARY_DIR) + "/state_written.bsf", std::ios::binary) << written;
  TIniFile ini(dir / "ende.bsf");
  EXPECT_EQ(ini.ReadString("Block #2", "Type", ""), "PT1");
  EXPECT_EQ(ini.ReadString("Block #0", "Out1", "fehlt"), "fehlt") << "a block without outputs";
  EXPECT_EQ(ini.ReadSections().size(), 4u);
}

TEST(StateFiles, WithoutOutputsOnlyTheCommonLines) {
  velix::test::TempDir dir;
  TMainForm form;
  Plant p = MakePlant(form, dir / "ende.bsf", 2);
  p.Out->SaveOutputs = false;
  ASSERT_TRUE(RunSystem(form));
  TIniFile ini(dir / "ende.bsf");
  EXPECT_EQ(ini.ReadSection("Block #1"), (std::vector<std::string>{"Name", "Type"}));
  EXPECT_EQ(ini.ReadSection("Block #2"), (std::vector<std::string>{"Name", "Type", "y0"}));
}

TEST(StateFiles, RefusedRunLeavesTheOldFileByteIdentical) {
  UseNumberedDataTexts();
  velix::test::TempDir dir;
  const std::string old = "[System File]\r\nalt\r\n[Block #0]\r\nName= x\r\nType= y\r\n";
  const std::string file = dir.Write("ende.bsf", old);
  TMainForm form;
  TScriptedUiServices ui;
  form.Ui = &ui;
  MakePlant(form, file, 4);
  auto* v = Add(form, new TParVal(&form));
  v->BlockName = "Wert";
  v->RunWithInvalid = false;
  EXPECT_FALSE(RunSystem(form, ui));
  EXPECT_EQ(velix::test::TempDir::Read(file), old);
  ASSERT_EQ(BoxTexts(ui), std::vector<std::string>{"#1592Wert"});
}

TEST(StateFiles, UnwritableOrWildcardNamesRefuseTheRun) {
  UseNumberedDataTexts();
  velix::test::TempDir dir;
  for (const std::string& name : {dir / "fehlt/ende.bsf", dir / "*.bsf", dir / "a?.bsf", std::string()}) {
    TMainForm form;
    TScriptedUiServices ui;
    form.Ui = &ui;
    auto* out = Add(form, new TState2File(&form));
    out->BlockName = "Z";
    out->FileName = name;
    EXPECT_FALSE(out->CanSimulate()) << name;
    // A file that cannot be made is named after the text; a name never chosen has no file.
    const bool chosen = !name.empty() && name.find_first_of("*?") == std::string::npos;
    EXPECT_EQ(BoxTexts(ui), std::vector<std::string>{chosen ? "Z: #1118 (\"" + name + "\")" : "Z: #1118"}) << name;
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

// The folder of the state file goes away during the run: the write at its end fails, is
// reported, and the run ends as ended on an error (exit status 2 for a job run unattended),
// with every block's end pass run. The next run, which can write, completes.
TEST(StateFiles, StateFileThatCannotBeWrittenAtTheEndFailsTheRun) {
  UseNumberedDataTexts();
  velix::test::TempDir dir;
  const std::string folder = dir / "zustand";
  std::filesystem::create_directories(folder);
  TMainForm form;
  TScriptedUiServices ui;
  form.Ui = &ui;
  MakePlant(form, folder + "/ende.bsf", 4);
  Add(form, new TFirstStep(&form, [&folder] { std::filesystem::remove_all(folder); }));
  ASSERT_TRUE(RunSystem(form, ui));
  ASSERT_EQ(ui.Boxes().size(), 1u);
  // The failure as met, naming the user's file (not the one that was to be made beside it).
  EXPECT_EQ(ui.Boxes()[0].Text.rfind("Zustand: Temporäre Datei neben " + folder + "/ende.bsf kann nicht angelegt werden: ", 0),
            0u)
      << ui.Boxes()[0].Text;
  EXPECT_EQ(ui.Boxes()[0].Caption, "#1116");
  EXPECT_FALSE(form.Running);
  EXPECT_EQ(shell::ExitStatusOf(shell::ClassifyRunEnd(form, true, false)), 2);
  EXPECT_FALSE(std::filesystem::exists(folder));

  std::filesystem::create_directories(folder);
  ASSERT_TRUE(RunSystem(form, ui));
  EXPECT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(shell::ExitStatusOf(shell::ClassifyRunEnd(form, true, false)), 0);
  EXPECT_TRUE(std::filesystem::exists(folder + "/ende.bsf"));
}

TEST(StateFiles, MissingInputKeepsTheRunFromStartingWithoutAWord) {
  UseNumberedDataTexts();
  TMainForm form;
  TScriptedUiServices ui;
  form.Ui = &ui;
  auto* in = Add(form, new TFile2State(&form));
  in->BlockName = "Anfang";
  in->FileName = "gibt-es-nicht.bsf";
  EXPECT_FALSE(in->CanSimulate());
  EXPECT_TRUE(BoxTexts(ui).empty());
}

// A PT1 from 0 over 1 s, then a second run of 1 s that starts from the state of the first,
// read from and written to the same file: y(2) = 1 - exp(-2 / T). The matrix exponential's
// series stops with a remainder below 1e-10 / h = 8e-10 in the integral over a step: H and
// Phi (A = -2) lie within 8e-10 and 1.6e-9 of the exact hold's, so that each step adds at most
// 2.4e-9 to the output's error: 2e-8 after the 8 steps of a run, 4e-8 after 16.
TEST(StateFiles, SecondRunContinuesFromTheFirstThroughOneFile) {
  velix::test::TempDir dir;
  const std::string file = dir / "lauf.bsf";
  TMainForm form;
  Plant p = MakePlant(form, file, 8);
  ASSERT_TRUE(RunSystem(form));
  EXPECT_NEAR(p.Lag->Outputs[1], 1 - std::exp(-2.0L), 2e-8L);
  auto* in = Add(form, new TFile2State(&form));
  in->FileName = file;
  TInitErrorEnvironment env;
  TScriptedUiServices ui;
  ASSERT_TRUE(RunWith(form, ui, env));
  EXPECT_EQ(env.Shown, 0) << (env.Lines.empty() ? "" : env.Lines[0]);
  EXPECT_NEAR(p.Lag->Outputs[1], 1 - std::exp(-4.0L), 4e-8L);
  // The file now holds the end of the second run.
  TIniFile ini(file);
  EXPECT_NEAR(ini.ReadFloat("Block #2", "y0", 0), p.Lag->Outputs[1], 1e-15L);
  EXPECT_EQ(ini.ReadString("Block #3", "Type", ""), "FILE2STATE");
}

TEST(StateFiles, BlocksWhoseSectionDiffersAreListed) {
  velix::test::TempDir dir;
  const std::string file = dir.Write("fremd.bsf",
                                     "[System File]\r\nanders.BSY\r\n[Block #0]\r\nName= a\r\nType= CONST\r\n"
                                     "[Block #1]\r\nName= b\r\nType= PT2\r\ny0= 5\r\n");
  TMainForm form;
  SetRun(form, 0.1L, 2, 0);
  auto* in = Add(form, new TFile2State(&form));
  in->BlockName = "Ein";
  in->FileName = file;
  auto* pt1 = Add(form, new TPT1(&form));
  pt1->BlockName = "Strecke";
  auto* q = Add(form, new TQuantizer(&form));
  q->BlockName = "Q";
  TInitErrorEnvironment env;
  TScriptedUiServices ui;
  ASSERT_TRUE(RunWith(form, ui, env));
  EXPECT_EQ(env.Shown, 1);
  EXPECT_EQ(env.StateFile, file);
  EXPECT_EQ(env.Lines, (std::vector<std::string>{"   1: PT1 (Strecke)", "   2: QUANTIZER (Q)"}));
  EXPECT_EQ(pt1->Outputs[1], 0) << "keeps its own start";
}
