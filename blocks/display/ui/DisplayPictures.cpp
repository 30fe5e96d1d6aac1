/*
 * Looks up named pictures in the KXPICT resource library and converts them to an icon or a canvas
 * bitmap.
 */
#include "blocks/display/ui/DisplayPictures.h"

#include <QPixmap>

#include "platform/ui/ResourceLibrary.h"

namespace velix::display::ui {

QImage DisplayPicture(const char* name) {
  // The statics load the library once, on the first call; a failed load is remembered and not
  // retried.
  static velix::ui::TResourceLibrary library;
  static const bool loaded = library.Load(QStringLiteral("KXPICT"));
  return loaded ? library.Bitmap(QString::fromLatin1(name)) : QImage();
}

QIcon DisplayIcon(const char* name) {
  const QImage img = DisplayPicture(name);
  return img.isNull() ? QIcon() : QIcon(QPixmap::fromImage(img));
}

TBitmap DisplayBitmap(const char* name) {
  // Converting to RGB32 first makes pixel() give plain RGB values for the per-pixel copy.
  const QImage img = DisplayPicture(name).convertToFormat(QImage::Format_RGB32);
  TBitmap b;
  if (img.isNull()) return b;
  b.SetSize(img.width(), img.height());
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QRgb c = img.pixel(x, y);
      b.SetPixel(x, y, RGB(qRed(c), qGreen(c), qBlue(c)));
    }
  return b;
}

}  // namespace velix::display::ui
