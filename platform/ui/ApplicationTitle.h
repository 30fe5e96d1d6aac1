#pragma once
// The application's title (the open system's file) stands after every window's own title: the
// window system is given it when a window's title is set. A new title is therefore handed to
// every window that exists already, so that no display or picture window keeps the title of a
// system opened before.
class QString;

namespace velix::ui {

void SetApplicationTitle(const QString& title);

}  // namespace velix::ui
