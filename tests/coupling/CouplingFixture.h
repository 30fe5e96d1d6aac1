/*
 * Gives each coupling test a TMainForm wired to scripted UI services and a private temporary
 * folder, and loads the message texts when message 1462 is still empty. SetUp recreates the folder
 * with owner-only rights and points the DDE manager's folder at it. TearDown clears the model and
 * the DDE conversations before it deletes the folder. Run drives the whole diagram to its end on a
 * fake clock.
 */
#pragma once
// A form with a private folder per test, message texts loaded, and record helpers.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "blocks/coupling/CouplingState.h"
#include "tests/coupling/Peer.h"
#include "tests/sources_dynamic/RunFixture.h"

namespace velix::coupling::test {

namespace fs = std::filesystem;
using blocks::test::Add;
using blocks::test::ReadRecord;
using blocks::test::RecordOf;
using blocks::test::SetRun;
using blocks::test::TProbe;
using blocks::test::TSignal;

inline std::vector<std::string> ReadLines(const fs::path& p) {
  std::vector<std::string> lines;
  std::ifstream f(p);
  // A file that cannot be opened gives an empty list, since the first getline already fails.
  for (std::string line; std::getline(f, line);) lines.push_back(line);
  return lines;
}

class CouplingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (LoadResString(1462).empty()) LoadStringLibrary(std::string(VELIX_SOURCE_DIR) + "/resources/KXSTRING6.txt");
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and the full test name keep apart the folders of parallel processes and
    // tests; remove_all then drops any leftover of a folder with the same name.
    dir = fs::temp_directory_path() /
          ("velix_coupling_" + std::to_string(getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    chmod(dir.c_str(), 0700);
    // Records are read and written at version 300 unless a test lowers it.
    form.FileVersion = 300;
    form.Ui = &ui;
    CouplingState(&form).DDEManager.Folder = dir.string();
  }
  void TearDown() override {
    // The model and the conversations are cleared while the folder they were given still exists.
    form.ClearModel();
    CouplingState(&form).DDEManager.ClearConversations();
    fs::remove_all(dir);
  }

  // Runs the diagram with a fake clock; false when refused.
  bool Run() {
    TFakeClock clock;
    shell::TRunEnvironment env;
    shell::TSimulationRun run(form, ui, clock, env);
    return run.RunToEnd();
  }

  TMainForm form;
  TScriptedUiServices ui;
  fs::path dir;
};

}  // namespace velix::coupling::test
