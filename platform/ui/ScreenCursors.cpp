#include "platform/ui/ScreenCursors.h"

#include <QBitmap>
#include <QImage>
#include <QPainter>
#include <map>

namespace velix::ui {
namespace {

std::map<int, QCursor>& Registry() {
  static std::map<int, QCursor> cursors;
  return cursors;
}

// A vertical line with a horizontal double arrow through its middle, black with a white rim,
// hot spot on the line.
QCursor MeasureCursor() {
  QImage img(32, 32, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  auto shape = [&p](const QColor& colour, int width) {
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawLine(15, 4, 15, 27);
    p.drawLine(6, 15, 24, 15);
    p.drawLine(6, 15, 10, 11), p.drawLine(6, 15, 10, 19);
    p.drawLine(24, 15, 20, 11), p.drawLine(24, 15, 20, 19);
  };
  shape(Qt::white, 3);
  shape(Qt::black, 1);
  p.end();
  return QCursor(QPixmap::fromImage(img), 15, 15);
}

}  // namespace

void RegisterScreenCursor(int number, const QCursor& cursor) { Registry()[number] = cursor; }

QCursor ScreenCursor(int number) {
  const auto it = Registry().find(number);
  return it != Registry().end() ? it->second : QCursor(Qt::ArrowCursor);
}

void RegisterProgramCursors() { RegisterScreenCursor(6, MeasureCursor()); }

}  // namespace velix::ui
