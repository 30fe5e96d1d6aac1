#pragma once
// The window layout text of an editor (bounds, dock states and visibility of the editor and its
// tool windows) and the desktop file that keeps named layouts.
#include <array>
#include <string>
#include <vector>

namespace velix::plc {
class TExtStringStream;
}

namespace velix::plc::editor {

struct WindowBounds {
  int top = 0, left = 0, width = 0, height = 0;
};

struct ToolWindowLayout {
  WindowBounds bounds;
  int dockState = 0;
  bool shown = false;
  bool valid = false;  // false when the section was missing or damaged on reading
};

struct WindowLayout {
  WindowBounds editor;
  bool editorValid = false;
  int memoryDisplayMode = 0;  // 0 base 2, 1 base 16
  bool memoryModeValid = false;  // the mode was read (also when the bounds after it were damaged)
  ToolWindowLayout memory;
  ToolWindowLayout bracketStack;
  bool messagesShown = false;
  bool messagesValid = false;
  ToolWindowLayout watch;
  std::array<int, 3> watchColumns{};
};

void WriteLayout(const WindowLayout& layout, TExtStringStream& out);
// Each section is read on its own: a missing or damaged one leaves its part of the layout as it
// was (valid false). A stored layout only ever switches windows on: a visibility read as 0
// leaves the flag unchanged.
void ReadLayout(TExtStringStream& in, WindowLayout& layout);

// Named layouts: a header with the names (sorted ignoring case) and the selected index, then
// each layout after its "<name>" line.
class TDesktopFile {
 public:
  // Missing file: no desktops. A damaged header ends the list where it breaks (no selection).
  void Load(const std::string& path);
  bool Save(const std::string& path) const;
  std::string Text() const;
  void Parse(const std::string& text);

  const std::vector<std::string>& Names() const { return DesktopNames; }
  int Selected() const { return SelectedIndex; }
  std::string SelectedName() const;
  int IndexOf(const std::string& name) const;  // ignoring case; -1 when not listed
  const std::string& LayoutOf(int index) const { return Layouts.at(static_cast<size_t>(index)); }
  // Stores the layout under the name and selects it. A listed name differing only in case is
  // that desktop, and its stored layout stays: only the exact name takes the new one.
  void Store(const std::string& name, const std::string& layoutText);
  void Remove(const std::string& name);

 private:
  std::vector<std::string> DesktopNames;
  std::vector<std::string> Layouts;
  int SelectedIndex = -1;
};

}  // namespace velix::plc::editor
