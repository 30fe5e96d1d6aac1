#pragma once
// Raising a window through the window manager. A window's own request to come to the front
// (QWidget::raise) is a wish the window manager may turn down, and some do when the window is
// not the active one (focus-stealing prevention), or keep a display window and its open dialog
// together above it. The program's control windows must stay reachable all the same.

class QWidget;

namespace velix::ui {

// Asks the window manager to stack `window` above the others of its layer, as a pager or task
// bar asks on the user's behalf (X11, where the window manager supports the request); false
// where there is no such request to make.
bool RaiseThroughWindowManager(QWidget& window);

}  // namespace velix::ui
