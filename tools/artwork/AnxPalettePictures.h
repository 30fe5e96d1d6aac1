#pragma once
// The 104 pictures of the animation plug-in's element palette, 24 x 24: "BITMAP_1".."BITMAP_83"
// on a silver ground (the transparent colour) for the element kinds, "BITMAP_101".."BITMAP_121"
// for the predefined animations (their top left pixel is the transparent colour).
#include <QImage>
#include <vector>

namespace velix::artwork {

std::vector<int> AnxPaletteNumbers();
QImage AnxPalettePicture(int number);

}  // namespace velix::artwork
