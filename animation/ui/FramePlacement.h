#pragma once
// Placing the plug-in's windows by their outer size. A window manager puts its frame around a
// window only after the window's first show; until then the outer size Qt knows is the client
// size, and a place worked out from it leaves the frame partly off the screen.
#include <functional>

class QWidget;

namespace velix::anx {

// Calls `place` now and once more as soon as the window manager has framed `window` (at once
// only where the frame is known already).
void PlaceByOuterSize(QWidget& window, std::function<void()> place);

}  // namespace velix::anx
