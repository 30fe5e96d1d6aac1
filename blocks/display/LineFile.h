#pragma once
// A text file the file outputs and the message log write into while a run goes on: opened
// anew or for appending, written in Windows-1252 with CR LF line ends, every write passed to
// the file at once so that other programs can read it during the run. Failures are kept as a
// flag (the blocks decide whether a failure ends the run or is ignored); the first failure ends
// the writing, and what reached the file of the line it cut is taken back, so that the file
// holds whole lines.
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

namespace velix::display {

class TLineFile {
 public:
  TLineFile() = default;
  ~TLineFile() { Close(); }
  TLineFile(const TLineFile&) = delete;
  TLineFile& operator=(const TLineFile&) = delete;

  // Creates the file anew (an existing one is emptied); false when it cannot be opened.
  bool Rewrite(const std::string& name);
  // The same after keeping an existing file under its backup name when the general setting
  // "Create Bak Files" asks for it; false, with the file untouched, when the backup fails.
  // `oldFile`: the file was there before the run (a file the run's claim made has nothing to keep).
  bool RewriteWithBackup(const std::string& name, bool oldFile = true);
  // Opens for appending (created when missing); false when it cannot be opened.
  bool Append(const std::string& name);
  bool IsOpen() const { return file_ != nullptr; }
  // UTF-8 text, converted; false (and Failed) when the write did not reach the file. A character
  // Windows-1252 lacks is written as "?" and kept in Lacking().
  bool Write(std::string_view utf8);
  bool WriteLn(std::string_view utf8 = {});
  // Windows-1252 bytes as they are (a writer that converted its text itself); the same rules.
  bool WriteBytes(std::string_view cp1252);
  // Closes; false when flushing the last bytes failed.
  bool Close();
  bool Failed() const { return failed_; }
  // The system's reason for the first failure (empty while nothing failed).
  std::string FailureReason() const;
  // The file last opened, and the characters written into it as "?" (each once, UTF-8).
  const std::string& Name() const { return name_; }
  const std::string& Lacking() const { return lacking_; }
  // Lacking(), emptied: a file reported once is not reported again.
  std::string TakeLacking() { return std::exchange(lacking_, {}); }

 private:
  bool Open(const std::string& name, const char* mode);
  void Fail();
  void TakeBackCutLine();
  std::FILE* file_ = nullptr;
  long lineEnd_ = -1;  // the file's length up to its last whole line
  bool failed_ = false;
  int error_ = 0;
  std::string name_;
  std::string lacking_;
};

// Whether a file of that name can be written, without changing it: an existing file is opened
// for appending and closed again; a missing one is created and removed again.
bool CanWriteWithoutTruncating(const std::string& name);
// Why `name` cannot be written (the system's reason); empty when it can.
std::string WriteRefusalReason(const std::string& name);

// A name holding "*" or "?" is a pattern left from a dialog, never a chosen file: output
// blocks refuse the run rather than write a file literally named "*.SIM".
bool HasWildcard(std::string_view name);

bool FileExists(const std::string& name);

// Where a stored file name (Windows separators, drive letter, any case) is written on this
// system: the existing folders matched without regard to case, the rest as written.
std::string HostFileName(const std::string& stored);

}  // namespace velix::display
