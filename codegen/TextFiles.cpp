#include "codegen/TextFiles.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/FileKind.h"
#include "platform/rtl/Cp1252.h"
#include "platform/rtl/TextFile.h"

namespace velix::codegen {

bool TextFileExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

bool ReadTextLines(const std::string& path, std::vector<std::string>& lines, int* error) {
  // Read with the system's calls, so that a failure on the way (a folder, a read error) is told
  // apart from an empty file.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = errno;
    return false;
  }
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      if (error) *error = errno;
      ::close(fd);
      return false;
    }
    bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  lines.clear();
  std::string cur;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(rtl::Cp1252ToUtf8(cur));
      cur.clear();
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) lines.push_back(rtl::Cp1252ToUtf8(cur));
  return true;
}

bool WriteTextLines(const std::string& path, const std::vector<std::string>& lines, std::string* lacking,
                    bool claimed) {
  if (IsNonRegularFile(path)) return false;  // never renamed over a device or a FIFO
  // The program's writer: a temporary file of a name no file has yet, renamed over the target
  // only when every line reached it, so no other file is ever touched.
  rtl::TWriteOptions options;
  options.Claimed = claimed;
  rtl::TTextWriter out{std::filesystem::path(path), options};
  for (const std::string& l : lines) out.WriteLn(l);
  if (!out.Commit()) return false;
  if (lacking != nullptr) rtl::AddLetters(*lacking, out.Lacking());
  return true;
}

}  // namespace velix::codegen
