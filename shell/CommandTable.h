#pragma once
// The main menu as the program's command table, and the rules that enable, disable and check
// its items, the system tool bar's buttons, the control panel's buttons and the system-menu
// commands. The rules read only the main-window state and a few facts about the windows; the
// Qt main window applies the result.
#include <cstdint>
#include <map>
#include <span>
#include <string>

#include "shell/MainForm.h"

namespace velix::shell {

// One line of the menu tree: level 0 opens a top-level menu, level 1 is an item of it (or a
// submenu when level-2 lines follow), level 2 an item of that submenu. "-" is a separator.
// Tag is the block type id of the "&Systemblöcke" entries, else 0.
struct TMenuEntry {
  int Level;
  const char* Caption;
  const char* Shortcut;  // key names such as "Ctrl+N", empty for none
  int Tag;
};
std::span<const TMenuEntry> MainMenuEntries();

// Menu captions the program's senders post.
inline constexpr const char* kCmdStart = "&Start";
inline constexpr const char* kCmdEndless = "Start &Endlossimulation";
inline constexpr const char* kCmdStop = "S&topp";
inline constexpr const char* kCmdPause = "P&ause/Einzelschrittmodus";
inline constexpr const char* kCmdSingleStep = "Ein&zelschritt ausführen";
inline constexpr const char* kCmdOpen = "Datei &öffnen...";
inline constexpr const char* kCmdQuit = "&Beenden";
inline constexpr const char* kCmdSettings = "A&npassen...";
inline constexpr const char* kCmdOptimise = "O&ptimierung starten...";

// Keys of the controls besides menu items (menu items are keyed by their caption).
std::string ToolKey(int toolId);           // "tool:1002"
std::string SystemCommandKey(int command);  // "sc:97"
inline constexpr const char* kPanelOpen = "panel:open";
inline constexpr const char* kPanelStart = "panel:start";
inline constexpr const char* kPanelEndless = "panel:endless";
inline constexpr const char* kPanelPause = "panel:pause";
inline constexpr const char* kPanelStep = "panel:step";
inline constexpr const char* kPanelStop = "panel:stop";

// What the rules read besides the main-window state: facts about windows and files.
struct TControlContext {
  bool CopyFileReadable = false;        // the copy file can be opened in the temporary folder
  bool FrameEnclosesSelection = false;  // a frame encloses the selected blocks
  bool SuperblockSelected = false;
  bool SystemToolbarVisible = false, PaletteVisible = false, ColourPanelVisible = false;
  bool ControlPanelVisible = false, BackgroundVisible = false;
  bool CodeGenerationNamesValid = false;  // target file names without "*"
};

struct TControlState {
  bool Enabled = true;
  bool Checked = false;  // check mark, or the pressed state of a button
};

struct TControlStates {
  std::map<std::string, TControlState> Items;
  // The application title (task bar); the window caption itself is "VELIX". Not changed while
  // a study drives the runs (TitleChanged false).
  bool TitleChanged = true;
  std::string ApplicationTitle;

  TControlState State(const std::string& key) const;
  bool Enabled(const std::string& key) const { return State(key).Enabled; }
  bool Checked(const std::string& key) const { return State(key).Checked; }
};

TControlStates ComputeControlStates(const TMainForm& form, const TControlContext& context);

// The rule of the single-step controls, also applied by the run loop while paused.
bool SingleStepEnabled(const TMainForm& form);

// "RT-VELIX Control Panel  (<n> Blöcke geladen)".
std::string ControlPanelCaption(int32_t blockCount);

// The control panel's status line, set with every update of the controls: "Bereit" between
// runs; during a run that it goes on (or is paused), as the main window's status bar says, which
// this program never shows: the panel never claims to be idle while a run paced to real time goes on.
std::string ControlPanelStatus(const TMainForm& form);
// The status line while the run shows its time (`time` in the run's time format) or, instead,
// how far it has come (in percent of its end time), after the same word as the status: a paused
// run (paused before its start, or between single steps) reads "Pause", not that it goes on.
std::string ControlPanelRunTime(const TMainForm& form, const std::string& time);
std::string ControlPanelProgress(const TMainForm& form, int percent);

// A screen rectangle (right and bottom exclusive, as window rectangles are given).
struct TScreenRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool operator==(const TScreenRect&) const = default;
};
// The background window's place: the screen without the task bar `taskbar`.
TScreenRect FitToWorkArea(const TScreenRect& taskbar, int screenWidth, int screenHeight);

}  // namespace velix::shell
