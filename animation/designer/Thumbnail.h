#pragma once
// Thumbnails of the bitmap library browser: their size by the size choice, where a bitmap is
// drawn in its thumbnail, and the caption of its list item.
#include "platform/Canvas.h"

#include <string>

namespace velix::anx {

inline constexpr int kLibraryFirstId = 1;
inline constexpr int kLibraryLastId = 9999;

// 25, 50 or 100 for the choices 0, 1, 2 ("25x25", "50x50", "100x100").
int ThumbnailSize(int choice);
// A bitmap that fits is drawn unscaled and centred (integer halves, truncating); a larger one is
// stretched over the whole thumbnail. The rectangle it is drawn into.
TRect ThumbnailPlace(int thumbSize, int bitmapWidth, int bitmapHeight);
// "ID: 12 (32x32)".
std::string ThumbnailCaption(int id, int width, int height);

}  // namespace velix::anx
