#pragma once
// Another program at the same time as the one under test: a child process that holds a file
// under the lock a run of the program holds (a writer's exclusive lock, a reader's shared one)
// until it is let go, or that runs one action and ends with its result.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

namespace velix::test {

// A second program holding `file` the way a run does: a child process with the file open under
// an exclusive lock (a writer's) or a shared one (a reader's), until the object is destroyed.
class TSecondProgramHolds {
 public:
  explicit TSecondProgramHolds(const std::filesystem::path& file, bool shared = false) {
    int ready[2], go[2];
    if (::pipe(ready) != 0 || ::pipe(go) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(go[1]);  // the pipe ends when the parent lets go
      const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
      const char held = fd >= 0 && ::flock(fd, (shared ? LOCK_SH : LOCK_EX) | LOCK_NB) == 0 ? '1' : '0';
      (void)!::write(ready[1], &held, 1);
      char done = 0;
      (void)!::read(go[0], &done, 1);
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(go[0]);
    go_ = go[1];
    char held = '0';
    Held = ::read(ready[0], &held, 1) == 1 && held == '1';
    ::close(ready[0]);
  }
  ~TSecondProgramHolds() {
    if (go_ >= 0) ::close(go_);
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  }
  TSecondProgramHolds(const TSecondProgramHolds&) = delete;
  TSecondProgramHolds& operator=(const TSecondProgramHolds&) = delete;
  bool Held = false;

 private:
  pid_t pid_ = -1;
  int go_ = -1;
};

// Runs `act` in a child process (a second program started now) and gives its result (0..255);
// -1 when the child did not end normally.
inline int InAnotherProgram(const std::function<int()>& act) {
  const pid_t child = ::fork();
  if (child == 0) {
    int result = 255;
    try {
      result = act();
    } catch (...) {
    }
    ::_exit(result);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace velix::test
