#include "foundation/PictureNames.h"

namespace velix {

std::string PathBeforeNameDot(const std::string& path) {
  // A stored path may come with back slashes and a drive ("C:FACE.BMP").
  size_t start = path.find_last_of("/\\");
  start = start == std::string::npos ? (path.size() > 1 && path[1] == ':' ? 2 : 0) : start + 1;
  const size_t dot = path.find('.', start);
  return dot == std::string::npos ? path : path.substr(0, dot);
}

}  // namespace velix
