#pragma once
// The program's file writer as a plug-in reaches it (TVelixFiles of the plug-in interface). The
// program hands every plug-in block its own service: the block's files are claimed with the
// run's other files, written through the program's one writer, and a failure is told naming the
// block and the file and counts as the run's error. A plug-in used without a program (its own
// tests, a program that hands no service) writes through its own copy of the same service,
// which holds the same locks and tells failures through the sink it was given.
#include <memory>
#include <set>
#include <vector>
#include <string>
#include <string_view>

#include "blocks/display/LineFile.h"
#include "foundation/FileClaims.h"
#include "velix/userdll.h"

namespace velix::coupling {

class TFileService {
 public:
  TFileService();
  virtual ~TFileService() = default;
  TFileService(const TFileService&) = delete;
  TFileService& operator=(const TFileService&) = delete;

  // The table handed to the plug-in; its Context is this service.
  const TVelixFiles* Table() const { return &table_; }

  // Claims the file for the coming run; false after the refusal was told.
  bool ClaimRunFile(const std::string& name);
  // A file of the run, opened anew; null after the failure was told.
  struct TRunFile;
  TRunFile* OpenRunFile(const std::string& name);
  static bool WriteRunFile(TRunFile* file, std::string_view bytes);
  static bool CloseRunFile(TRunFile* file);
  // A whole file through the program's writer, under the name as given; false after the failure
  // was told, or, with `reason`, kept there untold.
  bool WriteWholeFile(const std::string& name, std::string_view bytes, std::string* reason = nullptr);
  // Notes a file the block reads during the coming run with the run's readers; false after the
  // refusal was told.
  bool NoteRunReader(const std::string& name);

 protected:
  // The claims the run's files join.
  virtual TFileClaims& Claims() = 0;
  // Who writes, for the messages ("Bild"); empty: the messages begin with the file.
  virtual std::string Subject() const = 0;
  virtual void Report(const std::string& text) = 0;
  virtual bool InRun() const = 0;
  // A file of the run failed (the run counts as ended on an error).
  virtual void RunFileFailed() {}
  // A file written outside a run failed (a job that wrote it ends on an error).
  virtual void FileFailed() {}
  // A file the plug-in wrote without this service failed (the settings it makes when loaded): told
  // as the program tells its own such failures (once per file; a job ends on it with status 2).
  virtual void OutsideWriteFailed(const std::string& path, const std::string& message);

 private:
  std::string Writer() const;
  std::string Prefixed(const std::string& text) const;
  void Failed(const std::string& path, const std::string& text, bool tell = true);

  TVelixFiles table_{};
  std::set<std::string> claimed_;   // files this service claimed for the run
  std::set<std::string> reported_;  // files whose failure was told in this run
};

// The service a plug-in writes through: the program's when it handed a usable one, else the one
// the program handed a block of this library last (for the library's writers that belong to no
// block: its settings and side files), else the library's own.
const TVelixFiles* PlugInFiles(const TVelixFiles* fromHost);
// The library's blocks' services as the program hands and takes them back (SetHostFilesDLL,
// DisposeUserDLL).
void AddLibraryFiles(const TVelixFiles* files);
void RemoveLibraryFiles(const TVelixFiles* files);
// Where the library's own service tells its failures (none: they are only returned).
void SetOwnFilesSink(void (*sink)(const std::string& text));
// The library's writes that cannot go through a service (the settings its start makes, before the
// program has handed one) report their failures to the program: through the service the program
// handed last, or, when it has handed none yet, as soon as it hands one. A program that hands no
// service, or one without the member, leaves them to the library's own sink.
void ReportWriteFailuresToProgram();

// The plug-in's side of the table: each call through it, with C++ arguments.
bool ClaimPlugInRunFile(const TVelixFiles* files, const std::string& name);
class TPlugInRunFile {
 public:
  TPlugInRunFile(const TVelixFiles* files, const std::string& name);
  ~TPlugInRunFile() { Close(); }
  TPlugInRunFile(const TPlugInRunFile&) = delete;
  TPlugInRunFile& operator=(const TPlugInRunFile&) = delete;
  bool IsOpen() const { return file_ != nullptr; }
  bool Write(std::string_view bytes);
  bool Close();

 private:
  const TVelixFiles* files_;
  void* file_ = nullptr;
};
// A file the plug-in reads during the coming run, noted with the program's readers: false when
// refused (told by the program). A program that hands no service, or one without the member,
// holds no readers: nothing to note.
bool NotePlugInRunReader(const TVelixFiles* files, const std::string& name);
// With `reason`, a failure is kept there for the plug-in's own message instead of being told.
bool WritePlugInFile(const TVelixFiles* files, const std::string& name, std::string_view bytes,
                     std::string* reason = nullptr);

}  // namespace velix::coupling
