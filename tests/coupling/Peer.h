#pragma once
// A peer program of the coupling tests (a python3 script of tests/peers, standard library only),
// started without a shell. Its output lines tell the test what happened; the test waits for
// lines (events), never for a span of time alone. The peer is ended, by its own process id, when
// the object goes.
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

namespace velix::coupling::test {

class TPeer {
 public:
  TPeer(const std::string& script, const std::vector<std::string>& args) {
    int fds[2];
    if (pipe(fds) != 0) return;
    std::vector<std::string> argv = {"/usr/bin/python3", std::string(VELIX_SOURCE_DIR) + "/tests/peers/" + script};
    argv.insert(argv.end(), args.begin(), args.end());
    pid_ = fork();
    if (pid_ == 0) {
      dup2(fds[1], 1);
      close(fds[0]);
      close(fds[1]);
      std::vector<char*> a;
      for (auto& s : argv) a.push_back(s.data());
      a.push_back(nullptr);
      execv(a[0], a.data());
      _exit(127);
    }
    close(fds[1]);
    fd_ = fds[0];
  }
  ~TPeer() { Stop(); }
  TPeer(const TPeer&) = delete;
  TPeer& operator=(const TPeer&) = delete;

  // The next output line when one comes within timeoutMs (-1: wait for it); nothing when none
  // came or the peer ended.
  std::optional<std::string> NextLine(int timeoutMs = -1) {
    for (;;) {
      if (const size_t end = buffer_.find('\n'); end != std::string::npos) {
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return line;
      }
      if (fd_ < 0) return std::nullopt;
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, timeoutMs) <= 0) return std::nullopt;
      char chunk[512];
      const ssize_t n = read(fd_, chunk, sizeof chunk);
      if (n <= 0) {
        close(fd_);
        fd_ = -1;
        continue;
      }
      buffer_.append(chunk, static_cast<size_t>(n));
    }
  }
  // Waits for "ready [port]"; the port (0 when none was printed), -1 when the peer failed.
  int WaitReady() {
    const auto line = NextLine();
    if (!line || line->rfind("ready", 0) != 0) return -1;
    return line->size() > 6 ? std::stoi(line->substr(6)) : 0;
  }
  bool Ended() const { return fd_ < 0 && buffer_.empty(); }
  // Sends the peer a signal (a peer that holds an answer gives it on one).
  void Signal(int signal) const {
    if (pid_ > 0) kill(pid_, signal);
  }

  void Stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
  std::string buffer_;
};

// A loopback port free at this moment.
inline int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  close(fd);
  return ntohs(a.sin_port);
}

}  // namespace velix::coupling::test
