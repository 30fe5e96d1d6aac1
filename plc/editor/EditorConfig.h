#pragma once
// The editor options side file: font name, font height (negative for point sizes) and the
// folders searched for a block's missing program file, one value per line.
#include <string>
#include <vector>

namespace velix::plc::editor {

struct EditorConfig {
  std::string fontName = "COURIER NEW";
  int fontHeight = -13;
  std::vector<std::string> searchFolders;

  // A missing or unreadable file leaves the defaults: options never stop an editor opening.
  static EditorConfig Load(const std::string& path);
  bool Save(const std::string& path) const;
  std::string Text() const;
};

}  // namespace velix::plc::editor
