#pragma once
// The program's own pictures of the display windows (library KXPICT), loaded on first use.
#include <QIcon>
#include <QImage>

#include "platform/Canvas.h"

namespace velix::display::ui {

// A picture by name; a null image when the library or the picture is missing.
QImage DisplayPicture(const char* name);
// The window icon of that name (empty when missing).
QIcon DisplayIcon(const char* name);
// A picture as a canvas bitmap (empty when missing).
TBitmap DisplayBitmap(const char* name);

}  // namespace velix::display::ui
