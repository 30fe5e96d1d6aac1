#pragma once
// Whether a program has taken a stop, told by what it does rather than by how long it took: a
// test that lets a peer answer a held request only once the stop is taken can tell a wait the stop
// cut short (the answer is never read) from one that went on until its own limit (it reads it).
//
// The stop command is taken when it is answered "OK". A termination signal is taken once the
// program's handler has run (it puts the signal back to its default, which /proc shows) and the
// program has answered a line on its control socket afterwards: the handler's note is read by
// the same round of events that serves the socket, or an earlier one.
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace velix::test {

// A line no command begins with: answered "ERR unknown command" by a program that serves its
// control socket, and changing nothing.
inline constexpr const char* kProbeLine = "?";
inline constexpr const char* kProbeAnswer = "ERR unknown command";

// Sends `line` to the control socket `socketPath`; the answer line, empty when none came (no
// program listens, or it closed the connection). A program that does not answer within the
// guard counts as not answering.
inline std::string Ask(const std::string& socketPath, const std::string& line, int guardMs = 120000) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return {};
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
  std::string answer;
  const std::string text = line + "\n";
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::send(fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size())) {
    pollfd p{fd, POLLIN, 0};
    char c = 0;
    while (::poll(&p, 1, guardMs) > 0 && ::read(fd, &c, 1) == 1 && c != '\n') answer += c;
  }
  ::close(fd);
  return answer;
}

// Whether `pid` is gone or a zombie (it has ended; its parent has not collected it yet).
inline bool Ended(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  if (!std::getline(stat, text)) return true;
  const size_t close = text.rfind(')');
  return close == std::string::npos || close + 2 >= text.size() || text[close + 2] == 'Z' || text[close + 2] == 'X';
}

// Whether `pid` has a handler of its own for `signal` now (the SigCgt mask of /proc/<pid>/status);
// false when it has ended.
inline bool Catches(pid_t pid, int signal) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("SigCgt:", 0) == 0) {
      const uint64_t mask = std::stoull(line.substr(7), nullptr, 16);
      return (mask >> (signal - 1)) & 1u;
    }
  return false;
}

// The first child of `pid` (a wrapper's program), or -1.
inline pid_t FirstChild(pid_t pid) {
  std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  long child = -1;
  return children >> child ? static_cast<pid_t>(child) : -1;
}

// Waits until `program`, sent `signal` while it caught it, has taken it: its handler has run and
// a probe on its control socket `socketPath` is answered afterwards, or the program has ended.
// A generous guard ends a hang; false then.
inline bool WaitUntilSignalTaken(pid_t program, int signal, const std::string& socketPath) {
  const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!Ended(program) && Catches(program, signal)) {
    if (std::chrono::steady_clock::now() > guard) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  while (!Ended(program) && Ask(socketPath, kProbeLine) != kProbeAnswer) {
    if (std::chrono::steady_clock::now() > guard) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// The output `pin` of the block named `block` in a state file written with the outputs ("Name= "
// then "Out<pin>= " lines of its section); empty when the file holds none.
inline std::string StateOutput(const std::string& stateFile, const std::string& block, int pin = 1) {
  std::istringstream lines(stateFile);
  bool inBlock = false;
  const std::string key = "Out" + std::to_string(pin) + "= ";
  for (std::string line; std::getline(lines, line);) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    if (line.rfind("[", 0) == 0) inBlock = false;
    if (line == "Name= " + block) inBlock = true;
    if (inBlock && line.rfind(key, 0) == 0) return line.substr(key.size());
  }
  return {};
}

}  // namespace velix::test
