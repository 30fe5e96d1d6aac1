// The pin tool-tip window on the screen.
#include "shell/ui/ToolTipWindow.h"

#include <QCursor>
#include <QFontMetrics>
#include <QPainter>
#include <QToolTip>

namespace velix::ui {

TToolTipWindow::TToolTipWindow(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput) {
  setWindowTitle("VeToolTipWnd");
  setAttribute(Qt::WA_ShowWithoutActivating);
  // The window sits below the pointer and follows it: a click or a move there belongs to the
  // canvas beneath. The window system passes them through (the flag above); Qt too.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  setFont(QToolTip::font());
}

TPoint TToolTipWindow::TextExtent(const std::string& text) {
  const QFontMetrics fm(font());
  return {fm.horizontalAdvance(QString::fromStdString(text)), fm.height()};
}

void TToolTipWindow::SetSize(int width, int height) { setFixedSize(width, height); }

void TToolTipWindow::PaintText(const std::string& text) {
  text_ = QString::fromStdString(text);
  update();
}

TPoint TToolTipWindow::CursorPos() {
  const QPoint p = QCursor::pos();
  return {p.x(), p.y()};
}

void TToolTipWindow::MoveTo(TPoint screen) { move(screen.X, screen.Y); }

void TToolTipWindow::ShowNoActivate() {
  if (!isVisible()) show();
}

void TToolTipWindow::Hide() {
  if (isVisible()) hide();
}

void TToolTipWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette& pal = QToolTip::palette();
  painter.fillRect(rect(), pal.color(QPalette::ToolTipText));
  // The rectangle (1, 1, width - 2, height - 2), right and bottom exclusive, in the brush.
  painter.fillRect(QRect(QPoint(1, 1), QPoint(width() - 3, height() - 3)), pal.color(QPalette::ToolTipBase));
  painter.setPen(pal.color(QPalette::ToolTipText));
  const QFontMetrics fm(font());
  painter.drawText(2, 3 + fm.ascent(), text_);
}

}  // namespace velix::ui
