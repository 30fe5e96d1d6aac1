/*
 * Paints the fuzzy window icon with QPainter on a 32 x 32 canvas: a white screen, three grey
 * triangular terms, the middle one filled navy up to a cut-off height, and a red vertical line at
 * its peak.
 */
#include "tools/artwork/FuzzyPictures.h"

#include "tools/artwork/Sketch.h"

namespace velix::artwork {

QImage FuzzyWindowIcon() {
  QImage img = Canvas(32, 32, Ink::Silver);
  QPainter p(&img);
  p.fillRect(QRect(2, 4, 28, 24), QColor(Rgb(Ink::White)));
  p.setPen(QColor(Rgb(Ink::Grey)));
  // drawRect with a one-pixel pen covers 27 + 1 by 23 + 1 pixels, so the frame outlines exactly
  // the 28 x 24 fill.
  p.drawRect(QRect(2, 4, 27, 23));
  const int base = 25, top = 8;
  // Three overlapping triangles over the width of the screen.
  for (int k = 0; k < 3; ++k) {
    // Terms start 8 apart and are 16 wide, so each peak sits on a neighbour's foot: peaks at 11,
    // 19 and 27.
    const int left = 3 + k * 8, peak = left + 8, right = left + 16;
    p.drawLine(left, base, peak, top);
    p.drawLine(peak, top, right, base);
  }
  // The middle term clipped at 60 %.
  p.setPen(QColor(Rgb(Ink::Navy)));
  p.setBrush(QColor(Rgb(Ink::Navy)));
  const QPoint clipped[] = {{12, base}, {17, 15}, {21, 15}, {26, base}};
  p.drawPolygon(clipped, 4);
  p.setPen(QPen(QColor(Rgb(Ink::Red)), 2));
  p.drawLine(19, top - 2, 19, base + 1);
  return img;
}

}  // namespace velix::artwork
