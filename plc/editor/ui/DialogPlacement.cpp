/*
 * Centres dialogs on the host program's main window when one is found among the top-level widgets.
 * Otherwise it centres them on the available area of the window's screen.
 */
#include "plc/editor/ui/DialogPlacement.h"

#include <QApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

namespace velix::plc::editor {

namespace {
void CentreOn(QWidget& window, const QRect& area) {
  // The layout may still grow the window to what its controls need.
  if (QLayout* layout = window.layout()) layout->activate();
  const QSize size = window.frameGeometry().size();
  // The frame size is used so the whole visible window is centred. For example, centre (960,540)
  // and a 400x300 frame give top-left (760,390).
  window.move(area.center() - QPoint(size.width() / 2, size.height() / 2));
}
}  // namespace

QWidget* HostMainWindow() {
  // Only the first 254 characters of the title and object name are searched.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->windowTitle().left(254).contains(QStringLiteral("VELIX")) &&
        w->objectName().left(254).contains(QStringLiteral("TMainForm")))
      return w;
  return nullptr;
}

void CentreOnMainForm(QWidget& window) {
  if (QWidget* host = HostMainWindow()) CentreOn(window, host->frameGeometry());
  else CentreOnScreen(window);
}

void CentreOnScreen(QWidget& window) {
  // The primary screen is used when the window has no screen yet. Without any screen, the window
  // stays where it is.
  QScreen* screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
  if (screen != nullptr) CentreOn(window, screen->availableGeometry());
}

}  // namespace velix::plc::editor
