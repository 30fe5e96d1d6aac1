#pragma once
// The window manager's own window placed from, and taken into, the edges a host record stores.
#include "animation/Picture.h"

class QWidget;

namespace velix::anx {

// Gives the window the stored left and top and the size right - left by bottom - top. A record
// may hold any edges: the place is applied only when both sizes fit an int and the window, at
// the size it really takes (its minimum and maximum bound it), still ends inside the int range
// from that left and top; otherwise the window keeps its place and size. False when left as is.
bool ApplyManagerPlacement(QWidget& window, const TManagerPlacement& placement);

// The window's left, top, right and bottom edges; an edge beyond the int range is written as the
// last int, so the record holds edges its reader takes.
void TakeManagerEdges(const QWidget& window, TManagerPlacement& placement);

}  // namespace velix::anx
