#include "platform/ui/ApplicationTitle.h"

#include <QGuiApplication>
#include <QWindow>

namespace velix::ui {

void SetApplicationTitle(const QString& title) {
  if (QGuiApplication::applicationDisplayName() == title) return;
  QGuiApplication::setApplicationDisplayName(title);
  // Setting a window's title again, even unchanged, makes the platform compose it anew with the
  // new application title.
  for (QWindow* window : QGuiApplication::topLevelWindows())
    if (window->handle() != nullptr) window->setTitle(window->title());
}

}  // namespace velix::ui
