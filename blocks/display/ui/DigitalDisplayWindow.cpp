#include "blocks/display/ui/DigitalDisplayWindow.h"

#include <QFontMetrics>
#include <QPainter>

#include "blocks/display/ui/DisplayPictures.h"
#include "platform/ui/QtCanvas.h"

namespace velix::display::ui {

using velix::ui::TQtCanvas;

// The client area: shows WindowBitmap.
class TDigitalDisplayWindow::TClient : public QWidget {
 public:
  TClient(TDigitalDisplayWindow& owner) : QWidget(&owner), owner_(owner) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(150, 75);
  }

 protected:
  // The window's paint handler draws the whole picture anew (it is small), then shows it.
  void paintEvent(QPaintEvent*) override {
    owner_.DrawPicture();
    QPainter p(this);
    p.drawImage(0, 0, owner_.bitmap_);
  }

 private:
  TDigitalDisplayWindow& owner_;
};

TDigitalDisplayWindow::TDigitalDisplayWindow(TDigitalDisplay& block)
    : TOutputBlockWindow(block), display_(block), bitmap_(150, 75, QImage::Format_RGB32) {
  client_ = new TClient(*this);
  setCentralWidget(client_);
  setWindowIcon(DisplayIcon("Z_DIGITALANZEIGE"));
  WindowPaint();
}

void TDigitalDisplayWindow::PrepareFont(QPainter& p) const {
  QFont f("Arial");
  f.setPointSize(18);
  p.setFont(f);
  p.setPen(TQtCanvas::ToQColor(display_.DigitColour()));
  p.setBackground(Qt::black);
}

void TDigitalDisplayWindow::DrawDigits(QPainter& p) {
  PrepareFont(p);
  const QFontMetrics fm(p.font());
  const std::string text = display_.NumberText([&fm](std::string_view s) {
    return fm.horizontalAdvance(QString::fromUtf8(s.data(), static_cast<int>(s.size())));
  });
  p.fillRect(DigitRect, Qt::black);
  p.drawText(DigitRect, Qt::AlignCenter | Qt::TextSingleLine, QString::fromStdString(text));
}

// The three 11 x 25 trend pictures: a red triangle up in the upper quarter, down in the lower
// quarter, or a bar eight rows high in the middle, on black.
void TDigitalDisplayWindow::DrawTrend(QPainter& p, int trend) const {
  const QRect r(11, 14, 11, 25);
  p.fillRect(r, Qt::black);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 0, 0));
  if (trend == 1) {
    const QPoint up[3] = {{16, 14}, {21, 20}, {11, 20}};
    p.drawPolygon(up, 3);
  } else if (trend == 0) {
    p.drawRect(12, 22, 9, 8);
  } else {
    const QPoint down[3] = {{11, 33}, {21, 33}, {16, 38}};
    p.drawPolygon(down, 3);
  }
}

void TDigitalDisplayWindow::WindowPaint() {
  DrawPicture();
  client_->update();
}

void TDigitalDisplayWindow::DrawPicture() {
  QPainter p(&bitmap_);
  // The panel: silver with a black field framed by a two-pixel sunken border.
  p.fillRect(bitmap_.rect(), QColor(192, 192, 192));
  p.fillRect(QRect(QPoint(7, 8), QPoint(142, 46)), QColor(128, 128, 128));
  p.fillRect(QRect(QPoint(9, 10), QPoint(142, 46)), Qt::white);
  p.fillRect(QRect(QPoint(9, 10), QPoint(140, 44)), Qt::black);
  if (display_.TrendOn == 1) DrawTrend(p, display_.Trend == 1 ? 1 : display_.Trend == 0 ? 0 : -1);
  DrawDigits(p);
  QFont small("Arial");
  small.setPointSize(10);
  p.setFont(small);
  p.setPen(Qt::black);
  p.drawText(QRect(QPoint(10, 50), QPoint(140, 70)), Qt::AlignCenter | Qt::TextSingleLine,
             QString::fromStdString(display_.FactorLine()));
}

void TDigitalDisplayWindow::Invalidate() { WindowPaint(); }

void TDigitalDisplayWindow::StepDone() {
  QPainter p(&bitmap_);
  if (display_.DigitsChanged) DrawDigits(p);
  if (display_.TrendOn == 1) DrawTrend(p, display_.Trend);
  p.end();
  client_->update();
}

}  // namespace velix::display::ui
