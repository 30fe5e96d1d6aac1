#pragma once
// The instruction-list editor and debugger of one soft-PLC block, without its window: modes,
// compile, message list, breakpoints, run/step/stop commands, captions, close rules and the
// program-file commands. It owns the run PLC the block executes and the completion PLC.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "plc/editor/AwlEditorView.h"
#include "plc/editor/EditorConfig.h"
#include "plc/editor/EditorCommands.h"
#include "plc/editor/HistoryList.h"
#include "plc/editor/WatchList.h"
#include "plc/editor/WindowLayout.h"
#include "plc/engine/PlcTypes.h"
#include "plc/engine/SectionStream.h"

namespace velix::plc {
class TRelvo_Class;
class IPlcMailslot;
class TBReakPoint;
class TWatchDog;
}  // namespace velix::plc

namespace velix::plc::editor {

// The text "Neu" leaves: empty, or with protected lines those lines and the start of a body
// (an empty line, a line of four blanks, "    RET").
std::string NewProgramText(const std::string& text, int protectedLines);
// How many lines at the top of a program hold its interface, protected when the host asks for
// them: the lines up to the last "END_VAR" that closes a "VAR_INPUT" or "VAR_OUTPUT" section
// (the words case-sensitive, anywhere in a line), scanned up to the line of the first
// instruction (from 1; 0 scans every line). 0 when there is none.
int InterfaceLineCount(const std::string& text, int firstCodeLine);
// A chosen file name without an extension gets the dialog's default one ("AWL", "RTF").
std::string WithDefaultExtension(const std::string& path, const std::string& extension);
// The message of a file that could not be written.
std::string WriteFailureText(const std::string& path);
// The RTF export's proposal: the program file, folder kept, with the extension ".rtf".
std::string RtfFileProposal(const std::string& programFile);

struct EditorMessage {
  std::string text;
  TSourceRefPtr position;
};

// What closing the window does in the current state.
enum class CloseAction { Hide, Minimize, Refuse };

class TAWLEditor {
 public:
  // modulePath: the plug-in file; side files live in sideFileFolder (the user's configuration
  // folder, since the plug-in's folder may be read-only). The watchdog factory lets tests use
  // a standing clock.
  TAWLEditor(IAwlEditorView& view, const std::string& modulePath, const std::string& sideFileFolder,
             std::unique_ptr<TWatchDog> runWatchdog = nullptr);
  ~TAWLEditor();
  TAWLEditor(const TAWLEditor&) = delete;
  TAWLEditor& operator=(const TAWLEditor&) = delete;

  // ---- state ----
  uint8_t Mode() const { return EditorModeValue; }
  uint8_t PreviousMode() const { return PrevMode; }
  void SetPreviousMode(uint8_t m) { PrevMode = m; }
  // The block runtime moves the mode itself (pause, stop by error policy, end of run).
  void SetEditorMode(uint8_t m) { EditorModeValue = m; }
  bool IsCompiled() const { return Compiled; }
  TRelvo_Class& RunPlc() { return *Run; }
  TRelvo_Class& CompletionPlc() { return *Completion; }
  const std::string& CurrentFile() const { return FileName; }
  const std::string& BlockName() const { return Block; }
  const std::string& Caption() const { return EditorCaption; }
  const std::string& SideFileBase() const { return SideBase; }
  const std::vector<EditorMessage>& Messages() const { return MessageList; }
  THistoryList& History() { return HistoryEntries; }
  TWatchEntryList& Watches() { return WatchEntries; }
  TExtStringStream& LayoutText() { return Layout; }
  void SetMailslot(IPlcMailslot* slot) { Mailslot = slot; }
  void SetHostProgramFolder(const std::string& folder) { HostFolder = folder; }
  EditorCommandStates CommandStates() const;

  // ---- commands ----
  void Compile();
  void TextChanged() { Compiled = false; }
  void UpdateCommands();
  void SetFileName(const std::string& name);
  void SetBlockName(const std::string& name);
  void RunClick() { SetMode(kModeRun); }
  void SingleInstructionClick() { SetMode(kModeSingleInstruction); }
  void LeaveBracketClick();
  void StopClick();
  void ToggleBreakpoint(int line);
  void GutterClick(int line, bool leftButton);
  void ShowCurrentInstruction(int32_t index);
  bool Format();
  // The interface lines of the text as it stands, by the compiled program's first instruction.
  int InterfaceLines();

  // Code completion at the caret (line and column from 1, in characters): the candidates from
  // a compile into the completion PLC; the editor's compiled flag is cleared.
  std::vector<std::string> GuessCompletions(int caretLine, int caretColumn);

  // The hover hint for a word: "name : value" of a declared symbol while the run is paused.
  std::optional<std::string> HintFor(const std::string& word) const;

  // ---- the message list ----
  void ShowLogLine(int index);
  void DeleteMessage(int index);
  void ClearMessages();
  // The help keyword of a message such as "[Fehler: 1005] ...": "1005"; empty when none.
  static std::string MessageHelpKeyword(const std::string& message);

  // ---- files ----
  bool CloseQuery();
  CloseAction CloseRequested();
  // The system menu's minimise: the layout is saved first when the window shows it (visible,
  // neither maximised nor minimised); refused with the box while the PLC waits inside a cycle.
  bool SystemMinimizeAllowed(bool layoutSavable);
  // Modes 1-3, or a run standing on a breakpoint: the host's step has not returned yet.
  bool WaitsInsideACycle() const;
  bool NewProgram();
  bool OpenAWLFile(const std::string& path);
  bool OpenFromHistory(const std::string& path);
  bool Open();
  bool Save();
  bool SaveAs();
  void ReloadIfChanged();
  std::string HistoryFilePath() const { return SideBase + ".HST"; }
  std::string ConfigFilePath() const { return SideBase + ".CFG"; }
  std::string DesktopFilePath() const { return SideBase + ".DSK"; }
  EditorConfig& Options() { return Config; }
  bool SaveConfig() const { return Config.Save(ConfigFilePath()); }

  // ---- window layout and desktops ----
  void SaveLayout(TExtStringStream& out);
  void LoadLayout(TExtStringStream& in);
  TDesktopFile& Desktops() { return DesktopList; }
  void LoadDesktopList() { DesktopList.Load(DesktopFilePath()); }
  bool LoadDesktop(const std::string& name);
  bool SaveDesktop(const std::string& name);
  bool DeleteDesktop(const std::string& name);

  // ---- simulation (driven by the block runtime) ----
  void BeginRun();
  // Carries out the mode for one host step: runs, single-steps or leaves the bracket level,
  // pausing at breakpoints. True when the cycle ended.
  bool ContinueCycle(long double hostTime, double stepWidth);
  void EndRun();

 private:
  void SetMode(uint8_t mode);
  void OnLogChanged(int kind, int index);
  void OnBreakpointChanged(TBReakPoint& bp, int kind);
  void MarkMessagePanelShown();
  bool WriteProgram(const std::string& path);
  int64_t FileAge(const std::string& path) const;
  void Pause();

  IAwlEditorView& View;
  std::unique_ptr<TRelvo_Class> Run;
  std::unique_ptr<TRelvo_Class> Completion;
  TWatchEntryList WatchEntries;  // after the PLCs: its entries let go of their variables first
  uint8_t EditorModeValue = kModeEditing;
  uint8_t PrevMode = kModeEditing;
  bool Compiled = false;
  int LeaveDepth = 1;
  bool PrevPaused = false;
  std::string ModuleFolder;
  std::string SideBase;
  std::string HostFolder;
  std::string FileName;
  std::string Block;
  std::string EditorCaption;
  int64_t LoadedAge = 0;
  std::vector<EditorMessage> MessageList;
  THistoryList HistoryEntries;
  EditorConfig Config;
  TDesktopFile DesktopList;
  TExtStringStream Layout;
  IPlcMailslot* Mailslot = nullptr;
};

}  // namespace velix::plc::editor
