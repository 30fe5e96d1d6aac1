// Stops at any moment: every job kind of the jobs sweep (a run /S, an endless run /E, an
// optimisation /O, a run and an endless run started through the socket) and every run that waits
// on a peer that never answers (a TCP output client whose server accepts and stays silent, a TCP
// input client likewise, a DDE input whose partner never answers a request) is stopped by the
// socket's stop command, SIGTERM and SIGINT at moments drawn from a seed: anywhere from the
// program's start (loading, the run's checks and preparation, the first steps, a peer's wait) to
// well into the job. Each row ends after its stop with the README's status
// (143 / 130 for the signals; 0 for a stopped job of the start switches; one started through the
// socket leaves the program for outside programs, its run ended and its files free), every file
// whole (lines whole, the offline file what the online one holds, no temporary file left) and no
// file a run's check made and nobody wrote. Every program runs under the write trace.
//
// A row is decided by what the program does, never by how long it took. The TCP output
// client's stored time-out is days, so only the stop ends its wait. A DDE request waits at most
// 10 s by itself: while the partner holds it, a probe line on the control socket must be answered
// with its conversation still open (a wait that only sleeps answers after its limit, the request
// failed and its conversation closed); the partner holds a request the program sent before the
// stop until the stop is taken (the stop command answered "OK"; a signal's handler run and a line on the control socket
// answered afterwards) and then answers it with a value of its own, which a wait the stop cut
// short never reads, while one that ran on takes it into the run's state file. The TCP input
// client's fixed wait of 2 s has no such witness (an answer after the cut is read by the socket's
// events between steps, as it should be). A program that holds a wait past its stop is ended by
// the hang guard (two minutes) and fails. The time from the stop (the signal
// sent, the stop command answered "OK") to the end (the program's exit; for a job started
// through the socket the moment a second stop finds no run) is printed per row and asserted on
// by nothing; bench/stop_latency.cpp measures it.
//
// The moments: uniform over [0, 1.5 s) from the program's start (from the start command's answer
// for the socket's jobs); the seed is printed, VELIX_STOP_SEED=<seed> draws the same moments
// again. The suite draws one moment per row and stop; VELIX_FULL_SWEEP=1 draws four.
//
// Rows not yet served are named in kAwaitingTheirMend (each with the fault that holds it); they
// are run and their results printed, and asserted once the list is emptied.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "blocks/coupling/dde/DDEBlocks.h"
#include "blocks/coupling/tcp/TCPBlocks.h"
#include "shell/RemoteControl.h"
#include "tests/frontend/ExampleSystems.h"
#include "tests/frontend/JobSystem.h"
#include "tests/frontend/ProgramFixture.h"
#include "tests/frontend/TracedProgram.h"
#include "tests/support/StopTaken.h"

extern char** environ;

namespace velix::frontend::test {
namespace {

using Clock = std::chrono::steady_clock;

enum class TKind { Run, Endless, Optimise, SocketRun, SocketEndless, TcpOutSilent, TcpInSilent, DdeSilent };
enum class TStop { Socket, Term, Int };

struct TKindInfo {
  TKind Kind;
  const char* Name;
  const char* Switches;
  const char* Start;  // the socket's start command, or empty
};

const TKindInfo kKinds[] = {
    {TKind::Run, "/S", "/S /C", ""},
    {TKind::Endless, "/E", "/E /C", ""},
    {TKind::Optimise, "/O", "/O /C", ""},
    {TKind::SocketRun, "socket start", "", "WM 0x7F0A"},
    {TKind::SocketEndless, "socket endless start", "", "SC 96"},
    {TKind::TcpOutSilent, "/S, TCP output client, server silent", "/S /C", ""},
    {TKind::TcpInSilent, "/S, TCP input client, server silent", "/S /C", ""},
    {TKind::DdeSilent, "/S, DDE input, partner silent", "/S /C", ""},
};

const char* Name(TStop s) { return s == TStop::Socket ? "socket stop" : s == TStop::Term ? "SIGTERM" : "SIGINT"; }

// Rows that wait for a mend of their own, with the fault: they are run and reported, not asserted.
// Empty this list as the mends come.
struct TAwaiting {
  TKind Kind;
  TStop Stop;
  const char* Fault;
};
const std::vector<TAwaiting> kAwaitingTheirMend = {};

bool Awaiting(TKind k, TStop s) {
  for (const TAwaiting& a : kAwaitingTheirMend)
    if (a.Kind == k && a.Stop == s) return true;
  return false;
}

bool ByClose(TKind k) { return k != TKind::SocketRun && k != TKind::SocketEndless; }

// The hang guard: a program still running this long after its stop holds a wait it should have
// ended (no row comes near it; it decides no passing row).
constexpr double kHangGuardSeconds = 120;

// The DDE partner's late answer (after the stop is taken): never the output of a cut request.
constexpr const char* kLateAnswer = "4711";

std::string Quoted(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out;
}

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// A peer started for a row: its pid and the first line it printed.
struct TPeer {
  pid_t Pid = -1;
  std::string Ready;
};

TPeer StartPeer(const std::vector<std::string>& args) {
  TPeer peer;
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return peer;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>("python3"));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  if (posix_spawnp(&peer.Pid, "python3", &actions, nullptr, argv.data(), environ) != 0) peer.Pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  pollfd p{out[0], POLLIN, 0};
  char c = 0;
  while (poll(&p, 1, 20000) > 0 && read(out[0], &c, 1) == 1 && c != '\n') peer.Ready += c;
  close(out[0]);
  return peer;
}

void EndPeer(TPeer& peer) {
  if (peer.Pid <= 0) return;
  kill(peer.Pid, SIGKILL);
  waitpid(peer.Pid, nullptr, 0);
  peer.Pid = -1;
}

// One stop at one moment.
struct TRun {
  const TKindInfo* Kind = nullptr;
  TStop Stop = TStop::Term;
  int Moment = 0;  // milliseconds
  fs::path Folder, Runtime;
  std::string System;
  // Results.
  std::string Faults;
  double Took = -1;
  int Status = -1;
  int Retries = 0;  // stop commands answered "ERR disabled" (no run yet) before the one that stopped
  pid_t Peer = -1;  // the DDE partner, which answers its held request once the stop is taken
  bool Answered = false;  // a request was held when the stop was sent, and answered once it was taken
};

std::string SendLine(const std::string& socketPath, const std::string& line) {
  return shell::SendRemoteCommand(socketPath, line);
}

// The program's status as a shell gives it: 128 + the signal it died of.
int StatusOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// Waits for `pid` up to `seconds`; its status, or -1 (still running).
int WaitFor(pid_t pid, double seconds, Clock::time_point& ended) {
  const auto until = Clock::now() + std::chrono::duration<double>(seconds);
  int status = 0;
  while (Clock::now() < until) {
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) {
      ended = Clock::now();
      return StatusOf(status);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return -1;
}

bool Held(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);
  return held;
}

// The files of a stopped job: whole lines, the offline file what the online one holds, no
// temporary file, no empty file a run's check made while no run began.
std::string FileFaults(const fs::path& work, bool runBegan) {
  std::string faults;
  for (const auto& e : fs::directory_iterator(work)) {
    const std::string name = e.path().filename().string();
    if (name.find(".~") != std::string::npos) faults += "a temporary file left: " + name + "\n";
    const std::string text = ReadAll(e.path());
    if (!text.empty() && !text.ends_with("\r\n") && name != "OPT.DAT")
      faults += name + " ends inside a line: ..." + text.substr(text.size() > 40 ? text.size() - 40 : 0) + "\n";
    if (text.empty() && !runBegan) faults += name + " left empty although no run began\n";
  }
  const std::string online = ReadAll(work / "PT1FIT.SIM"), offline = ReadAll(work / "OFF.SIM");
  if (fs::exists(work / "OFF.SIM") && offline != online)
    faults += "OFF.SIM (" + std::to_string(offline.size()) + " bytes) is not what PT1FIT.SIM holds (" +
              std::to_string(online.size()) + " bytes)\n";
  return faults;
}

class StopMoments : public TracedProgramTest {
 protected:
  static unsigned Seed() {
    if (const char* s = std::getenv("VELIX_STOP_SEED")) return static_cast<unsigned>(std::strtoul(s, nullptr, 10));
    return std::random_device{}();
  }

  // The row's system, built for its folder: the jobs sweep's system (paced to real time for the
  // runs, free for the optimisation) with its offline, table, message log and state writers, and
  // the row's peer block.
  std::string Build(TRun& run, const std::string& peer) {
    const fs::path work = run.Folder / "work";
    const TKind k = run.Kind->Kind;
    const bool study = k == TKind::Optimise;
    const TJobSystem job{.Long = !study, .Offline = true, .Table = true, .Log = true, .State = true};
    const std::string path = (run.Folder / "JOB.BSY").string();
    const bool built = WriteExample(
        {"JOB.BSY", "PT1FIT.SIM",
         [&](TMainForm& f) {
           BuildJob(f, job, work);
           model::TBlock* source = nullptr;
           for (int32_t i = 0; i < f.BlockList.Count(); ++i)
             if (f.BlockList.Get(i)->BlockName == "Modell") source = f.BlockList.Get(i);
           if (k == TKind::TcpOutSilent) {
             auto* client = AddBlock<coupling::TTCPOutClient>(f, coupling::TTCPOutClient::kTypeId, "Liefern", 700);
             client->Port = std::atoi(peer.c_str());
             client->NumInputs = 1;
             client->TimeOut = 2000000000;  // stored beyond the dialog's 32000: days
             Wire(f, source, client);
           } else if (k == TKind::TcpInSilent) {
             auto* client = AddBlock<coupling::TTCPInClient>(f, coupling::TTCPInClient::kTypeId, "Holen", 700);
             client->Port = std::atoi(peer.c_str());
             client->NumOutputs = 1;
           } else if (k == TKind::DdeSilent) {
             auto* in = AddBlock<coupling::TDDEIn>(f, coupling::TDDEIn::kTypeId, "Abfrage", 700);
             in->Service = "STILL", in->Topic = "T", in->Item = "WERT";
           }
         }},
        path);
    EXPECT_TRUE(built);
    return path;
  }

  // The command line of the row's program; the shell execs it, so its pid is the program's.
  pid_t Spawn(const TRun& run) {
    const std::string command = "cd '" + Quoted(run.Folder.string()) +
                                "' && exec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_CONFIG_HOME='" +
                                Quoted((run.Folder / "config").string()) + "' XDG_RUNTIME_DIR='" +
                                Quoted(run.Runtime.string()) + "' VELIX_CONTROL_SOCKET='" +
                                Quoted((run.Runtime / "control.sock").string()) + "' '" + VELIX_BINARY_DIR +
                                "/RTVelix' '" + Quoted(run.System) + "' " + run.Kind->Switches +
                                " >/dev/null 2>err.txt";
    return SpawnShell(command);
  }

  // One row: started, stopped at its moment, ended, its files looked at.
  void Play(TRun& run) {
    std::ostringstream faults;
    const fs::path socket = run.Runtime / "control.sock";
    const pid_t pid = Spawn(run);
    if (pid <= 0) {
      run.Faults = "not started";
      return;
    }
    const Clock::time_point guard =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kHangGuardSeconds));
    Clock::time_point from = Clock::now();
    if (*run.Kind->Start) {
      std::string answer;
      while ((answer = SendLine(socket.string(), run.Kind->Start)).empty() && Clock::now() < guard)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (answer != "OK") faults << "the start command answered \"" << answer << "\"\n";
      from = Clock::now();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(run.Moment) - (Clock::now() - from));
    Clock::time_point stopped = Clock::now(), ended{};
    int status = -1;
    // Whether the DDE partner holds a request now: only a request sent before the stop is
    // answered late (one sent after it may take an answer before its wait looks at the stop).
    const fs::path partnerLog = run.Folder / "dde.log";
    const auto holds = [&] { return run.Peer > 0 && ReadAll(partnerLog).find("request ") != std::string::npos; };
    bool held = false, looked = false;
    // While the partner holds the request, the wait serves the program's events: a probe line is
    // answered, and the partner still finds the conversation open then (a wait that only sleeps
    // answers after its limit, when the request has failed and its conversation is closed).
    const auto lookInside = [&] {
      if (!held || looked) return;
      looked = true;
      const std::string answer = velix::test::Ask(socket.string(), velix::test::kProbeLine);
      if (answer != velix::test::kProbeAnswer) faults << "a probe inside the DDE wait was answered \"" << answer << "\"\n";
      kill(run.Peer, SIGUSR2);
      std::string said;
      while ((said = ReadAll(partnerLog)).find("alive ") == std::string::npos && Clock::now() < guard)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      const size_t at = said.find("alive ");
      if (at == std::string::npos || std::atoi(said.c_str() + at + 6) != 1)
        faults << "the DDE request's conversation was not open when the program answered inside its wait\n";
    };
    if (run.Stop == TStop::Socket) {
      // Before the program listens or while no run goes on yet the stop finds nothing to stop
      // ("ERR disabled", or no answer): sent again until a run takes it or the program ends.
      for (;;) {
        held = holds();
        lookInside();
        const std::string answer = SendLine(socket.string(), "WM 0x7F0C");
        stopped = Clock::now();
        if (answer == "OK") break;
        if ((status = WaitFor(pid, 0.02, ended)) >= 0) break;
        ++run.Retries;
        if (Clock::now() > guard) {
          faults << "the stop command never found the run (last answer \"" << answer << "\")\n";
          break;
        }
      }
    } else {
      const int signal = run.Stop == TStop::Term ? SIGTERM : SIGINT;
      const bool caught = velix::test::Catches(pid, signal);
      held = holds();
      lookInside();
      kill(pid, signal);
      stopped = Clock::now();
      // A signal that came before the program caught it ended it at once; one it caught is
      // taken once the program has served its events afterwards.
      if (caught && !velix::test::WaitUntilSignalTaken(pid, signal, socket.string()))
        faults << "the program never took the signal\n";
    }
    // The stop is taken. A request the program sends only now (the start pass runs after a stop
    // that came while the run was prepared) is held until the program has served its events
    // inside its wait once, where the wait looks at the stop: a probe line answered after the
    // request came.
    if (run.Peer > 0 && !held) {
      while (!velix::test::Ended(pid) && !holds() && Clock::now() < guard)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      if (holds()) {
        while (!velix::test::Ended(pid) && velix::test::Ask(socket.string(), velix::test::kProbeLine) != velix::test::kProbeAnswer &&
               Clock::now() < guard)
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
        held = true;
      }
    }
    // The partner answers the request it holds: a wait the stop ended never reads the answer.
    if (held) kill(run.Peer, SIGUSR1);
    run.Answered = held;
    const bool stays = !ByClose(run.Kind->Kind) && run.Stop == TStop::Socket;
    if (stays && status < 0) {
      // The program stays for outside programs: its run has ended once a stop finds none.
      bool over = false;
      while (!over && Clock::now() < guard) {
        over = SendLine(socket.string(), "WM 0x7F0C") == "ERR disabled";
        if (!over) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      ended = Clock::now();
      if (!over) faults << "the run did not end\n";
      for (const char* file : {"PT1FIT.SIM", "OFF.SIM", "TAB.TXT", "LOG.TXT", "RUNS.TXT", "STATE.INI"})
        if (Held(run.Folder / "work" / file)) faults << file << " still held after the run ended\n";
      kill(pid, SIGTERM);
      Clock::time_point gone{};
      status = WaitFor(pid, kHangGuardSeconds, gone);
      if (status != 143) faults << "SIGTERM after the stop: status " << status << "\n";
    } else if (status < 0) {
      status = WaitFor(pid, kHangGuardSeconds, ended);
      if (status < 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        faults << "the program still ran " << kHangGuardSeconds << " s after the stop (a wait held it)\n";
      }
    }
    run.Status = status;
    run.Took = status >= 0 || stays ? Seconds(stopped, ended) : -1;
    const int expected = run.Stop == TStop::Term ? 143 : run.Stop == TStop::Int ? 130 : stays ? 143 : 0;
    const std::string err = ReadAll(run.Folder / "err.txt");
    if (status != expected) faults << "status " << status << ", the README's " << expected << "; stderr: " << err << "\n";
    // The partner's answer came only after the stop was taken: a wait the stop cut short never
    // read it.
    if (run.Answered &&
        velix::test::StateOutput(ReadAll(run.Folder / "work" / "STATE.INI"), "Abfrage") == kLateAnswer)
      faults << "the DDE request read the answer that came after the stop: its wait went on past the stop\n";
    const bool runBegan = !ReadAll(run.Folder / "work" / "RUNS.TXT").empty();
    faults << FileFaults(run.Folder / "work", runBegan);
    run.Faults = faults.str();
  }
};

TEST_F(StopMoments, EveryStopAtAnyMomentEndsEveryJobPromptlyWithItsFilesWhole) {
  const unsigned seed = Seed();
  std::cout << "stop moments: seed " << seed << " (again: VELIX_STOP_SEED=" << seed
            << " test_frontend --gtest_filter=StopMoments.*)" << std::endl;
  RecordProperty("seed", std::to_string(seed));
  const int perStop = std::getenv("VELIX_FULL_SWEEP") ? 4 : 1;
  std::mt19937 draw(seed);
  std::uniform_int_distribution<int> moment(0, 1499);
  std::vector<TRun> runs;
  for (const TKindInfo& kind : kKinds)
    for (const TStop stop : {TStop::Socket, TStop::Term, TStop::Int})
      for (int k = 0; k < perStop; ++k) {
        TRun run;
        run.Kind = &kind, run.Stop = stop, run.Moment = moment(draw);
        runs.push_back(run);
      }
  // Each row in its own folders, with its own peer.
  std::vector<TPeer> peers(runs.size());
  for (size_t i = 0; i < runs.size(); ++i) {
    TRun& run = runs[i];
    run.Folder = dir / ("r" + std::to_string(i));
    run.Runtime = fs::path(RuntimeFolder()) / std::to_string(i);
    PrepareJobFolders(run.Folder, run.Runtime);
    std::string port;
    if (run.Kind->Kind == TKind::TcpOutSilent || run.Kind->Kind == TKind::TcpInSilent) {
      peers[i] = StartPeer({std::string(VELIX_SOURCE_DIR) + "/tests/peers/tcp_peer.py", "silent", "0"});
      port = peers[i].Ready.substr(peers[i].Ready.find(' ') + 1);
    } else if (run.Kind->Kind == TKind::DdeSilent) {
      peers[i] = StartPeer({std::string(VELIX_SOURCE_DIR) + "/tests/peers/dde_server.py",
                            (run.Runtime / "dde-STILL.sock").string(), (run.Folder / "dde.log").string(),
                            std::string("WERT=!held:") + kLateAnswer});
      run.Peer = peers[i].Pid;
    }
    run.System = Build(run, port);
  }
  // Four rows side by side: the suite's share takes seconds, and each row's own program is timed.
  const size_t side = 4;
  for (size_t first = 0; first < runs.size(); first += side) {
    std::vector<std::thread> players;
    for (size_t i = first; i < std::min(runs.size(), first + side); ++i) players.emplace_back([&, i] { Play(runs[i]); });
    for (std::thread& t : players) t.join();
  }
  for (TPeer& p : peers) EndPeer(p);
  std::ostringstream table;
  table << "row | stop | moment (ms) | status | stop to end (s) | retries | late answer | result\n";
  for (const TRun& run : runs) {
    const bool awaiting = Awaiting(run.Kind->Kind, run.Stop);
    table << run.Kind->Name << " | " << Name(run.Stop) << " | " << run.Moment << " | " << run.Status << " | "
          << run.Took << " | " << run.Retries << " | " << (run.Answered ? "yes" : "-") << " | "
          << (run.Faults.empty() ? (awaiting ? "passes (awaiting its mend)" : "ok")
                                 : (awaiting ? "awaiting its mend" : "FAILS"))
          << "\n";
    SCOPED_TRACE(std::string(run.Kind->Name) + " x " + Name(run.Stop) + " at " + std::to_string(run.Moment) +
                 " ms, seed " + std::to_string(seed));
    // A row awaiting its mend is reported only: a moment before its wait may pass it.
    if (!awaiting) {
      EXPECT_TRUE(run.Faults.empty()) << run.Faults;
    }
  }
  std::cout << table.str();
}

}  // namespace
}  // namespace velix::frontend::test
