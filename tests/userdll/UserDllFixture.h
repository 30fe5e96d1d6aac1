#pragma once
// A form with the test plug-ins' folder as search folder, a private temporary folder, the
// recording plug-in's parameter file and its call log.
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "blocks/coupling/userdll/User1.h"
#include "tests/shell/RunFixture.h"

namespace velix::coupling::test {

namespace fs = std::filesystem;
using shell::test::TRunBench;

inline std::string ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

inline void WriteAll(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

class UserDllTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = velix::test::TestFolder("velix_userdll");
    fs::remove_all(dir);
    fs::create_directories(dir);
    b.Form.SetDefaults();
    b.Form.Ui = &b.Ui;
    b.Form.SearchPaths = {VELIX_USERDLL_PLUGINS};
    b.Form.ProgramDir = std::string(VELIX_BINARY_DIR) + "/";
    b.Form.CurrentDayNumber = [] { return 46000; };
    b.Form.FileAccessMode = 100;
    Configure("");
  }
  void TearDown() override {
    b.Form.ClearModel();
    fs::remove_all(dir);
  }

  // The recording plug-in's parameter file: the log line first, then `lines`.
  void Configure(const std::string& lines) {
    WriteAll(dir / "rec.cfg", "log " + (dir / "log.txt").string() + "\n" + lines);
  }
  std::string ConfigFile() const { return (dir / "rec.cfg").string(); }

  // The calls recorded since the last look, and the log emptied.
  std::vector<std::string> Calls() {
    std::vector<std::string> calls;
    std::ifstream f(dir / "log.txt");
    for (std::string line; std::getline(f, line);) calls.push_back(line);
    fs::remove(dir / "log.txt");
    return calls;
  }

  // A placed block bound to `library` with the recorder's parameter file.
  TUser1* Add(const std::string& name, const std::string& library = "RECORDER.DLL") {
    auto* u = new TUser1(&b.Form);
    u->BlockName = name;
    b.Form.BlockList.Add(u);
    std::strcpy(u->Params.ParameterFile, ConfigFile().c_str());
    u->DllFileName = library;
    u->BindPlugInExports();
    u->TakePortCounts();
    u->PlaceOnDiagram(false);
    return u;
  }

  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : b.Ui.Boxes()) texts.push_back(box.Text);
    return texts;
  }

  TRunBench b;
  fs::path dir;
};

}  // namespace velix::coupling::test
