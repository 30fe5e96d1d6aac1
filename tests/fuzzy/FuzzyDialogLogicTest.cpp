// The parameter dialog's steps without the dialog: taking a file, refusing one that would cut
// connections, listing variables, confirming; finding and starting the design program.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "blocks/coupling/fuzzy/DesignProgram.h"
#include "blocks/coupling/fuzzy/FuzzyController.h"
#include "tests/platform/PlatformTempDir.h"
#include "tests/sources_dynamic/RunFixture.h"

using namespace velix;
using namespace velix::fuzzy;
using namespace velix::blocks::test;

namespace {

std::string Data(const std::string& name) { return std::string(VELIX_TEST_DATA) + "/fuzzy/" + name; }

class DialogFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    UseNumberedTexts();
    form.Ui = &ui;
    block = Add(form, new TFC(&form));
    block->BlockName = "Regler";
  }
  TMainForm form;
  TScriptedUiServices ui;
  TFC* block = nullptr;
  velix::test::TempDir dir;
};

}  // namespace

TEST_F(DialogFixture, AppliedFileSetsNamesListsAndPins) {
  std::filesystem::copy_file(Data("product_order.FUZ"), dir / "regel.FUZ");
  std::string edit = dir / "regel";  // no "." in the name: ".FUZ" is added
  ASSERT_TRUE(block->ApplyFuzzyFileName(edit));
  EXPECT_EQ(block->FuzzyFileName, dir / "regel.FUZ");
  EXPECT_EQ(block->VariableListLines(true), (std::vector<std::string>{" 1: x", " 2: z"}));
  EXPECT_EQ(block->VariableListLines(false), (std::vector<std::string>{" 1: y", " 2: u"}));
  block->ConfirmFuzzyDialog(false);
  EXPECT_EQ(block->NumInputs, 2);
  EXPECT_EQ(block->NumOutputs, 2);
  EXPECT_EQ(block->DebuggerActive, 0);
  // Without a choice (the box untouched) a stored byte stays, also one the box cannot show.
  block->DebuggerActive = 7;
  block->ConfirmFuzzyDialog(std::nullopt);
  EXPECT_EQ(block->DebuggerActive, 7);
  block->ConfirmFuzzyDialog(true);
  EXPECT_EQ(block->DebuggerActive, 1);
  EXPECT_TRUE(ui.Boxes().empty());
}

TEST_F(DialogFixture, FilesThatWouldCutConnectionsAreRefused) {
  auto* source = Add(form, new TSignal(&form, [](long double) { return 0; }));
  auto* probe = Add(form, new TProbe(&form));
  const std::string kept = Data("product_order.FUZ");
  block->FuzzyFileName = kept;
  block->NumInputs = 3;
  block->NumOutputs = 2;
  struct Case {
    bool WireInput3, WireOutput2;
    const char* Message;
  } cases[] = {{true, false, "#1105"}, {false, true, "#1420"}};
  for (const Case& c : cases) {
    form.ConnList.Clear();
    block->Inputs[3] = {};
    probe->Inputs[1] = {};
    if (c.WireInput3) Wire(form, source, 1, block, 3);
    if (c.WireOutput2) Wire(form, block, 2, probe, 1);
    std::string edit = Data("negation_weight.FUZ");  // one input, one output
    EXPECT_FALSE(block->ApplyFuzzyFileName(edit)) << c.Message;
    EXPECT_EQ(edit, kept) << "the previous name goes back into the edit";
    EXPECT_EQ(block->FuzzyFileName, kept);
    ASSERT_FALSE(ui.Boxes().empty());
    EXPECT_EQ(ui.Boxes().back().Text, c.Message);
  }
}

// A file with a number that cannot be read abandons the applying with one report: nothing is
// put back (the block keeps the name it was reading), and the dialog stays open.
TEST_F(DialogFixture, AnUnreadableNumberAbandonsTheApplying) {
  const std::string kept = Data("negation_weight.FUZ");
  block->FuzzyFileName = kept;
  const std::string bad = dir / "kaputt.FUZ";
  std::ofstream(bad) << "1\nx\nE\n0 zwei\n";
  std::string edit = bad;
  EXPECT_FALSE(block->ApplyFuzzyFileName(edit));
  EXPECT_EQ(edit, bad);
  EXPECT_EQ(block->FuzzyFileName, bad);
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].Text.rfind("E/A-Fehler", 0), 0u) << ui.Boxes()[0].Text;
}

TEST_F(DialogFixture, DesignProgramIsFoundWithoutCaseAndGetsTheNameAsOneArgument) {
  EXPECT_EQ(FindDesignProgram(dir.Path()), "");
  std::filesystem::create_directories(dir / "Fuzzy");
  const std::string script = dir / "Fuzzy/Tolv.EXE";
  const std::string argsFile = dir / "args.txt";
  std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << argsFile << ".tmp'\nmv '"
                        << argsFile << ".tmp' '" << argsFile << "'\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  EXPECT_EQ(FindDesignProgram(dir.Path()), script);

  form.ProgramDir = dir.Path();
  const std::string name = dir / "Heizung 1 \"neu\" $(touch x).FUZ";
  std::filesystem::copy_file(Data("negation_weight.FUZ"), name);
  std::string edit = name;
  ASSERT_TRUE(block->EditInDesignProgram(edit));
  EXPECT_EQ(edit, name);
  // The program runs detached; wait for its answer (a hang guard, not a timing).
  const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!std::filesystem::exists(argsFile) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(argsFile);
  std::string line, all;
  while (std::getline(in, line)) all += line + "|";
  EXPECT_EQ(all, name + "|");
  EXPECT_FALSE(std::filesystem::exists(dir / "x")) << "no shell ever saw the name";

  // Typed in other letters and without the extension: the name stands as typed, the program is
  // handed the file found.
  std::filesystem::remove(argsFile);
  const std::string typed = dir / "heizung 1 \"NEU\" $(touch x)";
  edit = typed;
  ASSERT_TRUE(block->EditInDesignProgram(edit));
  EXPECT_EQ(block->FuzzyFileName, typed + ".FUZ");
  const auto again = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!std::filesystem::exists(argsFile) && std::chrono::steady_clock::now() < again)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream second(argsFile);
  all.clear();
  while (std::getline(second, line)) all += line + "|";
  EXPECT_EQ(all, name + "|");

  form.ProgramDir = dir / "Fuzzy/leer";
  EXPECT_FALSE(block->EditInDesignProgram(edit));
  EXPECT_NE(ui.Boxes().back().Text.find("TOLV"), std::string::npos);
}
