// "&Bearbeiten": the argument list of the second instance and its start without a shell.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/ProcessStart.h"
#include "studies/SuperblockEdit.h"

namespace velix::studies::test {

namespace fs = std::filesystem;

TEST(SuperblockEditTest, FileNameGetsTheExtensionOnlyWithoutADotInItsOwnName) {
  EXPECT_EQ(SuperblockEditFileName("TANK"), "TANK.SBL");
  EXPECT_EQ(SuperblockEditFileName("/data/Tank"), "/data/Tank.SBL");
  EXPECT_EQ(SuperblockEditFileName("tank.sbl"), "tank.sbl");
  EXPECT_EQ(SuperblockEditFileName("/data/v1.2/Tank"), "/data/v1.2/Tank.SBL");  // a folder's dot is none
  EXPECT_EQ(SuperblockEditArguments("/opt/velix/RTVelix", "Tank Anlage"),
            (std::vector<std::string>{"/opt/velix/RTVelix", "Tank Anlage.SBL"}));
}

class SuperblockEditStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("velix_edit_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "bin");
    // A stand-in for the program: it writes its folder and its arguments, one a line.
    program = (dir / "bin" / "RTVelix").string();
    const std::string out = (dir / "args.txt").string();
    std::ofstream(program) << "#!/bin/sh\n"
                           << "out=\"" << out << "\"\n"
                           << "pwd > \"$out.tmp\"\n"
                           << "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out.tmp\"; done\n"
                           << "mv \"$out.tmp\" \"$out\"\n";
    fs::permissions(program, fs::perms::owner_all);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::vector<std::string> WaitForArguments() const {
    const fs::path out = dir / "args.txt";
    // The stand-in writes its file once it has started: wait for it (a minute at most, only
    // against a hang; a busy machine may take its time starting a process).
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!fs::exists(out) && std::chrono::steady_clock::now() < limit)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::vector<std::string> lines;
    std::ifstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  fs::path dir;
  std::string program;
};

TEST_F(SuperblockEditStartTest, SecondInstanceGetsTheFileAsOneArgumentInItsOwnFolder) {
  // Blanks, quotes and characters a shell would act on stay part of the name.
  const std::string name = (dir / "Tank \"A\"; touch $(echo x) `y` &.sbl").string();
  ASSERT_TRUE(StartSuperblockEditor(program, name));
  const auto lines = WaitForArguments();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(fs::path(lines[0]), fs::canonical(dir / "bin"));
  EXPECT_EQ(lines[1], name);
  EXPECT_FALSE(fs::exists(dir / "bin" / "x"));
}

TEST_F(SuperblockEditStartTest, RelativeFileKeepsNamingTheSameFile) {
  const fs::path before = fs::current_path();
  fs::current_path(dir);
  const bool started = StartSuperblockEditor(program, "Tank");
  fs::current_path(before);
  ASSERT_TRUE(started);
  const auto lines = WaitForArguments();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(fs::path(lines[1]), fs::absolute(dir / "Tank.SBL"));
}

TEST_F(SuperblockEditStartTest, ProgramThatCannotBeStartedIsReported) {
  EXPECT_FALSE(StartDetachedProgram({(dir / "bin" / "fehlt").string(), "a.sbl"}, ""));
  fs::permissions(program, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_FALSE(StartDetachedProgram({program, "a.sbl"}, ""));
  fs::permissions(program, fs::perms::owner_all);
  EXPECT_FALSE(StartDetachedProgram({program, "a.sbl"}, (dir / "kein Ordner").string()));
  EXPECT_FALSE(StartDetachedProgram({}, ""));
}

}  // namespace velix::studies::test
