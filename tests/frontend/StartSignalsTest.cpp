// SIGTERM and SIGINT from the program's first instruction on: a signal at any stage of the
// start-up (before the application exists, during the splash, after the windows, after the
// command line's system and its plug-in's settings, at the first round of the event loop) ends
// the program with 128 + the signal, by its own end and not by the signal's default action, and
// leaves no temporary of the writer door behind; with and without a display. The moments are
// chosen by the program's own progress: its start-up hook raises the signal at the named stage.
// One virtual X server serves the rows with a display.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/frontend/ProgramFixture.h"

namespace velix::frontend::test {
namespace {

struct TRow {
  std::string Stage;
  int Signal;
  bool Display;
  fs::path Folder;
  pid_t Pid = -1;
  int Status = -1;  // as waitpid gives it
};

// Starts `argv` in `work` with the environment's variables `set` (NAME=value) added and the
// ones named in `unset` removed, stderr into `err`, SIGTERM and SIGINT at their defaults.
pid_t Spawn(const std::vector<std::string>& argv, const fs::path& work, const std::vector<std::string>& set,
            const std::vector<std::string>& unset, const fs::path& err) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    bool dropped = false;
    for (const std::string& name : unset) dropped = dropped || entry.rfind(name + "=", 0) == 0;
    for (const std::string& given : set) dropped = dropped || entry.rfind(given.substr(0, given.find('=') + 1), 0) == 0;
    if (!dropped) env.push_back(entry);
  }
  env.insert(env.end(), set.begin(), set.end());
  std::vector<char*> envp, args;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> argCopy = argv;
  for (std::string& a : argCopy) args.push_back(a.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addchdir_np(&files, work.c_str());
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGTERM);
  sigaddset(&defaults, SIGINT);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  if (posix_spawn(&pid, args[0], &files, &attributes, args.data(), envp.data()) != 0) pid = -1;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&files);
  return pid;
}

// A virtual X server of its own for the rows with a display; it tells its number once it takes
// connections.
struct TVirtualDisplay {
  TVirtualDisplay() {
    int ready[2];
    if (pipe(ready) != 0) return;
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, ready[1], 3);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    const char* argv[] = {"Xvfb", "-displayfd", "3", "-ac", "-nolisten", "tcp", "-screen", "0", "1280x1024x24", nullptr};
    if (posix_spawnp(&Pid, "Xvfb", &files, nullptr, const_cast<char**>(argv), environ) != 0) Pid = -1;
    posix_spawn_file_actions_destroy(&files);
    close(ready[1]);
    std::string number;
    char c = 0;
    while (Pid > 0 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    if (!number.empty()) Name = ":" + number;
  }
  ~TVirtualDisplay() {
    if (Pid <= 0) return;
    kill(Pid, SIGTERM);
    waitpid(Pid, nullptr, 0);
  }
  pid_t Pid = -1;
  std::string Name;  // empty when it did not start
};

class StartSignalsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("velix_startsig_" + std::to_string(getpid()));
    fs::remove_all(dir);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir);
  }

  // The animation example: its plug-in writes its settings keys through the writer door on its
  // first start, the moment a start-up signal once cut short.
  void Start(TRow& row, size_t index, const std::string& display) {
    row.Folder = dir / ("r" + std::to_string(index));
    const fs::path work = PrepareJobFolders(row.Folder, row.Folder / "run");
    for (const char* name : {"ANX_BUTTONS.BSY", "ANX_BUTTONS.TXT"})
      fs::copy_file(fs::path(VELIX_SOURCE_DIR) / "examples" / name, work / name);
    std::vector<std::string> set = {"XDG_CONFIG_HOME=" + (row.Folder / "config").string(),
                                    "XDG_RUNTIME_DIR=" + (row.Folder / "run").string(),
                                    "VELIX_SIGNAL_AT=" + row.Stage + ":" + std::to_string(row.Signal)};
    std::vector<std::string> unset = {"WAYLAND_DISPLAY"};
    if (row.Display) {
      set.push_back("DISPLAY=" + display);
      set.push_back("QT_QPA_PLATFORM=xcb");
    } else {
      unset.push_back("DISPLAY");
      unset.push_back("QT_QPA_PLATFORM");
    }
    row.Pid = Spawn({(std::string(VELIX_BINARY_DIR) + "/velix_start_signal"), (work / "ANX_BUTTONS.BSY").string(), "/S", "/C"}, work, set,
                    unset, row.Folder / "err.txt");
    ASSERT_GT(row.Pid, 0);
  }

  fs::path dir;
};

// Every row: the program ends by itself (not by the signal's default action) with 128 + the
// signal, and no temporary of the writer door is left in the settings or the start folder.
TEST_F(StartSignalsTest, ASignalAtEveryStartUpStageEndsTheProgramWithItsStatusAndNoTemporary) {
  const TVirtualDisplay display;
  ASSERT_FALSE(display.Name.empty()) << "Xvfb did not start";
  std::vector<TRow> rows;
  for (const bool withDisplay : {false, true})
    for (const char* stage : {"start", "application", "splash", "windows", "command line", "event loop"}) {
      if (!withDisplay && std::string(stage) == "splash") continue;  // no splash without a display
      for (const int signal : {SIGTERM, SIGINT}) rows.push_back({stage, signal, withDisplay, {}});
    }
  for (size_t i = 0; i < rows.size(); ++i) Start(rows[i], i, display.Name);
  // A hang fails the row instead of stalling the suite.
  for (int round = 0; round < 1200; ++round) {
    bool running = false;
    for (TRow& row : rows)
      if (row.Pid > 0 && row.Status < 0) {
        if (waitpid(row.Pid, &row.Status, WNOHANG) == 0) {
          row.Status = -1;
          running = true;
        }
      }
    if (!running) break;
    usleep(50000);
  }
  for (TRow& row : rows)
    if (row.Pid > 0 && row.Status < 0) {
      kill(row.Pid, SIGKILL);
      waitpid(row.Pid, nullptr, 0);
    }
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Stage + (row.Display ? " display " : " offscreen ") + std::to_string(row.Signal));
    ASSERT_GE(row.Status, 0) << "did not end";
    EXPECT_TRUE(WIFEXITED(row.Status)) << "ended by signal " << WTERMSIG(row.Status);
    if (WIFEXITED(row.Status)) {
      EXPECT_EQ(WEXITSTATUS(row.Status), 128 + row.Signal) << ReadAll(row.Folder / "err.txt");
    }
    std::vector<std::string> temporaries;
    for (const auto& entry : fs::recursive_directory_iterator(row.Folder))
      if (entry.path().filename().string().find(".~") != std::string::npos)
        temporaries.push_back(entry.path().string());
    EXPECT_TRUE(temporaries.empty()) << temporaries.front();
    EXPECT_NE(ReadAll(row.Folder / "config" / "Tessor Engineering" / "Registry.ini").find("DefStartDir="),
              std::string::npos);
  }
}

}  // namespace
}  // namespace velix::frontend::test
