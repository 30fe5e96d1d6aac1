#include "platform/ProcessStart.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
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

TStartResult StartProgram(const std::vector<std::string>& args, const std::string& workDir) {
  if (args.empty() || args[0].empty()) return TStartResult::NoProgram;
  std::vector<std::string> resolved = args;
  if (args[0].find('/') == std::string::npos) {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    std::string found, notExecutable;
    size_t start = 0;
    while (start <= folders.size()) {
      const size_t end = std::min(folders.find(':', start), folders.size());
      const std::string dir = end > start ? folders.substr(start, end - start) : ".";
      const std::string candidate = dir + "/" + args[0];
      if (::access(candidate.c_str(), X_OK) == 0 && !std::filesystem::is_directory(candidate)) {
        found = candidate;
        break;
      }
      if (notExecutable.empty() && ::access(candidate.c_str(), F_OK) == 0) notExecutable = candidate;
      start = end + 1;
    }
    if (found.empty()) return notExecutable.empty() ? TStartResult::NoProgram : TStartResult::NotExecutable;
    resolved[0] = found;
  } else if (::access(args[0].c_str(), F_OK) != 0) {
    const auto parent = std::filesystem::path(args[0]).parent_path();
    return !parent.empty() && !std::filesystem::is_directory(parent) ? TStartResult::NoFolder
                                                                     : TStartResult::NoProgram;
  } else if (::access(args[0].c_str(), X_OK) != 0 || std::filesystem::is_directory(args[0])) {
    return TStartResult::NotExecutable;
  }
  if (!workDir.empty() && !std::filesystem::is_directory(workDir)) return TStartResult::NoFolder;
  return StartDetachedProgram(resolved, workDir) ? TStartResult::Started : TStartResult::Failed;
}

std::string OwnProgramPath() {
  std::error_code ec;
  const auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : path.string();
}

}  // namespace velix

namespace velix {

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

std::vector<std::string> SplitWindowsCommandLine(const std::string& line) {
  std::vector<std::string> args;
  std::size_t i = 0;
  const std::size_t n = line.size();
  while (i < n && IsBlank(line[i])) ++i;
  if (i == n) return args;
  // The program name: quotes only delimit it.
  std::string program;
  if (line[i] == '"') {
    ++i;
    while (i < n && line[i] != '"') program += line[i++];
    if (i < n) ++i;
  }
  while (i < n && !IsBlank(line[i])) {
    if (line[i] != '"') program += line[i];
    ++i;
  }
  args.push_back(program);
  for (;;) {
    while (i < n && IsBlank(line[i])) ++i;
    if (i == n) break;
    std::string arg;
    bool quoted = false;
    while (i < n && (quoted || !IsBlank(line[i]))) {
      if (line[i] == '\\') {
        std::size_t slashes = 0;
        while (i < n && line[i] == '\\') ++slashes, ++i;
        if (i < n && line[i] == '"') {
          arg.append(slashes / 2, '\\');
          if (slashes % 2 == 1) {
            arg += '"';
            ++i;
          }
        } else {
          arg.append(slashes, '\\');
        }
      } else if (line[i] == '"') {
        if (quoted && i + 1 < n && line[i + 1] == '"') {
          arg += '"';
          i += 2;
        } else {
          quoted = !quoted;
          ++i;
        }
      } else {
        arg += line[i++];
      }
    }
    args.push_back(arg);
  }
  return args;
}

}  // namespace velix
