/*
 * Draws the diagram canvas's custom cursors as 32 x 32 images and registers them under their model
 * cursor numbers. Drawn paints a shape callback twice, first a 3-pixel white pen and then a
 * 1-pixel black one, so every shape gets a white rim. Each cursor is a centred cross plus a small
 * sign: a wire for the connection cursors, a square for the marked variants, arrowheads, a hollow
 * rectangle or a T. RegisterCanvasCursors must run before TDiagramView::SetCursor asks for these
 * numbers.
 */
#include "shell/ui/CanvasCursors.h"

#include <QImage>
#include <QPainter>
#include <functional>

#include "model/PaintWindow.h"
#include "platform/ui/ScreenCursors.h"

namespace velix::ui {
namespace {

// A 32 x 32 cursor drawn black with a white rim, hot spot at (15, 15).
QCursor Drawn(const std::function<void(QPainter&)>& shape) {
  QImage img(32, 32, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  // White comes first so the thin black stroke lies on top of the wider white one.
  for (const auto& [colour, width] : {std::pair{QColor(Qt::white), 3}, std::pair{QColor(Qt::black), 1}}) {
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(colour);
    shape(p);
  }
  p.end();
  // The hot spot is the centre of the cross, whose lines run from 5 to 25.
  return QCursor(QPixmap::fromImage(img), 15, 15);
}

void Cross(QPainter& p) {
  p.drawLine(15, 5, 15, 25);
  p.drawLine(5, 15, 25, 15);
}

// The small wire beside the cross: a routed one (automatic) or a straight one (manual).
void Wire(QPainter& p, bool automatic) {
  if (automatic) {
    // Three segments form a stepped wire, with the corners at (23, 21) and (23, 28).
    p.drawLine(19, 21, 23, 21), p.drawLine(23, 21, 23, 28), p.drawLine(23, 28, 29, 28);
  } else {
    p.drawLine(19, 28, 29, 20);
  }
}

// A square from 12 to 18 drawn around the hot spot.
void PinMark(QPainter& p) { p.drawRect(12, 12, 6, 6); }

}  // namespace

void RegisterCanvasCursors() {
  using namespace model;
  // The four combinations map to the four connection cursor numbers.
  for (const bool automatic : {true, false})
    for (const bool mark : {false, true}) {
      const int number = automatic ? (mark ? crAutoConnectionMark : crAutoConnection)
                                   : (mark ? crManuConnectionMark : crManuConnection);
      RegisterScreenCursor(number, Drawn([automatic, mark](QPainter& p) {
                             Cross(p);
                             Wire(p, automatic);
                             if (mark) PinMark(p);
                           }));
    }
  RegisterScreenCursor(crConnMoving, Drawn([](QPainter& p) {
                         Cross(p);
                         // Arrowheads at the four ends of the cross.
                         p.drawLine(15, 5, 12, 8), p.drawLine(15, 5, 18, 8), p.drawLine(15, 25, 12, 22);
                         p.drawLine(15, 25, 18, 22), p.drawLine(5, 15, 8, 12), p.drawLine(5, 15, 8, 18);
                         p.drawLine(25, 15, 22, 12), p.drawLine(25, 15, 22, 18);
                       }));
  RegisterScreenCursor(crPaste, Drawn([](QPainter& p) {
                         Cross(p);
                         // NoBrush keeps this rectangle hollow; the other shapes are filled with
                         // the pen colour.
                         p.setBrush(Qt::NoBrush);
                         p.drawRect(19, 19, 9, 11);
                         p.drawLine(21, 22, 26, 22), p.drawLine(21, 25, 26, 25);
                       }));
  RegisterScreenCursor(crTextInsert, Drawn([](QPainter& p) {
                         Cross(p);
                         // A T shape beside the cross.
                         p.drawLine(19, 20, 28, 20), p.drawLine(23, 20, 23, 29);
                       }));
}

}  // namespace velix::ui
