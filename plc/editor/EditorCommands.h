#pragma once
// Which commands of the instruction-list editor are enabled in a given state. The window copies
// the result onto its menu items and tool buttons; tool buttons that mirror a menu item take
// that item's state.
#include <array>
#include <cstdint>
#include <string>

namespace velix::plc::editor {

// Editor mode: what the next simulation step of the block does.
enum EditorMode : uint8_t {
  kModeRun = 0,
  kModeSingleInstruction = 1,
  kModeLeaveBracket = 2,
  kModePaused = 3,
  kModeEditing = 4,
  kModeStopped = 5,
};

enum class EditorCommand {
  New, Open, Save, SaveAs, RtfExport, Print, History, Close,
  Undo, Redo, Cut, Copy, Paste, SelectAll, Find, FindNext, Replace, ToggleBreakpoint,
  Breakpoints, Format,
  ViewMessages, ViewBracketStack, ViewWatch, ViewMemory, SaveDesktop, DeleteDesktop,
  Run, Stop, SingleInstruction, LeaveBracket, Properties,
  EditorOptions, SearchFolders, Help, Info,
  // tool buttons without a menu twin
  Compile, SaveButton, CloseButton,
  Count_
};

struct EditorCommandInput {
  uint8_t mode = kModeEditing;
  int bracketDepth = 1;  // 1 at the base level
  std::string fileName;  // "*.AWL" while the program has no name
  bool protectedLines = false;
  bool canUndo = false;
  bool canRedo = false;
  bool hasSelection = false;
  bool clipboardHasText = false;
};

class EditorCommandStates {
 public:
  bool Enabled(EditorCommand c) const { return States[static_cast<size_t>(c)]; }
  void Set(EditorCommand c, bool on) { States[static_cast<size_t>(c)] = on; }

 private:
  std::array<bool, static_cast<size_t>(EditorCommand::Count_)> States{};
};

EditorCommandStates UpdateCommands(const EditorCommandInput& in);

}  // namespace velix::plc::editor
