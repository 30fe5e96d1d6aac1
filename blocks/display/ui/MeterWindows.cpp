/*
 * Windows for the analog meter and the status lamp. Each paints into its own off-screen QImage,
 * which a TImageClient shows as the central widget, and asks for a repaint with update. The
 * meter's Paint draws the whole face, scale texts, bands, digital value and needle. StepDone only
 * XOR-erases the needle drawn last, draws the new one and refreshes the digital value. The lamp's
 * Paint draws the lamp picture chosen by the block and then its text over it.
 */
#include "blocks/display/ui/MeterWindows.h"

#include <QMouseEvent>
#include <QPainter>

#include "blocks/display/ui/DisplayPictures.h"
#include "platform/ui/QtCanvas.h"

namespace velix::display::ui {

using velix::ui::TQtCanvas;

TImageClient::TImageClient(QWidget* owner, const QImage& image) : QWidget(owner), image_(image) {
  // The image covers the whole widget, so Qt need not clear the background before painting.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFixedSize(image.size());
}

void TImageClient::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, image_);
}
void TImageClient::mousePressEvent(QMouseEvent* e) {
  // Only left-button presses reach the handler, and only when one is set.
  if (OnPress && e->button() == Qt::LeftButton) OnPress(e);
}
// The picture is the window's own client area, not a control of its own: a double click on it is
// one on the window, which opens the block's dialog. Qt's default would hand it to the press
// handler above, which takes it, so the window would never see it.
void TImageClient::mouseDoubleClickEvent(QMouseEvent* e) { e->ignore(); }
// Moves are passed on whatever button is held.
void TImageClient::mouseMoveEvent(QMouseEvent* e) {
  if (OnMove) OnMove(e);
}
void TImageClient::mouseReleaseEvent(QMouseEvent* e) {
  if (OnRelease && e->button() == Qt::LeftButton) OnRelease(e);
}

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

QPolygon ToPolygon(const std::vector<TPoint>& points) {
  QPolygon poly;
  // Each TPoint becomes one polygon corner, in order.
  for (const TPoint& p : points) poly << QPoint(p.X, p.Y);
  return poly;
}

}  // namespace

// ---- analog meter -------------------------------------------------------------------------------

TAnalogDisplayWindow::TAnalogDisplayWindow(TAnalogDisplay& block)
    : TOutputBlockWindow(block), meter_(block), image_(200, 120, QImage::Format_RGB32) {
  // image_ is already built in the initialiser list, so the client can be given it here.
  client_ = new TImageClient(this, image_);
  setCentralWidget(client_);
  setWindowIcon(DisplayIcon("Z_ANALOGANZEIGE"));
  Paint();
}

// The empty face: the library's picture, else a light panel with the scale ticks.
void TAnalogDisplayWindow::DrawFace(QPainter& p) const {
  const QImage face = DisplayPicture("ANALOGANZEIGEWINDOW_BITMAP");
  if (!face.isNull()) {
    p.drawImage(0, 0, face);
    return;
  }
  // The fallback: a grey background, a white panel, and 11 ticks spread evenly over kSpan around
  // the centre angle.
  p.fillRect(image_.rect(), QColor(192, 192, 192));
  p.setBrush(Qt::white);
  p.setPen(QColor(128, 128, 128));
  p.drawRect(2, 2, 195, 88);
  p.setPen(Qt::black);
  for (int i = 0; i <= 10; ++i) {
    const double angle = (i / 10.0 - 0.5) * TMeterGeometry::kSpan;
    // Ticks 0, 5 and 10 reach out to 0.95 of the radius and the rest to 0.9; tick 5 has angle 0.
    const TPoint a = MeterPointAt(angle, 0.84), b = MeterPointAt(angle, i % 5 == 0 ? 0.95 : 0.9);
    p.drawLine(a.X, a.Y, b.X, b.Y);
  }
}

void TAnalogDisplayWindow::Paint() {
  {
    // The painter lives only in this block, because DrawDigitalValue and DrawNeedle open their own
    // painters on the same image and a QImage takes one active painter at a time.
    QPainter p(&image_);
    DrawFace(p);
    QFont f("Arial");
    f.setPointSize(8);
    p.setFont(f);
    p.setPen(Qt::black);
    const auto texts = meter_.ScaleTexts();
    auto centred = [&](QRect r, const std::string& s) { p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, Q(s)); };
    // The four scale texts sit at the left, top middle, right and centre below.
    centred(QRect(QPoint(5, 40), QPoint(30, 55)), texts[0]);
    centred(QRect(QPoint(87, 15), QPoint(113, 30)), texts[1]);
    centred(QRect(QPoint(170, 40), QPoint(195, 55)), texts[2]);
    centred(QRect(QPoint(60, 55), QPoint(140, 70)), texts[3]);
    auto band = [&](bool on, long double lo, long double hi, QColor colour) {
      // A band is drawn only when its flag is set and the block returns a polygon.
      if (!on) return;
      const auto points = meter_.BandPolygon(lo, hi);
      if (points.empty()) return;
      p.setPen(Qt::black);
      p.setBrush(colour);
      p.drawPolygon(ToPolygon(points));
    };
    band(meter_.GreenRange, meter_.GreenMin, meter_.GreenMax, QColor(0, 255, 0));
    band(meter_.RedRange, meter_.RedMin, meter_.RedMax, QColor(255, 0, 0));
  }
  if (meter_.ShowDigital) DrawDigitalValue();
  // The clamped value actually drawn is kept so that StepDone can erase exactly this needle.
  drawn_ = DrawNeedle(meter_.InputValue);
  client_->update();
}

long double TAnalogDisplayWindow::DrawNeedle(long double v) {
  const long double c = meter_.Clamped(v);
  DrawLimitedNeedle(c);
  return c;
}

// The value is on the scale already: it is not limited again, so that the erase of the next step
// (the value handed back, drawn once more) covers exactly the line drawn, with swapped ends too.
void TAnalogDisplayWindow::DrawLimitedNeedle(long double c) {
  const TPoint tip = meter_.LimitedPoint(c, 1.0f);
  // The second line is offset 2 px right in the upper half of the scale and 2 px left otherwise.
  // With YMin 0 and YMax 10, a value of 7 is at least 5, so d = 2.
  const int d = c >= (meter_.YMin + meter_.YMax) / 2 ? 2 : -2;
  QPainter p(&image_);
  // The clip stops at y 89, so the needle never reaches the digital strip that starts at y 94.
  p.setClipRect(QRect(QPoint(0, 0), QPoint(500, 89)));
  // XOR drawing of the same two lines a second time restores the pixels under them.
  p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  p.setPen(QColor(0, 255, 255));
  p.drawLine(TMeterGeometry::kCentreX, TMeterGeometry::kCentreY, tip.X, tip.Y);
  p.setPen(QColor(192, 192, 192));
  p.drawLine(TMeterGeometry::kCentreX + d, TMeterGeometry::kCentreY + 1, tip.X + d, tip.Y + 1);
}

void TAnalogDisplayWindow::DrawDigitalValue() {
  QPainter p(&image_);
  const QRect r(QPoint(50, 94), QPoint(150, 110));
  // The strip is cleared before each new text, so a shorter value leaves nothing of the last.
  p.fillRect(r, Qt::white);
  QFont f("Arial");
  f.setPointSize(12);
  p.setFont(f);
  p.setPen(QColor(128, 0, 0));
  p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, Q(meter_.DigitalText()));
}

void TAnalogDisplayWindow::StepDone() {
  // The old needle must be erased with the stored value before drawn_ is replaced.
  DrawLimitedNeedle(drawn_);
  drawn_ = DrawNeedle(meter_.InputValue);
  if (meter_.ShowDigital) DrawDigitalValue();
  client_->update();
}

// ---- status lamp --------------------------------------------------------------------------------

QImage LampPicture(int index) {
  static const char* const kNames[TStatusDisplay::kLampCount] = {
      "STATUSWINDOW_DARKRED", "STATUSWINDOW_DARKGREEN", "STATUSWINDOW_DARKYELLOW", "STATUSWINDOW_LIGHTRED",
      "STATUSWINDOW_LIGHTGREEN", "STATUSWINDOW_LIGHTYELLOW", "STATUSWINDOW_GRAY"};
  // An index outside 0 to kLampCount-1 falls back to entry 6.
  const QImage picture = DisplayPicture(kNames[index >= 0 && index < TStatusDisplay::kLampCount ? index : 6]);
  // Converted to the format of the window's image.
  if (!picture.isNull()) return picture.convertToFormat(QImage::Format_RGB32);
  static const QColor kColours[TStatusDisplay::kLampCount] = {
      QColor(110, 0, 0), QColor(0, 100, 0), QColor(120, 120, 0), QColor(255, 60, 60),
      QColor(60, 255, 60), QColor(255, 255, 90), QColor(140, 140, 140)};
  // Without the picture library: a dark panel with the text above a lamp bar.
  QImage image(100, 50, QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter p(&image);
  p.setPen(QColor(128, 128, 128));
  p.setBrush(kColours[index >= 0 && index < TStatusDisplay::kLampCount ? index : 6]);
  p.drawRoundedRect(QRect(8, 27, 83, 16), 6, 6);
  return image;
}

TStatusDisplayWindow::TStatusDisplayWindow(TStatusDisplay& block)
    : TOutputBlockWindow(block), lamp_(block), image_(100, 50, QImage::Format_RGB32) {
  client_ = new TImageClient(this, image_);
  setCentralWidget(client_);
  setWindowIcon(DisplayIcon("Z_STATUSANZEIGE"));
  Paint();
}

void TStatusDisplayWindow::Paint() {
  QPainter p(&image_);
  // The whole lamp picture is redrawn each time, which also removes the previous text.
  p.drawImage(0, 0, LampPicture(lamp_.ShownLamp()));
  QFont f("Arial");
  f.setPointSize(10);
  p.setFont(f);
  p.setPen(TQtCanvas::ToQColor(lamp_.TextColour()));
  p.drawText(QRect(QPoint(6, 6), QPoint(93, 22)), Qt::AlignCenter | Qt::TextSingleLine, Q(lamp_.ShownText()));
  // The painter is ended before update so the image is finished when the client repaints.
  p.end();
  client_->update();
}

}  // namespace velix::display::ui
