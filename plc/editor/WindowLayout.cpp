#include "plc/editor/WindowLayout.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>

#include "blocks/coupling/userdll/PlugInFiles.h"
#include "plc/engine/SectionStream.h"
#include "platform/rtl/Cp1252.h"
#include "platform/rtl/TextCase.h"
#include "platform/rtl/TextFile.h"

namespace velix::plc::editor {

namespace {
// The desktop file is Windows-1252. Names beyond that code page make the writer take UTF-8 for
// the whole file, and then it begins with the UTF-8 mark: without one, bytes such as "Ä€" (which
// form UTF-8 by chance) could not be told from a name in UTF-8.
const std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// A file without the mark is Windows-1252, whatever its bytes would also form: a name such as
// "Ã¼bersicht" (C3 BC ...) comes back as written, as does every file a Windows peer writes.
std::string DesktopFileText(std::string_view bytes) {
  if (bytes.starts_with(kUtf8Mark)) return std::string(bytes.substr(kUtf8Mark.size()));
  return rtl::Cp1252ToUtf8(bytes);
}

const char kEditorSection[] = "[AWLEDITOR-DLG]";
const char kMemorySection[] = "[MEMM-DLG]";
const char kStackSection[] = "[CPU-KL-STACK]";
const char kMessageSection[] = "[Error-DLG]";
const char kWatchSection[] = "[WATCH-WINDOW]";
const char kDesktopHeader[] = "[SECTIONS-IN-THIS-FILE]";

void WriteBounds(TExtStringStream& out, const WindowBounds& b) {
  for (int v : {b.top, b.left, b.width, b.height}) out.WriteInteger(v);
}

// A stored position, size or column width is taken up to 2^29 - 1 either way: a window's edges
// are sums of two such values (left + width) and the snapping takes differences of them, all in
// 32 bits. A value beyond that damages its section, which is then skipped as a missing value is.
constexpr int32_t kMaxWindowValue = (1 << 29) - 1;

int32_t ReadWindowValue(TExtStringStream& in) {
  const int32_t v = in.ReadInteger();
  if (v > kMaxWindowValue || v < -kMaxWindowValue) throw std::out_of_range("window value out of range");
  return v;
}

WindowBounds ReadBounds(TExtStringStream& in) {
  WindowBounds b;
  b.top = ReadWindowValue(in);
  b.left = ReadWindowValue(in);
  b.width = ReadWindowValue(in);
  b.height = ReadWindowValue(in);
  return b;
}

// The dock state follows the bounds; a damaged value is passed over and the state stays.
void ReadDockState(TExtStringStream& in, int& state) {
  try {
    state = in.ReadInteger();
  } catch (const std::exception&) {
  }
}

// Runs one reading step; a damaged section leaves what it would have set unchanged.
template <typename F>
void Step(F&& f) {
  try {
    f();
  } catch (const std::exception&) {
  }
}

// Desktop names are one name whatever the case of their letters, umlauts included, and are
// listed in the order of their upper-cased Windows-1252 text, as the program's other lists.
bool SameName(const std::string& a, const std::string& b) { return rtl::AnsiUpperCase(a) == rtl::AnsiUpperCase(b); }
bool NameBefore(const std::string& a, const std::string& b) {
  return rtl::AnsiUpperCaseKey(a) < rtl::AnsiUpperCaseKey(b);
}
}  // namespace

void WriteLayout(const WindowLayout& l, TExtStringStream& out) {
  out.SetLineMode(true);
  out.WriteLine(kEditorSection);
  WriteBounds(out, l.editor);
  out.WriteLine(kMemorySection);
  out.WriteInteger(l.memoryDisplayMode);
  WriteBounds(out, l.memory.bounds);
  out.WriteInteger(l.memory.dockState);
  out.WriteBoolean(l.memory.shown);
  out.WriteLine(kStackSection);
  WriteBounds(out, l.bracketStack.bounds);
  out.WriteInteger(l.bracketStack.dockState);
  out.WriteBoolean(l.bracketStack.shown);
  out.WriteLine(kMessageSection);
  out.WriteBoolean(l.messagesShown);
  out.WriteLine(kWatchSection);
  WriteBounds(out, l.watch.bounds);
  out.WriteInteger(l.watch.dockState);
  for (int w : l.watchColumns) out.WriteInteger(w);
  out.WriteBoolean(l.watch.shown);
}

void ReadLayout(TExtStringStream& in, WindowLayout& l) {
  Step([&] {
    if (!in.FindSection(kEditorSection, true)) return;
    l.editor = ReadBounds(in);
    l.editorValid = true;
  });
  Step([&] {
    if (!in.FindSection(kMemorySection, true)) return;
    // The window switches to the mode as soon as it is read; damaged bounds end the section after it.
    l.memoryDisplayMode = in.ReadInteger();
    l.memoryModeValid = true;
    const WindowBounds b = ReadBounds(in);
    l.memory.bounds = b;
    l.memory.valid = true;
    ReadDockState(in, l.memory.dockState);
    if (in.ReadBoolean()) l.memory.shown = true;
  });
  auto tool = [&in](const char* section, ToolWindowLayout& t, std::array<int, 3>* columns) {
    Step([&] {
      if (!in.FindSection(section, true)) return;
      t.bounds = ReadBounds(in);
      t.valid = true;
      ReadDockState(in, t.dockState);
      std::array<int, 3> widths{};
      if (columns)
        for (int& w : widths) w = ReadWindowValue(in);
      if (columns) *columns = widths;
      if (in.ReadBoolean()) t.shown = true;
    });
  };
  tool(kStackSection, l.bracketStack, nullptr);
  Step([&] {
    if (!in.FindSection(kMessageSection, true)) return;
    l.messagesValid = true;
    if (in.ReadBoolean()) l.messagesShown = true;
  });
  tool(kWatchSection, l.watch, &l.watchColumns);
}

// ---- desktops ---------------------------------------------------------------------------------

std::string TDesktopFile::SelectedName() const {
  return SelectedIndex >= 0 && SelectedIndex < static_cast<int>(DesktopNames.size())
             ? DesktopNames[static_cast<size_t>(SelectedIndex)]
             : std::string();
}

int TDesktopFile::IndexOf(const std::string& name) const {
  for (size_t i = 0; i < DesktopNames.size(); ++i)
    if (SameName(DesktopNames[i], name)) return static_cast<int>(i);
  return -1;
}

void TDesktopFile::Parse(const std::string& text) {
  DesktopNames.clear();
  Layouts.clear();
  SelectedIndex = -1;
  TExtStringStream in;
  in.SetDataString(text);
  if (!in.FindSection(kDesktopHeader, true)) return;
  std::vector<std::string> names;
  try {
    const int count = in.ReadInteger();
    for (int i = 0; i < count; ++i) {
      if (in.Eof()) throw std::runtime_error("short header");
      names.push_back(in.ReadLine());
    }
    const int selected = in.ReadInteger();
    if (selected >= 0 && selected < count) SelectedIndex = selected;
  } catch (const std::exception&) {
    SelectedIndex = -1;
  }
  // Each layout runs from the line after its tag to the next tag line of a listed name.
  std::vector<size_t> starts(names.size(), std::string::npos), tagAt(names.size(), std::string::npos);
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string tag = "<" + names[i] + ">";
    size_t at = text.find("\n" + tag);
    while (at != std::string::npos) {
      const size_t end = at + 1 + tag.size();
      if (end == text.size() || text[end] == '\r' || text[end] == '\n') break;
      at = text.find("\n" + tag, end);
    }
    if (at == std::string::npos) continue;
    tagAt[i] = at + 1;
    size_t body = at + 1 + tag.size();
    if (body < text.size() && text[body] == '\r') ++body;
    if (body < text.size() && text[body] == '\n') ++body;
    starts[i] = body;
  }
  std::vector<size_t> order(names.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // A file whose names are not in the list's order (written elsewhere, or edited) is read into
  // it; the selection stays with its name.
  std::stable_sort(order.begin(), order.end(), [&names](size_t a, size_t b) { return NameBefore(names[a], names[b]); });
  const int selectedInFile = SelectedIndex;
  SelectedIndex = -1;
  for (size_t i : order) {
    std::string layout;
    if (starts[i] != std::string::npos) {
      size_t end = text.size();
      for (size_t t : tagAt)
        if (t != std::string::npos && t >= starts[i]) end = std::min(end, t);
      layout = text.substr(starts[i], end - starts[i]);
    }
    if (static_cast<int>(i) == selectedInFile) SelectedIndex = static_cast<int>(DesktopNames.size());
    DesktopNames.push_back(names[i]);
    Layouts.push_back(layout);
  }
}

void TDesktopFile::Load(const std::string& path) {
  // A file that is missing or cannot be read (a folder in its place) holds no desktops.
  TExtStringStream in;
  try {
    in.LoadFromFile(path);
  } catch (const std::exception&) {
    Parse(std::string());
    return;
  }
  Parse(DesktopFileText(in.DataString()));
}

std::string TDesktopFile::Text() const {
  TExtStringStream out;
  out.WriteLine(kDesktopHeader);
  out.WriteInteger(static_cast<int64_t>(DesktopNames.size()));
  for (const auto& n : DesktopNames) out.WriteLine(n);
  out.WriteInteger(SelectedIndex);
  std::string text = out.DataString();
  for (size_t i = 0; i < DesktopNames.size(); ++i) text += "<" + DesktopNames[i] + ">\r\n" + Layouts[i];
  return text;
}

bool TDesktopFile::Save(const std::string& path) const {
  // Desktop names in Windows-1252 (see DesktopFileText); the caller tells a failure.
  const std::string text = Text();
  std::string reason;
  return coupling::WritePlugInFile(
      nullptr, path, rtl::FitsCp1252(text) ? rtl::Utf8ToCp1252(text) : std::string(kUtf8Mark) + text, &reason);
}

void TDesktopFile::Store(const std::string& name, const std::string& layoutText) {
  int at = IndexOf(name);
  if (at < 0) {
    auto pos = std::upper_bound(DesktopNames.begin(), DesktopNames.end(), name, NameBefore);
    at = static_cast<int>(pos - DesktopNames.begin());
    DesktopNames.insert(pos, name);
    Layouts.insert(Layouts.begin() + at, std::string());
  }
  // Only the exact name takes the new layout; the same name in another case keeps the stored one.
  if (DesktopNames[static_cast<size_t>(at)] == name) Layouts[static_cast<size_t>(at)] = layoutText;
  SelectedIndex = at;
}

void TDesktopFile::Remove(const std::string& name) {
  const int at = IndexOf(name);
  if (at >= 0) {
    DesktopNames.erase(DesktopNames.begin() + at);
    Layouts.erase(Layouts.begin() + at);
  }
  SelectedIndex = -1;
}

}  // namespace velix::plc::editor
