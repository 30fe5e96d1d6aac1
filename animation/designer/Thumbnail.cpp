/*
 * Computes thumbnail sizes, where a bitmap is drawn and its caption.
 */
#include "animation/designer/Thumbnail.h"

namespace velix::anx {

int ThumbnailSize(int choice) { return choice == 1 ? 50 : choice == 2 ? 100 : 25; }

TRect ThumbnailPlace(int size, int w, int h) {
  // Size 50 with a 32x20 bitmap gives {9, 15, 41, 35}.
  if (size >= w && size >= h) {
    const int x = (size - w) / 2, y = (size - h) / 2;
    return {x, y, x + w, y + h};
  }
  return {0, 0, size, size};
}

std::string ThumbnailCaption(int id, int w, int h) {
  return "ID: " + std::to_string(id) + " (" + std::to_string(w) + "x" + std::to_string(h) + ")";
}

}  // namespace velix::anx
