#include "platform/rtl/TextFile.h"
#include "platform/rtl/WriteFailures.h"
#include "platform/rtl/WriterDoorMark.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/rtl/Cp1252.h"
#include "platform/rtl/RealText.h"
#include "platform/SystemErrorText.h"

__thread int velix_write_door_depth = 0;

namespace velix::rtl {

// ---- TTextReader ---------------------------------------------------------------------------

bool TTextReader::Open(const std::filesystem::path& path) {
  SetText({});
  // Only regular files: a FIFO or device named in a file list would block or never end.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return SetError(Error::OpenFailed);
  std::ifstream in(path, std::ios::binary);
  if (!in) return SetError(Error::OpenFailed);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return SetError(Error::OpenFailed);
  SetBytes(bytes);
  return true;
}

void TTextReader::SetBytes(std::string_view cp1252) { SetText(Cp1252ToUtf8(cp1252)); }

void TTextReader::SetText(std::string utf8) {
  text_ = std::move(utf8);
  pos_ = 0;
  line_ = 1;
  ClearError();
}

void TTextReader::ClearError() {
  error_ = Error::None;
  errorLine_ = 0;
}

void TTextReader::Restore(const TPosition& mark) {
  // A mark from a longer text must not put the position past the end of this one.
  pos_ = std::min(mark.Pos, text_.size());
  line_ = mark.Line;
  error_ = mark.LastError;
  errorLine_ = mark.ErrorLine;
}

bool TTextReader::SetError(Error e) {
  if (error_ == Error::None) {
    error_ = e;
    errorLine_ = line_;
  }
  return false;
}

namespace {
// A byte that starts a UTF-8 sequence (every character of the text was one file byte).
bool StartsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }
}  // namespace

size_t TTextReader::ByteOffset() const {
  size_t n = 0;
  for (size_t i = 0; i < pos_ && i < text_.size(); ++i) n += StartsCharacter(text_[i]) ? 1 : 0;
  return n;
}

std::string TTextReader::RemainingBytes() const {
  return pos_ < text_.size() ? Utf8ToCp1252(std::string_view(text_).substr(pos_)) : std::string();
}

void TTextReader::SkipBytes(size_t n) {
  while (n > 0 && pos_ < text_.size()) {
    const char c = text_[pos_];
    // A CR LF pair counts as one line end; a line ends where its LF (or lone CR) is passed.
    if (c == '\n' || (c == '\r' && (pos_ + 1 >= text_.size() || text_[pos_ + 1] != '\n'))) ++line_;
    ++pos_;
    while (pos_ < text_.size() && !StartsCharacter(text_[pos_])) ++pos_;
    --n;
  }
}

bool TTextReader::AtLineEnd() const {
  return pos_ < text_.size() && (text_[pos_] == '\r' || text_[pos_] == '\n');
}

void TTextReader::SkipLineEnd() {
  if (pos_ >= text_.size()) return;
  if (text_[pos_] == '\r') {
    ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  } else if (text_[pos_] == '\n') {
    ++pos_;
  } else {
    return;
  }
  ++line_;
}

void TTextReader::SkipBlanks(bool lineEnds) {
  while (pos_ < text_.size() && static_cast<unsigned char>(text_[pos_]) <= ' ') {
    if (AtLineEnd()) {
      if (!lineEnds) return;
      SkipLineEnd();
    } else {
      ++pos_;
    }
  }
}

bool TTextReader::NextItem(std::string_view& item, size_t& start) {
  if (Failed()) return false;
  SkipBlanks(true);
  if (pos_ >= text_.size()) return SetError(Error::EndOfFile);
  start = pos_;
  size_t end = pos_;
  // A number item ends at the next blank or control character, after at most 64 characters;
  // the next read starts with the 65th.
  constexpr size_t kMaxItem = 64;
  while (end < text_.size() && end - start < kMaxItem && static_cast<unsigned char>(text_[end]) > ' ') ++end;
  item = std::string_view(text_).substr(start, end - start);
  pos_ = end;
  return true;
}

bool TTextReader::Read(long double& value) {
  std::string_view item;
  size_t start = 0;
  if (!NextItem(item, start)) return false;
  long double v = 0;
  if (!ParseRealItem(item, v)) {
    pos_ = start;
    return SetError(Error::BadNumber);
  }
  value = v;
  return true;
}

bool TTextReader::Read(double& value) {
  long double v = 0;
  if (!Read(v)) return false;
  value = static_cast<double>(v);
  return true;
}

bool TTextReader::Read(long long& value) {
  std::string_view item;
  size_t start = 0;
  if (!NextItem(item, start)) return false;
  long long v = 0;
  if (!ParseInteger(item, v)) {
    pos_ = start;
    return SetError(Error::BadNumber);
  }
  value = v;
  return true;
}

bool TTextReader::Read(int& value) {
  const size_t before = pos_;
  long long v = 0;
  if (!Read(v)) return false;
  if (v < INT_MIN || v > INT_MAX) {
    pos_ = before;
    SkipBlanks(true);
    return SetError(Error::BadNumber);
  }
  value = static_cast<int>(v);
  return true;
}

bool TTextReader::ReadLn(long double& value) {
  const bool ok = Read(value);
  ReadLn();
  return ok;
}

bool TTextReader::ReadLn(long long& value) {
  const bool ok = Read(value);
  ReadLn();
  return ok;
}

bool TTextReader::ReadLn(int& value) {
  const bool ok = Read(value);
  ReadLn();
  return ok;
}

std::string TTextReader::ReadString() {
  const size_t start = pos_;
  while (pos_ < text_.size() && !AtLineEnd()) ++pos_;
  return text_.substr(start, pos_ - start);
}

std::string TTextReader::ReadLn() {
  std::string rest = ReadString();
  SkipLineEnd();
  return rest;
}

bool TTextReader::Eoln() const { return pos_ >= text_.size() || AtLineEnd(); }

bool TTextReader::Eof() const { return pos_ >= text_.size(); }

bool TTextReader::SeekEoln() {
  while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
  return Eoln();
}

bool TTextReader::SeekEof() {
  SkipBlanks(true);
  return Eof();
}

// ---- TTextWriter ---------------------------------------------------------------------------

namespace {

constexpr size_t kFlushSize = 1 << 16;

// Writes all bytes; 0, or the system's error number.
int WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : ENOSPC;
    done += static_cast<size_t>(n);
  }
  return 0;
}

// The process's file-creation mask, read without changing it (umask() would have to set it,
// which races with other threads creating files).
mode_t ProcessUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
  }
  return 022;
}

}  // namespace

int OpenInPlaceForWriting(const std::filesystem::path& target) {
  const TWriterDoorMark door;
  const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::filesystem::path WrittenPath(const std::filesystem::path& name) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_symlink(name, ec)) return name;
  const fs::path real = fs::canonical(name, ec);
  if (!ec) return real;
  // A link whose file is not there (yet): follow the links as far as they go; the last name is
  // the file to make. A loop of links stays as named (the write fails on it).
  fs::path p = name;
  for (int depth = 0; depth < 40 && fs::is_symlink(p, ec); ++depth) {
    const fs::path to = fs::read_symlink(p, ec);
    if (ec) return name;
    p = to.is_absolute() ? to : p.parent_path() / to;
  }
  return fs::is_symlink(p, ec) ? name : p.lexically_normal();
}

bool TTextWriter::Fail(int error) {
  failed_ = true;
  if (!errno_) errno_ = error;
  return false;
}

bool TTextWriter::Hold(const std::filesystem::path& path, int& lockFd) {
  // Read-only and non-blocking: a FIFO never stalls the writer, and a file the user may only
  // write is refused later with its own reason. The lock is the one every run holds on its files.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return true;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return true;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    held_ = true;
    return Fail(EWOULDBLOCK);
  }
  lockFd = fd;
  return true;
}

void TTextWriter::ReleaseLocks() {
  for (int* fd : {&targetLock_, &backupLock_}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
}

std::string TTextWriter::FailureReason() const {
  if (!failed_) return {};
  if (held_) return "die Datei wird gerade von einem anderen Lauf geschrieben";
  return errno_ ? SystemErrorText(errno_) : "Schreibfehler";
}

// A target that exists but is no regular file (a device, a FIFO, a socket) is never replaced by
// the renamed temporary file (as root that would turn a device into a regular file): it is
// written in place, and one that cannot be opened for writing fails with the system's reason.
TTextWriter::TTextWriter(std::filesystem::path target, TWriteOptions options)
    : toFile_(true), named_(target), target_(std::move(target)), options_(std::move(options)) {
  const TWriterDoorMark door;
  // Saving through a symbolic link replaces the file it points to, not the link; a link whose
  // file is missing gets its file.
  target_ = WrittenPath(target_);
  struct stat existing {};
  if (::stat(target_.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
    // Written in place at Commit like a file in a folder that takes no new one (temp_ stays
    // empty). The open does not block: a FIFO nobody reads fails (ENXIO) instead of waiting.
    if (S_ISDIR(existing.st_mode)) {
      Fail(EISDIR);
      return;
    }
    fd_ = OpenInPlaceForWriting(target_);
    if (fd_ < 0) Fail(errno);
    return;
  }
  const bool regular = ::stat(target_.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
  // The file and its backup name are held against every other writer before anything is written.
  if (!options_.Claimed && !Hold(target_, targetLock_)) return;
  if (!options_.BackupName.empty() && regular && !Hold(options_.BackupName, backupLock_)) {
    ReleaseLocks();
    return;
  }
  // An existing file the user may not write is refused, as rewriting it in place would be.
  if (regular && ::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) {
    Fail(errno);
    ReleaseLocks();
    return;
  }
  std::string pattern = target_.string() + ".~XXXXXX";
  fd_ = mkstemp(pattern.data());
  if (fd_ < 0 && regular && (errno == EACCES || errno == EPERM)) {
    // A writable file in a folder that takes no new file is rewritten in place at Commit; until
    // then the text stays in memory (no temporary file: temp_ stays empty).
    fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd_ >= 0) return;
  }
  if (fd_ < 0) {
    Fail(errno);
    ReleaseLocks();
    return;
  }
  temp_ = pattern;
  // The temporary name is held too: it becomes the file under the target's name.
  ::flock(fd_, LOCK_EX | LOCK_NB);
}

TTextWriter::~TTextWriter() {
  // A file writer that failed (a file another run holds, a folder that takes no file) and was
  // dropped without Commit did not put its file in place either: told as Commit tells it.
  if (toFile_ && failed_ && !told_) TellWriteFailure(named_);
  Abort();
}

TTextWriter& TTextWriter::Write(std::string_view utf8) {
  buffer_ += Utf8ToCp1252(utf8, lacking_);
  if (toFile_ && buffer_.size() >= kFlushSize) Flush();
  return *this;
}

TTextWriter& TTextWriter::WriteBytes(std::string_view cp1252) {
  buffer_.append(cp1252);
  if (toFile_ && buffer_.size() >= kFlushSize) Flush();
  return *this;
}

TTextWriter& TTextWriter::Write(long long v) { return Write(std::string_view(std::to_string(v))); }

TTextWriter& TTextWriter::Write(long double v) { return Write(std::string_view(RealToText23(v))); }

void TTextWriter::Flush() {
  if (fd_ < 0) {
    failed_ = failed_ || toFile_;
    buffer_.clear();
    return;
  }
  if (temp_.empty()) return;  // rewritten in place: nothing reaches the file before Commit
  if (const int error = WriteAll(fd_, buffer_)) {
    if (!errno_) errno_ = error;
    failed_ = true;
  }
  buffer_.clear();
}

namespace {

// Copies the file `from` into a new file `to` (not there yet); 0 or the system's error number.
int CopyInto(const std::filesystem::path& from, const std::string& to) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return errno;
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (out < 0) {
    const int error = errno;
    ::close(in);
    return error;
  }
  int error = 0;
  char buffer[1 << 15];
  for (;;) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n < 0) error = errno;
      break;
    }
    if ((error = WriteAll(out, std::string(buffer, static_cast<size_t>(n)))) != 0) break;
  }
  struct stat st {};
  if (!error && ::fstat(in, &st) == 0) ::fchmod(out, st.st_mode & 07777);
  if (!error && ::fsync(out) != 0) error = errno;
  if (::close(out) != 0 && !error) error = errno;
  ::close(in);
  if (error) ::unlink(to.c_str());
  return error;
}

}  // namespace

bool TTextWriter::MakeBackup() {
  const std::string& backup = options_.BackupName;
  struct stat st {};
  if (backup.empty() || ::stat(target_.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return true;
  // The old file gets its second name beside the backup's under a name nobody has, then that
  // name replaces the backup: the old file stays under its own name until the new one replaces
  // it, and an older backup until the new backup is whole. The file behind a symbolic link is
  // copied (the link stays a link); a file the user named directly keeps its inode, its
  // permissions and other names with the backup.
  std::string aside = backup + ".~XXXXXX";
  const int fd = mkstemp(aside.data());
  if (fd < 0) return Fail(errno);
  ::close(fd);
  ::unlink(aside.c_str());
  std::error_code ec;
  const bool viaLink = std::filesystem::is_symlink(named_, ec);
  int error = (viaLink || ::link(target_.c_str(), aside.c_str()) != 0) ? CopyInto(target_, aside) : 0;
  if (!error && ::rename(aside.c_str(), backup.c_str()) != 0) {
    error = errno;
    ::unlink(aside.c_str());
  }
  return error ? Fail(error) : true;
}

namespace {
TWriteFailureObserver gWriteFailureObserver = nullptr;
}  // namespace

void SetWriteFailureObserver(TWriteFailureObserver observer) { gWriteFailureObserver = observer; }

void TellWriteFailure(const std::filesystem::path& file) {
  if (gWriteFailureObserver != nullptr) gWriteFailureObserver(file);
}

namespace {
TWriteFailureReporter gWriteFailureReporter = nullptr;
}  // namespace

void SetWriteFailureReporter(TWriteFailureReporter reporter) { gWriteFailureReporter = reporter; }

void ReportWriteFailure(const std::filesystem::path& file, const std::string& message) {
  TellWriteFailure(file);
  if (gWriteFailureReporter != nullptr) gWriteFailureReporter(file, message);
}

bool TTextWriter::Commit() {
  if (!toFile_) return !failed_;
  const TWriterDoorMark door;
  // A file the writer did not put in place is told once, whatever stopped it.
  const bool committed = [this] {
    if (fd_ >= 0 && temp_.empty()) {
      // Rewritten in place: the whole text was kept in memory, so the target is only touched now.
      // A device or FIFO is neither truncated nor synced.
      struct stat kind {};
      const bool regular = ::fstat(fd_, &kind) == 0 && S_ISREG(kind.st_mode);
      if (regular && !failed_) MakeBackup();
      int error = failed_ ? 0 : !regular || ::ftruncate(fd_, 0) == 0 ? WriteAll(fd_, buffer_) : errno;
      if (regular && !failed_ && !error && ::fsync(fd_) != 0) error = errno;
      if (::close(fd_) != 0 && !error) error = errno;
      fd_ = -1;
      buffer_.clear();
      ReleaseLocks();
      if (error) Fail(error);
      return !failed_;
    }
    Flush();
    if (fd_ < 0 || failed_) {
      Abort();
      return false;
    }
    // The new file takes the old one's permissions, or the usual ones for a new file.
    struct stat old {};
    mode_t mode = 0;
    if (::stat(target_.c_str(), &old) == 0) {
      mode = old.st_mode & 07777;
    } else {
      mode = 0666 & ~ProcessUmask();
    }
    bool ok = ::fchmod(fd_, mode) == 0;
    ok = ::fsync(fd_) == 0 && ok;
    if (!ok) Fail(errno);
    // The backup only now: the new file is whole.
    if (ok && !MakeBackup()) ok = false;
    if (ok && ::rename(temp_.c_str(), target_.c_str()) == 0) {
      temp_.clear();
      const bool closed = ::close(fd_) == 0;
      fd_ = -1;
      ReleaseLocks();
      return closed || Fail(errno);
    }
    Fail(errno);
    Abort();
    return false;
  }();
  told_ = true;  // put in place, or told now
  if (!committed) TellWriteFailure(named_);
  return committed;
}

void TTextWriter::Abort() {
  const TWriterDoorMark door;
  ReleaseLocks();
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!temp_.empty()) {
    ::unlink(temp_.c_str());
    temp_.clear();
  }
  if (toFile_) buffer_.clear();
}

}  // namespace velix::rtl
