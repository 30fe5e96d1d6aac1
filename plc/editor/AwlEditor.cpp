/*
 * Runs the instruction-list editor around two PLC instances: Run compiles and executes the edited
 * program, and Completion is used here only for completion guesses. The constructor hooks Run's
 * program-counter, log and breakpoint notifications to this editor, and the destructor unhooks
 * them. Compile fills MessageList through those log notifications, then rebinds watch entries and
 * breakpoints. A simulation goes BeginRun, then ContinueCycle per cycle, with Pause and StopClick
 * switching EditorModeValue, then EndRun; UpdateCommands recomputes the command states after each
 * change.
 */
#include "plc/editor/AwlEditor.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "plc/compiler/Compile.h"
#include "plc/compiler/SourceText.h"
#include "plc/editor/Completion.h"
#include "plc/engine/PlcTexts.h"
#include "plc/engine/RelvoClass.h"
#include "plc/engine/Watchdog.h"

namespace velix::plc::editor {

namespace {
const char kNewFileName[] = "*.AWL";
const char kStoppedByUser[] = "Die Ausführung dieser AWL wurde durch den Anwender beendet!";
const char kFormatFailed[] = "Die AWL konnte aufgrund syntaktischer Fehler nicht formatiert werden!";
}  // namespace

TAWLEditor::TAWLEditor(IAwlEditorView& view, const std::string& modulePath, const std::string& sideFileFolder,
                       std::unique_ptr<TWatchDog> runWatchdog)
    : View(view),
      Run(std::make_unique<TRelvo_Class>(20, 20, 20, std::move(runWatchdog))),
      Completion(std::make_unique<TRelvo_Class>(20, 20, 20)) {
  const std::filesystem::path module(modulePath);
  ModuleFolder = module.parent_path().string();
  // A module path "/opt/app/tool" and the folder "/var/s" give "/var/s/.tool".
  SideBase = (std::filesystem::path(sideFileFolder) / ("." + module.stem().string())).string();
  Run->Alu().OnProgramCounter = [this](int32_t pc) { ShowCurrentInstruction(pc); };
  Run->Log().OnChange = [this](TLogMsgClass&, int kind, int index) { OnLogChanged(kind, index); };
  Run->Breakpoints().SetOnChange([this](TBReakPoint& bp, int kind) { OnBreakpointChanged(bp, kind); });
  HistoryEntries.SetMaxCount(5);
  HistoryEntries.LoadFromFile(HistoryFilePath());
  Config = EditorConfig::Load(ConfigFilePath());
  LoadDesktopList();
  View.SetModified(false);
  View.SetHintsEnabled(false);
  // The editor starts as a new file; SetFileName also sets the caption and the log's names.
  SetFileName(kNewFileName);
  UpdateCommands();
}

TAWLEditor::~TAWLEditor() {
  // The hooks capture this, so they are removed before the members, Run included, are destroyed.
  Run->Log().OnChange = nullptr;
  Run->Breakpoints().SetOnChange(nullptr);
  Run->Alu().OnProgramCounter = nullptr;
}

// ---- state and commands --------------------------------------------------------------------

EditorCommandStates TAWLEditor::CommandStates() const {
  // The view fills in its edit state first. The editor then adds what only it knows, and
  // editor::UpdateCommands applies the command rules.
  EditorCommandInput in;
  View.FillEditState(in);
  in.mode = EditorModeValue;
  in.bracketDepth = Run->Alu().Stack().Depth();
  in.fileName = FileName;
  in.protectedLines = View.ProtectedLineCount() > 0;
  return editor::UpdateCommands(in);
}

void TAWLEditor::UpdateCommands() { View.ApplyCommands(CommandStates()); }

void TAWLEditor::SetMode(uint8_t mode) {
  // The depth at the moment of switching is kept, and ContinueCycle hands it to RunToBracketLevel.
  if (mode == kModeLeaveBracket) LeaveDepth = Run->Alu().Stack().Depth();
  EditorModeValue = mode;
  UpdateCommands();
}

void TAWLEditor::LeaveBracketClick() {
  // Offered only while paused and only at a bracket depth above 1.
  if (EditorModeValue == kModePaused && Run->Alu().Stack().Depth() > 1) SetMode(kModeLeaveBracket);
}

void TAWLEditor::Compile() {
  // Translates the text only while Compiled is false, which Format and GuessCompletions set.
  // Breakpoints are rebound on every call, so they follow the current line count.
  if (!Compiled) {
    Run->Log().Clear();
    MessageList.clear();
    View.MessagesChanged();
    Compiled = CompileEditorText(*Run, View.Text()).compiled;
    // Selects the first message if there is one; with an empty list ShowLogLine returns at once.
    ShowLogLine(0);
    WatchEntries.Rebind(Run->AllSymbols());
  }
  Run->RebindBreakpoints(View.LineCount());
  UpdateCommands();
}

bool TAWLEditor::Format() {
  const CaretPlace at = View.Caret();
  const auto formatted = FormatEditorText(View.Text());
  if (!formatted) View.Inform(kFormatFailed, "Fehler");
  else {
    View.SetText(*formatted);
    Compiled = false;
  }
  // The caret goes back to its old place and the program is compiled whether or not formatting
  // succeeded. Only a successful format discards the previous compile.
  View.SetCaret(at);
  Compile();
  // The layout moves the interface's lines: the protection follows them, not the old count.
  if (formatted && View.ProtectedLineCount() > 0)
    if (const int n = InterfaceLines(); n > 0) View.SetProtectedLineCount(n);
  return formatted.has_value();
}

// Counts the lines up to the last END_VAR that closes a VAR_INPUT or VAR_OUTPUT section, found by
// plain substring search; firstCodeLine 0 scans the whole text. Take the lines "PROGRAM P",
// "VAR_INPUT", "X : BOOL;", "END_VAR", "VAR", "END_VAR": the result is 4, because the second
// END_VAR finds no open section.
int InterfaceLineCount(const std::string& text, int firstCodeLine) {
  int open = 0, count = 0, index = 0;
  for (size_t a = 0; a <= text.size(); ++index) {
    // The line of the first instruction is still scanned: an END_VAR before the code on that
    // line closes a section too.
    if (firstCodeLine > 0 && index >= firstCodeLine) break;
    size_t b = text.find('\n', a);
    if (b == std::string::npos) b = text.size();
    const std::string_view line(text.data() + a, b - a);
    if (line.find("VAR_INPUT") != std::string_view::npos) ++open;
    if (line.find("VAR_OUTPUT") != std::string_view::npos) ++open;
    if (line.find("END_VAR") != std::string_view::npos && open > 0) {
      --open;
      count = index + 1;
    }
    a = b + 1;
  }
  return count;
}

int TAWLEditor::InterfaceLines() {
  int firstCodeLine = 0;
  // The source line of the first compiled command bounds the scan; without compiled code the whole
  // text is scanned.
  if (Run->IsCompiled() && Run->ProgramCode().Count() > 0) firstCodeLine = Run->ProgramCode().GetCommand(0).GetSourceLine();
  return InterfaceLineCount(View.Text(), firstCodeLine);
}

void TAWLEditor::SetFileName(const std::string& name) {
  FileName = name;
  // Shown with this system's separator; the stored form joins with a backslash.
  std::string shown = MakeRelativePath(ModuleFolder, name);
  std::replace(shown.begin(), shown.end(), '\\', '/');
  // Without a block the caption starts with "AWL-Editor". With a block it starts with the block
  // name, which the view also receives as a prefix ending in ": ".
  EditorCaption = (Block.empty() ? std::string("AWL-Editor") : Block) + " [" + shown + "]";
  View.SetCaptions(EditorCaption, Block.empty() ? std::string() : Block + ": ");
  Run->Log().BlockName = Block;
  Run->Log().FileName = name;
  UpdateCommands();
}

void TAWLEditor::SetBlockName(const std::string& name) {
  // Re-applies the current file name so that the caption and the log pick up the block.
  Block = name;
  SetFileName(FileName);
}

void TAWLEditor::StopClick() {
  EditorModeValue = kModeStopped;
  const int32_t pc = Run->Alu().ProgramCounter();
  auto& program = Run->ProgramCode();
  TSourceRefPtr at;
  // The message points at the current instruction, or at the first one when the counter lies
  // outside the program, and has no position without code. The position must be taken before the
  // ALU is reset below.
  if (program.Count() > 0) at = program.GetCommand(pc >= 0 && pc < program.Count() ? pc : 0).SourcePosition();
  Run->Log().AddMessage(this, kStoppedByUser, at);
  Run->Alu().Reset();
  Run->ResumeViewUpdates();
  View.SetCurrentLine(0);
  UpdateCommands();
}

void TAWLEditor::ToggleBreakpoint(int line) {
  if (Run->Breakpoints().HasBreakpointAt(line)) Run->Breakpoints().RemoveAtLine(line);
  else Run->AddBreakpoint(line);
}

void TAWLEditor::GutterClick(int line, bool leftButton) {
  TBReakPoint* bp = Run->Breakpoints().FindAtLine(line);
  // The left button toggles a breakpoint. Any other button switches an existing breakpoint between
  // conditional and plain, and does nothing on a line without one.
  if (leftButton) ToggleBreakpoint(line);
  else if (bp) bp->SetConditional(!bp->IsConditional());
}

void TAWLEditor::OnBreakpointChanged(TBReakPoint& bp, int kind) {
  if (kind == bpRemoved) View.SetGutterMark(bp.GetLine(), -1);
  else if (kind == bpPlaced) View.SetGutterMark(bp.GetLine(), 0);
  else View.SetGutterMark(bp.GetLine(), !bp.IsValid() ? 2 : bp.IsConditional() ? 1 : 0);
}

void TAWLEditor::ShowCurrentInstruction(int32_t index) {
  auto& program = Run->ProgramCode();
  View.SetCurrentLine(index >= 0 && index < program.Count() ? program.GetCommand(index).GetSourceLine() : 0);
  UpdateCommands();
}

std::vector<std::string> TAWLEditor::GuessCompletions(int caretLine, int caretColumn) {
  const CompletionResult r = editor::GuessCompletions(*Completion, View.Text(), caretLine, caretColumn);
  // The completion run goes through the second PLC instance, and clearing Compiled makes the next
  // Compile translate the text again.
  Compiled = false;
  return r.candidates;
}

std::optional<std::string> TAWLEditor::HintFor(const std::string& word) const {
  // Hints are given only in a pause, as the word, " : " and the variable's value text; unknown
  // names give none.
  if (EditorModeValue != kModePaused || word.empty()) return std::nullopt;
  const TSPSVarPtr var = Run->AllSymbols().FindVar(word);
  if (!var) return std::nullopt;
  return word + " : " + var->ValueToText(10);
}

// ---- messages -------------------------------------------------------------------------------

void TAWLEditor::MarkMessagePanelShown() {
  // The stored layout must show the panel next time; the flag is overwritten in place.
  std::string data = Layout.DataString();
  const std::string tag = "[Error-DLG]\r\n";
  const size_t at = data.find(tag);
  if (at == std::string::npos) return;
  const size_t value = at + tag.size();
  // Only a single "0" or "1" right after the tag line is replaced, so the data keeps its length.
  // Any other byte there leaves the data as it was, but it is still stored back.
  if (value < data.size() && (data[value] == '0' || data[value] == '1')) data[value] = '1';
  // The position is saved and set again, so replacing the data does not move it.
  const int64_t pos = Layout.Position();
  Layout.SetDataString(std::move(data));
  Layout.SetPosition(pos);
}

void TAWLEditor::OnLogChanged(int kind, int index) {
  TLogMsgClass& log = Run->Log();
  // Keeps MessageList parallel to the log's lines: added lines are appended, deleted and changed
  // lines are matched by their log index, and a clear empties the list.
  if (kind == TLogMsgClass::kLineAdded) {
    MessageList.push_back({log.GetLine(index), log.GetPosition(index)});
    if (!View.IsMessagePanelShown()) MarkMessagePanelShown();
    // The panel's toggle is pressed also while the window is hidden, so it shows with the window.
    View.ShowMessagePanel();
    // While the window is hidden, the log also goes to the mailslot, if one is set.
    if (!View.IsWindowVisible() && Mailslot) log.SendLogToMailslot(Mailslot);
  } else if (kind == TLogMsgClass::kLineDeleting) {
    if (index >= 0 && index < static_cast<int>(MessageList.size())) MessageList.erase(MessageList.begin() + index);
  } else if (kind == 2) {
    if (index >= 0 && index < static_cast<int>(MessageList.size()))
      MessageList[static_cast<size_t>(index)] = {log.GetLine(index), log.GetPosition(index)};
  } else if (kind == TLogMsgClass::kClearing) {
    MessageList.clear();
  }
  View.MessagesChanged();
}

void TAWLEditor::ShowLogLine(int index) {
  if (index < 0 || index >= static_cast<int>(MessageList.size())) return;
  View.SelectMessage(index);
  const TSourceRefPtr& at = MessageList[static_cast<size_t>(index)].position;
  if (at && at->Line > 0) View.ShowErrorPosition(at->Line, at->Column);
}

void TAWLEditor::DeleteMessage(int index) {
  if (index < 0 || index >= static_cast<int>(MessageList.size())) return;
  MessageList.erase(MessageList.begin() + index);
  View.MessagesChanged();
}

void TAWLEditor::ClearMessages() {
  MessageList.clear();
  View.MessagesChanged();
}

// Takes the text between the first ":" and the first "]", trimmed of spaces, so "[Fehler: 1013]
// ..." gives "1013". The result is empty when either character is missing, when "]" is less than
// two characters after ":", or when only spaces lie between them.
std::string TAWLEditor::MessageHelpKeyword(const std::string& message) {
  const size_t colon = message.find(':');
  const size_t bracket = message.find(']');
  if (colon == std::string::npos || bracket == std::string::npos || bracket < colon + 2) return {};
  std::string word = message.substr(colon + 1, bracket - colon - 1);
  const size_t first = word.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return word.substr(first, word.find_last_not_of(' ') - first + 1);
}

// ---- simulation -----------------------------------------------------------------------------

void TAWLEditor::BeginRun() {
  View.SetReadOnly(true);
  // The text stays read-only for the whole run. Without program code the mode goes straight to
  // stopped.
  SetMode(Run->ProgramCode().Count() > 0 ? kModeRun : kModeStopped);
}

void TAWLEditor::Pause() {
  EditorModeValue = kModePaused;
  // PrevPaused tells the next ContinueCycle to execute first the instruction the pause stands on,
  // if that instruction holds a breakpoint.
  PrevPaused = true;
  Run->ResumeViewUpdates();
  View.ShowWindow();
  View.BringToFront();
  View.SetHintsEnabled(true);
  ShowCurrentInstruction(Run->Alu().ProgramCounter());
}

bool TAWLEditor::ContinueCycle(long double hostTime, double stepWidth) {
  const uint8_t mode = EditorModeValue;
  PrevMode = mode;
  // Modes other than run, single instruction and leave-bracket do nothing and report the cycle as
  // unfinished.
  if (mode != kModeRun && mode != kModeSingleInstruction && mode != kModeLeaveBracket) return false;
  TRelvo_Class& plc = *Run;
  // A cycle has ended by the PLC's own flag, or once the counter is past the last instruction.
  auto ended = [&plc] { return plc.CycleEnded() || plc.Alu().ProgramCounter() >= plc.ProgramCode().Count(); };
  if (mode == kModeSingleInstruction) {
    plc.ExecuteInstruction(hostTime, stepWidth);
    Pause();
    return ended();
  }
  // Resuming from a breakpoint executes the instruction the cycle stopped on first.
  if (PrevPaused && plc.IsAtBreakpoint() && !ended()) plc.ExecuteInstruction(hostTime, stepWidth);
  PrevPaused = false;
  const bool done = mode == kModeLeaveBracket ? plc.RunToBracketLevel(LeaveDepth, hostTime, stepWidth)
                                              : plc.RunToProgramEnd(hostTime, stepWidth);
  // Leaving a bracket always pauses afterwards, while a plain run pauses only when it stopped
  // before the program's end. True is returned only for a finished cycle.
  if (!done || mode == kModeLeaveBracket) Pause();
  return done && ended();
}

// The previous mode outlives the run: the next run's first action then knows whether it
// leaves a pause (and passes the instruction it stands on) or starts afresh at a breakpoint.
void TAWLEditor::EndRun() {
  // The previous mode and PrevPaused are left as they are; only the mode, read-only state, line
  // marker and hints are reset.
  EditorModeValue = kModeEditing;
  View.SetReadOnly(false);
  View.SetCurrentLine(0);
  View.SetHintsEnabled(false);
  UpdateCommands();
}

}  // namespace velix::plc::editor
