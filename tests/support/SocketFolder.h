#pragma once
// A private folder for a test's Unix-domain sockets. A socket's path holds at most 107 bytes, so
// a folder under the temporary folder fails when that one has a long name; this one is made
// under /tmp with a short name instead (mode 0700, as the program's own runtime folder), and
// removed with everything in it when the object goes.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace velix::test {

class TSocketFolder {
 public:
  TSocketFolder() {
    char name[] = "/tmp/vsXXXXXX";
    if (::mkdtemp(name) != nullptr) path_ = name;
  }
  ~TSocketFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TSocketFolder(const TSocketFolder&) = delete;
  TSocketFolder& operator=(const TSocketFolder&) = delete;
  // Empty when the folder could not be made.
  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace velix::test
