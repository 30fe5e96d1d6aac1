// Batch runs that do not end as planned: a job ended by SIGTERM stops its run as the stop
// command does, so the end sequence still writes every file, and the program ends with the
// signal's status; a file output whose writes fail in the middle of the run reports it once,
// naming block and file, and the job ends with status 2.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "blocks/display/FileOutput.h"
#include "blocks/sources_dynamic/Generator.h"
#include "model/Connection.h"
#include "tests/frontend/ExampleSystems.h"
#include "tests/frontend/ProgramFixture.h"

extern char** environ;

namespace velix::frontend::test {
namespace {

std::string ReadAll(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

int CountLines(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

// A sine generator feeding a file output of each mode: ONLINE.SIM written step by step,
// OFFLINE.SIM at the end of the run. Paced to real time, 1000 s long: only a stop ends it soon.
TExampleSystem TwoOutputs(long double endTime, bool realTime) {
  return {"TWO.BSY", "ONLINE.SIM", [endTime, realTime](TMainForm& f) {
            f.EndTime = endTime;
            f.StepSize = 0.01L;
            f.RealTime = realTime;
            auto* g = dynamic_cast<blocks::TGenerator*>(f.CreateBlock(301, false, true, true, -1, false));
            ASSERT_NE(g, nullptr);
            g->BlockName = "Quelle";
            g->xPos = 50, g->yPos = 100;
            int x = 250;
            for (const char* file : {"ONLINE.SIM", "OFFLINE.SIM"}) {
              auto* out = dynamic_cast<display::TFileOutput*>(
                  f.CreateBlock(display::TFileOutput::kTypeId, false, true, true, -1, false));
              ASSERT_NE(out, nullptr);
              out->BlockName = std::string(file) == "OFFLINE.SIM" ? "Offline" : "Online";
              out->xPos = x, out->yPos = 100;
              x += 150;
              out->FileName = file;
              out->Offline = std::string(file) == "OFFLINE.SIM";
              auto* c = new model::TConnection(&f, g, 1, RGB(0, 0, 255));
              c->DestBlock = out;
              c->DestInput = 1;
              out->Inputs[1] = {g, 1};
              f.ConnList.Add(c);
            }
          }};
}

class InterruptedRunTest : public ProgramTest {
 protected:
  // The program started on `system` /S /C with `shell` before it in the same shell; its pid.
  pid_t Spawn(const std::string& system, const std::string& shell = {}) {
    const std::string command = shell + "cd '" + dir.string() + "' && exec env -u DISPLAY -u WAYLAND_DISPLAY" +
                                " -u QT_QPA_PLATFORM XDG_CONFIG_HOME='" + (dir / "config").string() +
                                "' VELIX_CONTROL_SOCKET='" + (dir / "control.sock").string() + "' '" VELIX_BINARY_DIR
                                "/RTVelix' '" + system + "' /S /C 2>err.txt >/dev/null";
    const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
    // The signals at their defaults, whatever this test's own start left ignored.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGXFSZ);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, "/bin/sh", nullptr, &attributes, const_cast<char**>(argv), environ), 0);
    posix_spawnattr_destroy(&attributes);
    return pid;
  }
  // The exit status of the program, -1 when it died of a signal; a job still running after a
  // minute is killed and fails the test.
  static int Wait(pid_t pid) {
    int status = 0;
    for (int k = 0; k < 6000; ++k) {
      if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    ADD_FAILURE() << "the program did not end";
    return -1;
  }
  std::string System(const TExampleSystem& example) {
    const std::string path = (dir / example.FileName).string();
    EXPECT_TRUE(WriteExample(example, path));
    return path;
  }
};

TEST_F(InterruptedRunTest, TerminationSignalEndsTheRunWithEveryStepWritten) {
  for (const int signal : {SIGTERM, SIGINT}) {
    fs::remove(dir / "work" / "ONLINE.SIM");
    fs::remove(dir / "work" / "OFFLINE.SIM");
    const pid_t pid = Spawn(System(TwoOutputs(1000, true)));
    ASSERT_GT(pid, 0);
    // The run is under way once the online file holds a few steps.
    for (int k = 0; k < 6000 && CountLines(ReadAll(dir / "work" / "ONLINE.SIM")) < 5; ++k)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    kill(pid, signal);
    EXPECT_EQ(Wait(pid), 128 + signal) << ReadAll(dir / "err.txt");
    // Both files hold every step done, the offline one written by the end sequence.
    const std::string online = ReadAll(dir / "work" / "ONLINE.SIM");
    EXPECT_GE(CountLines(online), 5);
    EXPECT_EQ(ReadAll(dir / "work" / "OFFLINE.SIM"), online);
  }
}

TEST_F(InterruptedRunTest, FileOutputWhoseWritesFailEndsTheJobWithStatusTwo) {
  // 10,000 steps of about 50 bytes in each file; the files may grow to 24 KiB (48 blocks of
  // 512 bytes), so both are cut in the middle of the run. Beyond the limit writes fail with
  // EFBIG; the signal that comes with them is at its default (ending the process) until the
  // program itself ignores it.
  const std::string system = System(TwoOutputs(100, false));
  const pid_t pid = Spawn(system, "ulimit -f 48; ");
  ASSERT_GT(pid, 0);
  EXPECT_EQ(Wait(pid), 2);
  const std::string err = ReadAll(dir / "err.txt");
  for (const char* block : {"Online", "Offline"}) {
    const std::string file = std::string(block) == "Online" ? "ONLINE.SIM" : "OFFLINE.SIM";
    const std::string message = std::string(block) + ": Die Ausgabedatei \"";
    const std::size_t at = err.find(message);
    ASSERT_NE(at, std::string::npos) << err;
    EXPECT_EQ(err.find(message, at + 1), std::string::npos) << "reported once\n" << err;
    const std::size_t lineEnd = err.find('\n', at);
    EXPECT_NE(err.substr(at, lineEnd - at).find(file + "\" kann nicht geschrieben werden"), std::string::npos) << err;
    EXPECT_NE(err.substr(at, lineEnd - at).find("Die Datei ist zu groß"), std::string::npos) << err;
    EXPECT_GT(fs::file_size(dir / "work" / file), 0u);
  }
}

}  // namespace
}  // namespace velix::frontend::test
