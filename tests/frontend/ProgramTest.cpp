// The program as a batch job: without a display it runs on the offscreen platform, runs the
// system of its command line and ends with status 0, its signal file written into the folder
// start-up enters; a run that is refused ends it with a non-zero status and the message on
// stderr.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/frontend/ExampleSystems.h"

namespace velix::frontend::test {
namespace {

namespace fs = std::filesystem;

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("velix_program_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "config" / "Tessor Engineering");
    fs::create_directories(dir / "work");
    // Start-up enters the default start folder of these settings; relative output files land there.
    std::ofstream(dir / "config" / "Tessor Engineering" / "Registry.ini")
        << "[Software\\Tessor Engineering\\Kontrix 6\\VELIX\\Start Directory]\n"
        << "Mode=1\nDefStartDir=" << (dir / "work").string() << "\n";
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the program without a display; its exit status, stderr in `err`.
  int Run(const std::string& args, std::string& err) {
    const std::string command = "cd '" + dir.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM" +
                                " XDG_CONFIG_HOME='" + (dir / "config").string() + "'" + " VELIX_CONTROL_SOCKET='" +
                                (dir / "control.sock").string() + "' timeout 60 '" VELIX_BINARY_DIR "/RTVelix' " +
                                args + " 2>err.txt >/dev/null";
    const int status = std::system(command.c_str());
    std::ifstream f(dir / "err.txt");
    err.assign(std::istreambuf_iterator<char>(f), {});
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir;
};

TEST_F(ProgramTest, EachExampleRunsUnattendedAndWritesItsSignalFile) {
  bool dashes = false;
  for (const TExampleSystem& e : ExampleSystems()) {
    const std::string file = std::string(VELIX_SOURCE_DIR) + "/examples/" + e.FileName;
    std::string err;
    // Both spellings of the switches.
    EXPECT_EQ(Run("'" + file + "'" + (dashes ? " -S -C" : " /S /C"), err), 0) << e.FileName << ": " << err;
    dashes = !dashes;
    EXPECT_TRUE(fs::exists(dir / "work" / e.OutputFile)) << e.OutputFile;
    EXPECT_GT(fs::file_size(dir / "work" / e.OutputFile), 500u * 50u) << e.OutputFile;
  }
}

TEST_F(ProgramTest, RefusedRunEndsTheProgramWithItsMessage) {
  const TExampleSystem loop = AlgebraicLoopSystem();
  std::string err;
  EXPECT_NE(Run("'" + std::string(VELIX_TEST_DATA) + "/frontend/" + loop.FileName + "' /S /C", err), 0);
  EXPECT_NE(err.find("RT-VELIX"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(dir / "work" / loop.OutputFile));
  // A run that the range check ends: status 2, the message names the block.
  EXPECT_EQ(Run("'" + std::string(VELIX_TEST_DATA) + "/frontend/RANGE.BSY' /S /C", err), 2);
  EXPECT_NE(err.find("Riesensprung"), std::string::npos) << err;
  // A file that is not there: nothing to run, which an unattended program also reports.
  EXPECT_NE(Run("'" + (dir / "missing.bsy").string() + "' /S /C", err), 0);
  EXPECT_FALSE(err.empty());
}

}  // namespace
}  // namespace velix::frontend::test

namespace velix::frontend::test {
namespace {

// With a display (a virtual X server) and /C, a program that has nothing to run ends on its
// own with status 1 and its message on stderr: nobody has to answer a box. An argument that
// looks like a switch but is none is reported and not taken as the file.
TEST_F(ProgramTest, WithADisplayFailuresEndTheProgram) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  std::ofstream(dir / "kaputt.bsy") << "[Version]\r\n6.1.1.268\r\n[File Access]\r\n100   \r\n0\r\n[Block Count]\r\n1\r\n";
  const std::string loop = std::string(VELIX_TEST_DATA) + "/frontend/" + AlgebraicLoopSystem().FileName;
  struct TCase {
    std::string Args;
    int Status;
    const char* Stderr;  // a part of what stderr must hold
  };
  const TCase cases[] = {
      {"'" + (dir / "NOPE.BSY").string() + "' /X -Q /S /C", 1, "NOPE.BSY"},
      {"'" + loop + "' /S /C", 1, "RT-VELIX"},
      {"'" + (dir / "kaputt.bsy").string() + "' /S /C", 1, "kaputt.bsy"},
  };
  // One virtual display for all cases, the programs side by side (each shows its splash first).
  std::string script;
  for (size_t i = 0; i < std::size(cases); ++i)
    script += "(timeout 20 '" VELIX_BINARY_DIR "/RTVelix' " + cases[i].Args + " 2>err" + std::to_string(i) +
              ".txt >/dev/null; echo $? > status" + std::to_string(i) + ".txt) &\n";
  script += "wait\n";
  std::ofstream(dir / "cases.sh") << script;
  const std::string command = "cd '" + dir.string() + "' && env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_CONFIG_HOME='" +
                              (dir / "config").string() + "' VELIX_CONTROL_SOCKET='" + (dir / "control.sock").string() +
                              "' xvfb-run -a sh cases.sh >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  auto read = [&](const std::string& name) {
    std::ifstream f(dir / name);
    return std::string(std::istreambuf_iterator<char>(f), {});
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string err = read("err" + std::to_string(i) + ".txt");
    EXPECT_EQ(std::atoi(read("status" + std::to_string(i) + ".txt").c_str()), cases[i].Status)
        << cases[i].Args << "\n" << err;  // 124 would be the time limit: the program hung
    EXPECT_NE(err.find(cases[i].Stderr), std::string::npos) << cases[i].Args << "\n" << err;
  }
  const std::string unknown = read("err0.txt");
  EXPECT_NE(unknown.find("/X"), std::string::npos) << unknown;
  EXPECT_NE(unknown.find("-Q"), std::string::npos) << unknown;
}

}  // namespace
}  // namespace velix::frontend::test
