#include "platform/ProcessStart.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace velix {

namespace {

void ReportAndExit(int fd, int code) {
  const int err = errno;
  // Nothing can be done when the report itself fails; the parent then sees success.
  [[maybe_unused]] const ssize_t n = ::write(fd, &err, sizeof err);
  ::_exit(code);
}

}  // namespace

bool StartDetachedProgram(const std::vector<std::string>& args, const std::string& workDir) {
  if (args.empty() || args[0].empty()) return false;
  // Everything the child needs is prepared before the fork: between fork and exec only
  // async-signal-safe calls are allowed.
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const char* dir = workDir.empty() ? nullptr : workDir.c_str();

  // The pipe closes on a successful exec; an error number written into it reports a failure.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return false;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(report[0]);
    ::close(report[1]);
    return false;
  }
  if (child == 0) {
    ::close(report[0]);
    // A second fork leaves the program to init, so it never becomes a zombie of the caller.
    const pid_t grandchild = ::fork();
    if (grandchild < 0) ReportAndExit(report[1], 1);
    if (grandchild > 0) ::_exit(0);
    ::setsid();
    if (dir != nullptr && ::chdir(dir) != 0) ReportAndExit(report[1], 127);
    ::execv(argv[0], argv.data());
    ReportAndExit(report[1], 127);
  }
  ::close(report[1]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int err = 0;
  ssize_t n;
  do {
    n = ::read(report[0], &err, sizeof err);
  } while (n < 0 && errno == EINTR);
  ::close(report[0]);
  return n == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string OwnProgramPath() {
  std::error_code ec;
  const auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : path.string();
}

}  // namespace velix
