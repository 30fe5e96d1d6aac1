// The waits sweep: a run whose PLC block waits for a user (a saved breakpoint, a run-time error
// in error mode 0) or holds its step in a loop that never ends, whose delay block holds its
// step for a stored delay of 23 days, or whose coupling block waits for a peer that never
// answers (a TCP output client with a stored time-out of 23 days, a DDE request), run as the
// program itself, without a display and on a virtual display, and ended by every stop there is
// (the socket's stop command, SIGTERM, SIGINT, the run's own end).
//
// Dimensions:
//   wait     breakpoint (saved in the block's parameters, hit in every cycle from t = 0),
//            run-time error in mode 0 (a division by zero once the counter reaches its limit),
//            endless loop in the sixth cycle with the cycle-time supervision off, or on with a
//            limit of ten minutes (no user wait at all: the step never returns by itself),
//            a delay block's busy wait of 2e9 ms (stored beyond its dialog's range) in the start pass,
//            a TCP output client (time-out 2e9 ms, stored beyond its dialog's 32000) in the start
//            pass: its peer takes the connection and the request and never confirms, or never
//            takes the connection at all,
//            a DDE input's request to a server that never answers it (the block's wait of 10 s):
//            in the start pass, or in the first step after an answered start pass
//   display  none (offscreen: nobody can continue), a virtual X server (the pause holds)
//   stop     the socket's stop, SIGTERM, SIGINT, the run's end
// Rows left out, each for its reason:
//   error x no display x socket/SIGTERM/SIGINT: the run ends on the block's fault at the error
//     itself, before any stop could be aimed at the wait (there is none);
//   breakpoint/error x display x run end: the pause holds the step, so the run reaches its end
//     only after someone continues it;
//   loop x run end: the run never reaches it; loop x display: the loop does not depend on one;
//   delay x run end: the run never reaches it; so for the peers, which never answer;
//   TCP without accepting / DDE x display: the wait does not depend on one; the TCP client's
//     silent peer and the DDE request in a step stand for the peers there.
// Each row asserts the exit status (README) and that every file output was written and closed
// (its lines whole, the first at t = 0). A row that waited for ever is killed by its hang guard
// (137) and fails. A peer's row also asserts that its peer got no request after the one the stop
// met. Rows are decided by what the program does, never by how long it took (each peer row prints
// its time from the stop to the end; bench/stop_latency.cpp measures it):
//   - the TCP client's stored time-out is days: only the stop ends its wait;
//   - a DDE request waits at most 10 s by itself, so the server holds it and the row asks two
//     things of the wait: before the stop, that it serves the program's events (a line on the
//     control socket is answered while the server still holds the request on an open
//     conversation; a wait that only sleeps answers it after its limit, when the request has
//     failed and its conversation is closed); and once the stop is taken (the stop command
//     answered "OK"; a signal's handler run and a probe line answered afterwards), the server
//     answers the held request with a value of its own, which a wait the stop cut short never
//     reads and one that went on takes into the run's state file (the block's output there is
//     the cut request's 0).
#include <gtest/gtest.h>

#include <spawn.h>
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
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "blocks/coupling/dde/DDEBlocks.h"
#include "blocks/coupling/tcp/TCPBlocks.h"
#include "platform/Dde.h"
#include "shell/MainForm.h"
#include "tests/coupling/Peer.h"
#include "tests/frontend/ProgramFixture.h"
#include "tests/frontend/TracedProgram.h"
#include "blocks/static_logic/StateFiles.h"
#include "tests/support/BlockRecords.h"
#include "tests/support/StopTaken.h"

extern char** environ;

namespace velix::frontend::test {
namespace {

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

int CountLines(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

enum class TWait { Breakpoint, Error, Loop, SupervisedLoop, Delay, TcpSilent, TcpUnaccepted, DdeStart, DdeStep };

bool WaitsForPeer(TWait w) {
  return w == TWait::TcpSilent || w == TWait::TcpUnaccepted || w == TWait::DdeStart || w == TWait::DdeStep;
}
enum class TStop { Socket, Term, Int, RunEnd };

const char* Name(TWait w) {
  switch (w) {
    case TWait::Breakpoint: return "breakpoint";
    case TWait::Error: return "run-time error (mode 0)";
    case TWait::Loop: return "endless loop, no supervision";
    case TWait::SupervisedLoop: return "endless loop, supervision of ten minutes";
    case TWait::Delay: return "delay block, 2e9 ms";
    case TWait::TcpSilent: return "TCP client, 2e9 ms, peer takes the request and stays silent";
    case TWait::TcpUnaccepted: return "TCP client, 2e9 ms, peer never takes the connection";
    case TWait::DdeStart: return "DDE request in the start pass, server silent";
    case TWait::DdeStep: return "DDE request in the first step, server silent";
  }
  return "";
}
const char* Name(TStop s) {
  switch (s) {
    case TStop::Socket: return "socket stop";
    case TStop::Term: return "SIGTERM";
    case TStop::Int: return "SIGINT";
    case TStop::RunEnd: return "run end";
  }
  return "";
}

// The four file outputs of examples/relvo_block.bsy.
const char* const kOutputs[] = {"RELVO_START.SIM", "RELVO_LAEUFT.SIM", "RELVO_ZAEHLER.SIM", "RELVO_VOLL.SIM"};

struct TRow {
  TWait Wait;
  bool Display;
  TStop Stop;
  int Status;        // the README's: 0 stopped or ended, 2 a block's fault, 143/130 a signal
  std::string Says;  // on stderr
  fs::path Folder = {};
  pid_t Shell = -1;  // the job's shell (xvfb-run with a display)
  bool Stopped = false;
  int Exit = -1;
  // A peer's row: the peer (a TCP peer, or the DDE server writing its log), its port, what it
  // said, and when the stop was sent and the program ended.
  std::shared_ptr<coupling::test::TPeer> Peer = {};
  int Port = 0;
  std::string PeerSaid = {};
  double StopSent = 0;  // seconds since boot, for the printed time only
  // A DDE row: the answer to a probe line sent while the server held the request, the
  // conversations the server then found open, and whether the held request was answered once
  // the stop was taken.
  std::string ProbeAnswer = {};
  int AliveWhileHeld = -1;
  bool Answered = false;
};

// Seconds since boot (the first number of /proc/uptime, in hundredths).
double Uptime(const std::string& text) { return std::atof(text.c_str()); }

// The DDE service of the peer rows and the item its block requests: "R1" in the start pass, "R2"
// in the first step, and so on.
constexpr const char* kDdeService = "Waage";
constexpr const char* kDdeItem = "R{#1}";

// Whether this machine's TCP table holds a connection to `port` whose handshake is not answered
// (SYN_SENT): the TCP client waits for its connection.
bool ConnectionUnanswered(int port) {
  std::ifstream table("/proc/net/tcp");
  char wanted[16];
  std::snprintf(wanted, sizeof wanted, ":%04X", port);
  for (std::string line; std::getline(table, line);) {
    std::istringstream fields(line);
    std::string slot, local, remote, state;
    fields >> slot >> local >> remote >> state;
    if (remote.size() > 5 && remote.substr(remote.size() - 5) == wanted && state == "02") return true;
  }
  return false;
}

bool HeldByDde(TWait w) { return w == TWait::DdeStart || w == TWait::DdeStep; }

// The DDE server's late answer (after the stop is taken): never the output of a cut request.
constexpr const char* kLateAnswer = "4711";

class WaitsSweep : public TracedProgramTest {
 protected:
  // The example system with its program beside it: `brk` with a breakpoint saved on line 17
  // ("ST Verzug.IN", reached in every cycle), else without breakpoints and with a division by
  // zero in error mode 0, or with a loop that never ends from the sixth cycle (t = 0.05) on.
  // `endless` makes it a run paced to real time for 1000 s.
  std::string System(const std::string& name, TWait wait, bool endless, int peerPort = 0) {
    const fs::path examples = fs::path(VELIX_SOURCE_DIR) / "examples";
    std::string program = ReadAll(examples / "relvo_block.awl");
    if (wait == TWait::Error) {
      // A cycle counter: in the fifth cycle (t = 0.04) 100 / (5 - cycles) divides by zero.
      program = Replaced(program, "    Anlaeufe : CTU;\r\n", "    Anlaeufe : CTU;\r\n    Zyklen : INT;\r\n    Rest : INT;\r\n");
      program = Replaced(program, "         ST    Zaehler\r\n",
                         "         ST    Zaehler\r\n         LD    Zyklen\r\n         ADD   1\r\n"
                         "         ST    Zyklen\r\n         LD    5\r\n         SUB   Zyklen\r\n"
                         "         ST    Rest\r\n         LD    100\r\n         DIV   Rest\r\n         ST    Rest\r\n");
      program = Replaced(program, "[SPS CLASS]\r\n1\r\n1\r\n", "[SPS CLASS]\r\n1\r\n0\r\n");
    }
    if (wait == TWait::Loop || wait == TWait::SupervisedLoop) {
      program = Replaced(program, "    Anlaeufe : CTU;\r\n", "    Anlaeufe : CTU;\r\n    Zyklen : INT;\r\n");
      program = Replaced(program, "         ST    Voll\r\n",
                         "         ST    Voll\r\n         LD    Zyklen\r\n         ADD   1\r\n"
                         "         ST    Zyklen\r\n         GE    6\r\n         JMPCN Weiter\r\n"
                         "Schleife: JMP   Schleife\r\nWeiter:  LD    Zyklen\r\n");
      program = Replaced(program, "[WATCHDOG]\r\n1000\r\n0\r\n1",
                         wait == TWait::Loop ? "[WATCHDOG]\r\n250\r\n0\r\n0" : "[WATCHDOG]\r\n600000\r\n0\r\n1");
    }
    const fs::path awl = dir / "systems" / (name + ".awl");
    fs::create_directories(awl.parent_path());
    std::ofstream(awl, std::ios::binary) << program;
    std::string system = ReadAll(examples / "relvo_block.bsy");
    system = Replaced(system, "relvo_block.awl\r\n", awl.string() + "\r\n");
    if (wait == TWait::Breakpoint) system = Replaced(system, "[BRK-LIST]\r\n0\r\n", "[BRK-LIST]\r\n1\r\n17\r\n0\r\n");
    if (wait == TWait::Delay) {
      system = Replaced(system, "[Block Count]\r\n7\r\n", "[Block Count]\r\n8\r\n");
      system = Replaced(system, "[Connection Count]",
                        "[Block #7]\r\n379   SIMDELAY\r\nBremse\r\n500 40 571 91  100\r\n0\r\n0\r\n0 0 0   0\r\n"
                        "2000000000\r\n[Connection Count]");
    }
    if (WaitsForPeer(wait) && !HeldByDde(wait))
      system = Replaced(system, "[Block Count]\r\n7\r\n", "[Block Count]\r\n8\r\n"),
      system = Replaced(system, "[Connection Count]", "[Block #7]\r\n" + PeerBlock(wait, peerPort) + "[Connection Count]");
    // A DDE row also writes the blocks' outputs at the run's end (STATE.INI in the start folder).
    if (HeldByDde(wait))
      system = Replaced(system, "[Block Count]\r\n7\r\n", "[Block Count]\r\n9\r\n"),
      system = Replaced(system, "[Connection Count]",
                        "[Block #7]\r\n" + PeerBlock(wait, peerPort) + "[Block #8]\r\n" + StateBlock() + "[Connection Count]");
    if (endless)
      system = Replaced(system, " 2.00000000000000E+0000    1.00000000000000E-0002   0",
                        " 1.00000000000000E+0003    1.00000000000000E-0002   1");
    const fs::path file = dir / "systems" / (name + ".bsy");
    std::ofstream(file, std::ios::binary) << system;
    return file.string();
  }

  // The record of a peer row's block: a TCP output client of port `peerPort` with a time-out of
  // 2e9 ms, or a DDE input of the row's server.
  static std::string PeerBlock(TWait wait, int peerPort) {
    TMainForm form;
    form.SetDefaults();
    model::TBlock* block = nullptr;
    if (wait == TWait::TcpSilent || wait == TWait::TcpUnaccepted) {
      auto* client = new coupling::TTCPOutClient(&form);
      client->ServerName = "127.0.0.1";
      client->Port = peerPort;
      client->TimeOut = 2000000000;
      block = client;
    } else {
      auto* dde = new coupling::TDDEIn(&form);
      dde->Service = kDdeService;
      dde->Topic = "Messwerte";
      dde->Item = kDdeItem;
      block = dde;
    }
    block->BlockName = "Partner";
    block->xPos = 500, block->yPos = 200;
    // Without its own header line: the block is not in a list, its number is the caller's.
    const std::string record = velix::test::RecordOf(*block);
    delete block;
    return record.substr(record.find("\r\n") + 2);
  }

  // The record of a state output that writes every block's outputs to STATE.INI at the run's end.
  static std::string StateBlock() {
    TMainForm form;
    form.SetDefaults();
    blocks::TState2File state(&form);
    state.FileName = "STATE.INI";
    state.SaveOutputs = true;
    state.BlockName = "Zustand";
    state.xPos = 500, state.yPos = 300;
    const std::string record = velix::test::RecordOf(state);
    return record.substr(record.find("\r\n") + 2);
  }

  // Starts a peer row's peer before its job: the TCP peer (its port for the block's record) or
  // the DDE server in the row's runtime folder, where the program looks for its service.
  void StartPeer(TRow& row, size_t index) {
    if (row.Wait == TWait::TcpSilent || row.Wait == TWait::TcpUnaccepted) {
      row.Peer = std::make_shared<coupling::test::TPeer>(
          "tcp_peer.py", std::vector<std::string>{row.Wait == TWait::TcpSilent ? "silent" : "unaccepting", "0"});
      row.Port = row.Peer->WaitReady();
      EXPECT_GT(row.Port, 0);
      return;
    }
    const fs::path run = fs::path(RuntimeFolder()) / ("r" + std::to_string(index));
    fs::create_directories(run);
    fs::permissions(run, fs::perms::owner_all, fs::perm_options::replace);
    // Every request is answered but the one the row waits in, which is held until the row lets
    // it be answered.
    std::vector<std::string> args = {dde::ServiceSocketPath(kDdeService, run.string()),
                                     (dir / ("dde" + std::to_string(index) + ".log")).string()};
    const std::string held = std::string("=!held:") + kLateAnswer;
    if (row.Wait == TWait::DdeStart) {
      args.push_back("R1" + held);
    } else {
      args.push_back("R1=1");
      args.push_back("R2" + held);
    }
    row.Peer = std::make_shared<coupling::test::TPeer>("dde_server.py", args);
    EXPECT_EQ(row.Peer->WaitReady(), 0);
  }

  // The requests the row's peer got, in order.
  std::vector<std::string> PeerRequests(TRow& row, size_t index) {
    std::string said;
    if (row.Wait == TWait::DdeStart || row.Wait == TWait::DdeStep) {
      said = ReadAll(dir / ("dde" + std::to_string(index) + ".log"));
    } else {
      while (row.Peer) {
        const auto line = row.Peer->NextLine(0);
        if (!line) break;
        row.PeerSaid += *line + "\n";
      }
      said = row.PeerSaid;
    }
    std::vector<std::string> requests;
    std::istringstream lines(said);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("request ", 0) == 0) requests.push_back(line.substr(8));
    return requests;
  }

  // Starts the row's job in its own folder (settings, start folder, socket); with a display
  // under its own virtual X server, whose number the job writes to display.txt.
  void Start(TRow& row, size_t index, const std::string& system) {
    row.Folder = dir / ("r" + std::to_string(index));
    fs::create_directories(row.Folder / "config" / "Tessor Engineering");
    fs::create_directories(row.Folder / "work");
    const fs::path run = fs::path(RuntimeFolder()) / ("r" + std::to_string(index));
    fs::create_directories(run);
    fs::permissions(run, fs::perms::owner_all, fs::perm_options::replace);
    const std::string key = "[Software\\Tessor Engineering\\Kontrix 6\\VELIX\\";
    std::ofstream(row.Folder / "config" / "Tessor Engineering" / "Registry.ini")
        << key << "Start Directory]\nMode=1\nDefStartDir=" << (row.Folder / "work").string() << "\n"
        << key << "Message Settings]\n";
    const std::string folder = row.Folder.string();
    // The time limit replaces the inner shell, whose pid it keeps, and hands a signal on to the
    // program once: without --foreground it would also send it to its process group, so the
    // program would get every signal twice and take the second for a user asking again.
    const std::string program = "echo $$ > '" + folder + "/pid.txt'; echo \"$DISPLAY\" > '" + folder +
                                "/display.txt'; exec env XDG_CONFIG_HOME='" + folder + "/config' XDG_RUNTIME_DIR='" +
                                run.string() + "' VELIX_CONTROL_SOCKET='" + (run / "control.sock").string() +
                                (std::string("' timeout --foreground -s KILL 90 '") + VELIX_BINARY_DIR + "/RTVelix' '") + system +
                                "' /S /C 2>'" + folder + "/err.txt' >/dev/null";
    // The status is the program's own, taken inside the virtual display's wrapper (whose own
    // clean-up may fail and end it with a status of its own).
    // The moment it ended on the machine's clock since boot (/proc/uptime), which the sweep reads
    // as well when it sends a stop: how long the stop took does not depend on the sweep's rounds.
    const std::string job = "sh -c '" + Quoted(program) + "'; s=$?; cat /proc/uptime > '" + folder +
                            "/ended.txt'; echo $s > '" + folder + "/status.txt'";
    std::string command = "cd '" + folder + "' && ";
    if (row.Display) {
      // Test programs and rows run side by side: each takes server numbers of its own (64 per
      // program: more than the sweep has rows, so one program's rows never meet another's).
      const int base = 1000 + static_cast<int>(getpid() % 500) * 64 + static_cast<int>(index);
      command += "TMPDIR=/tmp xvfb-run -a -n " + std::to_string(base) +
                 " -s '-ac -screen 0 1280x1024x24' env QT_QPA_PLATFORM=xcb sh -c '" + Quoted(job) + "'";
    } else {
      command += "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM sh -c '" + Quoted(job) + "'";
    }
    row.Shell = SpawnShell(command);
    EXPECT_GT(row.Shell, 0);
  }

  // `text` inside single quotes of sh.
  static std::string Quoted(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out;
  }

  // Whether the row's job waits where its stop is aimed: with a display, the PLC editor is shown
  // (the pause has begun); without, the breakpoint's message is on stderr and the run has
  // written a few steps; a loop holds the step after the fifth.
  bool Waiting(TRow& row, size_t index) {
    switch (row.Wait) {
      case TWait::TcpSilent: return !PeerRequests(row, index).empty();
      case TWait::TcpUnaccepted: return ConnectionUnanswered(row.Port);
      case TWait::DdeStart: return PeerRequests(row, index).size() >= 1;
      case TWait::DdeStep: return PeerRequests(row, index).size() >= 2;
      default: break;
    }
    if (row.Wait == TWait::Loop || row.Wait == TWait::SupervisedLoop)
      return CountLines(ReadAll(row.Folder / "work" / "RELVO_LAEUFT.SIM")) >= 5;
    if (row.Wait == TWait::Delay)  // the start pass has written its line and waits
      return CountLines(ReadAll(row.Folder / "work" / "RELVO_LAEUFT.SIM")) >= 1;
    if (!row.Display)
      return ReadAll(row.Folder / "err.txt").find("Haltepunkt") != std::string::npos &&
             CountLines(ReadAll(row.Folder / "work" / "RELVO_LAEUFT.SIM")) >= 5;
    std::string display = ReadAll(row.Folder / "display.txt");
    while (!display.empty() && (display.back() == '\n' || display.back() == ' ')) display.pop_back();
    if (display.empty()) return false;
    const std::string probe = "DISPLAY='" + display + "' xdotool search --onlyvisible --name '^PLC1' >/dev/null 2>&1";
    return std::system(probe.c_str()) == 0;
  }

  // The socket's stop command; true when answered "OK".
  static bool SendStop(const TRow& row, const std::string& socketPath) {
    (void)row;
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    bool ok = false;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
      const std::string line = "WM 0x7F0C\n";
      if (write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size())) {
        shutdown(fd, SHUT_WR);
        std::string answer;
        char c;
        while (read(fd, &c, 1) == 1 && c != '\n') answer += c;
        ok = answer == "OK";
      }
    }
    close(fd);
    return ok;
  }

  std::string ControlSocket(size_t index) const {
    return (fs::path(RuntimeFolder()) / ("r" + std::to_string(index)) / "control.sock").string();
  }

  // Sends the row's stop and, for a signal, waits until the program has taken it (its time limit
  // hands the signal on to the program, its child).
  void Stop(TRow& row, size_t index) {
    const pid_t pid = std::atoi(ReadAll(row.Folder / "pid.txt").c_str());
    const pid_t program = pid > 0 ? velix::test::FirstChild(pid) : -1;
    switch (row.Stop) {
      case TStop::Socket:
        row.Stopped = SendStop(row, ControlSocket(index));
        return;
      case TStop::Term:
      case TStop::Int: {
        const int signal = row.Stop == TStop::Term ? SIGTERM : SIGINT;
        const bool caught = program > 0 && velix::test::Catches(program, signal);
        row.Stopped = pid > 0 && kill(pid, signal) == 0;
        EXPECT_TRUE(caught) << "the program did not handle the signal when it was sent";
        if (row.Stopped && caught) row.Stopped = velix::test::WaitUntilSignalTaken(program, signal, ControlSocket(index));
        return;
      }
      case TStop::RunEnd:
        row.Stopped = true;
        return;
    }
  }

  // A DDE row, its request held: whether the program serves its events inside the wait (a probe
  // line answered, and the server then still finds the conversation open).
  void LookInsideTheWait(TRow& row, size_t index) {
    row.ProbeAnswer = velix::test::Ask(ControlSocket(index), velix::test::kProbeLine);
    const fs::path log = dir / ("dde" + std::to_string(index) + ".log");
    row.Peer->Signal(SIGUSR2);
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    for (;;) {
      const std::string said = ReadAll(log);
      if (const size_t at = said.find("alive "); at != std::string::npos && said.find('\n', at) != std::string::npos) {
        row.AliveWhileHeld = std::atoi(said.c_str() + at + 6);
        return;
      }
      if (std::chrono::steady_clock::now() > guard) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  // Runs every row side by side: starts them, aims each stop once its job waits, and collects
  // the statuses. The loop ends when every job has ended; a job's own time limit ends a hang.
  void RunAll(std::vector<TRow>& rows, const std::vector<std::string>& systems) {
    for (size_t i = 0; i < rows.size(); ++i) {
      Start(rows[i], i, systems[i]);
      rows[i].Stopped = rows[i].Stop == TStop::RunEnd;  // nothing to aim: the run ends by itself
    }
    size_t left = rows.size();
    while (left > 0) {
      for (size_t i = 0; i < rows.size(); ++i) {
        TRow& row = rows[i];
        if (row.Shell < 0) continue;
        if (!row.Stopped && Waiting(row, i)) {
          if (HeldByDde(row.Wait)) LookInsideTheWait(row, i);
          row.StopSent = Uptime(ReadAll("/proc/uptime"));
          Stop(row, i);
          // The stop is taken: the server answers the request it holds.
          if (HeldByDde(row.Wait) && row.Stopped) row.Answered = true, row.Peer->Signal(SIGUSR1);
        }
        int status = 0;
        if (waitpid(row.Shell, &status, WNOHANG) == row.Shell) {
          row.Shell = -1;
          // No status file: the job never ran (the virtual display did not start).
          const std::string written = ReadAll(row.Folder / "status.txt");
          row.Exit = written.empty() ? 1000 + (WIFEXITED(status) ? WEXITSTATUS(status) : 0) : std::atoi(written.c_str());
          --left;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
};

TEST_F(WaitsSweep, EveryStopEndsAWaitWithItsStatusAndTheFilesWritten) {
  const bool haveDisplay = std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") == 0;
  const std::string passed = "Haltepunkt in Zeile 17";
  const std::string fault = "PLC1: ";  // the block's fault, naming it
  std::vector<TRow> rows = {
      {TWait::Breakpoint, false, TStop::RunEnd, 0, passed},
      {TWait::Breakpoint, false, TStop::Socket, 0, passed},
      {TWait::Breakpoint, false, TStop::Term, 143, passed},
      {TWait::Breakpoint, false, TStop::Int, 130, passed},
      {TWait::Error, false, TStop::RunEnd, 2, fault},
      {TWait::Loop, false, TStop::Socket, 0, ""},
      {TWait::Loop, false, TStop::Term, 143, ""},
      {TWait::Loop, false, TStop::Int, 130, ""},
      {TWait::SupervisedLoop, false, TStop::Socket, 0, ""},
      {TWait::SupervisedLoop, false, TStop::Term, 143, ""},
      {TWait::Delay, false, TStop::Socket, 0, ""},
      {TWait::Delay, false, TStop::Term, 143, ""},
      {TWait::Delay, false, TStop::Int, 130, ""},
  };
  for (const TWait wait : {TWait::TcpSilent, TWait::TcpUnaccepted, TWait::DdeStart, TWait::DdeStep})
    for (const TStop stop : {TStop::Socket, TStop::Term, TStop::Int})
      rows.push_back({wait, false, stop, stop == TStop::Term ? 143 : stop == TStop::Int ? 130 : 0, ""});
  if (haveDisplay) {
    for (const TWait wait : {TWait::Breakpoint, TWait::Error, TWait::Delay, TWait::TcpSilent})
      for (const TStop stop : {TStop::Socket, TStop::Term, TStop::Int})
        rows.push_back({wait, true, stop, stop == TStop::Term ? 143 : stop == TStop::Int ? 130 : 0, ""});
    // The stop command read while a step waits, with the display's own event dispatcher.
    rows.push_back({TWait::DdeStep, true, TStop::Socket, 0, ""});
  } else {
    std::cout << "[ SKIPPED  ] the rows with a display: xvfb-run or xdotool is not installed\n";
  }
  std::vector<std::string> systems;
  for (size_t i = 0; i < rows.size(); ++i) {
    TRow& r = rows[i];
    if (WaitsForPeer(r.Wait)) StartPeer(r, i);
    // Stops are aimed at a running job: the breakpoint rows without a display run long, and so
    // do the rows with a display, whose pause holds the run.
    const bool endless = (r.Wait == TWait::Breakpoint && r.Stop != TStop::RunEnd) || r.Display;
    systems.push_back(System("s" + std::to_string(i), r.Wait, endless, r.Port));
  }
  RunAll(rows, systems);
  for (size_t i = 0; i < rows.size(); ++i) {
    TRow& r = rows[i];
    SCOPED_TRACE(std::string(Name(r.Wait)) + " | " + (r.Display ? "display" : "no display") + " | " + Name(r.Stop));
    const std::string err = ReadAll(r.Folder / "err.txt");
    EXPECT_TRUE(r.Stopped) << "the job never waited where its stop was aimed";
    EXPECT_EQ(r.Exit, r.Status) << err;  // 137: the job waited for ever and was killed
    EXPECT_NE(err.find(r.Says), std::string::npos) << r.Says << "\n" << err;
    if (r.Wait == TWait::Breakpoint && !r.Display) {  // passed without a window, reported once
      EXPECT_EQ(err.find(passed), err.rfind(passed)) << err;
    }
    for (const char* output : kOutputs) {
      const std::string text = ReadAll(r.Folder / "work" / output);
      // Written and closed: whole lines, the first of them at t = 0.
      EXPECT_GE(CountLines(text), 1) << output << "\n" << err;
      EXPECT_EQ(text.rfind(" 0.00000000000000E+0000 ", 0), 0u) << output << ": " << text.substr(0, 80);
      EXPECT_EQ(text.empty() ? '\n' : text.back(), '\n') << output;
      if (r.Stop == TStop::RunEnd && r.Wait == TWait::Breakpoint) {
        EXPECT_EQ(CountLines(text), 201) << output;
      }
      if (r.Wait == TWait::Loop || r.Wait == TWait::SupervisedLoop) {  // stopped inside the sixth step
        EXPECT_EQ(CountLines(text), 5) << output;
      }
      // Stopped in the start pass: no step follows; stopped in the first step: it is cut short
      // where the block waits, and the end pass writes no line of its own.
      if (r.Wait == TWait::Delay || r.Wait == TWait::TcpSilent || r.Wait == TWait::TcpUnaccepted ||
          r.Wait == TWait::DdeStart) {
        EXPECT_EQ(CountLines(text), 1) << output;
      }
      if (r.Wait == TWait::DdeStep) {
        EXPECT_LE(CountLines(text), 2) << output;
      }
    }
    if (WaitsForPeer(r.Wait) && r.Stopped) {
      // For reading only: how long the end took after the stop.
      const std::string ended = ReadAll(r.Folder / "ended.txt");
      EXPECT_FALSE(ended.empty());
      std::cout << "[ TIMING   ] " << Name(r.Wait) << " | " << (r.Display ? "display" : "no display") << " | "
                << Name(r.Stop) << ": ended " << (ended.empty() ? -1 : Uptime(ended) - r.StopSent) << " s after the stop\n";
      if (HeldByDde(r.Wait)) {
        // The wait served the program's events while the server held the request ...
        EXPECT_EQ(r.ProbeAnswer, velix::test::kProbeAnswer) << "no line on the control socket answered inside the wait";
        EXPECT_EQ(r.AliveWhileHeld, 1) << "the request's conversation was no longer open when the program answered";
        // ... and the stop cut it short: the answer that came after the stop was never read.
        EXPECT_TRUE(r.Answered);
        EXPECT_EQ(velix::test::StateOutput(ReadAll(r.Folder / "work" / "STATE.INI"), "Partner"), "0")
            << "the DDE block's output at the run's end";
      }
      // No request after the one the stop met (the TCP client's first request; the DDE block's
      // request of the start pass, or of the first step after the start pass's answered one).
      const std::vector<std::string> requests = PeerRequests(r, i);
      if (r.Wait == TWait::TcpSilent) {
        EXPECT_EQ(requests, std::vector<std::string>{"Receive"});
      }
      if (r.Wait == TWait::TcpUnaccepted) {
        EXPECT_TRUE(requests.empty());
      }
      if (r.Wait == TWait::DdeStart) {
        EXPECT_EQ(requests, std::vector<std::string>{"R1"});
      }
      if (r.Wait == TWait::DdeStep) {
        EXPECT_EQ(requests, (std::vector<std::string>{"R1", "R2"}));
      }
    }
  }
}

// Dialogs that wait for an answer, opened by the program itself while a system loads: an
// element of the picture stored pressed gives its output again after the load (a dialog
// button's file view, a print button's print dialog, an analysis button's window). Without a
// display nobody can answer them: none is shown, its title goes to stderr with the answer taken,
// as an unattended box's does, and the job runs and ends as always. A job that waited for an
// answer ends by the run's time limit (124).
TEST_F(ProgramTest, ADialogOpenedWhileLoadingDoesNotHoldAJobWithoutADisplay) {
  const fs::path examples = fs::path(VELIX_SOURCE_DIR) / "examples";
  // The example's run, 1 s not paced to real time instead of 20 s paced.
  const std::string example = Replaced(ReadAll(examples / "ANX_BUTTONS.BSY"),
                                       " 2.00000000000000E+0001    5.00000000000000E-0002   1",
                                       " 1.00000000000000E+0000    5.00000000000000E-0002   0");
  // The picture's element list: its name, its count and that many element lines.
  const std::string head = "Tasten und Schalter\r\n";
  const size_t from = example.find(head);
  ASSERT_NE(from, std::string::npos);
  size_t to = from + head.size();
  const int count = std::atoi(example.c_str() + to);
  ASSERT_GT(count, 0);
  for (int n = 0; n <= count; ++n) to = example.find("\r\n", to) + 2;
  const fs::path shown = dir / "work" / "PRESSED.TXT";
  fs::copy_file(Fixture("PRESSED.TXT"), shown);
  // The elements, each stored pressed (the field after its size).
  const std::string viewButton = "DLGBUTTON\t0\t-2147483633\t1\t-1\t0\t0\t\tHilfe\t20\t45\t80\t25\t1\t*.BMP\t0\t8\t" +
                                 shown.string() + "\t1";
  const std::string printButton = "BUTTON\t0\t-2147483633\t1\t-1\t0\t0\t\tDrucken\t110\t45\t80\t25\t0\t-7\t1\t*.BMP\t0\t8\t1";
  const std::string plot = "YTPLOT\t255\t16777215\t1\t-1\t0\t0\tVerlauf\t20\t100\t300\t120\tI1\t2\t1\t1\t1\t0\t0\t10\t0\t1\t1\t"
                           "t in s\ty\t1\t0\t0";
  const std::string analysisButton = "YTANALYZE\t0\t-2147483633\t1\t-1\t0\t0\t\tAuswertung\t200\t45\t110\t28\t1\t*.BMP\t0\t8\t1\t1\t1";
  // The line each dialog leaves on stderr: its title and the answer taken for it (a view and the
  // analysis window have only OK, the print dialog is cancelled: nothing is printed).
  const std::string view = shown.string() + ": (nicht gezeigt: kein Bildschirm) [-> OK]";
  const std::string print = "Drucken: (nicht gezeigt: kein Bildschirm) [-> Abbrechen]";
  const std::string analysis = "Auswertung: (nicht gezeigt: kein Bildschirm) [-> OK]";
  struct TCase {
    const char* What;
    std::vector<std::string> Elements;
    std::vector<std::string> Lines;
  };
  const TCase cases[] = {
      {"dialog button on a text file", {viewButton}, {view}},
      {"print button", {printButton}, {print}},
      {"analysis button", {plot, analysisButton}, {analysis}},
      {"all three in one picture", {viewButton, printButton, plot, analysisButton}, {view, print, analysis}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    std::string elements = head + std::to_string(c.Elements.size()) + "\r\n";
    for (const std::string& e : c.Elements) elements += e + "\r\n";
    const fs::path file = dir / "work" / "PRESSED.BSY";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << example.substr(0, from) + elements + example.substr(to);
    std::string err;
    EXPECT_EQ(Run("'" + file.string() + "' /S /C", err), 0) << err;
    for (const std::string& line : c.Lines) {
      const size_t at = err.find(line + "\n");
      EXPECT_NE(at, std::string::npos) << line << "\n" << err;
      EXPECT_EQ(at, err.rfind(line + "\n")) << "once: " << line << "\n" << err;
    }
  }
}

}  // namespace
}  // namespace velix::frontend::test
