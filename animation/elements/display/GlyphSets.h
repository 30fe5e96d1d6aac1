#pragma once
// The glyphs of the dot-matrix and seven-segment displays, drawn from a 5 x 7 dot table and
// segment shapes of our own: black background, lit pixels (0, 255, 255), pixels of dots or
// segments that are off (0, 128, 128). Index by the glyph table "0123456789E-+.* ".
#include "platform/Canvas.h"

#include <string_view>

namespace velix::anx {

inline constexpr std::string_view kGlyphTable = "0123456789E-+.* ";
inline constexpr TColor kGlyphLit = RGB(0, 255, 255);
inline constexpr TColor kGlyphUnlit = RGB(0, 128, 128);

enum class TGlyphSet { LcdNormal, LcdSmall, Seg7Normal, Seg7Big };

// Glyph `index` (0..15) of a set: 16 x 22, 11 x 15, 16 x 22 and 32 x 44 pixels.
const TBitmap& Glyph(TGlyphSet set, int index);

// The glyph of the LCD text for a Windows-1252 character code ("NORMAL_" or "SMALL_" and the
// code): codes 0 to 15 are the glyphs above, then the printable codes 32 to 126 except 36, 64,
// 92, 96, 123 and 125, and 176, 181, 196, 214, 220, 228, 246, 252; null for any other code.
const TBitmap* LcdTextGlyph(int code, bool small);

}  // namespace velix::anx
