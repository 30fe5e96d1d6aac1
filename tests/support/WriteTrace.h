#pragma once
// The write trace: every program a test starts while a TWriteTrace lives runs with the preload
// library tests/support/writetrace/WriteTrace.c, which records each call of the program (and of
// every process it starts) that makes, opens for writing, truncates, renames, links or removes a
// file or makes a folder, and whether the program's writer door was on the thread's stack then.
// A recorded call outside the door on a file outside the program's private folders is a fault:
// Faults() names the call, the file and the calling function.
#include <poll.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace velix::test {

// The programs whose calls are recorded (and every process they start).
inline const char* const kTracedPrograms = "RTVelix:velix_batch_job:velix_gestures:velix_write_mutants";

struct TPrivateFolder {
  std::string Path;  // a folder, ending with '/'
  const char* Reason;
};

// The program's private folders: the only places its calls outside the writer door may touch,
// taken from the traced process's own environment (its settings, runtime and cache folders as
// it finds them). Kept here, in one place.
inline std::vector<TPrivateFolder> PrivateFolders(const std::string& settings, const std::string& runtime,
                                                  const std::string& cache, const std::string& controlFolder) {
  std::vector<TPrivateFolder> folders = {
      {"/dev/", "devices and shared memory (the display's buffers, /dev/null, /dev/full of the failure rows)"},
      {"/proc/", "the process's own files"},
  };
  // A folder given as the file system's root or not at all makes nothing private.
  auto add = [&folders](const std::string& path, const char* reason) {
    const std::string p = std::filesystem::path(path).lexically_normal().string();
    if (p.size() > 1 && p[0] == '/') folders.push_back({p.back() == '/' ? p : p + "/", reason});
  };
  add(settings, "the settings folder (XDG_CONFIG_HOME): the settings store makes its folders there, the soft-PLC "
                "its side files");
  add(runtime, "the runtime folder (XDG_RUNTIME_DIR): control socket, plug-in sockets, the program's scratch files");
  add(cache, "the cache folder (XDG_CACHE_HOME): Qt's and fontconfig's caches");
  add(controlFolder, "the control socket's folder (VELIX_CONTROL_SOCKET): the program makes it and its socket");
  // Read-only for a user; as root the font library refreshes its system cache in place when it finds
  // it stale (a clock moved forward does it), which is the library's business, not a user's file.
  add("/var/cache/fontconfig", "the font library's system cache, refreshed in place when it looks stale");
  add("/tmp/velix-" + std::to_string(getuid()), "the runtime folder the program makes when XDG_RUNTIME_DIR is none of its own");
  if (const passwd* user = getpwuid(getuid()))
    add(std::string("/tmp/runtime-") + user->pw_name, "Qt's runtime folder when XDG_RUNTIME_DIR is not set");
  return folders;
}

struct TTracedCall {
  int Pid = 0;
  std::string Program, Call;
  bool Door = false;
  int Error = 0;
  std::string Flags, Path, Second;
  std::vector<std::string> Frames;  // "module+0xoffset", innermost first
};

// The function and source file:line of a return address "module+0xoffset" (addr2line on the
// module), and the sources of every function inlined there; the frame itself when it cannot be
// told.
struct TCaller {
  std::string Function, Source;     // the innermost place of ours (not a library header)
  std::vector<std::string> Sources;  // every inlined place, innermost first
  // A frame of library code compiled into the program (templates of the C++ library and of Qt,
  // from /usr): no caller of its own.
  bool Library() const {
    for (const std::string& s : Sources)
      if (s.rfind("/usr/", 0) != 0) return false;
    return !Sources.empty();
  }
};
inline TCaller CallerOf(const std::string& frame) {
  const size_t plus = frame.rfind("+0x");
  if (plus == std::string::npos) return {frame, "", {}};
  const unsigned long offset = std::stoul(frame.substr(plus + 3), nullptr, 16);
  char address[32];
  std::snprintf(address, sizeof address, "0x%lx", offset ? offset - 1 : 0);
  const std::string command = "addr2line -C -f -i -e '" + frame.substr(0, plus) + "' " + address + " 2>/dev/null";
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    while (fgets(buffer, sizeof buffer, p)) out += buffer;
    pclose(p);
  }
  std::istringstream lines(out);
  TCaller caller;
  for (std::string function, where; std::getline(lines, function) && std::getline(lines, where);) {
    if (function == "??") continue;
    caller.Sources.push_back(where);
    if (caller.Function.empty() || (caller.Source.rfind("/usr/", 0) == 0 && where.rfind("/usr/", 0) != 0))
      caller.Function = function, caller.Source = where;
  }
  if (caller.Function.empty()) caller.Function = frame;
  return caller;
}

// The test's own harnesses inside traced programs (the gestures sweep's harness writes its table,
// the batch job's user its end mark): a call whose innermost frame of ours lies in one of these
// source folders is the harness's, not the program's.
inline const std::vector<std::string> kHarnessSources = {"/tests/frontend/gestures/", "/tests/frontend/batchjob/"};

class TWriteTrace {
 public:
  // Switches the trace on for the programs started from now on; the records go to `file`.
  // `morePrograms` are traced too (names separated by ':'); `harness`: the source folders (below
  // the checkout) whose own calls are the test's.
  explicit TWriteTrace(std::string file, const std::string& morePrograms = "",
                       std::vector<std::string> harness = kHarnessSources)
      : file_(std::move(file)), harness_(std::move(harness)) {
    std::filesystem::remove(file_);
    // The records come through a datagram socket in a short folder of its own (a socket's path is
    // short), and a thread of this test writes them to `file`.
    char folder[] = "/tmp/vwXXXXXX";
    if (::mkdtemp(folder) != nullptr) folder_ = folder;
    socket_ = folder_ + "/trace.sock";
    fd_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socket_.c_str());
    const int big = 4 << 20;
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &big, sizeof big);
    if (folder_.empty() || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) ::close(fd_), fd_ = -1;
    std::ofstream(file_, std::ios::app);
    if (fd_ >= 0) reader_ = std::thread([this] {
      while (!done_) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 50) > 0) Drain();
      }
    });
    const char* old = getenv("LD_PRELOAD");
    if (old) oldPreload_ = old, hadPreload_ = true;
    setenv("LD_PRELOAD", (std::string(VELIX_WRITE_TRACE_LIBRARY) + (old && *old ? std::string(":") + old : "")).c_str(), 1);
    setenv("VELIX_WRITE_TRACE", socket_.c_str(), 1);
    setenv("VELIX_WRITE_TRACE_PROGRAMS", (std::string(kTracedPrograms) + ":" + morePrograms).c_str(), 1);
    unsetenv("VELIX_WRITE_TRACE_ACTIVE");
  }
  ~TWriteTrace() {
    done_ = true;
    if (reader_.joinable()) reader_.join();
    if (fd_ >= 0) ::close(fd_);
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
    if (hadPreload_) {
      setenv("LD_PRELOAD", oldPreload_.c_str(), 1);
    } else {
      unsetenv("LD_PRELOAD");
    }
    unsetenv("VELIX_WRITE_TRACE");
    unsetenv("VELIX_WRITE_TRACE_PROGRAMS");
  }
  TWriteTrace(const TWriteTrace&) = delete;
  TWriteTrace& operator=(const TWriteTrace&) = delete;

  // The recorded calls; `folders` gets each process's private folders.
  std::vector<TTracedCall> Calls(std::map<int, std::vector<TPrivateFolder>>* folders = nullptr) const {
    Drain();
    std::vector<TTracedCall> calls;
    std::ifstream in(file_);
    for (std::string line; std::getline(in, line);) {
      std::vector<std::string> f;
      std::istringstream fields(line);
      for (std::string field; std::getline(fields, field, '\t');) f.push_back(field);
      if (f.size() < 8) continue;
      TTracedCall c;
      c.Pid = std::atoi(f[0].c_str());
      c.Program = f[1], c.Call = f[2], c.Door = f[3] == "1", c.Error = std::atoi(f[4].c_str());
      c.Flags = f[5], c.Path = f[6], c.Second = f[7];
      if (c.Call == "#folders") {
        if (folders) (*folders)[c.Pid] = PrivateFolders(f[6], f[7], f.size() > 8 ? f[8] : "", f.size() > 9 ? f[9] : "");
        if (!c.Door) lacking_.insert(c.Program);
        continue;
      }
      if (f.size() > 8) {
        std::istringstream frames(f[8]);
        for (std::string frame; std::getline(frames, frame, ';');) c.Frames.push_back(frame);
      }
      calls.push_back(std::move(c));
    }
    return calls;
  }

  static bool Private(const std::vector<TPrivateFolder>& folders, const std::string& path) {
    if (path.empty()) return true;
    const std::string p = std::filesystem::path(path).lexically_normal().string();
    for (const TPrivateFolder& f : folders)
      if (p.rfind(f.Path, 0) == 0 || p + "/" == f.Path) return true;
    return false;
  }

  // The calls outside the door on files outside the private folders, each as
  // "call file [second file] (result) by caller <- caller's caller" (the program and its pid first).
  std::vector<std::string> Faults() const {
    std::vector<std::string> faults;
    std::map<std::string, TCaller> names;
    auto caller = [&names](const std::string& frame) -> const TCaller& {
      auto it = names.find(frame);
      if (it == names.end()) it = names.emplace(frame, CallerOf(frame)).first;
      return it->second;
    };
    std::map<int, std::vector<TPrivateFolder>> folders;
    const std::vector<TTracedCall> calls = Calls(&folders);
    for (const TTracedCall& c : calls) {
      const std::vector<TPrivateFolder>& own = folders[c.Pid];
      if (c.Door || (Private(own, c.Path) && Private(own, c.Second))) continue;
      // The frames of ours: library code compiled into the program (templates of the C++
      // library, from /usr) is no caller of its own.
      std::vector<const TCaller*> ours;
      for (const std::string& frame : c.Frames)
        if (!caller(frame).Library()) ours.push_back(&caller(frame));
      if (!ours.empty() && HarnessCall(*ours.front())) continue;
      if (!ours.empty() && PrintJob(c, *ours.front())) continue;
      std::string text = c.Program + "[" + std::to_string(c.Pid) + "] " + c.Call + "(" + c.Path +
                         (c.Second.empty() ? "" : ", " + c.Second) + (c.Flags != "-" ? ", " + c.Flags : "") + ")" +
                         (c.Error ? " failed " + std::to_string(c.Error) : "") + " by ";
      for (size_t i = 0; i < ours.size() && i < 3; ++i) {
        const TCaller& k = *ours[i];
        const size_t slash = k.Source.rfind('/');
        text += (i ? " <- " : "") + k.Function +
                (k.Source.empty() ? "" : " (" + (slash == std::string::npos ? k.Source : k.Source.substr(slash + 1)) + ")");
      }
      if (ours.empty()) text += "?";
      faults.push_back(text);
    }
    return faults;
  }

  // The calls the door made (the trace saw the door at work).
  size_t DoorCalls() const {
    size_t n = 0;
    for (const TTracedCall& c : Calls()) n += c.Door;
    return n;
  }

  // The traced programs of ours (kTracedPrograms) in which the trace did not find the door's count:
  // it could not have told the door's calls from the others there.
  std::vector<std::string> WithoutTheDoorsCount() const {
    Calls();
    std::vector<std::string> out;
    std::istringstream names(kTracedPrograms);
    for (std::string name; std::getline(names, name, ':');)
      if (lacking_.count(name)) out.push_back(name);
    return out;
  }

  // The processes the trace recorded.
  size_t Processes() const {
    std::map<int, std::vector<TPrivateFolder>> folders;
    Calls(&folders);
    return folders.size();
  }

  const std::string& File() const { return file_; }

 private:
  bool HarnessCall(const TCaller& innermost) const {
    // The debug information names a source as the compiler was given it: absolute, or relative
    // to the folder it was compiled in, which a shared compiler cache may have taken from another
    // checkout: the harness folder is looked for anywhere in the name, not below this checkout.
    // A harness function inlined into a library template (a slot of the harness called by Qt)
    // counts by any of the frame's inlined places.
    for (const std::string& place : innermost.Sources) {
      std::string source = std::filesystem::path(place).lexically_normal().generic_string();
      while (source.rfind("../", 0) == 0) source.erase(0, 3);
      for (const std::string& folder : harness_)
        if (("/" + source).find(folder) != std::string::npos) return true;
    }
    return false;
  }

  // A print job without a printer goes into a PDF file of its own, under a name no file has yet
  // (ui::UnusedFileName): Qt's printer writes it, called by one of the program's print functions.
  // The one writer of a user's file the door does not serve, and kept that narrow.
  static bool PrintJob(const TTracedCall& c, const TCaller& innermost) {
    const bool pdf = c.Path.size() > 4 && c.Path.compare(c.Path.size() - 4, 4, ".pdf") == 0 && c.Second.empty();
    return pdf && (c.Call.rfind("open", 0) == 0 || c.Call.rfind("fopen", 0) == 0) &&
           innermost.Function.find("Print") != std::string::npos;
  }

  // Appends the records that have come to the file.
  void Drain() const {
    std::lock_guard<std::mutex> hold(lock_);
    if (fd_ < 0) return;
    std::ofstream out(file_, std::ios::app | std::ios::binary);
    std::vector<char> buffer(1 << 16);
    for (ssize_t n; (n = ::recv(fd_, buffer.data(), buffer.size(), MSG_DONTWAIT)) > 0;) out.write(buffer.data(), n);
  }

  std::string file_;
  std::vector<std::string> harness_;
  std::string folder_, socket_;
  int fd_ = -1;
  std::atomic<bool> done_{false};
  std::thread reader_;
  mutable std::mutex lock_;
  mutable std::set<std::string> lacking_;
  std::string oldPreload_;
  bool hadPreload_ = false;
};

}  // namespace velix::test
