#pragma once
// Text files with the semantics of Pascal's Read/ReadLn/Write/WriteLn: the system files, block
// records and data files are line-oriented Windows-1252 text with CR LF line ends.
#include <filesystem>
#include <string>
#include <string_view>

namespace velix::rtl {

// Reads a whole text held in memory. Numbers are items separated by any run of blanks,
// control characters and line ends; strings are the rest of a line. CR LF, LF and a lone CR
// all end a line.
//
// A read that fails (no number where one is expected, or the end of the text) sets the error
// state and returns false; the state sticks, so a record can be read item by item and checked
// once: every later read fails too, until ClearError().
class TTextReader {
 public:
  enum class Error { None, EndOfFile, BadNumber, OpenFailed };

  TTextReader() = default;

  // Loads the file's bytes as Windows-1252 text (converted to UTF-8). False, with the error
  // OpenFailed and an empty text, when the file cannot be read or is not a regular file.
  bool Open(const std::filesystem::path& path);
  // Reads `cp1252` bytes, as from a file.
  void SetBytes(std::string_view cp1252);
  // Reads text that is already UTF-8.
  void SetText(std::string utf8);

  // Number items: skip blanks, control characters and line ends, then take the characters up
  // to the next blank, control character or line end and convert them (reals by
  // ParseRealItem, integers by ParseInteger; int also fails outside the 32-bit range). On
  // failure `value` is unchanged and the position stays at the start of the offending item.
  bool Read(long double& value);
  bool Read(double& value);
  bool Read(long long& value);
  bool Read(int& value);
  // The same followed by skipping the rest of the line (also after a failure).
  bool ReadLn(long double& value);
  bool ReadLn(long long& value);
  bool ReadLn(int& value);

  // String item: the rest of the current line; the position stays before the line end.
  std::string ReadString();
  // The rest of the current line, then the position moves to the start of the next line.
  // Used without its result, it skips the rest of the line.
  std::string ReadLn();

  // True at a line end or at the end of the text.
  bool Eoln() const;
  // True when the whole text has been read.
  bool Eof() const;
  // Skips blanks and tabs (not line ends), then Eoln(): whether an optional item follows.
  bool SeekEoln();
  // Skips blanks, control characters and line ends, then Eof().
  bool SeekEof();

  // 1-based number of the line the position is on.
  int Line() const { return line_; }

  // Where the position stands in the file's bytes: every character of the text stands for
  // one Windows-1252 byte, so the offset holds whatever the line ends and characters are.
  size_t ByteOffset() const;
  // The file's bytes from the position to the end.
  std::string RemainingBytes() const;
  // Moves the position on by n file bytes (at most to the end), counting the lines passed.
  void SkipBytes(size_t n);

  // A place in the text with the error state there, for looking ahead without copying the
  // text: Restore(Mark()) puts the reader back exactly as it was. Only valid for the text the
  // reader held at Mark().
  struct TPosition {
    size_t Pos = 0;
    int Line = 1;
    Error LastError = Error::None;
    int ErrorLine = 0;
  };
  TPosition Mark() const { return {pos_, line_, error_, errorLine_}; }
  void Restore(const TPosition& mark);

  bool Failed() const { return error_ != Error::None; }
  Error LastError() const { return error_; }
  // Line of the failed read (for messages); 0 without error.
  int ErrorLine() const { return errorLine_; }
  void ClearError();

 private:
  bool AtLineEnd() const;
  void SkipLineEnd();
  void SkipBlanks(bool lineEnds);
  // Cuts the next number item out of the text; false (error set) at the end of the text.
  bool NextItem(std::string_view& item, size_t& start);
  bool SetError(Error e);

  std::string text_;
  size_t pos_ = 0;
  int line_ = 1;
  Error error_ = Error::None;
  int errorLine_ = 0;
};

// Opens an existing target that is no regular file (a character device, a FIFO) for writing in
// place, without truncating it and without making a terminal the controlling one. The open does
// not block: a FIFO nobody reads fails (ENXIO) instead of waiting for a reader; the descriptor
// returned then blocks on writes as any other. -1 with errno set on failure.
int OpenInPlaceForWriting(const std::filesystem::path& target);

// The file a write to `name` reaches: the name itself, or through its symbolic links (also a
// link whose file is not there yet: its file is made, the link stays).
std::filesystem::path WrittenPath(const std::filesystem::path& name);

// How a file writer holds its file.
struct TWriteOptions {
  // Where the file the name held is kept ("curve.~.sim"); empty: no backup. The backup is made
  // only once the new file is whole, just before it takes the name, so that a failed write
  // leaves the old file under its name.
  std::string BackupName;
  // The caller holds the file under a claim of its run (which locks it already): the writer does
  // not lock it a second time.
  bool Claimed = false;
};

// The program's one file writer: every file the program and its plug-ins write goes through it.
// Writes Windows-1252 text (or bytes) with CR LF line ends, either into memory or into a file.
// A file is written under a temporary name in the target's folder and only Commit() puts it in
// place of the target, so a failed or abandoned save never harms the previous file. The target
// (and the backup name) is locked while the writer has it, the way a run holds its files: a
// file another writer of this program or another program holds is refused before anything is
// written (HeldElsewhere()).
class TTextWriter {
 public:
  // In-memory writer; Bytes() gives the text.
  TTextWriter() = default;
  // Starts writing to a new temporary file beside `target` (beside the file it links to when
  // `target` is a symbolic link); IsOpen() tells whether the temporary file exists.
  explicit TTextWriter(std::filesystem::path target, TWriteOptions options = {});
  // Removes the temporary file unless Commit() succeeded.
  ~TTextWriter();
  TTextWriter(const TTextWriter&) = delete;
  TTextWriter& operator=(const TTextWriter&) = delete;

  bool IsOpen() const { return fd_ >= 0 || !toFile_; }

  // UTF-8 text, written as Windows-1252: a character the code page lacks is written as "?" and
  // kept in Lacking(), so that the save can tell the user which letters the file lost.
  TTextWriter& Write(std::string_view utf8);
  TTextWriter& Write(const char* utf8) { return Write(std::string_view(utf8)); }
  TTextWriter& Write(const std::string& utf8) { return Write(std::string_view(utf8)); }
  TTextWriter& Write(char c) { return Write(std::string_view(&c, 1)); }
  // Windows-1252 bytes taken as they are (text another program wrote for this file).
  TTextWriter& WriteBytes(std::string_view cp1252);
  // Integers in plain decimal.
  TTextWriter& Write(long long v);
  TTextWriter& Write(long v) { return Write(static_cast<long long>(v)); }
  TTextWriter& Write(int v) { return Write(static_cast<long long>(v)); }
  TTextWriter& Write(unsigned v) { return Write(static_cast<long long>(v)); }
  TTextWriter& Write(unsigned long v) { return Write(std::string_view(std::to_string(v))); }
  TTextWriter& Write(unsigned long long v) { return Write(std::string_view(std::to_string(v))); }
  // Reals in the 23-character record form (RealToText23).
  TTextWriter& Write(long double v);
  TTextWriter& Write(double v) { return Write(static_cast<long double>(v)); }

  // Writes the item, then CR LF.
  template <class T>
  TTextWriter& WriteLn(const T& item) {
    Write(item);
    return WriteLn();
  }
  TTextWriter& WriteLn() { return Write(std::string_view("\r\n")); }

  // True once a write to the file failed.
  bool Failed() const { return failed_; }
  // The system's error number of the first failure (0 when none or not known).
  int ErrorNumber() const { return errno_; }
  // Another writer (a run of this program or another program) holds the file or its backup name.
  bool HeldElsewhere() const { return held_; }
  // Why the write failed, in words (empty without failure).
  std::string FailureReason() const;

  // Flushes and syncs the temporary file and renames it over the target (keeping the
  // target's permissions). False when anything failed; the target is then unchanged and the
  // temporary file removed. An in-memory writer just reports !Failed().
  bool Commit();
  // Drops the temporary file now; the target stays as it was.
  void Abort();

  // The Windows-1252 bytes written so far (in-memory writer; empty for a file writer).
  const std::string& Bytes() const { return buffer_; }

  // The characters written as "?" so far, each once, in the order they came (UTF-8).
  const std::string& Lacking() const { return lacking_; }
  // The file the writer puts in place at Commit (empty for an in-memory writer).
  const std::filesystem::path& Target() const { return target_; }

 private:
  void Flush();
  bool Fail(int error);
  // Locks the existing file `path` against other writers into `lockFd`; false when one holds it.
  bool Hold(const std::filesystem::path& path, int& lockFd);
  // Keeps the file now under the target as the backup; false when that fails.
  bool MakeBackup();
  void ReleaseLocks();

  bool toFile_ = false;
  std::filesystem::path named_;
  std::filesystem::path target_;
  std::filesystem::path temp_;
  TWriteOptions options_;
  int fd_ = -1;
  int targetLock_ = -1;
  int backupLock_ = -1;
  bool held_ = false;
  bool told_ = false;  // Commit put the file in place or told its failure
  bool failed_ = false;
  int errno_ = 0;
  std::string buffer_;
  std::string lacking_;
};

}  // namespace velix::rtl
