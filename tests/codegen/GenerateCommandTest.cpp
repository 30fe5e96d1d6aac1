// The main window's generation command: preparation, generation, the stored command only after
// a generation without error; the settings made at start-up from the configuration folder.
#include <chrono>
#include <thread>

#include "codegen/GenerateCommand.h"
#include "platform/SettingsStore.h"
#include "tests/codegen/CodegenFixture.h"

namespace velix::codegen::test {
namespace {

// One case: whether the header can be written, the error GenerateCCode must return, and whether
// the stored command is asked for and run.
struct TCommandCase {
  bool writable;
  int expectedError;
  bool commandRuns;
};

class GenerateCommand : public ::testing::TestWithParam<TCommandCase> {};

TEST_P(GenerateCommand, RunsTheStoredCommandOnlyAfterSuccess) {
  TChain chain(1.0L);
  chain.Form.CCodeConfig = std::make_shared<TCCodeConfigObject>(chain.Config);
  TCCodeConfigObject& c = *chain.Form.CCodeConfig;
  // The header goes into a folder that does not exist, so the generation fails with error 9 and
  // the command must not be offered.
  if (!GetParam().writable) c.Params.ConstFileName = chain.Dir / "missing/folder/ctrl.h";
  const std::string marker = chain.Dir / "ran";
  // Quoted: the folder's name may hold blanks.
  c.CommandLines = {"touch \"" + marker + "\""};
  // With the query set, the command passes through the AskCommand hook, which records its text and
  // agrees.
  c.QueryCommandLine = 1;
  std::vector<std::string> asked;
  TGenerateHooks hooks;
  hooks.AskCommand = [&](const std::string& text) {
    asked.push_back(text);
    return true;
  };
  TScriptedUiServices ui;
  shell::TRunEnvironment env;
  static const TEmitterTable table = TestEmitters();
  EXPECT_EQ(GenerateCCode(chain.Form, ui, env, table, FixedStamp(), hooks), GetParam().expectedError);
  // The hook is called only after a generation without error; a failed one never asks.
  EXPECT_EQ(asked.size(), GetParam().commandRuns ? 1u : 0u);
  if (GetParam().commandRuns) {
    EXPECT_EQ(asked[0], "touch \"" + marker + "\"");
    // Waits for the marker at most 12000 × 10 ms = 120 s, so a command that never writes it fails
    // the test instead of hanging it.
    for (int i = 0; i < 12000 && !fs::exists(marker); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));  // hang guard
    EXPECT_TRUE(fs::exists(marker));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, GenerateCommand,
                         ::testing::Values(TCommandCase{true, 0, true}, TCommandCase{false, 9, false}));

TEST(StartUpSettings, ComeFromTheConfigurationFolderNotTheCurrentFolder) {
  TTempDir config, current;
  const TSettingsStore store(config.Path.string());
  fs::create_directories(fs::path(store.FileName()).parent_path());
  TCCodeConfigObject stored;
  stored.SetDefaults("/x");
  stored.Params.FractionPart = 9;
  stored.CommandLines = {"from-config"};
  stored.WriteSettings(DefaultCCodeConfigFile(store));
  TCCodeConfigObject planted;
  planted.SetDefaults("/x");
  planted.CommandLines = {"planted"};
  planted.QueryCommandLine = 0;
  // A settings file in the current folder with other command lines; the expectations below show it
  // is ignored.
  planted.WriteSettings(current / "DEFAULT.CCG");
  const fs::path before = fs::current_path();
  fs::current_path(current.Path);
  TMainForm form;
  CreateCCodeConfig(form, store);
  // The folder is restored before the assertions, so a failing ASSERT does not leave the process
  // in the temporary folder.
  fs::current_path(before);
  ASSERT_TRUE(form.CCodeConfig);
  EXPECT_EQ(form.CCodeConfig->Params.FractionPart, 9);
  EXPECT_EQ(form.CCodeConfig->CommandLines, std::vector<std::string>{"from-config"});
  EXPECT_EQ(fs::path(form.CCodeConfig->SettingsFileName).parent_path(), fs::path(store.FileName()).parent_path());
}

}  // namespace
}  // namespace velix::codegen::test
