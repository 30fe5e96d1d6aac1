#include "blocks/display/ui/OutputBlockWindow.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace velix::display::ui {

TOutputBlockWindow::TOutputBlockWindow(TOutputBlock& block) : block_(block) {
  Qt::WindowFlags flags = Qt::Window | Qt::WindowStaysOnTopHint;
  if (block.Window.FixedSize)
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  setWindowFlags(flags);
  QFont f("MS Sans Serif");
  f.setPixelSize(11);
  setFont(f);
}

void TOutputBlockWindow::WindowDataChanged() {
  const TWindowData& w = block_.Window;
  applying_ = true;
  setWindowTitle(QString::fromStdString(w.Caption));
  if (w.FixedSize) {
    setFixedSize(std::max(100, w.Width), w.Height);
  } else {
    resize(w.Width, w.Height);
  }
  move(w.Left, w.Top);
  setWindowState(w.Minimized ? (windowState() | Qt::WindowMinimized) : (windowState() & ~Qt::WindowMinimized));
  if (!isVisible()) show();
  applying_ = false;
}

void TOutputBlockWindow::StoreWindowData() {
  if (applying_) return;
  TWindowData w = block_.Window;
  w.Left = pos().x();
  w.Top = pos().y();
  if (!w.FixedSize) {
    w.Width = width();
    w.Height = height();
  }
  w.Minimized = isMinimized();
  block_.WindowChangedByUser(w);
}

void TOutputBlockWindow::closeEvent(QCloseEvent* event) {
  // Closing only minimises: the block and its data stay.
  event->ignore();
  showMinimized();
  StoreWindowData();
}

void TOutputBlockWindow::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  StoreWindowData();
}

void TOutputBlockWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  StoreWindowData();
}

void TOutputBlockWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) StoreWindowData();
}

void TOutputBlockWindow::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) block_.GetParameter();
}

TOutputBlockPanel::TOutputBlockPanel(QWidget* owner) : QFrame(owner) {
  setFrameStyle(QFrame::Panel | QFrame::Plain);
  setLineWidth(1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->setSpacing(0);
}

}  // namespace velix::display::ui
