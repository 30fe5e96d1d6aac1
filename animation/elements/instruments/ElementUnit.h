#pragma once
// What every picture element shares and the plug-in builds once when it is loaded: the
// variable name table, the ten flow patterns and the two LED faces. Read-only afterwards.
#include "platform/Canvas.h"

namespace velix::anx {

inline constexpr int kLedFaceSize = 18;
// The colour of the faces' lower-left pixel, which is not drawn.
inline constexpr TColor kLedTransparent = 0xFFA0FF;
// The body colour the LED elements flood-fill with their state colour.
inline constexpr TColor kLedBody = 0x0000FF;

// Builds the name table, the patterns and the faces. Later calls rebuild nothing.
void InitElementUnit();
// Releases the faces and clears the last property-check message. Unloading the module frees
// them as well (they are static data of the module).
void DoneElementUnit();
bool ElementUnitReady();

// The round face (keyword "LED") and the rectangular one (every other LED keyword), marked
// transparent. Made on first use when the unit was not initialised.
const TBitmap& LEDBitmap();
const TBitmap& RectLEDBitmap();

}  // namespace velix::anx
