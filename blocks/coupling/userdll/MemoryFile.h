#pragma once
// A memory file lent to a plug-in library as its descriptor (its data lines in the system
// file); closed with the object.
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace velix::coupling {

// The message of a plug-in's data lines that could not be handed over through a memory file:
// block name, what failed ("geschrieben", "gelesen") and the system's reason.
inline std::string PlugInDataError(const std::string& blockName, const char* what) {
  return "Block \"" + blockName + "\": Die Daten des Plug-ins können nicht " + what + " werden (" +
         std::strerror(errno) + ")";
}

class TMemoryFile {
 public:
  TMemoryFile() : fd_(::memfd_create("velix-plugin-data", MFD_CLOEXEC)) {}
  ~TMemoryFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  TMemoryFile(const TMemoryFile&) = delete;
  TMemoryFile& operator=(const TMemoryFile&) = delete;
  int Fd() const { return fd_; }
  bool Put(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return ::lseek(fd_, 0, SEEK_SET) == 0;
  }
  std::string All() const {
    std::string bytes;
    if (::lseek(fd_, 0, SEEK_SET) != 0) return bytes;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
    return bytes;
  }
  long Position() const { return static_cast<long>(::lseek(fd_, 0, SEEK_CUR)); }

 private:
  int fd_;
};

}  // namespace velix::coupling
