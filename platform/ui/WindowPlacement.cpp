#include "platform/ui/WindowPlacement.h"

#include <QApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace velix::ui {

namespace {

QScreen* ScreenOf(const QWidget& window) {
  return window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
}

// Centres the window's frame on `area`, then moves it as little as needed to lie on `screen`
// (the top left corner wins where the window is larger than the screen, so its title bar and
// menu stay reachable).
void CentreOn(QWidget& window, const QRect& area, const QRect& screen) {
  // The layout may still grow the window to what its controls need.
  if (QLayout* layout = window.layout()) layout->activate();
  const QSize size = window.frameGeometry().size();
  QPoint topLeft = area.center() - QPoint(size.width() / 2, size.height() / 2);
  if (screen.isValid()) {
    topLeft.setX(std::max(std::min(topLeft.x(), screen.right() + 1 - size.width()), screen.left()));
    topLeft.setY(std::max(std::min(topLeft.y(), screen.bottom() + 1 - size.height()), screen.top()));
  }
  window.move(topLeft);
}

}  // namespace

QWidget* MainFormWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->windowTitle().left(254).contains(QStringLiteral("VELIX")) &&
        w->objectName().left(254).contains(QStringLiteral("TMainForm")))
      return w;
  return nullptr;
}

void CentreOnMainForm(QWidget& window) {
  QWidget* main = MainFormWindow();
  if (main == nullptr || !main->isVisible() || main->isMinimized()) return CentreOnScreen(window);
  QScreen* screen = main->screen() != nullptr ? main->screen() : ScreenOf(window);
  CentreOn(window, main->frameGeometry(), screen != nullptr ? screen->availableGeometry() : QRect());
}

void CentreOnScreen(QWidget& window) {
  if (QScreen* screen = ScreenOf(window)) CentreOn(window, screen->availableGeometry(), screen->availableGeometry());
}

}  // namespace velix::ui
