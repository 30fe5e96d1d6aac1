#include "blocks/display/ui/OutputBlockWindow.h"

#include <algorithm>
#include <limits>

#include <QAbstractButton>
#include <QCloseEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QWindow>
#include <QVBoxLayout>

namespace velix::display::ui {

namespace {
// A stored placement the window system is handed: sizes from 0 up to what a widget may have,
// positions where position plus size (and the frame around it) still fit an int.
constexpr int kMaxPlace = std::numeric_limits<int>::max() - 2 * QWIDGETSIZE_MAX;
int Place(int32_t v) { return std::clamp<int32_t>(v, -kMaxPlace, kMaxPlace); }
int Extent(int32_t v) { return std::clamp<int32_t>(v, 0, QWIDGETSIZE_MAX); }
}  // namespace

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
  if (!w.Minimized) {
    // Restored before it is placed: some window systems leave a minimised window where it was.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    ApplyPlacement();
  } else if (isMinimized()) {
    // Placing a minimised window restores it on X11 (the window system is handed a new geometry
    // as a normal window): it takes its place when it comes back.
    placePending_ = true;
  } else {
    ApplyPlacement();
    setWindowState(windowState() | Qt::WindowMinimized);
  }
  if (!isVisible()) show();
  applying_ = false;
}

void TOutputBlockWindow::ApplyPlacement() {
  const TWindowData& w = block_.Window;
  placePending_ = false;
  if (w.FixedSize) {
    setFixedSize(std::max(100, Extent(w.Width)), Extent(w.Height));
  } else {
    const QSize asked(Extent(w.Width), Extent(w.Height));
    if (asked != size()) {
      formerSize_ = size();
      askedSize_ = asked;
      reasks_ = 0;
    }
    resize(asked);
  }
  const QPoint at(Place(w.Left), Place(w.Top));
  move(at);
  // The window group gives the frame's place, title bar included. Until the window system has
  // framed the window a position places its client area, and a window stored at the top edge
  // would have its title bar above the screen: it is placed again once the frame is known.
  if (windowHandle() == nullptr || windowHandle()->frameMargins().isNull()) PlaceWhenFramed(at);
}

void TOutputBlockWindow::PlaceWhenFramed(QPoint at) {
  placeAt_ = at;
  framingTries_ = 0;
  if (framing_ == nullptr) {
    framing_ = new QTimer(this);
    framing_->setInterval(20);
    QObject::connect(framing_, &QTimer::timeout, this, [this] {
      if (isMinimized()) {
        // Not now (it would restore the window): when it comes back.
        framing_->stop();
        placePending_ = true;
        return;
      }
      const bool framed = windowHandle() != nullptr && !windowHandle()->frameMargins().isNull();
      if (framed) {
        applying_ = true;
        move(placeAt_);
        applying_ = false;
      }
      if (framed || ++framingTries_ >= 150) framing_->stop();  // a window system without frames: 3 s
    });
  }
  framing_->start();
}

void TOutputBlockWindow::StoreWindowData() {
  if (applying_) return;
  TWindowData w = block_.Window;
  // A minimised window keeps the place and size it comes back to; nor is the place taken while a
  // placement waits for the frame (the window stands where it is not meant to).
  const bool placing = placePending_ || (framing_ != nullptr && framing_->isActive());
  // Until the window system has answered a placement's size, the window may show the size it was
  // mapped with: that is not a size the user gave it.
  const bool formerSize = askedSize_.isValid() && size() == formerSize_;
  if (!isMinimized() && !placing) {
    w.Left = pos().x();
    w.Top = pos().y();
    if (!w.FixedSize && !formerSize) {
      w.Width = width();
      w.Height = height();
    }
  }
  w.Minimized = isMinimized();
  block_.WindowChangedByUser(w);
}

void TOutputBlockWindow::WindowSystemSize() {
  if (!askedSize_.isValid()) return;
  if (size() != formerSize_ || reasks_ >= 3) {
    askedSize_ = QSize();  // answered, or given another size (by the user or the window system's bounds)
    return;
  }
  // The window system still tells the size the window was mapped with: the placement's size is
  // asked for again (a few times, so that a window system that keeps its own is not fought).
  ++reasks_;
  QTimer::singleShot(0, this, [this] {
    if (askedSize_.isValid() && size() == formerSize_) resize(askedSize_);
  });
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
  if (event->spontaneous()) WindowSystemSize();
  StoreWindowData();
}

void TOutputBlockWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange) return;
  if (placePending_ && !isMinimized() && !applying_) {
    // Restored from the window system: it goes to the place it was given while minimised.
    applying_ = true;
    ApplyPlacement();
    applying_ = false;
  }
  StoreWindowData();
}

void TOutputBlockWindow::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // A double click that a child control passed on (the empty part of a tool bar, a status bar,
  // a button) is not one on the window.
  for (QWidget* w = childAt(event->position().toPoint()); w != nullptr && w != this; w = w->parentWidget())
    if (qobject_cast<QToolBar*>(w) || qobject_cast<QStatusBar*>(w) || qobject_cast<QAbstractButton*>(w) ||
        qobject_cast<QMenuBar*>(w))
      return;
  block_.GetParameter();
}

TOutputBlockPanel::TOutputBlockPanel(QWidget* owner) : QFrame(owner) {
  setFrameStyle(QFrame::Panel | QFrame::Plain);
  setLineWidth(1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->setSpacing(0);
}

}  // namespace velix::display::ui
