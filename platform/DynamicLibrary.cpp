#include "platform/DynamicLibrary.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>

#include "platform/IniFile.h"

namespace velix {
namespace {

// "C:\Prog\ANX.DLL" -> "ANX.so"; "relvo" -> "relvo.so".
std::string LinuxLibraryName(std::string_view stored) {
  const std::size_t slash = stored.find_last_of("\\/:");
  std::string name(slash == std::string_view::npos ? stored : stored.substr(slash + 1));
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return name + ".so";
  if (ProfileNamesEqual(std::string_view(name).substr(dot), ".dll")) return name.substr(0, dot) + ".so";
  return name;
}

// Whether the program headers and every segment they give file bytes lie inside the file. The
// loader maps the segments straight from the file: a segment reaching past a file cut short
// would be mapped and touched beyond its end, which kills the process instead of failing.
template <class Ehdr, class Phdr>
bool SegmentsInsideFile(std::ifstream& in, const Ehdr& head, std::uint64_t size, std::string& error) {
  if (head.e_phentsize != sizeof(Phdr) || head.e_phnum == 0 || head.e_phoff > size ||
      static_cast<std::uint64_t>(head.e_phnum) * sizeof(Phdr) > size - head.e_phoff) {
    error = "program headers outside the file";
    return false;
  }
  in.seekg(static_cast<std::streamoff>(head.e_phoff));
  for (unsigned k = 0; k < head.e_phnum; ++k) {
    Phdr segment{};
    if (!in.read(reinterpret_cast<char*>(&segment), sizeof segment)) {
      error = "program headers cannot be read";
      return false;
    }
    if (segment.p_offset > size || segment.p_filesz > size - segment.p_offset ||
        (segment.p_type == PT_LOAD && segment.p_filesz > segment.p_memsz)) {
      error = "segment " + std::to_string(k) + " reaches past the end of the file (cut short?)";
      return false;
    }
  }
  return true;
}

// How long the child's trial load may take before it is given up.
constexpr std::chrono::seconds kTrialLoadLimit{10};

// Writes all of `text` to the pipe (the child's report of why its load failed).
void WriteAll(int fd, const char* text) {
  for (size_t left = std::strlen(text); left > 0;) {
    const ssize_t n = ::write(fd, text, left);
    if (n <= 0) return;
    text += n;
    left -= static_cast<size_t>(n);
  }
}

}  // namespace

bool TryLoadInChild(const std::string& path, std::string& error) {
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) {
    error = path + ": cannot try the library (" + std::strerror(errno) + ")";
    return false;
  }
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(report[0]);
    ::close(report[1]);
    error = path + ": cannot try the library (" + std::strerror(errno) + ")";
    return false;
  }
  if (child == 0) {
    // The child only loads the library and ends without running anything of the parent's
    // (no exit handlers, no flushing of the parent's buffers); a crash leaves no core file.
    ::close(report[0]);
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    // A library that crashes ends the probe by its signal, which is the answer; no handler the
    // parent installed (a crash reporter, a sanitizer's) reports it as a crash of ours.
    for (const int crash : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) ::signal(crash, SIG_DFL);
    if (::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL) != nullptr) ::_exit(0);
    const char* why = ::dlerror();
    WriteAll(report[1], why != nullptr ? why : "cannot load");
    ::_exit(1);
  }
  ::close(report[1]);
  // The child's end of the pipe closes when it ends, whichever way. A child that does not end
  // (a library whose start-up waits on something the copied process lacks) proves nothing
  // against the library: it is stopped and the load is left to the loader itself.
  const auto deadline = std::chrono::steady_clock::now() + kTrialLoadLimit;
  std::string why;
  bool ended = false;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd wait{report[0], POLLIN, 0};
    const int ready = left.count() > 0 ? ::poll(&wait, 1, static_cast<int>(left.count())) : 0;
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buffer[256];
    const ssize_t n = ::read(report[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ended = true;
      break;
    }
    why.append(buffer, static_cast<size_t>(n));
  }
  ::close(report[0]);
  if (!ended) ::kill(child, SIGKILL);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!ended) return true;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  if (WIFSIGNALED(status))
    error = path + ": damaged shared library: the loader fails on it (" + strsignal(WTERMSIG(status)) + ")";
  else if (!why.empty())
    error = why;
  else
    error = path + ": damaged shared library: the loader stops on it (status " + std::to_string(WEXITSTATUS(status)) + ")";
  return false;
}

bool CheckLibraryFile(const std::string& path, std::string& error) {
  std::error_code ec;
  const std::uint64_t size = std::filesystem::file_size(path, ec);
  std::ifstream in(path, std::ios::binary);
  unsigned char ident[EI_NIDENT] = {};
  if (ec || !in || !in.read(reinterpret_cast<char*>(ident), EI_NIDENT)) {
    error = "cannot read " + path;
    return false;
  }
  if (std::memcmp(ident, ELFMAG, SELFMAG) != 0) {
    error = path + ": not a shared library (no ELF file)";
    return false;
  }
  in.seekg(0);
  bool ok = false;
  std::string why;
  if (ident[EI_CLASS] == ELFCLASS64) {
    Elf64_Ehdr head{};
    ok = in.read(reinterpret_cast<char*>(&head), sizeof head) &&
         SegmentsInsideFile<Elf64_Ehdr, Elf64_Phdr>(in, head, size, why);
  } else if (ident[EI_CLASS] == ELFCLASS32) {
    Elf32_Ehdr head{};
    ok = in.read(reinterpret_cast<char*>(&head), sizeof head) &&
         SegmentsInsideFile<Elf32_Ehdr, Elf32_Phdr>(in, head, size, why);
  }
  if (!ok) error = path + ": damaged shared library: " + (why.empty() ? "ELF header cut short" : why);
  return ok;
}

std::optional<std::string> ResolveLibraryPath(std::string_view storedName,
                                              const std::vector<std::string>& folders) {
  const std::string name = LinuxLibraryName(storedName);
  if (name.empty() || name == ".so") return std::nullopt;
  namespace fs = std::filesystem;
  for (const std::string& folder : folders) {
    std::error_code ec;
    const fs::path exact = fs::path(folder) / name;
    if (fs::is_regular_file(exact, ec)) return exact.string();
    std::optional<std::string> best;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
      const std::string candidate = entry.path().filename().string();
      if (ProfileNamesEqual(candidate, name) && entry.is_regular_file(ec) &&
          (!best || candidate < fs::path(*best).filename().string())) {
        best = entry.path().string();
      }
    }
    if (best) return best;
  }
  return std::nullopt;
}

TDynamicLibrary::TDynamicLibrary(TDynamicLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), path_(std::move(other.path_)), error_(std::move(other.error_)) {}

TDynamicLibrary& TDynamicLibrary::operator=(TDynamicLibrary&& other) noexcept {
  if (this != &other) {
    Free();
    handle_ = std::exchange(other.handle_, nullptr);
    path_ = std::move(other.path_);
    error_ = std::move(other.error_);
  }
  return *this;
}

bool TDynamicLibrary::Load(std::string_view storedName, const std::vector<std::string>& folders) {
  Free();
  const std::optional<std::string> path = ResolveLibraryPath(storedName, folders);
  if (!path) {
    error_ = "library " + std::string(storedName) + " not found";
    return false;
  }
  return LoadFile(*path);
}

bool TDynamicLibrary::StillLoaded(const std::string& path) {
  void* h = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
  if (h == nullptr) return false;
  ::dlclose(h);
  return true;
}

bool TDynamicLibrary::KeepLoadedLibraryOf(const void* address) {
  Dl_info info{};
  if (::dladdr(address, &info) == 0 || info.dli_fname == nullptr) return false;
  void* h = ::dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
  if (h == nullptr) return false;
  ::dlclose(h);  // the library keeps the no-unload mark; only this extra reference goes
  return true;
}

bool TDynamicLibrary::LoadFile(const std::string& path, bool keepLoaded) {
  Free();
  // A library the process holds already has passed the trial.
  if (!CheckLibraryFile(path, error_) || (!StillLoaded(path) && !TryLoadInChild(path, error_))) return false;
  ::dlerror();
  handle_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | (keepLoaded ? RTLD_NODELETE : 0));
  if (!handle_) {
    const char* e = ::dlerror();
    error_ = e ? e : "cannot load " + path;
    return false;
  }
  path_ = path;
  error_.clear();
  return true;
}

void* TDynamicLibrary::GetProcAddress(const char* name) {
  if (!handle_) {
    error_ = "no library loaded";
    return nullptr;
  }
  ::dlerror();
  void* p = ::dlsym(handle_, name);
  if (!p) {
    const char* e = ::dlerror();
    error_ = e ? e : std::string("export ") + name + " is null";
  }
  return p;
}

void TDynamicLibrary::Free() {
  if (handle_) ::dlclose(handle_);
  handle_ = nullptr;
  path_.clear();
}

}  // namespace velix
