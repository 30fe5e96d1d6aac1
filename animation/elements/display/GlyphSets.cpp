#include "animation/elements/display/GlyphSets.h"

#include <array>

namespace velix::anx {

namespace {

// 5 x 7 dots a glyph, top row first, the leftmost dot the highest bit of five.
constexpr std::array<std::array<unsigned char, 7>, 16> kDots = {{
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E},  // 0
    {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},  // 1
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F},  // 2
    {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},  // 3
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02},  // 4
    {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},  // 5
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E},  // 6
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},  // 7
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E},  // 8
    {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},  // 9
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F},  // E
    {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00},  // -
    {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00},  // +
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C},  // .
    {0x04, 0x15, 0x0E, 0x00, 0x00, 0x00, 0x00},  // * (a small star in the upper rows)
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // blank
}};

// Segments a..g as bits 0..6.
constexpr std::array<unsigned char, 11> kSegments = {
    0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F, 0x79};

TBitmap LcdGlyph(int index, bool small) {
  TBitmap b(small ? 11 : 16, small ? 15 : 22, clBlack);
  const int pitch = small ? 2 : 3, origin = small ? 1 : 2;
  for (int r = 0; r < 7; ++r)
    for (int c = 0; c < 5; ++c) {
      const bool lit = (kDots[index][r] >> (4 - c)) & 1;
      const int x = origin + pitch * c, y = origin + pitch * r;
      if (small) {
        b.SetPixel(x, y, lit ? kGlyphLit : kGlyphUnlit);
      } else if (lit) {
        for (int k = 0; k < 4; ++k) b.SetPixel(x + k % 2, y + k / 2, kGlyphLit);
      } else {  // an off dot: two diagonal pixels of the four
        b.SetPixel(x, y, kGlyphUnlit);
        b.SetPixel(x + 1, y + 1, kGlyphUnlit);
      }
    }
  return b;
}

// A segment as a box of the upright 16 x 22 cell; the glyph leans right by one pixel every
// eight rows above the bottom.
struct TBox {
  int X0, Y0, X1, Y1;
};
constexpr std::array<TBox, 7> kSegmentBoxes = {{{4, 1, 11, 2},    {12, 3, 13, 9},
                                                {12, 12, 13, 18}, {4, 19, 11, 20},
                                                {2, 12, 3, 18},   {2, 3, 3, 9},
                                                {4, 10, 11, 11}}};

void PaintBox(TBitmap& b, const TBox& box, TColor c) {
  for (int y = box.Y0; y <= box.Y1; ++y)
    for (int x = box.X0; x <= box.X1; ++x) b.SetPixel(x + (21 - y) / 8, y, c);
}

TBitmap Seg7Glyph(int index) {
  TBitmap b(16, 22, clBlack);
  if (index <= 10) {  // digits and "E" show their off segments too
    for (int s = 0; s < 7; ++s)
      PaintBox(b, kSegmentBoxes[s], (kSegments[index] >> s) & 1 ? kGlyphLit : kGlyphUnlit);
  } else if (index == 11) {
    PaintBox(b, kSegmentBoxes[6], kGlyphLit);
  } else if (index == 12) {
    PaintBox(b, kSegmentBoxes[6], kGlyphLit);
    PaintBox(b, {7, 7, 8, 14}, kGlyphLit);
  } else if (index == 13) {
    PaintBox(b, {14, 19, 15, 20}, kGlyphLit);
  } else if (index == 14) {
    PaintBox(b, {7, 3, 8, 7}, kGlyphLit);
    PaintBox(b, {5, 5, 10, 5}, kGlyphLit);
  }
  return b;
}

TBitmap Doubled(const TBitmap& g) {
  TBitmap b(g.Width() * 2, g.Height() * 2, clBlack);
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) b.SetPixel(x, y, g.Pixel(x / 2, y / 2));
  return b;
}

}  // namespace

const TBitmap& Glyph(TGlyphSet set, int index) {
  static const std::array<std::array<TBitmap, 16>, 4> sets = [] {
    std::array<std::array<TBitmap, 16>, 4> s;
    for (int i = 0; i < 16; ++i) {
      s[0][i] = LcdGlyph(i, false);
      s[1][i] = LcdGlyph(i, true);
      s[2][i] = Seg7Glyph(i);
      s[3][i] = Doubled(s[2][i]);
    }
    return s;
  }();
  return sets[static_cast<int>(set)][static_cast<std::size_t>(index & 15)];
}

}  // namespace velix::anx
