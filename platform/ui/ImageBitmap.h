#pragma once
// The pixels of an image of any format as a canvas bitmap (transparency dropped).
#include <QImage>

#include "platform/Canvas.h"

namespace velix::ui {

TBitmap ImageToBitmap(const QImage& image);

}  // namespace velix::ui
