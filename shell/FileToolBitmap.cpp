// The tool picture of a file a block refers to (a superblock or a user library).
#include "foundation/PictureNames.h"
#include "platform/BmpFile.h"
#include "shell/MainForm.h"

namespace velix {

std::string FileToolBitmapName(const std::string& fileName) {
  return PathBeforeNameDot(fileName) + "_T.BMP";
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
