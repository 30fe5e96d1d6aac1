#pragma once
// The fuzzy controller's debugger window icon "Z_FC", for the picture library KXPICT.
#include <QImage>

namespace velix::artwork {

// 32 x 32: three grey terms, the middle one activated in navy, the crisp output in red.
QImage FuzzyWindowIcon();

}  // namespace velix::artwork
