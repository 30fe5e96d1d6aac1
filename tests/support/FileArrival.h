#pragma once
// Waits for a file that a detached program writes, on the folder's notifications rather than by
// polling with sleeps. The watch starts when the object is made, so make it before the program
// starts. The long bound only keeps a program that never writes the file from hanging the suite.
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace velix::test {

class TFileArrival {
 public:
  explicit TFileArrival(const std::filesystem::path& path)
      : path_(path), fd_(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {
    if (fd_ >= 0 &&
        ::inotify_add_watch(fd_, path_.parent_path().c_str(), IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE) < 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~TFileArrival() {
    if (fd_ >= 0) ::close(fd_);
  }
  TFileArrival(const TFileArrival&) = delete;
  TFileArrival& operator=(const TFileArrival&) = delete;
  bool Watching() const { return fd_ >= 0; }

  // The file's bytes once it is there; empty when it does not come.
  std::string Bytes() {
    constexpr int kHangGuardMs = 120000;
    while (fd_ >= 0 && !std::filesystem::exists(path_)) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, kHangGuardMs) <= 0) break;
      char events[4096];
      while (::read(fd_, events, sizeof events) > 0) {
      }
    }
    std::ifstream in(path_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // The same, split into lines.
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    const std::string bytes = Bytes();
    for (std::size_t at = 0; at < bytes.size();) {
      std::size_t end = bytes.find('\n', at);
      if (end == std::string::npos) end = bytes.size();
      lines.push_back(bytes.substr(at, end - at));
      at = end + 1;
    }
    return lines;
  }

 private:
  std::filesystem::path path_;
  int fd_;
};

}  // namespace velix::test
