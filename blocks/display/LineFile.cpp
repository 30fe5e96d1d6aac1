/*
 * Wraps a C stdio file for line-by-line writing and records the first failure (flag plus errno)
 * instead of throwing. After every write that ends a line, lineEnd_ tracks the file's length. A
 * failed write truncates the file back to that length. Every later write is refused, so the file
 * ends on a whole line. It also offers helpers that probe, locate and check output names.
 */
#include "blocks/display/LineFile.h"

#include <stdio_ext.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "foundation/FileServices.h"
#include "foundation/RunTimeErrors.h"
#include "foundation/Settings.h"
#include "platform/PathResolver.h"
#include "platform/SystemErrorText.h"
#include "platform/rtl/Cp1252.h"
#include "platform/rtl/WriterDoorMark.h"

namespace velix::display {

void TLineFile::Fail() {
  // Only the first failure's errno is kept; later failures never overwrite the reported reason.
  if (!failed_) error_ = errno;
  failed_ = true;
}

std::string TLineFile::FailureReason() const {
  if (!failed_) return {};
  // An error of 0 marks a failure without a system error, such as writing to a file that never
  // opened.
  return error_ != 0 ? SystemErrorText(error_) : "nicht geöffnet";
}

bool TLineFile::Open(const std::string& name, const char* mode) {
  Close();
  failed_ = false;
  error_ = 0;
  name_ = name;
  lacking_.clear();
  // An empty name returns false without setting Failed; the first write then records the failure.
  if (name.empty()) return false;
  errno = 0;
  const rtl::TWriterDoorMark door;  // a run's line writer, on a file its run's claim holds
  file_ = std::fopen(name.c_str(), mode);
  if (file_ == nullptr) {
    Fail();
    return false;
  }
  // Appending starts behind what the file holds.
  lineEnd_ = ::lseek(fileno(file_), 0, SEEK_END);
  return true;
}

void TLineFile::TakeBackCutLine() {
  // Bytes of the failed write still buffered are dropped, those that reached the file are cut
  // off: the file ends with the last whole line.
  __fpurge(file_);
  const rtl::TWriterDoorMark door;
  // A failed truncation sets -1, so no later call tries to truncate again.
  if (lineEnd_ >= 0 && ::ftruncate(fileno(file_), lineEnd_) != 0) lineEnd_ = -1;
}

bool TLineFile::Rewrite(const std::string& name) { return Open(name, "wb"); }

bool TLineFile::RewriteWithBackup(const std::string& name, bool oldFile) {
  try {
    KeepBackup(name, oldFile && GeneralSettings().CreateBakFiles);
  } catch (const EInOutError&) {
    Close();
    failed_ = true;
    return false;
  }
  return Rewrite(name);
}
bool TLineFile::Append(const std::string& name) { return Open(name, "ab"); }

bool TLineFile::Write(std::string_view utf8) {
  // After a failure the text is not converted, so lacking characters are not collected for bytes
  // that are never written.
  if (file_ == nullptr || failed_) return WriteBytes(utf8);
  return WriteBytes(rtl::Utf8ToCp1252(utf8, lacking_));
}

bool TLineFile::WriteBytes(std::string_view bytes) {
  // After a failure nothing more is written: the file keeps its whole lines.
  if (file_ == nullptr || failed_) {
    errno = 0;
    Fail();
    return false;
  }
  errno = 0;
  // Flushing each write makes the data visible at once; a short fwrite and a failed flush both
  // count as failure.
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size() &&
                  std::fflush(file_) == 0;
  if (!ok) {
    Fail();
    TakeBackCutLine();
    return false;
  }
  // WriteLn sends the text and the CR LF separately. For "1 2" then "\r\n", lineEnd_ moves only
  // after the second write, so a failure in either removes "1 2".
  if (bytes.ends_with("\r\n")) lineEnd_ = std::ftell(file_);
  return true;
}

bool TLineFile::WriteLn(std::string_view utf8) {
  const bool a = Write(utf8);
  // The line end is written even after a failed text write; it then only records the failure
  // again.
  const bool b = Write("\r\n");
  return a && b;
}

bool TLineFile::Close() {
  if (file_ == nullptr) return !failed_;
  errno = 0;
  // file_ is cleared even when fclose fails.
  const bool ok = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!ok) Fail();
  return ok;
}

std::string HostFileName(const std::string& stored) {
  if (stored.empty()) return stored;
  return TPathResolver().ResolveForWrite(stored);
}

bool HasWildcard(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

bool FileExists(const std::string& name) {
  std::error_code ec;
  return !name.empty() && std::filesystem::is_regular_file(name, ec);
}

bool CanWriteWithoutTruncating(const std::string& name) { return WriteRefusalReason(name).empty(); }

std::string WriteRefusalReason(const std::string& name) {
  if (name.empty()) return "kein Dateiname";
  std::error_code ec;
  const bool existed = std::filesystem::exists(name, ec);
  if (existed && !std::filesystem::is_regular_file(name, ec)) return "keine gewöhnliche Datei";
  const rtl::TWriterDoorMark door;  // a run's check of a name its claim holds; changes nothing
  // Append mode leaves an existing file's content intact; a file this probe created is removed
  // again below.
  std::FILE* f = std::fopen(name.c_str(), "ab");
  if (f == nullptr) return SystemErrorText(errno);
  std::fclose(f);
  if (!existed) std::filesystem::remove(name, ec);
  return {};
}

}  // namespace velix::display
