// The block's data in the host's system file: reading them from the host's descriptor up to the
// end marker, loading them into the editor, and writing them back.
#include <unistd.h>

#include <filesystem>

#include "plc/editor/AwlEditor.h"
#include "plc/editor/AwlEditorView.h"
#include "plc/engine/PlcTexts.h"
#include "plc/engine/RelvoClass.h"
#include "plc/plugin/BlockRuntime.h"
#include "plc/plugin/PlugInTexts.h"
#include "platform/rtl/Cp1252.h"

namespace velix::plc::plugin {

using namespace velix::plc::editor;

namespace {
std::string FileNameOf(const std::string& path) {
  const size_t p = path.find_last_of("\\/");
  return p == std::string::npos ? path : path.substr(p + 1);
}
}  // namespace

// ---- the parameter block ---------------------------------------------------------------------

std::string TPlcBlockRuntime::ParameterBlockText() {
  TExtStringStream head;
  head.SetLineMode(true);
  std::string program = MakeRelativePath(ModuleFolder, Ed.CurrentFile());
  // A program named like the end marker is written with its folder, so that the host's reader
  // does not end the block at its path.
  if (program == kEndMarker) program = ".\\" + program;
  head.WriteText(rtl::Utf8ToCp1252Exact(program));
  Plc.Breakpoints().WriteToStream(head);
  TExtStringStream watches;
  Ed.Watches().WriteToStream(watches);
  return head.DataString() + Ed.LayoutText().DataString() + watches.DataString() + kEndMarker + "\r\n";
}

// The path where it names a program: as stored, relative to the plug-in's folder, or by its
// name alone in the first search folder that holds it.
std::string TPlcBlockRuntime::LocateProgram(const std::string& stored) const {
  const std::string path = MakeAbsolutePath(ModuleFolder, stored);
  if (IsProgramFile(path)) return path;
  const std::string name = FileNameOf(stored);
  for (const std::string& folder : Ed.Options().searchFolders) {
    const std::string candidate = MakeAbsolutePath(MakeAbsolutePath(HostFolder, folder), name);
    if (IsProgramFile(candidate)) return candidate;
  }
  return {};
}

// The line is Windows-1252 text. A path with a character beyond Windows-1252, and every path
// saved by earlier builds, stands there in UTF-8 bytes: that reading serves where the
// Windows-1252 one names no program.
void TPlcBlockRuntime::FindProgram(const std::string& storedLine) {
  const std::string stored = rtl::Cp1252ToUtf8(storedLine);
  std::string found = LocateProgram(stored);
  if (found.empty() && stored != storedLine && rtl::IsUtf8(storedLine)) found = LocateProgram(storedLine);
  if (!found.empty()) {
    Ed.SetFileName(found);
    return;
  }
  const std::string path = MakeAbsolutePath(ModuleFolder, stored);
  Ed.SetFileName(path);
  View.InformError(PlugInText(kTextFileNotFound, path), "Fehler");
}

void TPlcBlockRuntime::LoadParameterBlock(TExtStringStream& in) {
  in.SetPosition(0);
  // A block whose first line is its end marker names no program.
  if (const std::string program = in.ReadLine(); program != kEndMarker) FindProgram(program);
  const int64_t afterPath = in.Position();
  // The sections are searched behind the path: a folder or file name may look like one.
  in.SetSectionOrigin(afterPath);
  try {
    Plc.Breakpoints().ReadFromStream(in);
  } catch (const std::exception&) {
    // a missing or damaged breakpoint section is passed over
    Plc.Breakpoints().DeleteAll();
    in.SetPosition(afterPath);
  }
  // The layout runs up to the watch list (or the end marker), so that saving writes both once.
  const std::string& data = in.DataString();
  const size_t from = static_cast<size_t>(in.Position());
  size_t to = data.find("[WATCHLIST]", from);
  if (to == std::string::npos) to = data.find(kEndMarker, from);
  if (to == std::string::npos) to = data.size();
  while (to > from && to != data.size() && data[to - 1] != '\n' && data[to - 1] != '\r') --to;
  Ed.LayoutText().SetDataString(data.substr(from, to - from));
  Ed.LoadLayout(Ed.LayoutText());
  Ed.LayoutText().SetPosition(0);
  if (IsProgramFile(Ed.CurrentFile())) Ed.OpenAWLFile(Ed.CurrentFile());
  // The watch list is searched from the line where the layout ends: a "[" left open in the
  // layout, which is stored as it stands, would otherwise run on into the watch list's header
  // and hide it.
  in.SetSectionOrigin(static_cast<int64_t>(to));
  try {
    Ed.Watches().ReadFromStream(in, Plc.AllSymbols());
  } catch (const std::exception&) {
    // a damaged watch list is passed over as a damaged breakpoint section is: the block loads
    // and runs without watches
    Ed.Watches().Clear();
  }
  View.ProcessPendingEvents(false);
  View.HideWindow();
}

bool ReadParameterBlockText(int fd, std::string& text) {
  const off_t start = ::lseek(fd, 0, SEEK_CUR);
  std::string line;
  text.clear();
  bool ended = false;
  char buffer[4096];
  // Read ahead only where the surplus can be given back; a pipe is read a byte at a time.
  const size_t chunk = start >= 0 ? sizeof buffer : 1;
  off_t consumed = start;
  while (!ended) {
    const ssize_t n = ::read(fd, buffer, chunk);
    if (n <= 0) break;
    for (ssize_t i = 0; i < n && !ended; ++i) {
      ++consumed;
      const char c = buffer[i];
      if (c == '\r') continue;
      if (c != '\n') {
        line += c;
        continue;
      }
      text += line + "\r\n";
      ended = line == kEndMarker;
      line.clear();
    }
  }
  if (!ended && line == kEndMarker) {  // the marker on the file's last line, without a line end
    text += line + "\r\n";
    ended = true;
  }
  // Whatever was read beyond the block goes back to the host; without the marker all of it.
  if (start >= 0) ::lseek(fd, ended ? consumed : start, SEEK_SET);
  if (!ended) text.clear();
  return ended;
}

bool TPlcBlockRuntime::ReadFromFile(int fd) {
  std::string text;
  if (!ReadParameterBlockText(fd, text)) {
    View.Inform("Die Daten des RELVO-Blocks sind beschädigt (\"" + std::string(kEndMarker) + "\" fehlt).", "Fehler");
    return false;
  }
  TExtStringStream stream;
  stream.SetDataString(std::move(text));
  LoadParameterBlock(stream);
  return true;
}

bool TPlcBlockRuntime::WriteToFile(int fd) {
  const std::string text = ParameterBlockText();
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace velix::plc::plugin
