#include "blocks/coupling/userdll/PlugInFiles.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "platform/rtl/TextFile.h"
#include "platform/rtl/WriteFailures.h"

namespace velix::coupling {

struct TFileService::TRunFile {
  TFileService* Service = nullptr;
  display::TLineFile File;
  std::string Path;
  bool Told = false;
};

namespace {

TFileService& Self(const TVelixFiles* files) { return *static_cast<TFileService*>(files->Context); }

std::string Text(const char* s) { return s != nullptr ? std::string(s) : std::string(); }

}  // namespace

TFileService::TFileService() {
  table_.Size = sizeof(TVelixFiles);
  table_.Context = this;
  table_.ClaimRunFile = [](const TVelixFiles* f, const char* name) -> int32_t {
    try {
      return Self(f).ClaimRunFile(Text(name)) ? 1 : 0;
    } catch (...) {
      return 0;
    }
  };
  table_.OpenRunFile = [](const TVelixFiles* f, const char* name) -> void* {
    try {
      return Self(f).OpenRunFile(Text(name));
    } catch (...) {
      return nullptr;
    }
  };
  table_.WriteRunFile = [](void* file, const char* bytes, uint64_t size) -> int32_t {
    try {
      return WriteRunFile(static_cast<TRunFile*>(file), std::string_view(bytes != nullptr ? bytes : "", bytes ? size : 0))
                 ? 1
                 : 0;
    } catch (...) {
      return 0;
    }
  };
  table_.CloseRunFile = [](void* file) -> int32_t {
    try {
      return CloseRunFile(static_cast<TRunFile*>(file)) ? 1 : 0;
    } catch (...) {
      return 0;
    }
  };
  table_.WriteWholeFile = [](const TVelixFiles* f, const char* name, const char* bytes, uint64_t size, char* reason,
                             uint32_t reasonSize) -> int32_t {
    try {
      std::string why;
      const bool written = Self(f).WriteWholeFile(
          Text(name), std::string_view(bytes != nullptr ? bytes : "", bytes ? size : 0), reason ? &why : nullptr);
      if (reason != nullptr && reasonSize > 0) {
        const size_t n = std::min<size_t>(why.size(), reasonSize - 1);
        why.copy(reason, n);
        reason[n] = '\0';
      }
      return written ? 1 : 0;
    } catch (...) {
      return 0;
    }
  };
  table_.NoteRunReader = [](const TVelixFiles* f, const char* name) -> int32_t {
    try {
      return Self(f).NoteRunReader(Text(name)) ? 1 : 0;
    } catch (...) {
      return 0;
    }
  };
  table_.TellWriteFailure = [](const TVelixFiles* f, const char* name, const char* message) {
    try {
      Self(f).OutsideWriteFailed(Text(name), Text(message));
    } catch (...) {
    }
  };
}

void TFileService::OutsideWriteFailed(const std::string& path, const std::string& message) {
  rtl::ReportWriteFailure(path, message);
}

std::string TFileService::Writer() const {
  const std::string subject = Subject();
  return subject.empty() ? std::string("ein Zusatzprogramm") : BlockWriterName(subject);
}

std::string TFileService::Prefixed(const std::string& text) const {
  const std::string subject = Subject();
  return subject.empty() ? text : subject + ": " + text;
}

void TFileService::Failed(const std::string& path, const std::string& text, bool tell) {
  const bool running = InRun();
  if (!running) reported_.clear();
  // In a run a file is told once (a recorder meets the same refusal at every picture).
  if (reported_.insert(path).second && tell) Report(Prefixed(text));
  if (running)
    RunFileFailed();
  else
    FileFailed();
}

bool TFileService::ClaimRunFile(const std::string& stored) {
  if (!InRun()) reported_.clear();
  const std::string path = display::HostFileName(stored);
  const TClaimResult claim = Claims().Claim(Writer(), path);
  if (!claim) {
    // A refusal in the run's checks: the run does not start, so it is no error of a run.
    Report(Prefixed(ClaimRefusalText("", "Datei", path, claim).substr(2)));
    return false;
  }
  claimed_.insert(path);
  return true;
}

bool TFileService::NoteRunReader(const std::string& stored) {
  const std::string path = display::HostFileName(stored);
  const TClaimResult note = Claims().NoteReader(Writer(), path);
  if (note) return true;
  // Refused in the run's checks, as a writer's claim is.
  Report(Prefixed(ClaimRefusalText("", "Datei", path, note).substr(2)));
  return false;
}

TFileService::TRunFile* TFileService::OpenRunFile(const std::string& stored) {
  const std::string path = display::HostFileName(stored);
  // Claimed in the run's checks, or now: a file another writer has is never emptied.
  if (!claimed_.count(path) || !Claims().Holds(Writer())) {
    const TClaimResult claim = Claims().Claim(Writer(), path);
    if (!claim) {
      Failed(path, ClaimRefusalText("", "Datei", path, claim).substr(2));
      return nullptr;
    }
    claimed_.insert(path);
  }
  auto file = std::make_unique<TRunFile>();
  file->Service = this;
  file->Path = path;
  const bool opened = file->File.Rewrite(path);
  if (!InRun()) {
    // Without a run the claim is the file's own: the file is the writer's from now on (its claim
    // does not remove it as an empty file it made), and a file that did not open gives it back.
    Claims().RunStarted();
    if (!opened) {
      claimed_.erase(path);
      if (claimed_.empty()) Claims().EndWriter(Writer());
    }
  }
  if (!opened) {
    Failed(path, "Die Datei \"" + path + "\" kann nicht angelegt werden (" + file->File.FailureReason() + ").");
    return nullptr;
  }
  return file.release();
}

bool TFileService::WriteRunFile(TRunFile* file, std::string_view bytes) {
  if (file == nullptr) return false;
  // Windows-1252 bytes go through unchanged: every byte below 0x80 is its own character, and
  // the file keeps what the plug-in wrote.
  if (file->File.WriteBytes(bytes)) return true;
  if (!file->Told) {
    file->Told = true;
    file->Service->Failed(file->Path, "Die Datei \"" + file->Path + "\" kann nicht geschrieben werden (" +
                                          file->File.FailureReason() + ").");
  }
  return false;
}

bool TFileService::CloseRunFile(TRunFile* file) {
  if (file == nullptr) return false;
  std::unique_ptr<TRunFile> owned(file);
  const bool failedBefore = file->File.Failed();
  const bool ok = file->File.Close() && !failedBefore;
  if (!ok && !file->Told)
    file->Service->Failed(file->Path, "Die Datei \"" + file->Path + "\" kann nicht geschrieben werden (" +
                                          file->File.FailureReason() + ").");
  TFileService& service = *file->Service;
  service.claimed_.erase(file->Path);
  // Without a run the claim was the file's own: it ends with the file.
  if (!service.InRun() && service.claimed_.empty()) service.Claims().EndWriter(service.Writer());
  return ok;
}

bool TFileService::WriteWholeFile(const std::string& path, std::string_view bytes, std::string* reason) {
  // The name as given: a name a dialog chose is this system's own, and a stored name was resolved
  // by the plug-in (the picture sequence's next name); resolving again could pick another file
  // whose name differs in case only.
  rtl::TTextWriter out{std::filesystem::path(path)};
  out.WriteBytes(bytes);
  if (out.Commit()) {
    reported_.erase(path);
    return true;
  }
  if (reason != nullptr) *reason = out.FailureReason();
  Failed(path, "Die Datei \"" + path + "\" kann nicht geschrieben werden (" + out.FailureReason() + ").",
         reason == nullptr);
  return false;
}

namespace {

void (*gOwnSink)(const std::string&) = nullptr;

// The library's own service, for a plug-in without a program: its claims last from a file's
// opening to its closing.
class TOwnFiles final : public TFileService {
 protected:
  TFileClaims& Claims() override { return claims_; }
  std::string Subject() const override { return {}; }
  void Report(const std::string& text) override {
    if (gOwnSink != nullptr) gOwnSink(text);
  }
  bool InRun() const override { return false; }
  void OutsideWriteFailed(const std::string&, const std::string& message) override { Report(message); }

 private:
  TFileClaims claims_;
};

std::vector<const TVelixFiles*>& LibraryFiles() {
  static std::vector<const TVelixFiles*> files;
  return files;
}

// The members every program's service has; later ones are asked for one by one.
bool Usable(const TVelixFiles* files) {
  return files != nullptr && files->Size >= offsetof(TVelixFiles, NoteRunReader);
}

}  // namespace

const TVelixFiles* PlugInFiles(const TVelixFiles* fromHost) {
  if (Usable(fromHost)) return fromHost;
  if (!LibraryFiles().empty()) return LibraryFiles().back();
  static TOwnFiles own;
  return own.Table();
}

namespace {

struct TUntoldFailure {
  std::string Path, Message;
};

// Failures met before the program handed a service.
std::vector<TUntoldFailure>& Untold() {
  static std::vector<TUntoldFailure> untold;
  return untold;
}

bool CanTellFailures(const TVelixFiles* files) {
  return files->Size >= offsetof(TVelixFiles, TellWriteFailure) + sizeof files->TellWriteFailure &&
         files->TellWriteFailure != nullptr;
}

void TellProgram(const std::string& path, const std::string& message) {
  if (LibraryFiles().empty()) {
    Untold().push_back({path, message});
    return;
  }
  const TVelixFiles* files = LibraryFiles().back();
  if (CanTellFailures(files))
    files->TellWriteFailure(files, path.c_str(), message.c_str());
  else if (gOwnSink != nullptr)
    gOwnSink(message);
}

void ReportToProgram(const std::filesystem::path& file, const std::string& message) {
  TellProgram(file.string(), message);
}

}  // namespace

void AddLibraryFiles(const TVelixFiles* files) {
  if (!Usable(files)) return;
  LibraryFiles().push_back(files);
  for (const TUntoldFailure& failure : std::exchange(Untold(), {})) TellProgram(failure.Path, failure.Message);
}

void ReportWriteFailuresToProgram() { rtl::SetWriteFailureReporter(&ReportToProgram); }

void RemoveLibraryFiles(const TVelixFiles* files) {
  std::vector<const TVelixFiles*>& all = LibraryFiles();
  all.erase(std::remove(all.begin(), all.end(), files), all.end());
}

void SetOwnFilesSink(void (*sink)(const std::string& text)) { gOwnSink = sink; }

bool ClaimPlugInRunFile(const TVelixFiles* files, const std::string& name) {
  files = PlugInFiles(files);
  return files->ClaimRunFile(files, name.c_str()) != 0;
}

TPlugInRunFile::TPlugInRunFile(const TVelixFiles* files, const std::string& name) : files_(PlugInFiles(files)) {
  file_ = files_->OpenRunFile(files_, name.c_str());
}

bool TPlugInRunFile::Write(std::string_view bytes) {
  return file_ != nullptr && files_->WriteRunFile(file_, bytes.data(), bytes.size()) != 0;
}

bool TPlugInRunFile::Close() {
  if (file_ == nullptr) return true;
  const bool ok = files_->CloseRunFile(std::exchange(file_, nullptr)) != 0;
  return ok;
}

bool NotePlugInRunReader(const TVelixFiles* files, const std::string& name) {
  // Only the block's own program holds readers, until its run ends; the library's own service
  // has no run to end a note.
  if (!Usable(files) || files->Size < offsetof(TVelixFiles, NoteRunReader) + sizeof files->NoteRunReader ||
      files->NoteRunReader == nullptr)
    return true;
  return files->NoteRunReader(files, name.c_str()) != 0;
}

bool WritePlugInFile(const TVelixFiles* files, const std::string& name, std::string_view bytes, std::string* reason) {
  files = PlugInFiles(files);
  char why[512] = {};
  const bool written =
      files->WriteWholeFile(files, name.c_str(), bytes.data(), bytes.size(), reason ? why : nullptr, sizeof why) != 0;
  if (reason != nullptr) *reason = why;
  return written;
}

}  // namespace velix::coupling
