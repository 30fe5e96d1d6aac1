// The jobs sweep: every job kind the program runs by itself (a run /S, an endless run /E, an
// optimisation /O, a run or an endless run started by an outside program through the socket)
// crossed with every way to stop it (SIGTERM, SIGINT, the socket's stop command, a stop block)
// and with a write failure of every writer that writes while a job goes on (signal output,
// table output, message log, state file, optimisation protocol, the animation block's online
// message file and picture sequence); then the orders of the start
// switches. Each row runs the program as main() builds it and asserts the README's status, the
// one message of a failure, and that the job ended promptly. Promptness is counted, not timed:
// a run counter (a table output that appends a heading line at each run's start) is read while
// the program is held by SIGSTOP at the moment the stop is sent, and afterwards at most the run
// that was going on may have been added. Stopped files hold whole lines. Batch runs, which only
// their window starts, run in the program as its main builds it with a user who starts the
// batch from its window (tests/frontend/batchjob/BatchJobProgram.cpp). VELIX_FULL_SWEEP=1 runs
// every row; the suite runs the rows of the mended faults and one row per stop, per writer and
// per job kind.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "shell/RemoteControl.h"
#include "tests/frontend/ExampleSystems.h"
#include "tests/frontend/JobSystem.h"
#include "tests/frontend/PictureJob.h"
#include "tests/frontend/ProgramFixture.h"
#include "tests/frontend/TracedProgram.h"

extern char** environ;

namespace velix::frontend::test {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Everything that was written ends with its line end.
bool WholeLines(const std::string& text) { return text.empty() || text.ends_with("\r\n"); }

// A batch point's output opens with the day and time it was written ("! Created by Batch run
// from ...  generated <day> <time>"): an online file takes them at the run's start, an offline
// one at its end, so that the two may differ by a second. The rest of the two must be the same.
std::string WithoutWrittenTime(const std::string& text) {
  std::string out;
  for (const std::string& line : Lines(text)) {
    const size_t at = line.rfind("  generated ");
    out += (line.starts_with("! Created by Batch run") && at != std::string::npos ? line.substr(0, at + 12) : line) + "\n";
  }
  return out;
}

// The time of the last line of a signal output ("time   value").
long double LastTime(const std::string& text) {
  const std::vector<std::string> lines = Lines(text);
  return lines.empty() ? -1 : std::strtold(lines.back().c_str(), nullptr);
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

enum class TKind { Run, Endless, Optimise, SocketRun, SocketEndless };

struct TKindInfo {
  TKind Kind;
  const char* Name;
  const char* Switches;  // empty: started through the socket by `Start`
  const char* Start;
};

const TKindInfo kKinds[] = {
    {TKind::Run, "/S", "/S /C", ""},
    {TKind::Endless, "/E", "/E /C", ""},
    {TKind::Optimise, "/O", "/O /C", ""},
    {TKind::SocketRun, "socket start", "", "WM 0x7F0A"},
    {TKind::SocketEndless, "socket endless start", "", "SC 96"},
};

bool IsStudy(TKind k) { return k == TKind::Optimise; }
bool ByClose(TKind k) { return k == TKind::Run || k == TKind::Endless || k == TKind::Optimise; }

bool FullSweep() { return std::getenv("VELIX_FULL_SWEEP") != nullptr; }

class JobsSweep : public TracedProgramTest {
 protected:
  fs::path Work() const { return dir / "work"; }
  fs::path Socket() const { return ControlSocket(); }

  std::string System(const TJobSystem& s) {
    const std::string path = (dir / "JOB.BSY").string();
    const fs::path work = Work();
    EXPECT_TRUE(WriteExample({"JOB.BSY", "PT1FIT.SIM", [&s, work](TMainForm& f) { BuildJob(f, s, work); }}, path));
    return path;
  }

  // A fresh work folder for the next row.
  void Clean() {
    fs::remove_all(Work());
    fs::create_directories(Work());
    fs::remove(dir / "err.txt");
    fs::remove(BatchEnd());
  }

  // The program on `system` with `switches`, `shell` before it; its pid (the shell execs it).
  pid_t Spawn(const std::string& system, const std::string& switches, const std::string& shell = {}) {
    return SpawnCommand(shell, (std::string("'") + VELIX_BINARY_DIR + "/RTVelix' '") + system + "' " + switches);
  }

  // The program on `system` with a user who starts its batch run from the batch window
  // (tests/frontend/batchjob/BatchJobProgram.cpp); "BATCH.END" tells when the sweep is over.
  pid_t SpawnBatch(const std::string& system, const std::string& shell = {}) {
    return SpawnCommand(shell, (std::string("'") + VELIX_BINARY_DIR + "/velix_batch_job' '") + system + "'");
  }
  fs::path BatchEnd() const { return dir / "BATCH.END"; }
  // The runs the batch window's log lists (its lines but the opening line and the empty one).
  int Logged() const { return std::atoi(ReadAll(BatchEnd()).c_str()) - 2; }

  // The program's messages reach err.txt through a pipe and a copier started here: the row's
  // file-size limit holds for the program's files, not for what it says (a message naming a
  // long folder would be cut otherwise).
  pid_t SpawnCommand(const std::string& shell, const std::string& program) {
    const std::string command = shell + "cd '" + dir.string() + "' && exec env -u DISPLAY -u WAYLAND_DISPLAY" +
                                " -u QT_QPA_PLATFORM XDG_CONFIG_HOME='" + (dir / "config").string() +
                                "' XDG_RUNTIME_DIR='" + RuntimeFolder() + "' VELIX_CONTROL_SOCKET='" +
                                Socket().string() + "' " + program + " >/dev/null";
    int messages[2];
    EXPECT_EQ(pipe2(messages, O_CLOEXEC), 0);
    const std::string errFile = (dir / "err.txt").string();
    posix_spawn_file_actions_t toFile, toPipe;
    posix_spawn_file_actions_init(&toFile);
    posix_spawn_file_actions_adddup2(&toFile, messages[0], 0);
    posix_spawn_file_actions_addopen(&toFile, 1, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_init(&toPipe);
    posix_spawn_file_actions_adddup2(&toPipe, messages[1], 2);
    const char* copy[] = {"cat", nullptr};
    pid_t copier = -1;
    EXPECT_EQ(posix_spawn(&copier, "/bin/cat", &toFile, nullptr, const_cast<char**>(copy), environ), 0);
    const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int s : {SIGTERM, SIGINT, SIGXFSZ}) sigaddset(&defaults, s);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, "/bin/sh", &toPipe, &attributes, const_cast<char**>(argv), environ), 0);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&toFile);
    posix_spawn_file_actions_destroy(&toPipe);
    close(messages[0]);
    close(messages[1]);
    copiers_[pid] = copier;
    return pid;
  }
  std::map<pid_t, pid_t> copiers_;  // each program's message copier

  // Waits for `done`; false after a minute, which only keeps a fault from hanging the suite.
  static bool Until(const std::function<bool()>& done) {
    for (int k = 0; k < 6000; ++k) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  // The exit status, -1 when the program died of a signal; a program still running after a
  // minute is killed and fails the row. Its messages are in err.txt afterwards.
  int Wait(pid_t pid) {
    int status = 0;
    int result = -1;
    if (Until([&] { return waitpid(pid, &status, WNOHANG) == pid; })) {
      result = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    } else {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      ADD_FAILURE() << "the program did not end";
    }
    if (const auto copier = copiers_.find(pid); copier != copiers_.end()) {
      int copied = 0;
      if (!Until([&] { return waitpid(copier->second, &copied, WNOHANG) == copier->second; })) {
        kill(copier->second, SIGKILL);
        waitpid(copier->second, &copied, 0);
      }
      copiers_.erase(copier);
    }
    return result;
  }

  // Holds the program where it is, and lets it go on.
  static void Freeze(pid_t pid) {
    int status = 0;
    kill(pid, SIGSTOP);
    ASSERT_EQ(waitpid(pid, &status, WUNTRACED), pid);
    ASSERT_TRUE(WIFSTOPPED(status));
  }
  static void Thaw(pid_t pid) { kill(pid, SIGCONT); }

  int Runs() const { return static_cast<int>(Count(ReadAll(Work() / "RUNS.TXT"), "Modell")); }
  std::string Output() const { return ReadAll(Work() / "PT1FIT.SIM"); }

  // The command line to the socket once the program listens; its answer.
  std::string Command(const std::string& line) {
    std::string answer;
    Until([&] { return !(answer = shell::SendRemoteCommand(Socket().string(), line)).empty(); });
    return answer;
  }

  // Starts `kind` on `system`; false when the socket refused the start.
  pid_t Start(const TKindInfo& kind, const std::string& system, const std::string& shell = {}) {
    const pid_t pid = Spawn(system, kind.Switches, shell);
    if (*kind.Start) {
      EXPECT_EQ(Command(kind.Start), "OK");
    }
    return pid;
  }

  // The socket's stop command sent while the program is held (it reads it once it goes on); the
  // connection, whose answer AnswerOf reads.
  int SendStop() {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::snprintf(a.sun_path, sizeof a.sun_path, "%s", Socket().c_str());
    EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    EXPECT_EQ(send(fd, "WM 0x7F0C\n", 10, MSG_NOSIGNAL), 10);
    return fd;
  }
  static std::string AnswerOf(int fd) {
    std::string answer;
    for (char c = 0; read(fd, &c, 1) == 1 && c != '\n';) answer += c;
    close(fd);
    return answer;
  }

  // The job is under way: a few runs of a study, a few steps of a run.
  bool UnderWay(TKind kind) {
    return Until([&] { return IsStudy(kind) ? Runs() >= 3 : Lines(Output()).size() >= 5; });
  }
};

// ---- stops ----------------------------------------------------------------------------------

enum class TStop { Term, Int, SocketStop, StopBlock };

struct TStopInfo {
  TStop Stop;
  const char* Name;
};
const TStopInfo kStops[] = {
    {TStop::Term, "SIGTERM"}, {TStop::Int, "SIGINT"}, {TStop::SocketStop, "socket stop"}, {TStop::StopBlock, "stop block"}};

// The README's status of a stopped job: a signal's 128 + its number; a stopped job ended
// normally (0), and one started through the socket leaves the program for outside programs,
// which the test ends by SIGTERM (143).
int ExpectedStatus(TKind kind, TStop stop) {
  if (stop == TStop::Term) return 128 + SIGTERM;
  if (stop == TStop::Int) return 128 + SIGINT;
  return ByClose(kind) ? 0 : 128 + SIGTERM;
}

TEST_F(JobsSweep, EveryStopEndsEveryJobKindPromptly) {
  for (const TKindInfo& kind : kKinds) {
    for (const TStopInfo& stop : kStops) {
      // The suite: both signals on the optimisation (it ran on after them), every stop on a run,
      // and every job kind under one stop.
      const bool inSuite = kind.Kind == TKind::Optimise || kind.Kind == TKind::Run ||
                           (stop.Stop == TStop::Term && kind.Kind != TKind::SocketEndless) ||
                           (stop.Stop == TStop::SocketStop && kind.Kind == TKind::SocketEndless);
      if (!inSuite && !FullSweep()) continue;
      SCOPED_TRACE(std::string(kind.Name) + " x " + stop.Name);
      Clean();
      const bool study = IsStudy(kind.Kind);
      const std::string system = System({.Long = !study,
                                         .Offline = true,
                                         .Cancel = stop.Stop == TStop::StopBlock,
                                         .Generations = stop.Stop == TStop::StopBlock ? 2 : 200});
      const pid_t pid = Start(kind, system);
      ASSERT_GT(pid, 0);
      int runsAtStop = -1, extraRuns = 0;
      if (stop.Stop == TStop::StopBlock) {
        // Each run ends at the stop block; the program told to end after its job ends (a study
        // after all its runs), one started through the socket stays until it is ended.
        if (!ByClose(kind.Kind)) {
          ASSERT_TRUE(Until([&] { return !ReadAll(Work() / "OFF.SIM").empty(); })) << "the run never ended";
          kill(pid, SIGTERM);
        }
      } else {
        ASSERT_TRUE(UnderWay(kind.Kind)) << ReadAll(dir / "err.txt");
        Freeze(pid);
        int fd = -1;
        if (stop.Stop == TStop::SocketStop) {
          fd = SendStop();
          // The command is answered in the run going on and carried out after its answer,
          // which may fall into the next run; held between two runs, the answer itself comes in
          // the next one, and the command may then fall into the one after it.
          extraRuns = 2;
        } else {
          kill(pid, stop.Stop == TStop::Term ? SIGTERM : SIGINT);
        }
        runsAtStop = Runs();
        Thaw(pid);
        if (fd >= 0) {
          EXPECT_EQ(AnswerOf(fd), "OK");
          if (!ByClose(kind.Kind)) {
            // Stopped, the program stays for outside programs: a stop now finds no run.
            EXPECT_TRUE(Until([&] { return Command("WM 0x7F0C") == "ERR disabled"; }));
            kill(pid, SIGTERM);
          }
        }
      }
      const int status = Wait(pid);
      const std::string err = ReadAll(dir / "err.txt");
      EXPECT_EQ(status, ExpectedStatus(kind.Kind, stop.Stop)) << err;
      const std::string output = Output(), offline = ReadAll(Work() / "OFF.SIM");
      EXPECT_TRUE(WholeLines(output) && WholeLines(offline) && WholeLines(ReadAll(Work() / "RUNS.TXT")));
      if (stop.Stop == TStop::StopBlock) {
        // Every run, the last one too, ended at the stop block; a study ran all its runs.
        EXPECT_NEAR(static_cast<double>(LastTime(output)), static_cast<double>(kCancelTime), 1e-9);
        EXPECT_EQ(WithoutWrittenTime(offline), WithoutWrittenTime(output));
        EXPECT_GT(Runs(), study ? 4 : 0);
        if (study) {
          EXPECT_NE(ReadAll(Work() / "OPT.DAT").find("Generation:   2"), std::string::npos) << "all generations";
        } else {
          EXPECT_EQ(Runs(), 1);
        }
        continue;
      }
      // No run started after the one the stop met.
      EXPECT_GE(runsAtStop, 1);
      EXPECT_LE(Runs(), runsAtStop + (study ? 1 + extraRuns : 0));
      if (!study) {
        // The run stopped long before its end, its offline file written by its end sequence.
        EXPECT_LT(LastTime(output), kLongEnd);
        EXPECT_EQ(offline, output);
      }
    }
  }
}

// ---- write failures --------------------------------------------------------------------------

enum class TWriter { Signal, Table, Log, State, Protocol };

// The file a failing writer cut (in the folder `work`) ends with its last whole line.
void ExpectCutToWholeLines(const fs::path& work, TWriter failing) {
  const char* cut = failing == TWriter::Signal  ? "PT1FIT.SIM"
                    : failing == TWriter::Table ? "TAB.TXT"
                    : failing == TWriter::Log   ? "LOG.TXT"
                                                : "RUNS.TXT";
  const std::string text = ReadAll(work / cut);
  EXPECT_FALSE(text.empty());
  EXPECT_TRUE(WholeLines(text)) << cut;
}

struct TWriterInfo {
  TWriter Writer;
  const char* Name;
  const char* Shell;  // the limit that makes its writes fail (in 512-byte blocks)
  const char* Says;   // the failure's message names the file
};

const TWriterInfo kWriters[] = {
    {TWriter::Signal, "signal output", "ulimit -f 16; ", "PT1FIT.SIM\" kann nicht geschrieben werden"},
    {TWriter::Table, "table output", "ulimit -f 16; ", "TAB.TXT\" kann nicht geschrieben werden"},
    {TWriter::Log, "message log", "ulimit -f 16; ", "LOG.TXT\" kann nicht geschrieben werden"},
    {TWriter::State, "state file", "ulimit -f 1; ", "Zustand: /"},
    {TWriter::Protocol, "optimisation protocol", "", "Die Protokolldatei /dev/full kann nicht geschrieben werden"},
};

TEST_F(JobsSweep, EveryWriteFailureEndsEveryJobKindWithStatusTwo) {
  for (const TWriterInfo& writer : kWriters) {
    for (const TKindInfo& kind : kKinds) {
      // The protocol is the optimisation's alone.
      if (writer.Writer == TWriter::Protocol && kind.Kind != TKind::Optimise) continue;
      const bool inSuite = kind.Kind == TKind::Optimise || kind.Kind == TKind::Endless ||
                           (kind.Kind == TKind::SocketRun && writer.Writer == TWriter::Signal);
      if (!inSuite && !FullSweep()) continue;
      SCOPED_TRACE(std::string(writer.Name) + " x " + kind.Name);
      Clean();
      // Short free runs: only the failing writer writes more than the limit allows (the signal
      // output of the others writes once per second of the run).
      TJobSystem s{.Table = writer.Writer == TWriter::Table,
                   .Log = writer.Writer == TWriter::Log,
                   .State = writer.Writer == TWriter::State,
                   .Generations = 3};
      if (writer.Writer == TWriter::Protocol) s.Protocol = "/dev/full";
      if (writer.Writer != TWriter::Signal && writer.Writer != TWriter::Protocol) s.OutputInterval = 1;
      // The state file's limit is one block: its signal output writes only at t = 0.
      if (writer.Writer == TWriter::State) s.OutputInterval = 1e9L;
      const std::string system = System(s);
      const pid_t pid = Start(kind, system, writer.Shell);
      ASSERT_GT(pid, 0);
      if (writer.Writer == TWriter::State && (kind.Kind == TKind::Endless || kind.Kind == TKind::SocketEndless)) {
        // An endless run writes its state file at its end only: the socket's stop brings it.
        ASSERT_TRUE(Until([&] { return Runs() >= 1; }));
        EXPECT_EQ(Command("WM 0x7F0C"), "OK");
      }
      const int status = Wait(pid);
      const std::string err = ReadAll(dir / "err.txt");
      EXPECT_EQ(status, 2) << err;  // 124 or a hang: the job went on
      EXPECT_EQ(Count(err, writer.Says), 1u) << "reported once\n" << err;
      // No other writer failed in its place (an endless run going on would fill the others).
      EXPECT_EQ(Count(err, "kann nicht geschrieben werden"), 1u) << err;
      if (writer.Writer == TWriter::State) {
        // Its own file, not the one its text was written into beside it.
        EXPECT_NE(err.find("STATE.INI kann nicht geschrieben werden"), std::string::npos) << err;
      }
      if (writer.Writer != TWriter::Protocol) {
        EXPECT_NE(err.find("Die Datei ist zu groß"), std::string::npos) << err;
        // The cut file ends with its last whole line.
        ExpectCutToWholeLines(Work(), writer.Writer);
        // The failing run was the job's last: a study stops before its next run.
        EXPECT_EQ(Runs(), 1);
      } else {
        // The first protocol entry fails, at the end of the first generation: its runs, no more.
        const int runs = Runs();
        Clean();
        const pid_t reference = Spawn(System({.Generations = 1}), "/O /C");
        EXPECT_EQ(Wait(reference), 0) << ReadAll(dir / "err.txt");
        EXPECT_EQ(runs, Runs() - 1) << "a one-generation optimisation and its ordinary run";
      }
    }
  }
}

// ---- the picture block's files ----------------------------------------------------------------

// The animation block's run files (the message list's online file, the picture sequence) fail as
// every other writer of a run does: a file that cannot be made refuses the run before it starts
// (status 1), a file that cannot be written ends the job on an error (status 2); either way the
// one message names the file, and what was written keeps its whole lines. The sequence records
// only what a window shows, so its rows run with a display (the job's messages still go to
// stderr, once, not once per picture).
TEST_F(JobsSweep, ThePictureBlocksFilesEndAJobOnTheirFailure) {
  struct TCase {
    const char* Name;
    bool Sequence;       // the picture sequence, else the online file
    const char* Stored;  // the name the picture stores, in the work folder
    const char* Setup;   // made in the work folder first: a folder ("/"), else a file
    const char* Shell;   // the file-size limit (512-byte blocks)
    int Status;
    const char* Says;
    const char* Named;  // the file the message names, in the work folder
    const char* Switches = "/S /C";
  };
  const TCase cases[] = {
      {"online file, a folder in its place", false, "ONLINE.TXT", "ONLINE.TXT/", "", 1, "kann nicht angelegt werden",
       "ONLINE.TXT"},
      {"online file, a missing folder", false, "fehlt/ONLINE.TXT", "", "", 1, "kann nicht angelegt werden",
       "fehlt/ONLINE.TXT"},
      {"online file, a file-size limit", false, "ONLINE.TXT", "", "ulimit -f 16; ", 2,
       "kann nicht geschrieben werden (Die Datei ist zu groß)", "ONLINE.TXT"},
      {"picture sequence, a file in place of its folder", true, "bilder/bild.bmp", "bilder", "", 2,
       "kann nicht geschrieben werden", "bilder/bild_0001.bmp"},
      {"picture sequence, a missing folder", true, "fehlt/bild.bmp", "", "", 2, "kann nicht geschrieben werden",
       "fehlt/bild_0001.bmp"},
      {"picture sequence, a file-size limit", true, "bild.bmp", "", "ulimit -f 2000; ", 2,
       "kann nicht geschrieben werden (Die Datei ist zu groß)", "bild_0001.bmp"},
      // An endless run ends on the failure instead of going on.
      {"online file, a file-size limit, endless run", false, "ONLINE.TXT", "", "ulimit -f 16; ", 2,
       "kann nicht geschrieben werden (Die Datei ist zu groß)", "ONLINE.TXT", "/E /C"},
      {"picture sequence, a missing folder, endless run", true, "fehlt/bild.bmp", "", "", 2,
       "kann nicht geschrieben werden", "fehlt/bild_0001.bmp", "/E /C"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Clean();
    const std::string stored = (Work() / c.Stored).string();
    const std::string setup = c.Setup;
    if (setup.ends_with("/"))
      fs::create_directories(Work() / setup);
    else if (!setup.empty())
      std::ofstream(Work() / setup, std::ios::binary) << "ALT\r\n";
    const fs::path system = dir / "PICTURE.BSY";
    std::ofstream(system, std::ios::binary) << PictureSystem(c.Sequence ? "" : stored, c.Sequence ? stored : "");
    const std::string display = c.Sequence ? "QT_QPA_PLATFORM=offscreen " : "";
    const pid_t pid =
        SpawnCommand(c.Shell, display + (std::string("'") + VELIX_BINARY_DIR + "/RTVelix' '") + system.string() + "' " + c.Switches);
    ASSERT_GT(pid, 0);
    const int status = Wait(pid);  // a hang fails the row after a minute
    const std::string err = ReadAll(dir / "err.txt");
    EXPECT_EQ(status, c.Status) << err;
    EXPECT_EQ(Count(err, c.Says), 1u) << "told once\n" << err;
    EXPECT_EQ(Count(err, "\"" + (Work() / c.Named).string() + "\""), 1u) << err;
    if (!setup.empty() && !setup.ends_with("/")) {
      EXPECT_EQ(ReadAll(Work() / setup), "ALT\r\n");
    }
    // Nothing else came into the folder (no missing folder made, no picture left cut, no
    // temporary file) but the online file the limit cut, which keeps its whole lines.
    const bool cutOnline = !c.Sequence && c.Status == 2;
    for (const auto& entry : fs::directory_iterator(Work())) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(name + "/" == setup || name == setup || (cutOnline && name == c.Named)) << name;
    }
    if (cutOnline) {
      const std::string written = ReadAll(Work() / c.Named);
      EXPECT_FALSE(written.empty());
      EXPECT_TRUE(WholeLines(written));
    }
  }
}

// ---- the writers outside a run that a job reaches ---------------------------------------------

// Outside its run a job's program writes only its settings: when the settings file lacks a key
// of the program or of a plug-in the system loads, it is made as they start (the plug-ins make
// theirs through their own copy of the settings store, whose failure the program's file service
// carries). A job whose settings cannot be written (another program holds the file, as it does
// while it writes its own settings) runs, but ends with status 2 and one message naming the
// file, which stays as it was. With the settings free every key is made and the job ends 0; with
// every key there nothing is written, so that a held settings file is nothing to the job. Per
// system the free row comes first: the settings it leaves are the "every key" of its later rows.
// The systems write no file of their own into the settings' folder.
TEST_F(JobsSweep, ASettingsFileTheJobCannotWriteEndsItWithStatusTwo) {
  const fs::path settings = dir / "config" / "Tessor Engineering" / "Registry.ini";
  const std::string key = "[Software\\Tessor Engineering\\Kontrix 6\\VELIX]";
  enum class TKeys { Other, Program, Every };  // another program's only; the program's; all the job makes
  struct TCase {
    const char* Name;
    TKeys Keys;
    bool Held;  // another program holds the settings file during the job
    int Status;
  };
  const TCase cases[] = {
      {"the keys to make, the settings free", TKeys::Other, false, 0},
      {"the keys to make, the settings held", TKeys::Other, true, 2},
      {"the program's key there, the settings held", TKeys::Program, true, 0},
      {"every key there, the settings held", TKeys::Every, true, 0},
  };
  const std::string plc = ReadAll(fs::path(VELIX_SOURCE_DIR) / "examples" / "relvo_block.bsy");
  const struct {
    const char* Name;
    std::string System;
    bool PlugIn;  // loads a plug-in that makes keys of its own
  } systems[] = {
      {"a system without plug-ins", ReadAll(System({})), false},
      {"the display example (animation plug-in)", PictureSystem("", ""), true},
      {"the PLC example (soft-PLC plug-in)", plc, true},
  };
  for (const auto& sys : systems) {
    const std::string system = (dir / "SYSTEM.BSY").string();
    std::ofstream(system, std::ios::binary) << sys.System;
    std::string every;
    for (const TCase& c : cases) {
      SCOPED_TRACE(std::string(sys.Name) + " x " + c.Name);
      Clean();
      if (c.Keys == TKeys::Program)
        MessageSettings("");
      else if (c.Keys == TKeys::Every)
        std::ofstream(settings, std::ios::binary) << every;
      else
        std::ofstream(settings) << "[Software\\Tessor Engineering\\Andere]\nWert=1\n";
      const std::string before = ReadAll(settings);
      int held = -1;
      if (c.Held) {
        held = ::open(settings.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(held, 0);
        ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
      }
      const pid_t pid = Spawn(system, "/S /C");
      ASSERT_GT(pid, 0);
      const int status = Wait(pid);
      if (held >= 0) ::close(held);
      const std::string err = ReadAll(dir / "err.txt");
      // A system with a plug-in lacks the plug-in's keys when only the program's are there.
      const int expected = c.Keys == TKeys::Program && sys.PlugIn ? 2 : c.Status;
      EXPECT_EQ(status, expected) << err;
      const std::string after = ReadAll(settings);
      if (c.Held) {
        EXPECT_EQ(after, before) << "the settings another program holds were written";
      } else {
        EXPECT_NE(after.find(key), std::string::npos) << after;
        every = after;
      }
      if (expected == 2) {
        EXPECT_EQ(Count(err, "\"" + settings.string() + "\""), 1u) << "named once\n" << err;
        EXPECT_NE(err.find("wird gerade von einem anderen Lauf geschrieben"), std::string::npos) << err;
      } else {
        EXPECT_EQ(err.find(settings.string()), std::string::npos) << err;
      }
    }
  }
}

// ---- batch runs -------------------------------------------------------------------------------

// A batch run, started from its window in the program as its main builds it, under every stop
// and every write failure of every writer its runs have. A signal ends the program with its
// status once the run it met has ended; every other end leaves the program with its batch window
// (the README's "the program stays"), which the test then ends by SIGTERM (143). Either way no
// run starts after the one the stop or the failure met, and the window logged every run it ran.
TEST_F(JobsSweep, EveryStopAndWriteFailureEndsABatchRunBeforeItsNextRun) {
  // The batch window's log: the count line, a blank line, a line per run.
  const auto stays = [](pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == 0;
  };
  for (const TStopInfo& stop : kStops) {
    if (stop.Stop == TStop::Int && !FullSweep()) continue;
    SCOPED_TRACE(std::string("batch run x ") + stop.Name);
    Clean();
    const bool block = stop.Stop == TStop::StopBlock;
    const pid_t pid = SpawnBatch(System({.Offline = true, .Cancel = block, .BatchPoints = block ? 3 : 200}));
    ASSERT_GT(pid, 0);
    int runsAtStop = -1, extraRuns = 0;
    if (!block) {
      ASSERT_TRUE(Until([&] { return Runs() >= 3; })) << ReadAll(dir / "err.txt");
      Freeze(pid);
      int fd = -1;
      if (stop.Stop == TStop::SocketStop) {
        fd = SendStop();
        extraRuns = 2;  // answered in a run and carried out after its answer, as in a study
      } else {
        kill(pid, stop.Stop == TStop::Term ? SIGTERM : SIGINT);
      }
      runsAtStop = Runs();
      Thaw(pid);
      if (fd >= 0) {
        EXPECT_EQ(AnswerOf(fd), "OK");
      }
    }
    const bool bySignal = stop.Stop == TStop::Term || stop.Stop == TStop::Int;
    if (!bySignal) {
      ASSERT_TRUE(Until([&] { return fs::exists(BatchEnd()); })) << "the batch never ended\n" << ReadAll(dir / "err.txt");
      EXPECT_TRUE(stays(pid)) << "the program ended with its batch run";
      kill(pid, SIGTERM);
    }
    const int status = Wait(pid);
    const std::string err = ReadAll(dir / "err.txt");
    EXPECT_EQ(status, bySignal ? ExpectedStatus(TKind::Run, stop.Stop) : 128 + SIGTERM) << err;
    const std::string output = Output(), offline = ReadAll(Work() / "OFF.SIM");
    EXPECT_TRUE(WholeLines(output) && WholeLines(offline) && WholeLines(ReadAll(Work() / "RUNS.TXT")));
    EXPECT_EQ(WithoutWrittenTime(offline), WithoutWrittenTime(output));
    EXPECT_NE(output.find("  generated "), std::string::npos) << "a batch point's output names when it was written";
    EXPECT_EQ(Logged(), Runs());
    if (block) {
      // Every run ended at the stop block, and the batch went on to its last point.
      EXPECT_EQ(Runs(), 3);
      EXPECT_NEAR(static_cast<double>(LastTime(output)), static_cast<double>(kCancelTime), 1e-9);
    } else {
      EXPECT_GE(runsAtStop, 3);
      EXPECT_LE(Runs(), runsAtStop + 1 + extraRuns);
      EXPECT_LT(Runs(), 200);
    }
  }
  for (const TWriterInfo& writer : kWriters) {
    if (writer.Writer == TWriter::Protocol) continue;  // the optimisation's alone
    if ((writer.Writer == TWriter::Log || writer.Writer == TWriter::State) && !FullSweep()) continue;
    SCOPED_TRACE(std::string("batch run x ") + writer.Name);
    Clean();
    TJobSystem s{.Table = writer.Writer == TWriter::Table,
                 .Log = writer.Writer == TWriter::Log,
                 .State = writer.Writer == TWriter::State,
                 .BatchPoints = 10};
    if (writer.Writer != TWriter::Signal) s.OutputInterval = writer.Writer == TWriter::State ? 1e9L : 1;
    const pid_t pid = SpawnBatch(System(s), writer.Shell);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(Until([&] { return fs::exists(BatchEnd()); })) << "the batch never ended\n" << ReadAll(dir / "err.txt");
    EXPECT_TRUE(stays(pid)) << "the program ended with its batch run";
    kill(pid, SIGTERM);
    const int status = Wait(pid);
    const std::string err = ReadAll(dir / "err.txt");
    EXPECT_EQ(status, 128 + SIGTERM) << err;
    EXPECT_EQ(Count(err, writer.Says), 1u) << "reported once\n" << err;
    // Each names the file and the system's reason; the state file, written whole beside its place
    // at the run's end, names its own file, not the one beside it.
    EXPECT_EQ(Count(err, "kann nicht geschrieben werden"), 1u) << err;
    EXPECT_NE(err.find("Die Datei ist zu groß"), std::string::npos) << err;
    if (writer.Writer == TWriter::State) {
      EXPECT_NE(err.find("STATE.INI kann nicht geschrieben werden"), std::string::npos) << err;
    }
    ExpectCutToWholeLines(Work(), writer.Writer);
    // The failing run was the batch's last.
    EXPECT_EQ(Runs(), 1);
    EXPECT_EQ(Logged(), 1);
  }
}

// The files of a batch run's points: a signal output numbered by the point ("{#B}") and a table
// output meet on one file at the second point. That point's run is refused at its start with a
// message naming both writers and is logged like every other point; the batch goes on with its
// next points, and the program stays with its window. The first point's signal file stays as it
// wrote it, and the later points write theirs.
TEST_F(JobsSweep, TwoWritersOfOneBatchPointOnOneFileRefuseThatPointAndTheBatchGoesOn) {
  Clean();
  const pid_t pid = SpawnBatch(
      System({.Table = true, .Output = "AUS{#B}.SIM", .OutputInterval = 1, .WriterFile = "AUS2.SIM", .BatchPoints = 5}));
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(Until([&] { return fs::exists(BatchEnd()); })) << "the batch never ended\n" << ReadAll(dir / "err.txt");
  int status = 0;
  EXPECT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the program ended with its batch run";
  kill(pid, SIGTERM);
  const int exitStatus = Wait(pid);
  const std::string err = ReadAll(dir / "err.txt");
  EXPECT_EQ(exitStatus, 128 + SIGTERM) << err;
  EXPECT_EQ(Count(err, "schreibt schon"), 1u) << err;
  EXPECT_NE(err.find("Antwort"), std::string::npos) << err;
  EXPECT_NE(err.find("Tabelle"), std::string::npos) << err;
  // The second point's run did not start; the four others ran, and the log lists all five.
  EXPECT_EQ(Runs(), 4);
  EXPECT_EQ(Logged(), 5);
  for (const char* later : {"AUS3.SIM", "AUS4.SIM", "AUS5.SIM"}) EXPECT_TRUE(fs::exists(Work() / later)) << later;
  const std::string first = ReadAll(Work() / "AUS1.SIM"), table = ReadAll(Work() / "AUS2.SIM");
  EXPECT_TRUE(WholeLines(first) && WholeLines(table));
  // The table's file holds the table's lines of one point: cells set apart by tabs.
  const std::vector<std::string> lines = Lines(table);
  ASSERT_GE(lines.size(), 3u);
  for (size_t k = 2; k < lines.size(); ++k) EXPECT_NE(lines[k].find('\t'), std::string::npos) << lines[k];
  EXPECT_EQ(Count(table, "! Created by Batch run"), 1u) << table;
}

// ---- the protocol of a study stopped early ----------------------------------------------------

// An optimisation stopped before its first generation ended (its first run paced to real time
// for 1000 s, stopped a few steps in) leaves an empty protocol, not the previous optimisation's
// entries, and only under the name it claimed: the stored Windows name resolved as every name of
// a system file is (another letter case of a file that is there, a folder named with "\"). Every
// stop, each name: exactly the claimed file is there afterwards, nothing under the name as stored.
TEST_F(JobsSweep, AStudyStoppedBeforeItsFirstGenerationMakesOnlyItsClaimedProtocol) {
  struct TName {
    const char* Stored;
    const char* Claimed;  // in the start folder
    const char* Before;   // what the folder holds at the start
  };
  const TName names[] = {
      {"opt.dat", "OPT.DAT", "OPT.DAT"},
      {"ERGEBNIS\\OPT.DAT", "ergebnis/OPT.DAT", "ergebnis/"},
  };
  for (const TName& name : names) {
    for (const TStopInfo& stop : kStops) {
      if (stop.Stop == TStop::StopBlock) continue;  // its run ends only at t = 0.5, after a generation
      SCOPED_TRACE(std::string(name.Stored) + " x " + stop.Name);
      Clean();
      const std::string before = name.Before;
      if (before.ends_with("/")) {
        fs::create_directories(Work() / before);
      } else {
        std::ofstream(Work() / before, std::ios::binary) << "ALT\r\n";
      }
      const pid_t pid = Spawn(System({.Long = true, .Protocol = name.Stored}), "/O /C");
      ASSERT_GT(pid, 0);
      ASSERT_TRUE(UnderWay(TKind::Run)) << ReadAll(dir / "err.txt");
      if (stop.Stop == TStop::SocketStop) {
        EXPECT_EQ(AnswerOf(SendStop()), "OK");
      } else {
        kill(pid, stop.Stop == TStop::Term ? SIGTERM : SIGINT);
      }
      EXPECT_EQ(Wait(pid), ExpectedStatus(TKind::Optimise, stop.Stop)) << ReadAll(dir / "err.txt");
      EXPECT_EQ(Runs(), 1) << "stopped in its first run";
      // The claimed file made anew, empty: no generation ended.
      EXPECT_TRUE(fs::exists(Work() / name.Claimed));
      EXPECT_EQ(ReadAll(Work() / name.Claimed), "");
      // Nothing else of the protocol: no file under the stored name or its other case, no
      // name with a "\" in it anywhere.
      std::vector<std::string> protocols;
      for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const std::string file = e.path().filename().string();
        std::string upper = file;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (upper.find("OPT.DAT") != std::string::npos || file.find('\\') != std::string::npos)
          protocols.push_back(fs::relative(e.path(), Work()).generic_string());
      }
      EXPECT_EQ(protocols, std::vector<std::string>{name.Claimed});
    }
  }
}

// ---- orders of the start switches -------------------------------------------------------------

// Every order of start switches the README names, on a sound system: the first start switch is
// the job, a start switch while the first one's job goes on is refused (1) and runs nothing in
// its place, and "/O /E" runs its endless run inside the optimisation's window until it is
// stopped (here by SIGTERM).
TEST_F(JobsSweep, EveryOrderOfStartSwitchesEndsWithItsStatus) {
  struct TRow {
    const char* Switches;
    int Status;
    const char* Says;
    int Runs;        // runs started; -1: several
    bool Protocol;   // the optimisation ran
  };
  constexpr const char* kSecond = "Simulation läuft bereits";
  const TRow rows[] = {
      {"/S /C", 0, "", 1, false},
      {"/O /C", 0, "", -1, true},
      {"/O /S /C", 0, "", -1, true},
      {"/C /S", 0, "", 1, false},
      {"/O /O /C", 1, kSecond, 0, false},
      {"/O /O", 1, kSecond, 0, false},
      {"/O /S /O /C", 1, kSecond, 1, false},
      {"/S /S /C", 1, kSecond, 1, false},
      {"/S /E /C", 1, kSecond, 1, false},
      {"/E /S /C", 1, kSecond, 1, false},
      {"/S /O /C", 1, "Optimierung nicht möglich.", 1, false},
      {"/E /O /C", 1, "Optimierung nicht möglich.", 1, false},
      {"/O /E /C", 128 + SIGTERM, "", 1, false},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Switches);
    const std::string switches = row.Switches;
    const bool inSuite = switches.find("/O /O") != std::string::npos || switches == "/O /E /C" ||
                         switches == "/O /S /C";
    if (!inSuite && !FullSweep()) continue;
    Clean();
    const pid_t pid = Spawn(System({.Generations = 2}), switches);
    ASSERT_GT(pid, 0);
    if (row.Status == 128 + SIGTERM) {
      ASSERT_TRUE(UnderWay(TKind::Endless));
      kill(pid, SIGTERM);
    }
    EXPECT_EQ(Wait(pid), row.Status) << ReadAll(dir / "err.txt");
    EXPECT_NE(ReadAll(dir / "err.txt").find(row.Says), std::string::npos) << row.Says;
    if (row.Runs >= 0) {
      EXPECT_EQ(Runs(), row.Runs);
    } else {
      EXPECT_GT(Runs(), 4);
    }
    EXPECT_EQ(fs::exists(Work() / "OPT.DAT"), row.Protocol);
  }
}

}  // namespace
}  // namespace velix::frontend::test
