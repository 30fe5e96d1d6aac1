#include "foundation/FileClaims.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileLock.h"
#include "platform/SystemErrorText.h"
#include "platform/rtl/TextFile.h"
#include "platform/rtl/WriterDoorMark.h"

namespace velix {

namespace {

// Opens the file for writing without truncating it, creating it when it is not there; -1 with
// errno set when it cannot be opened. Does not block on a FIFO nobody reads.
int OpenForClaim(const std::string& path, bool& created) {
  created = false;
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0 || errno != ENOENT) return fd;
    // A symbolic link whose file is not there yet: the file it names is made (O_EXCL would refuse
    // the link itself as an existing name).
    const std::string made_at = rtl::WrittenPath(path).string();
    const int made = ::open(made_at.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    if (made >= 0) {
      created = true;
      return made;
    }
    if (errno != EEXIST) return -1;  // else another program made it just now: open that one
  }
  return -1;
}

}  // namespace

void TFileClaims::BeginRun() {
  ReleaseWhere([](const TClaim& c) { return !c.Study; });
  ++run_;
}

TClaimResult TFileClaims::Claim(const std::string& writer, const std::string& path, bool afterRun) {
  const rtl::TWriterDoorMark door;
  TClaimResult result;
  if (path.empty()) {
    result.Result = TClaimResult::Unwritable;
    result.Reason = "kein Dateiname";
    return result;
  }
  bool created = false;
  const int fd = OpenForClaim(path, created);
  if (fd < 0) {
    result.Result = TClaimResult::Unwritable;
    result.Reason = SystemErrorText(errno);
    return result;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    // A device or FIFO holds no text that two writers could mix up: nothing to hold.
    ::close(fd);
    return result;
  }
  auto refuse = [&](TClaimResult::Kind kind, std::string other) {
    if (created) ::unlink(path.c_str());
    ::close(fd);
    result.Result = kind;
    result.Other = std::move(other);
    return result;
  };
  // A reader of this run has the file: writing it would cut it short under the reader. Asked
  // first, as a writer held for a study finds its own claim before this run's readers.
  if (!afterRun)
    for (const TClaim& c : claims_)
      if (c.Reader && c.Dev == st.st_dev && c.Ino == st.st_ino) return refuse(TClaimResult::ReadInRun, c.Writer);
  for (TClaim& c : claims_) {
    if (c.Reader || c.Dev != st.st_dev || c.Ino != st.st_ino) continue;
    // The same writer again in a later run of the study that holds its file.
    if (c.Writer == writer && c.Run != run_) {
      c.Run = run_;
      ::close(fd);
      return result;
    }
    return refuse(TClaimResult::SharedInRun, c.Writer);
  }
  // The end state beside a reader of this run: the reader's shared lock holds the file against
  // other programs' writers now (the two locks of one program would refuse each other); the
  // writer takes its own once the readers are gone.
  const bool locked = platform::LockOpenFile(fd);
  const bool leans = !locked && afterRun && std::any_of(claims_.begin(), claims_.end(), [&](const TClaim& c) {
    return c.Reader && c.Locked && c.Dev == st.st_dev && c.Ino == st.st_ino;
  });
  if (!locked && !leans) return refuse(TClaimResult::HeldElsewhere, {});
  // The writer held another file for an earlier run of the study (a name that changed with the
  // batch number or the date): that one is free now.
  for (size_t i = 0; i < claims_.size(); ++i) {
    if (claims_[i].Reader || claims_[i].Writer != writer || claims_[i].Run == run_) continue;
    const TClaim old = claims_[i];
    Release(claims_[i]);
    claims_.erase(claims_.begin() + static_cast<std::ptrdiff_t>(i));
    if (old.Locked) Relock(old.Dev, old.Ino);
    break;
  }
  claims_.push_back({writer, path, fd, st.st_dev, st.st_ino, created, studies_ > 0, run_, false, afterRun, locked});
  return result;
}

TClaimResult TFileClaims::NoteReader(const std::string& reader, const std::string& path) {
  TClaimResult result;
  if (path.empty()) return result;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return result;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return result;
  }
  for (const TClaim& c : claims_) {
    if (c.Reader || c.AfterRun || c.Dev != st.st_dev || c.Ino != st.st_ino) continue;
    ::close(fd);
    result.Result = TClaimResult::SharedInRun;
    result.Other = c.Writer;
    return result;
  }
  // Readers share the file; the end state of this run holds it under its exclusive lock, which
  // keeps other programs' writers out as well. Else an exclusive lock is another program's writer.
  const bool locked = ::flock(fd, LOCK_SH | LOCK_NB) == 0;
  const bool leans = !locked && std::any_of(claims_.begin(), claims_.end(), [&](const TClaim& c) {
    return c.AfterRun && c.Locked && c.Dev == st.st_dev && c.Ino == st.st_ino;
  });
  if (!locked && !leans) {
    ::close(fd);
    result.Result = TClaimResult::HeldElsewhere;
    return result;
  }
  // Not kept for a study: every run notes its readers anew.
  claims_.push_back({reader, path, fd, st.st_dev, st.st_ino, false, false, run_, true, false, locked});
  return result;
}

bool TFileClaims::Renew(const std::string& writer) {
  const rtl::TWriterDoorMark door;
  for (TClaim& c : claims_) {
    if (c.Reader || c.Writer != writer) continue;
    const int fd = ::open(c.Path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
      if (fd >= 0) ::close(fd);
      return false;
    }
    if (st.st_dev == c.Dev && st.st_ino == c.Ino) {
      ::close(fd);
      return true;
    }
    if (!platform::LockOpenFile(fd)) {
      ::close(fd);
      return false;
    }
    ::close(c.Fd);
    c.Fd = fd;
    c.Dev = st.st_dev;
    c.Ino = st.st_ino;
    c.Created = false;
    c.Locked = true;
    return true;
  }
  return false;
}

void TFileClaims::RunStarted() {
  for (TClaim& c : claims_) c.Created = false;
}

void TFileClaims::EndRun() {
  ReleaseWhere([](const TClaim& c) { return !c.Study; });
}

void TFileClaims::EndWriter(const std::string& writer) {
  ReleaseWhere([&writer](const TClaim& c) { return c.Writer == writer; });
}

void TFileClaims::BeginStudy() { ++studies_; }

void TFileClaims::EndStudy() {
  if (studies_ > 0 && --studies_ == 0) ReleaseAll();
}

bool TFileClaims::Holds(const std::string& writer) const {
  for (const TClaim& c : claims_)
    if (!c.Reader && c.Writer == writer) return true;
  return false;
}

void TFileClaims::Release(TClaim& claim) {
  if (claim.Fd < 0) return;
  const rtl::TWriterDoorMark door;
  // A file the claim made and nobody wrote: the run left it as it found it, without the file.
  struct stat st {};
  if (claim.Created && ::stat(claim.Path.c_str(), &st) == 0 && st.st_dev == claim.Dev && st.st_ino == claim.Ino &&
      st.st_size == 0)
    ::unlink(rtl::WrittenPath(claim.Path).c_str());
  ::close(claim.Fd);
  claim.Fd = -1;
}

void TFileClaims::ReleaseWhere(const std::function<bool(const TClaim&)>& drop) {
  std::vector<std::pair<dev_t, ino_t>> released;
  for (auto it = claims_.begin(); it != claims_.end();) {
    if (!drop(*it)) {
      ++it;
      continue;
    }
    if (it->Locked) released.emplace_back(it->Dev, it->Ino);
    Release(*it);
    it = claims_.erase(it);
  }
  for (const auto& [dev, ino] : released) Relock(dev, ino);
}

void TFileClaims::Relock(dev_t dev, ino_t ino) {
  const auto onFile = [&](const TClaim& c) { return c.Fd >= 0 && c.Dev == dev && c.Ino == ino; };
  if (std::any_of(claims_.begin(), claims_.end(), [&](const TClaim& c) { return onFile(c) && c.Locked; })) return;
  for (TClaim& c : claims_) {
    if (!onFile(c)) continue;
    // Best effort: another program that took the file in between keeps it, as it would have
    // been refused while this program's lock was held.
    c.Locked = ::flock(c.Fd, (c.Reader ? LOCK_SH : LOCK_EX) | LOCK_NB) == 0;
    if (c.Locked && !c.Reader) return;
  }
}

void TFileClaims::ReleaseAll() {
  ReleaseWhere([](const TClaim&) { return true; });
}

std::string BlockWriterName(const std::string& blockName) { return "der Block \"" + blockName + "\""; }

std::string ClaimRefusalText(const std::string& subject, const std::string& noun, const std::string& path,
                             const TClaimResult& result, const std::string& unwritable) {
  const std::string head = subject + ": Die " + noun + " \"" + path + "\" ";
  switch (result.Result) {
    case TClaimResult::Granted:
      return {};
    case TClaimResult::SharedInRun:
      return head + "schreibt schon " + result.Other + ".";
    case TClaimResult::ReadInRun:
      return head + "liest schon " + result.Other + ".";
    case TClaimResult::HeldElsewhere:
      return head + "wird gerade von einem anderen Lauf geschrieben.";
    case TClaimResult::Unwritable:
      break;
  }
  return unwritable.empty() ? head + "kann nicht angelegt werden (" + result.Reason + ")." : unwritable;
}

}  // namespace velix
