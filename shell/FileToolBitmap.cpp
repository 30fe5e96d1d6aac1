// The tool picture of a file a block refers to (a superblock or a user library).
#include "platform/BmpFile.h"
#include "shell/MainForm.h"

namespace velix {

std::string FileToolBitmapName(const std::string& fileName) {
  // The first "." of the file's own name: a dot in a folder name must not cut the path.
  const size_t separator = fileName.find_last_of("/\\:");
  const size_t start = separator == std::string::npos ? 0 : separator + 1;
  const size_t dot = fileName.find('.', start);
  return (dot == std::string::npos ? fileName : fileName.substr(0, dot)) + "_T.BMP";
}

bool TMainForm::LoadFileToolBitmap(const std::string& fileName, TBitmap& bitmap) const {
  std::string name = FileToolBitmapName(fileName);
  TBitmap picture;
  if (!FindFileInSearchPaths(name) || !ReadBmp(name, picture)) return false;
  bitmap = TBitmap(24, 24, clWhite);
  for (int y = 0; y < picture.Height() && y < 24; ++y)
    for (int x = 0; x < picture.Width() && x < 24; ++x) bitmap.SetPixel(x, y, picture.Pixel(x, y));
  return true;
}

}  // namespace velix
