#include "shell/ui/ColourPanel.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

#include "shell/MainForm.h"

namespace velix::ui {

namespace {

QColor ToQColor(TColor c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

int MouseButtonOf(Qt::MouseButton b) {
  return b == Qt::RightButton ? shell::kMouseRight : b == Qt::MiddleButton ? shell::kMouseMiddle : shell::kMouseLeft;
}

// A 16 x 16 picture whose pixel (5, 5) is the colour, framed grey.
QIcon ColourIcon(TColor c) {
  QPixmap pm(16, 16);
  pm.fill(ToQColor(c));
  QPainter p(&pm);
  p.setPen(QColor(128, 128, 128));
  p.drawRect(0, 0, 15, 15);
  return QIcon(pm);
}

QMouseEvent LeftButtonEvent(QEvent::Type type, const QMouseEvent& from) {
  const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
  return QMouseEvent(type, from.position(), from.scenePosition(), from.globalPosition(), Qt::LeftButton, held,
                     from.modifiers());
}

}  // namespace

TColourPaintBox::TColourPaintBox(TMainForm& form, QWidget* parent) : QWidget(parent), form_(form) {
  setFixedSize(24, 22);
}

void TColourPaintBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect r = rect();
  p.fillRect(r, ToQColor(form_.NewConnectionColour));
  p.setPen(QColor(128, 128, 128));  // up the left edge and along the top
  p.drawLine(r.bottomLeft(), r.topLeft());
  p.drawLine(r.topLeft(), r.topRight());
  p.setPen(Qt::white);  // down the right edge and along the bottom
  p.drawLine(r.topRight(), r.bottomRight());
  p.drawLine(r.bottomRight(), r.bottomLeft());
}

TColourButton::TColourButton(TMainForm& form, int number, QWidget* parent)
    : QToolButton(parent), form_(form), number_(number) {
  setIcon(ColourIcon(shell::ColourButtonColour(number)));
  setIconSize(QSize(16, 16));
  setAutoRaise(true);
  // The right button clicks the button too (see mousePressEvent): no context menu may take the
  // mouse between its press and its release.
  setContextMenuPolicy(Qt::PreventContextMenu);
}

void TColourButton::mousePressEvent(QMouseEvent* event) {
  if (shell::ColorButtonDown(form_, MouseButtonOf(event->button()))) {
    // The right button presses the button as the left one would; its release clicks it.
    QMouseEvent left = LeftButtonEvent(QEvent::MouseButtonPress, *event);
    mousePressEvent(&left);
    return;
  }
  QToolButton::mousePressEvent(event);
}

void TColourButton::mouseReleaseEvent(QMouseEvent* event) {
  if (shell::ColorButtonUp(form_, MouseButtonOf(event->button()))) {
    QMouseEvent left = LeftButtonEvent(QEvent::MouseButtonRelease, *event);
    QToolButton::mouseReleaseEvent(&left);
    return;
  }
  QToolButton::mouseReleaseEvent(event);
}

TColourPanel::TColourPanel(TMainForm& form, QWidget* parent) : QToolBar(parent), form_(form) {
  setObjectName("ColorPanel");
  setWindowTitle("Farbtoolbar");
  setMovable(false);
  ColorPaintbox = new TColourPaintBox(form, this);
  addWidget(ColorPaintbox);
  addSeparator();
  for (int k = 1; k <= shell::kColourButtons; ++k) {
    auto* b = new TColourButton(form, k, this);
    buttons_[static_cast<size_t>(k - 1)] = b;
    addWidget(b);
    connect(b, &QToolButton::clicked, this, [this, k] { ColorButtonClick(k); });
  }
}

TColourButton* TColourPanel::Button(int number) const {
  if (number < 1 || number > shell::kColourButtons) return nullptr;
  return buttons_[static_cast<size_t>(number - 1)];
}

void TColourPanel::ColorButtonClick(int number) {
  const shell::TColourClickResult r = shell::ColorButtonClick(form_, number);
  if (r.ConnectionColourChanged) ColorPaintbox->update();
}

}  // namespace velix::ui
