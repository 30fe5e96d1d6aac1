#include "plc/editor/EditorConfig.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>

#include "blocks/coupling/userdll/PlugInFiles.h"
#include "plc/engine/SectionStream.h"
#include "platform/rtl/Cp1252.h"
#include "platform/rtl/TextFile.h"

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
    // The file is Windows-1252. A folder whose UTF-8 reading names one where the Windows-1252
    // reading names none (a name beyond Windows-1252, or a file of earlier builds) is taken so,
    // and then the font name too: one writer wrote the whole file in one code page.
    EditorConfig c;
    const std::string font = in.ReadLine();
    c.fontHeight = in.ReadInteger();
    const int count = in.ReadInteger();
    bool utf8 = false;
    for (int i = 0; i < count; ++i) {
      if (in.Eof()) return defaults;
      const std::string folder = in.ReadLine();
      c.searchFolders.push_back(rtl::StoredNameToUtf8(folder, rtl::NamesExistingPath));
      utf8 = utf8 || (c.searchFolders.back() == folder && folder != rtl::Cp1252ToUtf8(folder));
    }
    c.fontName = utf8 ? rtl::Cp1252OrUtf8ToUtf8(font) : rtl::Cp1252ToUtf8(font);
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
  // Font name and folders in Windows-1252; the caller tells a failure.
  std::string reason;
  return coupling::WritePlugInFile(nullptr, path, rtl::Utf8ToCp1252Exact(Text()), &reason);
}

EditorFontSize FontSizeOfHeight(int32_t height) {
  EditorFontSize size;
  // In 64 bits: the stored height is any 32-bit value, and |height| x 72 leaves the int range.
  // The result fits an int for every height (2^31 x 72 / 96 < 2^31).
  if (height < 0) size.points = static_cast<int>((-static_cast<int64_t>(height) * 72 + 48) / 96);
  else size.pixels = height;
  return size;
}

int32_t HeightOfFont(int pointSize, int pixelSize) {
  if (pointSize > 0) {
    const int64_t pixels = (static_cast<int64_t>(pointSize) * 96 + 36) / 72;
    // A height the reader takes back to the same size; -2^31 is the lowest an int32 holds.
    return static_cast<int32_t>(-std::min<int64_t>(pixels, -static_cast<int64_t>(std::numeric_limits<int32_t>::min())));
  }
  return std::max(pixelSize, 0);
}

}  // namespace velix::plc::editor
