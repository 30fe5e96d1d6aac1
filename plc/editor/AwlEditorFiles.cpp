// The program-file commands and close rules of the editor.
#include <filesystem>
#include <sstream>

#include "plc/compiler/SourceText.h"
#include "plc/editor/AwlEditor.h"
#include "plc/engine/ProgramFile.h"
#include "plc/engine/RelvoClass.h"
#include "platform/LostLetters.h"
#include "platform/rtl/Cp1252.h"

namespace velix::plc::editor {

namespace {
// The '*' marks a program without a file of its own: Save turns into SaveAs, and CloseQuery and
// ReloadIfChanged do not read such a name back from disk.
const char kNewFileName[] = "*.AWL";
const char kCloseQuestion[] =
    "Änderungen müssen zur Ausführung der Simulation gespeichert werden. Jetzt \"Speichern unter...\" "
    "(Bei \"Nein\" werden die Änderungen verworfen!) ?";
const char kCycleRunning[] =
    "Die Simulation erwartet, dass die SPS ihren Zyklus beendet! Sie müssen die Ausführung der AWL fortsetzen.";

// The lines of the editor text as the edit control shows them and the compiler and the program
// file's reader count them: CR LF, LF and a CR alone each end a line. The line after the last
// line end is one too, also when it is empty, so that JoinLines gives the text back: a program
// that ends with a line end reopens with it.
std::vector<std::string> SplitLines(const std::string& text) {
  // Example: "a\r\nb\n" gives "a", "b" and "", which JoinLines turns into "a\nb\n".
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      line += c;
      continue;
    }
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    lines.push_back(std::move(line));
    line.clear();
  }
  if (!text.empty()) lines.push_back(std::move(line));
  return lines;
}

// Joins with LF only, the line end View.Text uses.
std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
  return text;
}
}  // namespace

// True lets the caller go on. Outside editing and stopped mode it returns true without asking; in
// those modes it asks only when the edit control or the run PLC reports changes, offering Yes, No
// and Cancel.
bool TAWLEditor::CloseQuery() {
  if (EditorModeValue != kModeEditing && EditorModeValue != kModeStopped) return true;
  if (!View.IsModified() && !Run->IsModified()) return true;
  switch (View.Ask(kCloseQuestion, "Frage", true)) {
    case DialogAnswer::Yes:
      // A cancelled or failed save must not discard the program.
      return SaveAs();
    case DialogAnswer::No:
      // No discards the edits by reading a named program back from disk; an unnamed one keeps its
      // text.
      if (FileName.find('*') == std::string::npos) OpenAWLFile(FileName);
      return true;
    case DialogAnswer::Cancel:
      break;
  }
  return false;
}

// A run counts only while the run PLC stands on a breakpoint.
bool TAWLEditor::WaitsInsideACycle() const {
  return EditorModeValue == kModeSingleInstruction || EditorModeValue == kModeLeaveBracket ||
         EditorModeValue == kModePaused || (EditorModeValue == kModeRun && Run->IsAtBreakpoint());
}

// In editing mode the history is written (a failure is only reported), the layout kept unless
// maximised, the program compiled and the window hidden. In other modes the window is minimised
// unless the PLC waits inside a cycle, which refuses with a message.
CloseAction TAWLEditor::CloseRequested() {
  if (EditorModeValue == kModeEditing) {
    if (!HistoryEntries.SaveToFile(HistoryFilePath()))
      View.InformError(WriteFailureText(HistoryFilePath()), "Fehler");
    if (!View.IsMaximized()) SaveLayout(Layout);
    Compile();
    View.HideWindow();
    return CloseAction::Hide;
  }
  if (!WaitsInsideACycle()) {
    if (!View.IsMaximized()) SaveLayout(Layout);
    View.Minimize();
    return CloseAction::Minimize;
  }
  View.Inform(kCycleRunning, "Information");
  return CloseAction::Refuse;
}

bool TAWLEditor::SystemMinimizeAllowed(bool layoutSavable) {
  // The layout is saved before the check, so it is saved also when the minimise is then refused.
  if (layoutSavable) SaveLayout(Layout);
  if (!WaitsInsideACycle()) return true;
  View.Inform(kCycleRunning, "Information");
  return false;
}

// Example: text "A\nB\nC" with 2 protected lines gives "A\nB\n\n    \n    RET"; a text with fewer
// lines than are protected is padded with empty lines by resize.
std::string NewProgramText(const std::string& text, int protectedLines) {
  if (protectedLines <= 0) return {};
  std::vector<std::string> lines = SplitLines(text);
  lines.resize(static_cast<size_t>(protectedLines));
  lines.insert(lines.end(), {"", "    ", "    RET"});
  return JoinLines(lines);
}

std::string WithDefaultExtension(const std::string& path, const std::string& extension) {
  // Only the last path component counts: "prog" becomes "prog.AWL", while "prog.awl" stays as it
  // is.
  if (std::filesystem::path(path).has_extension()) return path;
  return path + "." + extension;
}

std::string WriteFailureText(const std::string& path) {
  return "Die Datei " + path + " kann nicht geschrieben werden.";
}

std::string RtfFileProposal(const std::string& programFile) {
  return std::filesystem::path(programFile).replace_extension(".rtf").string();
}

bool TAWLEditor::NewProgram() {
  if (!CloseQuery()) return false;
  const int protectedLines = View.ProtectedLineCount();
  View.SetText(NewProgramText(View.Text(), protectedLines));
  // The caret waits in column 5 of the blank line between the declarations and "RET".
  if (protectedLines > 0) View.SetCaret({protectedLines + 2, 5, View.Caret().topLine});
  View.SetModified(false);
  Run->Breakpoints().DeleteAll();
  // With protected lines the host's file name is kept.
  if (View.ProtectedLineCount() == 0) SetFileName(kNewFileName);
  Compiled = false;
  LoadedAge = 0;
  Compile();
  return true;
}

// The file is parsed into both the source lines and the run PLC. Any exception is shown with its
// message and leaves the editor's text and file name as they were; the recorded age is what
// ReloadIfChanged compares against.
bool TAWLEditor::OpenAWLFile(const std::string& path) {
  TExtStringStream stream;
  TSPSAWLSourceCode source;
  try {
    stream.LoadFromFile(path);
    ReadProgramFile(stream, source, *Run);
  } catch (const std::exception& e) {
    View.Inform(e.what(), "Fehler");
    return false;
  }
  View.SetText(JoinLines(source.Lines));
  View.SetModified(false);
  SetFileName(path);
  LoadedAge = FileAge(path);
  Compiled = false;
  Compile();
  return true;
}

bool TAWLEditor::Open() {
  // Asked without Cancel. Yes saves into the host folder when lines are protected, or else through
  // the Save As dialog, and a failed or cancelled save stops the open.
  if ((View.IsModified() || Run->IsModified()) && View.Ask("Änderungen speichern?", "Frage", false) == DialogAnswer::Yes) {
    if (!(View.ProtectedLineCount() > 0 ? Save() : SaveAs())) return false;
  }
  const auto chosen = View.AskOpenFileName(FileName, View.ProtectedLineCount() > 0);
  if (!chosen || !OpenAWLFile(*chosen)) return false;
  HistoryEntries.Add(*chosen);
  return true;
}

bool TAWLEditor::OpenFromHistory(const std::string& path) {
  // Unlike Open, this goes through CloseQuery, so Cancel is offered.
  if (!CloseQuery() || !OpenAWLFile(path)) return false;
  HistoryEntries.Add(path);
  return true;
}

bool TAWLEditor::WriteProgram(const std::string& path) {
  TSPSAWLSourceCode source;
  source.Lines = SplitLines(View.Text());
  // The program is written to a stream in memory before the file is touched, and the modified flag
  // is cleared only when both steps succeed.
  TExtStringStream stream;
  try {
    WriteProgramFile(stream, source, *Run);
    stream.SaveToFile(path);
  } catch (const std::exception& e) {
    View.Inform(e.what(), "Fehler");
    return false;
  }
  View.SetModified(false);
  // The program file is Windows-1252 (its peers read it so): a letter it cannot hold is written
  // as "?", and the user is told which, instead of finding them lost on opening.
  if (const std::string lacking = rtl::Cp1252Lacking(View.Text()); !lacking.empty())
    View.Inform(LostLettersText("Programmdatei", path, lacking), kLostLettersCaption);
  return true;
}

bool TAWLEditor::Save() {
  if (FileName.find('*') != std::string::npos) return SaveAs();
  std::string target = FileName;
  if (View.ProtectedLineCount() > 0 && !HostFolder.empty())
    target = (std::filesystem::path(HostFolder) / std::filesystem::path(FileName).filename()).string();
  if (!WriteProgram(target)) return false;
  if (target != FileName) SetFileName(target);
  LoadedAge = FileAge(target);
  return true;
}

bool TAWLEditor::SaveAs() {
  const auto chosen = View.AskSaveFileName(FileName);
  if (!chosen) return false;
  const std::string previous = FileName;
  // The new name is set before writing and put back when writing fails.
  SetFileName(*chosen);
  if (!WriteProgram(*chosen)) {
    SetFileName(previous);
    return false;
  }
  LoadedAge = FileAge(*chosen);
  HistoryEntries.Add(*chosen);
  return true;
}

void TAWLEditor::ReloadIfChanged() {
  std::error_code ec;
  if (FileName.find('*') != std::string::npos || !std::filesystem::is_regular_file(FileName, ec)) return;
  // A differing modification time reloads the file, which replaces the editor text without asking.
  if (FileAge(FileName) != LoadedAge) OpenAWLFile(FileName);
}

void TAWLEditor::SaveLayout(TExtStringStream& out) {
  // Only the editor's own Layout stream is emptied before writing; any other stream is written to
  // as it stands.
  if (&out == &Layout) Layout.SetDataString(std::string());
  WriteLayout(View.CurrentLayout(), out);
}

void TAWLEditor::LoadLayout(TExtStringStream& in) {
  WindowLayout layout = View.CurrentLayout();
  ReadLayout(in, layout);
  View.ApplyLayout(layout);
}

bool TAWLEditor::LoadDesktop(const std::string& name) {
  // The desktop list is read afresh from its file before each desktop command; an unknown name or
  // an empty stored layout returns false.
  LoadDesktopList();
  const int at = DesktopList.IndexOf(name);
  if (at < 0 || DesktopList.LayoutOf(at).empty()) return false;
  TExtStringStream text;
  text.SetDataString(DesktopList.LayoutOf(at));
  LoadLayout(text);
  return true;
}

bool TAWLEditor::SaveDesktop(const std::string& name) {
  LoadDesktopList();
  TExtStringStream text;
  SaveLayout(text);
  DesktopList.Store(name, text.DataString());
  return DesktopList.Save(DesktopFilePath());
}

bool TAWLEditor::DeleteDesktop(const std::string& name) {
  LoadDesktopList();
  DesktopList.Remove(name);
  return DesktopList.Save(DesktopFilePath());
}

int64_t TAWLEditor::FileAge(const std::string& path) const {
  std::error_code ec;
  const auto t = std::filesystem::last_write_time(path, ec);
  // 0 when the time cannot be read; the value is only compared for equality.
  return ec ? 0 : static_cast<int64_t>(t.time_since_epoch().count());
}

}  // namespace velix::plc::editor
