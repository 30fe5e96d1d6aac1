// Every file the program and its plug-ins write goes through one writer (rtl::TTextWriter): it
// holds the file against every other writer, writes through a link, replaces the old file only
// when the new one is whole and makes the backup then. This test reads the program's sources and
// lists every call that opens a file for writing, renames, removes, copies or links one, or has
// a library write one (C and C++ streams, POSIX calls, std::filesystem, Qt's file classes, image
// savers, printers, settings), and fails on each that is outside that writer and not in the short
// list below, each entry with its reason. An entry that no longer matches fails too, so the list
// cannot outlive its calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The folders of the program and its plug-ins (tests, tools and benches are not the program).
const char* const kProgramFolders[] = {"animation", "blocks", "codegen", "foundation", "include",
                                       "model",     "platform", "plc",   "shell",      "studies"};

// The one writer itself.
const char* const kDoor = "platform/rtl/TextFile.cpp";

struct TAllowed {
  const char* File;    // relative to the source folder
  const char* Call;    // a text of the call's line
  const char* Reason;
};

// The calls outside the door that write, each with why it cannot or need not go through it.
const TAllowed kAllowed[] = {
    // The claims of a run are the door's other half: they open (and, for a file a refused run
    // made and nobody wrote, remove) the files of a run to hold their locks.
    {"foundation/FileClaims.cpp", "::open(path.c_str(), O_WRONLY", "a run's claim opens its file to hold the lock"},
    {"foundation/FileClaims.cpp", "::open(made_at.c_str(), O_WRONLY | O_CREAT | O_EXCL",
     "a run's claim makes the file it holds"},
    {"foundation/FileClaims.cpp", "::open(c.Path.c_str(), O_WRONLY", "a renewed claim opens the file it holds"},
    {"foundation/FileClaims.cpp", "if (created) ::unlink(path.c_str());",
     "a refused claim removes the empty file it made"},
    {"foundation/FileClaims.cpp", "::unlink(rtl::WrittenPath(claim.Path).c_str());",
     "an ended claim removes the empty file it made, nobody wrote it"},
    // A run's writers write line by line while the run goes on (others may read along), which a
    // writer that replaces the file whole cannot do; they write only files their run's claim holds.
    {"blocks/display/LineFile.cpp", "file_ = std::fopen(name.c_str(), mode);",
     "a run's line writer, on a file its run's claim holds"},
    {"blocks/display/LineFile.cpp", "std::FILE* f = std::fopen(name.c_str(), \"ab\");",
     "a run's check whether its claimed file takes lines, without changing it"},
    {"blocks/display/LineFile.cpp", "if (!existed) std::filesystem::remove(name, ec);",
     "the check removes the empty file it made"},
    {"foundation/FileServices.cpp", "fs::remove(backup, error);",
     "a table output's backup at its run's start, on a name its run's claim holds"},
    {"foundation/FileServices.cpp", "fs::copy_file(fileName, backup",
     "a table output's backup through a link, on a name its run's claim holds"},
    {"foundation/FileServices.cpp", "fs::rename(fileName, backup, error);",
     "a table output's backup at its run's start, on names its run's claim holds"},
    {"foundation/FileServices.cpp", "open(fileName.c_str(), O_WRONLY | O_APPEND", "a check that writes nothing"},
    {"foundation/FileServices.cpp", "open(fileName.c_str(), O_WRONLY | O_CREAT | O_EXCL",
     "a check that makes a new empty file and removes it again"},
    {"foundation/FileServices.cpp", "unlink(fileName.c_str());", "the check removes the empty file it made"},
    {"foundation/ui/PrintJobReport.cpp", "std::fopen(name.constData(), \"ab\")", "a check that writes nothing"},
    {"foundation/ui/PrintJobReport.cpp", "if (!existed) std::filesystem::remove(name.constData(), error);",
     "the check removes the empty file it made"},
    {"foundation/ui/RichEditForm.cpp", "probe.open(QIODevice::WriteOnly | QIODevice::Append)",
     "a check that writes nothing before printing"},
    {"plc/editor/ui/AwlEditPopups.cpp", "if (!file.open(QIODevice::WriteOnly)) return false;",
     "a check before printing; the printer writes the file"},
    {"blocks/display/LineFile.cpp", "::ftruncate(fileno(file_), lineEnd_)",
     "a run's line writer cuts the line a failed write left, on a file its run's claim holds"},
    // The program's own folders: the settings folder, the runtime folder, the PLC's side files
    // under the settings folder.
    {"platform/SettingsStore.cpp", "std::filesystem::create_directories(", "the settings folder"},
    {"platform/PrivateSocket.cpp", "if (mkdir(folder.c_str(), 0700)", "the program's runtime folder"},
    {"platform/PrivateSocket.cpp", "chmod(path.c_str(), 0600)", "the program's control socket"},
    {"plc/plugin/ui/RelvoInstance.cpp", "QDir().mkpath(folder);", "the PLC's side-file folder in the settings folder"},
    // Other programs the user names or his desktop opens: they are his, not writers of ours.
    {"platform/ui/FileViewer.cpp", "auto* opener = new QProcess();", "the desktop's viewer shows a file"},
    {"shell/ui/DocumentDialog.cpp", "QProcess::startDetached(AppEdit->text(), {file})",
     "the editor the user named opens the documentation"},
    // A print job on a system without a printer goes into a PDF file: the printer writes it.
    {"animation/elements/display/ui/TextPrinter.cpp", "setOutputFileName(Pdf_)", "a print job's PDF"},
    {"animation/ui/PicturePrinter.cpp", "setOutputFileName(Pdf_)", "a print job's PDF"},
    {"animation/ui/PicturePrinter.cpp", "setOutputFileName(velix::ui::UnusedFileName", "a print job's PDF"},
    {"blocks/display/ui/TimePlotWindow.cpp", "printer.setOutputFileName(fileName);", "a print job's PDF"},
    {"blocks/display/ui/MessageForm.cpp", "printer.setOutputFileName(pdfName);", "a print job's PDF"},
    {"foundation/ui/RichEditForm.cpp", "printer.setOutputFileName(UnusedFileName", "a print job's PDF"},
    {"foundation/ui/PrintJobReport.cpp", "printer.setOutputFileName(UnusedFileName", "a print job's PDF"},
    // A PDF job prints into a scratch file of the private runtime folder; its bytes then go through
    // the writer to the file the user chose (a temporary and a rename, a held file refused).
    {"foundation/ui/PrintJobReport.cpp", "QFile::remove(earlier->second.Scratch);", "a PDF job's scratch file"},
    {"foundation/ui/PrintJobReport.cpp", "QFile::remove(scratch);", "a PDF job's scratch file"},
    {"foundation/ui/PrintJobReport.cpp", "printer.setOutputFileName(scratch);", "a PDF job's scratch file"},
    {"foundation/ui/PrintJobReport.cpp", "printer.setOutputFileName(pdf.Target);",
     "the chosen name given back to the printer; the writer wrote the file"},
    {"foundation/ui/PrintJobReport.cpp", "QFile::remove(pdf.Scratch);", "a PDF job's scratch file"},
    {"shell/ui/OutputCommands.cpp", "printer.setOutputFileName(ProposedFileName());",
     "the name a print job's PDF is proposed under; the job writes it through the writer"},
    {"plc/editor/ui/AwlEditPopups.cpp", "count.setOutputFileName(scratch.filePath", "a page count in a scratch folder"},
    {"plc/editor/ui/AwlEditPopups.cpp", "printer->setOutputFileName(pdfPath);", "a print job's PDF"},
    {"plc/editor/ui/AwlEditorWindowTools.cpp", "printer->setOutputFileName(ui::UnusedFileName", "a print job's PDF"},
    {"shell/ui/FileRefDialog.cpp", "printer.setOutputFileName(UnusedFileName", "a print job's PDF"},
    {"shell/ui/OverviewWindow.cpp", "printer.setOutputFileName(pdfFile);", "a print job's PDF"},
    // The program's own sockets and scratch files in the user's private runtime folder.
    {"platform/PrivateSocket.cpp", "if (bound) unlink(path.c_str());", "the program's control socket"},
    {"platform/PrivateSocket.cpp", "unlink(path.c_str());", "the program's control socket"},
    {"plc/plugin/RequestServer.cpp", "unlink(SocketPath.c_str());", "the PLC plug-in's socket"},
    {"shell/RemoteControl.cpp", "unlink(path_.c_str());", "the program's control socket"},
    {"shell/RevisionCommands.cpp", "const int fd = ::mkstemp(pattern.data());",
     "a private scratch name in the user's runtime folder"},
    {"shell/RevisionCommands.cpp", "std::filesystem::remove(target, ec);", "the scratch file is removed after reading"},
    {"shell/RevisionCommands.cpp", "std::filesystem::remove(temp, ec);", "the scratch name is removed after reading"},
    {"animation/ui/PictureWindow.cpp", "Buffer_.save(&memory, \"BMP\")",
     "the picture encoded into memory; the program's writer writes the file"},
    // The run-time library of the generated C programs: it runs in the user's program, not here.
    {"codegen/runtime/outputs.c", "p->f = fopen(p->filename, \"wb\");", "the generated program's output"},
    {"codegen/runtime/outputs.c", "p->f = fopen(p->filename, probe ? \"ab\" : \"wb\");",
     "the generated program's output"},
};

struct TCall {
  std::string File;
  int Line = 0;
  std::string Text;
};

// Removes a line's comment and, unless `keepStrings`, its string literals (generated code held
// as text is not a call of the program).
std::string CodeOf(const std::string& line, bool keepStrings) {
  std::string out;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') break;
    if (c == '\'') {  // a character literal, copied as it is
      size_t j = i + 1;
      if (j < line.size() && line[j] == '\\') ++j;
      j = std::min(line.size() - 1, j + 1);
      out.append(line, i, j + 1 - i);
      i = j;
      continue;
    }
    if (c != '"') {
      out += c;
      continue;
    }
    size_t j = i + 1;
    while (j < line.size() && line[j] != '"') j += line[j] == '\\' ? 2 : 1;
    j = std::min(j, line.size() - 1);
    out += keepStrings ? line.substr(i, j + 1 - i) : std::string("\"\"");
    i = j;
  }
  return out;
}

// Every call in `text` (the file `file`) that writes a file.
std::vector<TCall> WritingCalls(const std::string& file, const std::string& text) {
  static const std::regex patterns[] = {
      std::regex(R"(\b(std::)?(ofstream|fstream|basic_ofstream|basic_fstream)\b)"),
      std::regex(R"(\b(fopen|fdopen|freopen|fopen64)\s*\()"),
      std::regex(R"((^|[^\w.>])(::)?(open|openat|open64)\s*\([^;]*\bO_(WRONLY|RDWR|CREAT|TRUNC|APPEND|TMPFILE)\b)"),
      // An open whose flags are not spelled in the call (a variable): it may write.
      std::regex(R"((^|[^\w.>])(::)?(open|openat|open64)\s*\((?![^;]*\bO_[A-Z])[^;]*,[^;]*\))"),
      std::regex(R"(\b(creat|mkstemp|mkostemp|mkstemps|tmpfile)\s*\()"),
      std::regex(R"((^|[^\w])(std::|::)?(rename|renameat2?)\s*\()"),
      std::regex(R"((::remove|fs::remove|filesystem::remove|remove_all|\bunlink|unlinkat|\brmdir)\s*\()"),
      std::regex(R"(\b(copy_file|copy_symlink|create_symlink|create_hard_link|resize_file)\s*\()"),
      std::regex(R"((fs|filesystem)::copy\s*\()"),
      std::regex(R"((^|[^\w.>])(::)?(link|linkat|symlink|symlinkat|truncate|ftruncate|ftruncate64|truncate64)\s*\()"),
      // Folders made, permissions changed, bytes copied between descriptors.
      std::regex(R"((^|[^\w.>])(::)?(mkdir|mkdirat|mkdtemp|sendfile|copy_file_range|chmod|fchmod)\s*\()"),
      std::regex(R"(\b(create_directory|create_directories|permissions)\s*\(|(\.|->)(mkpath|mkdir)\s*\()"),
      // Other programs started to write or copy: a shell, a process.
      std::regex(R"(\bpopen\s*\(|(std::|::)system\s*\(|(^|[=(!&|;{]\s*)system\s*\()"),
      std::regex(R"(\bnew\s+QProcess\b|\bQProcess\s+\w+\s*[;({]|QProcess::(execute|startDetached)\s*\(|setStandardOutputFile\s*\()"),
      std::regex(R"(\b(QSaveFile|QTemporaryFile|QImageWriter|QPdfWriter|QTextDocumentWriter|QSettings)\b)"),
      std::regex(R"((QIODevice|QIODeviceBase|QFileDevice|QFile|QSaveFile)::(WriteOnly|ReadWrite|Append|Truncate|NewOnly))"),
      std::regex(R"(\b(QFile|QDir)::(remove|rename|copy|link|moveToTrash|resize)\s*\(|\.(removeRecursively|rmdir|rmpath|moveToTrash)\s*\()"),
      // A file or folder object made for the call alone: QFile(name).remove(), QDir(d).remove(n).
      std::regex(R"(\b(QFile|QDir)\s*[({][^;]*[)}]\s*\.\s*(remove|rename|copy|link|resize)\s*\()"),
      std::regex(R"((\.|->)(save|saveToFile|setOutputFileName|writeFile)\s*\(\s*[^)\s])"),
  };
  std::vector<TCall> calls;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.find("#include") != std::string::npos) continue;
    // Only lines that name such a call at all go through the patterns (a tree of sources is long):
    // each pattern below needs one of these words.
    static const char* const kWords[] = {
        "fstream", "open",  "creat", "mkstemp", "mkostemp", "tmpfile", "rename", "remove", "unlink",
        "rmdir",   "copy",  "create_", "resize", "link",    "truncate", "mkdir", "mkdtemp", "sendfile",
        "chmod",   "permissions", "mkpath", "popen", "system", "QProcess", "setStandardOutputFile",
        "QSaveFile", "QTemporaryFile", "QImageWriter", "QPdfWriter", "QTextDocumentWriter", "QSettings",
        "WriteOnly", "ReadWrite", "Append", "Truncate", "NewOnly", "moveToTrash", "rmpath", "save",
        "setOutputFileName", "writeFile"};
    bool named = false;
    for (const char* word : kWords) named = named || line.find(word) != std::string::npos;
    if (!named) continue;
    const std::string code = CodeOf(line, false);
    for (const std::regex& pattern : patterns) {
      std::smatch m;
      if (!std::regex_search(code, m, pattern)) continue;
      // Only an fopen that writes: its mode, where it is a literal, holds "w", "a" or "+".
      static const std::regex fopenMode(R"(fopen\s*\([^,]*,\s*"([^"]*)\"\s*\))");
      std::smatch mode;
      const std::string full = CodeOf(line, true);
      if (m.str().find("fopen") != std::string::npos && std::regex_search(full, mode, fopenMode) &&
          mode[1].str().find_first_of("wa+") == std::string::npos)
        continue;
      // The algorithm std::remove over a range is no file call.
      if (code.find("std::remove(") != std::string::npos && code.find(".begin()") != std::string::npos) continue;
      calls.push_back({file, number, line});
      break;
    }
  }
  return calls;
}

bool SourceFile(const std::string& ext) {
  for (const char* e : {".cpp", ".h", ".c", ".cc", ".cxx", ".hpp", ".hh", ".hxx", ".inc"})
    if (ext == e) return true;
  return false;
}

std::vector<TCall> CallsOutsideTheDoor(const fs::path& root) {
  std::vector<TCall> calls;
  for (const char* folder : kProgramFolders) {
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || !SourceFile(ext)) continue;
      const std::string rel = entry.path().lexically_relative(root).generic_string();
      if (rel == kDoor) continue;
      std::ifstream file(entry.path(), std::ios::binary);
      std::stringstream text;
      text << file.rdbuf();
      for (TCall& c : WritingCalls(rel, text.str())) calls.push_back(std::move(c));
    }
  }
  return calls;
}

// The first entry that matches counts (a longer text of a call before a shorter one).
bool Allowed(const TCall& call, std::set<size_t>& used) {
  for (size_t i = 0; i < std::size(kAllowed); ++i) {
    if (call.File != kAllowed[i].File || call.Text.find(kAllowed[i].Call) == std::string::npos) continue;
    used.insert(i);
    return true;
  }
  return false;
}

// The scanner finds each kind of call it is meant to find, and leaves reading calls alone.
TEST(FileWriteDoor, TheScannerFindsEveryKindOfWritingCall) {
  struct TCase {
    const char* Line;
    bool Writes;
  };
  const TCase cases[] = {
      {"std::ofstream out(path, std::ios::binary);", true},
      {"std::fstream f(path);", true},
      {"std::ifstream in(path);", false},
      {"FILE* f = std::fopen(name.c_str(), \"wb\");", true},
      {"FILE* f = fopen(name, \"a+\");", true},
      {"FILE* f = std::fopen(name.c_str(), \"rb\");", false},
      {"FILE* f = std::fopen(name.c_str(), mode);", true},
      {"const int fd = ::open(p, O_WRONLY | O_CREAT | O_TRUNC, 0666);", true},
      {"const int fd = open(p, O_RDONLY | O_CLOEXEC);", false},
      {"int fd = creat(p, 0644);", true},
      {"int fd = mkstemp(pattern.data());", true},
      {"std::rename(a, b);", true},
      {"::rename(a.c_str(), b.c_str());", true},
      {"fs::rename(a, b, ec);", true},
      {"std::filesystem::remove(name, ec);", true},
      {"fs::remove_all(folder);", true},
      {"::unlink(path.c_str());", true},
      {"v.erase(std::remove(v.begin(), v.end(), x), v.end());", false},
      {"fs::copy_file(a, b, fs::copy_options::overwrite_existing);", true},
      {"fs::copy(a, b);", true},
      {"fs::create_symlink(a, b);", true},
      {"if (::link(a, b) != 0) return;", true},
      {"QSaveFile file(path);", true},
      {"file.open(QIODevice::WriteOnly | QIODevice::Truncate);", true},
      {"file.open(QIODevice::ReadOnly);", false},
      {"QFile::remove(name);", true},
      {"image.save(QString::fromStdString(file), \"BMP\");", true},
      {"painter.save();", false},
      {"printer.setOutputFileName(name);", true},
      {"printer->setOutputFileName(name);", true},
      {"QSettings settings(path, QSettings::IniFormat);", true},
      {"body.AddLine(\"fp=fopen(\\\"x.SIM\\\",\\\"wt\\\");\");", false},
      {"// std::ofstream in a comment", false},
      // The spellings a reading of the words alone once missed.
      {"f.open(QIODeviceBase::WriteOnly);", true},
      {"f.open(QFileDevice::Append);", true},
      {"QFile(name).remove();", true},
      {"QDir(folder).remove(name);", true},
      {"QFile::moveToTrash(name);", true},
      {"if (::ftruncate(fd, 0) != 0) return;", true},
      {"const int fd = ::open(p, flags, 0644);", true},
      {"const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);", false},
      {"FILE* p = popen(command.c_str(), \"w\");", true},
      {"std::system(\"cp a b\");", true},
      {"const QFileInfo system(name);", false},
      {"QProcess::execute(\"cp\", {a, b});", true},
      {"process.setStandardOutputFile(name);", true},
      {"auto* p = new QProcess(this);", true},
      {"::sendfile(out, in, nullptr, n);", true},
      {"fs::permissions(p, fs::perms::owner_all);", true},
      {"QDir().mkpath(folder);", true},
      {"fs::create_directories(folder, ec);", true},
      {"::linkat(AT_FDCWD, a, AT_FDCWD, b, 0);", true},
      {"::symlinkat(a, AT_FDCWD, b);", true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Line);
    EXPECT_EQ(WritingCalls("x.cpp", c.Line).size(), c.Writes ? 1u : 0u);
  }
}

// The plug-ins' folders: their files go through the writer the program hands them
// (coupling::WritePlugInFile, TPlugInRunFile), never through the library's own copy of the
// program's writer, which would bypass the run's claims, the program's messages and the job's status.
const char* const kPlugInFolders[] = {"animation", "plc"};

// A plug-in's own file writer: a file TTextWriter made from a name, the data-file writers, a
// whole file written around the service (WriteFileAtomically) or the library's own copy of the
// settings store, which writes the settings file.
std::vector<TCall> OwnWriters(const std::string& file, const std::string& text) {
  static const std::regex own(
      R"(\bTTextWriter\s+\w+\s*[({]\s*(std::filesystem::path|fs::path|path\b|name\b|file\b)|\b(RewriteWithBackup|CommitOrRaise|WriteFileAtomically)\s*\(|\bTSettingsStore\s+\w+\s*[;({])");
  std::vector<TCall> calls;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (std::regex_search(CodeOf(line, false), own)) calls.push_back({file, number, line});
  }
  return calls;
}

// The plug-ins' writes around the service, each with why it cannot go through it. Their settings
// are the user's settings file, written through the library's copy of the settings store
// (TIniFile::UpdateFile); a failure there reaches the program through the service's
// TellWriteFailure, at once or, before the program has handed a service, when it hands one.
const TAllowed kPlugInAllowed[] = {
    {"animation/ui/AnxExports.cpp", "velix::TSettingsStore store;",
     "the settings the plug-in makes when it starts, before the program hands a service"},
    {"plc/plugin/ui/RelvoExports.cpp", "velix::TSettingsStore store;",
     "the settings the plug-in makes when it starts, before the program hands a service"},
    {"animation/ui/PictureWindow.cpp", "TSettingsStore store;",
     "the search-path keys of the picture window in the settings file, made when missing"},
    {"animation/ui/designer/DesignerForm.cpp", "TSettingsStore store;",
     "the designer's desktop in the settings file; the designer shows its failure"},
};

TEST(FileWriteDoor, ThePlugInsWriteThroughTheWriterTheProgramHandsThem) {
  // The scanner finds a writer of the library's own and leaves the program's service alone.
  struct TCase {
    const char* Line;
    bool Own;
  };
  const TCase cases[] = {
      {"  rtl::TTextWriter out{std::filesystem::path(path)};", true},
      {"  auto f = RewriteWithBackup(name, false);", true},
      {"  const std::string error = WriteFileAtomically(ClipboardFile, bytes);", true},
      {"  velix::TSettingsStore store;", true},
      {"  rtl::TTextWriter text;", false},
      {"  return coupling::WritePlugInFile(nullptr, path, bytes, &reason);", false},
      {"bool SaveDesktop(TSettingsStore& store, const TDesktopSettings& desktop);", false},
      {"// WriteFileAtomically(path, bytes) in a comment", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Line);
    EXPECT_EQ(OwnWriters("x.cpp", c.Line).size(), c.Own ? 1u : 0u);
  }
  const fs::path root(VELIX_SOURCE_DIR);
  std::string own;
  std::set<size_t> used;
  for (const char* folder : kPlugInFolders) {
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      std::ifstream file(entry.path(), std::ios::binary);
      std::stringstream text;
      text << file.rdbuf();
      for (const TCall& c : OwnWriters(entry.path().lexically_relative(root).generic_string(), text.str())) {
        bool allowed = false;
        for (size_t i = 0; i < std::size(kPlugInAllowed) && !allowed; ++i) {
          if (c.File != kPlugInAllowed[i].File || c.Text.find(kPlugInAllowed[i].Call) == std::string::npos) continue;
          used.insert(i);
          allowed = true;
        }
        if (!allowed) own += c.File + ":" + std::to_string(c.Line) + ": " + c.Text + "\n";
      }
    }
  }
  EXPECT_TRUE(own.empty()) << "plug-in files written around the program's writer:\n" << own;
  for (size_t i = 0; i < std::size(kPlugInAllowed); ++i)
    EXPECT_TRUE(used.count(i)) << "an allowed call that is no longer there: " << kPlugInAllowed[i].File << ": "
                               << kPlugInAllowed[i].Call;
}

// No call outside the door writes a file unless it is in the list, and every entry still has
// its call.
TEST(FileWriteDoor, EveryFileTheProgramWritesGoesThroughTheOneWriter) {
  const fs::path root(VELIX_SOURCE_DIR);
  std::set<size_t> used;
  std::string outside;
  for (const TCall& call : CallsOutsideTheDoor(root))
    if (!Allowed(call, used)) outside += call.File + ":" + std::to_string(call.Line) + ": " + call.Text + "\n";
  EXPECT_TRUE(outside.empty()) << "files written outside the program's one writer (rtl::TTextWriter):\n" << outside;
  for (size_t i = 0; i < std::size(kAllowed); ++i)
    EXPECT_TRUE(used.count(i)) << "an allowed call that is no longer there: " << kAllowed[i].File << ": "
                               << kAllowed[i].Call;
}

// The write trace of the sweeps tells the door by the count the door keeps on its thread
// (platform/rtl/WriterDoorMark.h): a file call made while it counts is the door's. Only the door
// and its run-time halves may count; a mark anywhere else would let a writer pass the trace.
TEST(FileWriteDoor, OnlyTheDoorAndItsRunHalvesMarkTheirCalls) {
  const std::set<std::string> marking = {
      "platform/rtl/WriterDoorMark.h",  // the mark itself
      "platform/rtl/TextFile.cpp",      // the door
      "foundation/FileClaims.cpp",      // a run's claims: they open, make and remove the files they hold
      "blocks/display/LineFile.cpp",    // a run's line writers, on files their run's claim holds
      "foundation/FileServices.cpp",    // a table output's backup and the state output's check, on claimed names
  };
  const fs::path root(VELIX_SOURCE_DIR);
  std::set<std::string> found;
  std::string outside;
  for (const char* folder : kProgramFolders) {
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      if (!entry.is_regular_file() || !SourceFile(entry.path().extension().string())) continue;
      std::ifstream file(entry.path(), std::ios::binary);
      std::stringstream text;
      text << file.rdbuf();
      const std::string rel = entry.path().lexically_relative(root).generic_string();
      const std::string code = text.str();
      if (code.find("TWriterDoorMark") == std::string::npos && code.find("velix_write_door_depth") == std::string::npos)
        continue;
      found.insert(rel);
      if (!marking.count(rel)) outside += rel + "\n";
    }
  }
  EXPECT_TRUE(outside.empty()) << "the writer door's mark outside the door:\n" << outside;
  EXPECT_EQ(found, marking);
}

}  // namespace
