#include "platform/ProcessStart.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace velix {

namespace {

// What the child reports through the pipe when a start fails: the step and its error number.
struct TStartFailure {
  int Step;  // kInFolder (entering the working folder) or kInExec (starting the program)
  int Error;
};
constexpr int kInFolder = 1, kInExec = 2;

void ReportAndExit(int fd, int step, int code) {
  const TStartFailure failure{step, errno};
  // Nothing can be done when the report itself fails; the parent then sees success.
  [[maybe_unused]] const ssize_t n = ::write(fd, &failure, sizeof failure);
  ::_exit(code);
}

// Whether the start of a file the system refused as a program may go to the shell, as program
// search does for a command file without a "#!" line: only a text. A binary file (one holding a
// zero byte near its start, as every executable format does) is a program of another kind, and a
// shell would only read it as garbage. Only async-signal-safe calls: this runs between fork and exec.
bool LooksLikeCommandFile(const char* path) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char head[256];
  ssize_t n;
  do {
    n = ::read(fd, head, sizeof head);
  } while (n < 0 && errno == EINTR);
  ::close(fd);
  if (n < 0) return false;
  for (ssize_t i = 0; i < n; ++i)
    if (head[i] == '\0') return false;
  return true;
}

// Why the start failed, from the error number of the step that failed.
TStartResult ResultOf(const TStartFailure& failure) {
  if (failure.Step == kInFolder) return TStartResult::NoFolder;
  switch (failure.Error) {
    case ENOENT:
    case ENAMETOOLONG: return TStartResult::NoProgram;
    case ENOTDIR: return TStartResult::NoFolder;
    case ENOMEM:
    case EAGAIN:
    case E2BIG:
    case EMFILE:
    case ENFILE: return TStartResult::Failed;
    default: return TStartResult::NotExecutable;  // refused: no rights, not a program, ...
  }
}

// Starts the program detached; Started, or why it could not be started. `started` gets the
// program's process id (0 when it did not start).
TStartResult Launch(const std::vector<std::string>& args, const std::string& workDir, int* started = nullptr) {
  if (started != nullptr) *started = 0;
  if (args.empty() || args[0].empty()) return TStartResult::NoProgram;
  // Everything the child needs is prepared before the fork: between fork and exec only
  // async-signal-safe calls are allowed.
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // A command file the system does not run itself goes to the shell as a file, its arguments
  // passed on as they are: the shell reads the file's commands, never a command line of ours.
  static char shell[] = "/bin/sh";
  std::vector<char*> shellArgv{shell};
  shellArgv.insert(shellArgv.end(), argv.begin(), argv.end());
  const char* dir = workDir.empty() ? nullptr : workDir.c_str();

  // The pipe closes on a successful exec; a failure report written into it tells why not.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return TStartResult::Failed;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(report[0]);
    ::close(report[1]);
    return TStartResult::Failed;
  }
  if (child == 0) {
    ::close(report[0]);
    // A second fork leaves the program to init, so it never becomes a zombie of the caller.
    const pid_t grandchild = ::fork();
    if (grandchild < 0) {
      const pid_t none = 0;  // the pipe always begins with a process id
      [[maybe_unused]] const ssize_t told = ::write(report[1], &none, sizeof none);
      ReportAndExit(report[1], kInExec, 1);
    }
    if (grandchild > 0) ::_exit(0);
    ::setsid();
    // The program's id goes first through the pipe: the caller may want to know while it lives.
    const pid_t self = ::getpid();
    [[maybe_unused]] const ssize_t told = ::write(report[1], &self, sizeof self);
    if (dir != nullptr && ::chdir(dir) != 0) ReportAndExit(report[1], kInFolder, 127);
    ::execv(argv[0], argv.data());
    if (errno == ENOEXEC && LooksLikeCommandFile(argv[0])) {
      ::execv(shell, shellArgv.data());
      errno = ENOEXEC;  // the file stays what the system refused, whatever kept the shell away
    }
    ReportAndExit(report[1], kInExec, 127);
  }
  ::close(report[1]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  pid_t program = 0;
  ssize_t n;
  do {
    n = ::read(report[0], &program, sizeof program);
  } while (n < 0 && errno == EINTR);
  if (n != static_cast<ssize_t>(sizeof program)) program = 0;
  TStartFailure failure{};
  do {
    n = ::read(report[0], &failure, sizeof failure);
  } while (n < 0 && errno == EINTR);
  ::close(report[0]);
  if (n == static_cast<ssize_t>(sizeof failure)) return ResultOf(failure);
  if (n != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return TStartResult::Failed;
  if (started != nullptr) *started = program;
  return TStartResult::Started;
}

}  // namespace

bool StartDetachedProgram(const std::vector<std::string>& args, const std::string& workDir, int* started) {
  return Launch(args, workDir, started) == TStartResult::Started;
}

bool ProgramAlive(int pid) {
  if (pid <= 0) return false;
  // An ended program left unreaped (a container whose first process reaps nobody) is a zombie
  // that still answers kill(0): its state in /proc says it has ended.
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const size_t name = line.rfind(')');
  return name != std::string::npos && name + 2 < line.size() && line[name + 2] != 'Z' && line[name + 2] != 'X';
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
  return Launch(resolved, workDir);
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

std::string QuoteProgramName(const std::string& path) {
  if (path.find('"') != std::string::npos || path.find_first_of(" \t") == std::string::npos) return path;
  return '"' + path + '"';
}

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
