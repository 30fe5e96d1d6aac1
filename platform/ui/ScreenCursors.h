#pragma once
// Screen cursors by number, registered once by the main window at start-up and shown by any
// window that asks for one of them (the time plot's measuring drag uses number 6).
#include <QCursor>

namespace velix::ui {

void RegisterScreenCursor(int number, const QCursor& cursor);
// The registered cursor; the arrow when nothing is registered under that number.
QCursor ScreenCursor(int number);
// Registers the program's own cursors (number 6: "MEASURE", a double arrow across a line).
void RegisterProgramCursors();

}  // namespace velix::ui
