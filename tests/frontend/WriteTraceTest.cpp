// The write trace itself (tests/support/WriteTrace.h), on a tiny program with the program's
// writer door (tests/support/writetrace/WriteMutants.cpp): a write through the door and one into a
// private folder pass; every writer outside the door on a user's file is a fault naming the call,
// the file and the function that made it. The sweeps run the program under the same trace.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <iterator>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/frontend/ProgramFixture.h"
#include "tests/support/WriteTrace.h"

namespace velix::frontend::test {
namespace {

struct TMutant {
  const char* Kind;
  const char* Extra;   // a third argument
  bool Fault;          // the trace fails it
  const char* Call;    // the call the fault names (its start)
  const char* Caller;  // a part of the calling function's name
};

const TMutant kMutants[] = {
    {"door", "", false, "", ""},
    {"private", "", false, "", ""},  // the third argument is set below: the settings folder
    {"ofstream", "", true, "fopen", "main"},
    {"qfile", "", true, "open", "main"},
    {"qiodevicebase", "", true, "open", "main"},
    {"rename", "", true, "rename", "main"},
    {"remove", "", true, "remove", "main"},
    {"qfile-remove", "", true, "unlink", "main"},
    {"qdir-mkpath", "", true, "mkdir", "main"},
    {"ftruncate", "", true, "ftruncate", "main"},
    {"open-flags", "577", true, "open", "main"},  // O_WRONLY | O_CREAT | O_TRUNC
    {"sendfile", "", true, "open", "main"},
    {"popen", "", true, "open", ""},  // the shell's redirection: no function of ours
    {"symlink", "", true, "symlink", "main"},
    {"hardlink", "", true, "link", "main"},
};

TEST(WriteTrace, EveryWriterOutsideTheDoorIsAFaultAndTheDoorAndPrivateFoldersAreNot) {
  const fs::path dir = fs::temp_directory_path() / ("velix_write_trace_" + std::to_string(getpid()));
  fs::remove_all(dir);
  for (const TMutant& m : kMutants) {
    SCOPED_TRACE(m.Kind);
    const fs::path user = dir / m.Kind, settings = dir / "config", runtime = dir / "run";
    fs::create_directories(user);
    fs::create_directories(settings);
    fs::create_directories(runtime);
    std::vector<std::string> faults;
    size_t doorCalls = 0;
    {
      velix::test::TWriteTrace trace((dir / (std::string(m.Kind) + ".trace")).string());
      const std::string extra = std::string(m.Kind) == "private" ? settings.string() : m.Extra;
      const std::string command = "XDG_CONFIG_HOME='" + settings.string() + "' XDG_RUNTIME_DIR='" + runtime.string() +
                                  (std::string("' '") + VELIX_BINARY_DIR + "/velix_write_mutants' '") + std::string(m.Kind) + "' '" +
                                  user.string() + "' '" + extra + "'";
      EXPECT_EQ(std::system(command.c_str()), 0);
      faults = trace.Faults();
      doorCalls = trace.DoorCalls();
    }
    // Every row writes through the door first: the trace sees the door at work.
    EXPECT_GT(doorCalls, 0u);
    if (!m.Fault) {
      EXPECT_TRUE(faults.empty()) << faults.front();
      continue;
    }
    ASSERT_FALSE(faults.empty());
    bool named = false;
    for (const std::string& f : faults) {
      const bool call = f.find("] " + std::string(m.Call)) != std::string::npos;
      const bool file = f.find((user / "").string()) != std::string::npos;
      const bool caller = f.find(std::string(" by ") + m.Caller) != std::string::npos ||
                          f.find(std::string(m.Caller) + " (WriteMutants.cpp") != std::string::npos;
      named = named || (call && file && caller);
    }
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    EXPECT_TRUE(named) << all;
  }
  fs::remove_all(dir);
}

// Under the trace a program behaves as without it: the door's files are whole, the errors of the
// calls reach the program.
TEST(WriteTrace, TheTracedProgramWritesWhatItWritesWithoutTheTrace) {
  const fs::path dir = fs::temp_directory_path() / ("velix_write_trace_same_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "config");
  {
    velix::test::TWriteTrace trace((dir / "t.trace").string());
    EXPECT_EQ(std::system(((std::string("'") + VELIX_BINARY_DIR + "/velix_write_mutants' door '") + dir.string() + "'").c_str()), 0);
    // A folder that is not there: the door's failure, seen by the program as without the trace.
    EXPECT_EQ(std::system(((std::string("'") + VELIX_BINARY_DIR + "/velix_write_mutants' door '") + (dir / "fehlt").string() + "'").c_str()),
              256);
  }
  EXPECT_EQ(ReadAll(dir / "USER.TXT"), "neu\r\n");
  EXPECT_EQ(ReadAll(dir / "USER.~.TXT"), "alt\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 4);  // + config, t.trace
  fs::remove_all(dir);
}

}  // namespace
}  // namespace velix::frontend::test
