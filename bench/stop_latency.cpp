// How soon the program ends after a stop while a block waits for a peer that never answers: a TCP
// output client whose server takes the request and stays silent (the block's stored time-out is
// days), and a DDE input whose server takes the request and holds it unanswered (the request's
// own limit is 10 s: a wait the stop does not cut short ends only there). Each is
// started as "RTVelix FILE /S /C" without a display, stopped once its peer has the request by the
// socket's stop command, SIGTERM or SIGINT, and timed from the stop (the signal sent, the stop
// command answered) to the program's exit. The tests decide these rows by what the program does;
// the time is measured here only.
//
// Prints every run, and as its last line
//   slowest stop to exit: <seconds> s
//
// Usage: bench_stop_latency <RTVelix> [repetitions, default 3] [folder of the test peers,
//        default tests/peers of the source tree]
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "blocks/coupling/dde/DDEBlocks.h"
#include "blocks/coupling/tcp/TCPBlocks.h"
#include "blocks/sources_dynamic/ConstTimeClock.h"
#include "model/Connection.h"
#include "shell/MainForm.h"

extern char** environ;

using namespace velix;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

enum class TWait { Tcp, Dde };
enum class TStop { Socket, Term, Int };

const char* Name(TWait w) { return w == TWait::Tcp ? "TCP output client, server silent" : "DDE input, server silent"; }
const char* Name(TStop s) { return s == TStop::Socket ? "socket stop" : s == TStop::Term ? "SIGTERM" : "SIGINT"; }

std::string ReadAll(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

model::TBlock* Add(TMainForm& f, int32_t typeId, const char* name, int x) {
  model::TBlock* b = f.CreateBlock(typeId, false, true, true, -1, false);
  if (!b) throw std::runtime_error("block type " + std::to_string(typeId) + " is not built");
  b->BlockName = name;
  b->xPos = x;
  b->yPos = 60;
  return b;
}

// A run of 1000 s paced to real time whose one peer block waits for `port` (TCP) or the service
// STILL (DDE).
std::string WriteSystem(const fs::path& folder, TWait wait, int port) {
  TMainForm f;
  f.SetDefaults();
  f.StepSize = 0.01L;
  f.EndTime = 1000;
  f.RealTime = true;
  if (wait == TWait::Tcp) {
    model::TBlock* source = Add(f, blocks::TConst::kTypeId, "Wert", 40);
    auto* client = dynamic_cast<coupling::TTCPOutClient*>(Add(f, coupling::TTCPOutClient::kTypeId, "Liefern", 200));
    client->ServerName = "127.0.0.1";
    client->Port = port;
    client->TimeOut = 2000000000;
    auto* c = new model::TConnection(&f, source, 1, RGB(0, 0, 255));
    c->DestBlock = client;
    c->DestInput = 1;
    client->Inputs[1] = {source, 1};
    f.ConnList.Add(c);
    client->ConnectionChanged();
  } else {
    auto* in = dynamic_cast<coupling::TDDEIn*>(Add(f, coupling::TDDEIn::kTypeId, "Abfrage", 40));
    in->Service = "STILL", in->Topic = "T", in->Item = "WERT";
  }
  const fs::path file = folder / "WAIT.BSY";
  if (!f.SaveAs(file.string())) throw std::runtime_error("cannot write " + file.string());
  return file.string();
}

// A child process with its output on a pipe (-1 when none is wanted).
pid_t Spawn(const std::vector<std::string>& args, int* out, const std::vector<std::string>& environment = {}) {
  int fds[2] = {-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (out) {
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  }
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string key = entry.substr(0, entry.find('='));
    if (key == "DISPLAY" || key == "WAYLAND_DISPLAY" || key == "QT_QPA_PLATFORM") continue;
    bool replaced = false;
    for (const std::string& mine : environment) replaced |= mine.substr(0, mine.find('=')) == key;
    if (!replaced) env.push_back(entry);
  }
  env.insert(env.end(), environment.begin(), environment.end());
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  if (out) {
    close(fds[1]);
    *out = fds[0];
  }
  return pid;
}

// The next line of `fd`, waiting up to `ms`; empty when none came.
std::string Line(int fd, int ms) {
  std::string line;
  pollfd p{fd, POLLIN, 0};
  char c = 0;
  while (poll(&p, 1, ms) > 0 && read(fd, &c, 1) == 1 && c != '\n') line += c;
  return line;
}

std::string SendStop(const std::string& socketPath) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
  std::string answer;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      send(fd, "WM 0x7F0C\n", 10, MSG_NOSIGNAL) == 10)
    answer = Line(fd, 60000);
  close(fd);
  return answer;
}

// One run: the seconds from the stop to the program's exit, or -1 when it did not come to the
// wait or did not end within a minute.
double StopToExit(const std::string& program, const fs::path& peers, const fs::path& base, TWait wait, TStop stop) {
  fs::remove_all(base);
  const fs::path work = base / "work", run = base / "run";
  fs::create_directories(base / "config" / "Tessor Engineering");
  fs::create_directories(work);
  fs::create_directories(run);
  fs::permissions(run, fs::perms::owner_all, fs::perm_options::replace);
  std::ofstream(base / "config" / "Tessor Engineering" / "Registry.ini")
      << "[Software\\Tessor Engineering\\Kontrix 6\\VELIX\\Start Directory]\nMode=1\nDefStartDir=" << work.string()
      << "\n";
  int peerOut = -1;
  pid_t peer = -1;
  int port = 0;
  if (wait == TWait::Tcp) {
    peer = Spawn({"python3", (peers / "tcp_peer.py").string(), "silent", "0"}, &peerOut);
    const std::string ready = Line(peerOut, 20000);
    port = std::atoi(ready.c_str() + ready.find(' ') + 1);
  } else {
    peer = Spawn({"python3", (peers / "dde_server.py").string(), (run / "dde-STILL.sock").string(),
                  (base / "dde.log").string(), "WERT=!silent"},
                 &peerOut);
    Line(peerOut, 20000);
  }
  const std::string system = WriteSystem(base, wait, port);
  const std::string socketPath = (run / "control.sock").string();
  const pid_t pid = Spawn({program, system, "/S", "/C"}, nullptr,
                          {"XDG_CONFIG_HOME=" + (base / "config").string(), "XDG_RUNTIME_DIR=" + run.string(),
                           "VELIX_CONTROL_SOCKET=" + socketPath});
  // The peer has the request: the block waits.
  bool waiting = false;
  const auto giveUp = Clock::now() + std::chrono::seconds(60);
  while (!waiting && Clock::now() < giveUp) {
    if (wait == TWait::Tcp)
      waiting = Line(peerOut, 100).rfind("request ", 0) == 0;
    else if (!(waiting = ReadAll(base / "dde.log").find("request ") != std::string::npos))
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  double seconds = -1;
  if (waiting) {
    Clock::time_point stopped{};
    bool sent = true;
    if (stop == TStop::Socket) {
      sent = SendStop(socketPath) == "OK";
      stopped = Clock::now();
    } else {
      stopped = Clock::now();
      kill(pid, stop == TStop::Term ? SIGTERM : SIGINT);
    }
    int status = 0;
    while (sent && Clock::now() < stopped + std::chrono::seconds(60)) {
      if (waitpid(pid, &status, WNOHANG) == pid) {
        seconds = std::chrono::duration<double>(Clock::now() - stopped).count();
        break;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
  if (seconds < 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  kill(peer, SIGKILL);
  waitpid(peer, nullptr, 0);
  close(peerOut);
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: bench_stop_latency <RTVelix> [repetitions] [peers folder]\n";
    return 2;
  }
  const std::string program = fs::absolute(argv[1]).string();
  const int repetitions = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  const fs::path peers = argc > 3 ? fs::path(argv[3]) : fs::path(VELIX_SOURCE_DIR) / "tests" / "peers";
  // Short: the sockets' paths must fit.
  const fs::path base = fs::path("/tmp") / ("vsl" + std::to_string(getpid()));
  double slowest = 0;
  bool failed = false;
  for (const TWait wait : {TWait::Tcp, TWait::Dde})
    for (const TStop stop : {TStop::Socket, TStop::Term, TStop::Int})
      for (int r = 0; r < repetitions; ++r) {
        const double seconds = StopToExit(program, peers, base, wait, stop);
        std::printf("%-34s %-12s %8.3f s\n", Name(wait), Name(stop), seconds);
        if (seconds < 0) failed = true;
        slowest = std::max(slowest, seconds);
      }
  fs::remove_all(base);
  if (failed) std::printf("some runs did not come to the wait or did not end within a minute\n");
  std::printf("slowest stop to exit: %.3f s\n", slowest);
  return failed ? 1 : 0;
}
