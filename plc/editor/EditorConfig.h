#pragma once
// The editor options side file: font name, font height (negative for point sizes) and the
// folders searched for a block's missing program file, one value per line.
#include <cstdint>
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

// The size a stored font height stands for: a negative height is a point size at 96 dots per
// inch, a positive one a pixel height, 0 leaves the size as it is. At most one field is set.
struct EditorFontSize {
  int points = 0;
  int pixels = 0;
};
EditorFontSize FontSizeOfHeight(int32_t height);
// The height to store for a font of the given point size, or (when it has none) pixel size.
int32_t HeightOfFont(int pointSize, int pixelSize);

}  // namespace velix::plc::editor
