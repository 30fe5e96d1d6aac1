#pragma once
// Whether a mouse button is held down, as the window system knows it now. While the window
// manager carries a window (title-bar drag, its own move gesture) it holds the pointer, and the
// program's own button state shows no button: only the display server can say that the drag
// still goes on.

#include <optional>

namespace velix::ui {

// True or false where the display server can be asked (X11); nothing elsewhere.
std::optional<bool> PointerButtonHeld();

}  // namespace velix::ui
