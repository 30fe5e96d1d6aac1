#include "plc/editor/EditorConfig.h"

#include <fstream>
#include <iterator>

#include "plc/engine/SectionStream.h"

namespace velix::plc::editor {

EditorConfig EditorConfig::Load(const std::string& path) {
  EditorConfig defaults;
  TExtStringStream in;
  try {
    in.LoadFromFile(path);  // missing or unreadable: the defaults
  } catch (const std::exception&) {
    return defaults;
  }
  try {
    EditorConfig c;
    c.fontName = in.ReadLine();
    c.fontHeight = in.ReadInteger();
    const int count = in.ReadInteger();
    for (int i = 0; i < count; ++i) {
      if (in.Eof()) return defaults;
      c.searchFolders.push_back(in.ReadLine());
    }
    return c;
  } catch (const std::exception&) {
    return defaults;
  }
}

std::string EditorConfig::Text() const {
  TExtStringStream out;
  out.WriteLine(fontName);
  out.WriteInteger(fontHeight);
  out.WriteInteger(static_cast<int64_t>(searchFolders.size()));
  for (const auto& f : searchFolders) out.WriteLine(f);
  return out.DataString();
}

bool EditorConfig::Save(const std::string& path) const {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  file << Text();
  file.close();  // the buffered bytes reach the file here: a full disk shows now
  return static_cast<bool>(file);
}

}  // namespace velix::plc::editor
