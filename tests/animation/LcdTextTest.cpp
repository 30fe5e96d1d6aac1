// The LCD text element: cells by character code (missing glyphs as "*"), recolouring of the
// loaded glyphs, sizes, frame and bounds, and a format that takes no real.
#include "animation/ElementFactory.h"
#include "animation/Picture.h"
#include "animation/elements/display/GlyphSets.h"
#include "animation/elements/display/LcdTextGraph.h"
#include "platform/RasterCanvas.h"
#include "platform/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velix::anx {
namespace {

bool ShowsGlyph(const TBitmap& picture, int x, int y, const TBitmap& glyph) {
  for (int gy = 0; gy < glyph.Height(); ++gy)
    for (int gx = 0; gx < glyph.Width(); ++gx)
      if (picture.Pixel(x + gx, y + gy) != glyph.Pixel(gx, gy)) return false;
  return true;
}

TEST(LcdText, CellsShowTheGlyphOfEachCharacterCode) {
  struct TCase {
    std::string Format;
    long double I1;
    int32_t Size;
    std::vector<int> Codes;  // Windows-1252 codes of the cells, in order
  };
  const TCase cases[] = {
      {"%4.1f", 2.5L, 1, {32, 50, 46, 53}},        // " 2.5"
      {"$%3.0f", 7, 1, {42, 32, 32, 55}},          // "$" has no glyph: the "*" glyph
      {"%2.0f°C", 21.4L, 0, {50, 49, 176, 67}},    // degree sign from the UTF-8 format
      {"Öl %1.0f", 3, 1, {214, 108, 32, 51}},
      {"%d", 1, 1, {42, 42, 42}},                  // no text for a real: "***"
  };
  for (const TCase& c : cases) {
    TPicture p;
    p.Values[1] = c.I1;
    TLCDTextGraph g(p, p.Values);
    g.Format = c.Format;
    g.Size = c.Size;
    g.Y = "40";
    TBitmap picture(200, 60);
    TRasterCanvas canvas(picture);
    g.Paint(canvas);
    EXPECT_EQ(g.DisplayText().size(), c.Codes.size()) << c.Format;
    const bool small = c.Size == 0;
    const int w = small ? 11 : 16, h = small ? 15 : 22;
    for (std::size_t k = 0; k < c.Codes.size(); ++k) {
      const TBitmap* glyph = LcdTextGlyph(c.Codes[k], small);
      ASSERT_NE(glyph, nullptr) << c.Codes[k];
      EXPECT_TRUE(ShowsGlyph(picture, 40 + w * static_cast<int>(k), 40 - h, *glyph))
          << c.Format << " cell " << k;
    }
  }
}

TEST(LcdText, GlyphCodesPresentAndMissing) {
  for (int code : {36, 64, 92, 96, 123, 125, 127, 200, 255}) EXPECT_EQ(LcdTextGlyph(code, false), nullptr) << code;
  int present = 0;
  for (int code = 16; code < 256; ++code) present += LcdTextGlyph(code, true) != nullptr;
  EXPECT_EQ(present, 95 - 6 + 8);
  // Codes 0 to 15 are the number display's glyphs; every glyph shows all 35 dots.
  EXPECT_EQ(LcdTextGlyph(3, false), &Glyph(TGlyphSet::LcdNormal, 3));
  const TBitmap& a = *LcdTextGlyph('A', false);
  int dots = 0;
  for (int r = 0; r < 7; ++r)
    for (int c = 0; c < 5; ++c) dots += a.Pixel(2 + 3 * c, 2 + 3 * r) != clBlack;
  EXPECT_EQ(dots, 35);
}

TEST(LcdText, RecolouringTakesLitThenOffColour) {
  const TBitmap& glyph = *LcdTextGlyph('8', false);
  struct TCase {
    TColor Stroke, Lit, Off;
  };
  const TCase cases[] = {
      {RGB(255, 0, 0), RGB(255, 0, 0), RGB(127, 0, 0)},
      // The off colour itself: lit dots take it and then, being off-coloured, its half.
      {RGB(0, 128, 128), RGB(0, 64, 64), RGB(0, 64, 64)},
      {clBlack, clBlack, clBlack},
  };
  // (2,2) is the top-left dot of "8" (off), (5,2) its second dot (lit).
  ASSERT_EQ(glyph.Pixel(5, 2), kGlyphLit);
  ASSERT_EQ(glyph.Pixel(2, 2), kGlyphUnlit);
  for (const TCase& c : cases) {
    const TBitmap g = RecolouredLcdGlyph(glyph, c.Stroke);
    EXPECT_EQ(g.Pixel(5, 2), c.Lit) << c.Stroke;
    EXPECT_EQ(g.Pixel(2, 2), c.Off) << c.Stroke;
    EXPECT_EQ(g.Pixel(0, 0), clBlack);
  }
}

TEST(LcdText, SizesFrameAndBounds) {
  TPicture p;
  p.Values[1] = 2.5L;
  TLCDTextGraph g(p, p.Values);
  struct TCase {
    int32_t Size, BorderType, BorderWidth;
    TRect Bounds;
    const char* First;  // the first drawing call
  };
  const TCase cases[] = {
      {1, 2, 1, {36, 14, 108, 44}, "Rectangle(36,14,108,44)"},  // grown by 4
      {1, 1, 1, {38, 16, 106, 42}, "Rectangle(38,16,106,42)"},  // grown by 2
      {0, 0, 3, {34, 19, 90, 46}, "Draw(40,25,bitmap 11x15)"},
      {3, 0, 1, {38, -28, 234, 42}, "StretchDraw(40,-26,88,40,bitmap 16x22)"},
      {12, 0, 1, {38, -182, 682, 42}, "StretchDraw(40,-180,200,40,bitmap 16x22)"},  // 10
  };
  for (const TCase& c : cases) {
    g.Size = c.Size;
    g.BorderType = c.BorderType;
    g.BorderWidth = c.BorderWidth;
    EXPECT_EQ(g.GetBounds(), c.Bounds) << c.Size << " " << c.BorderType;
    TRecordingCanvas canvas;
    g.Paint(canvas);
    ASSERT_FALSE(canvas.Lines().empty());
    EXPECT_EQ(canvas.Lines()[0].substr(0, std::string(c.First).size()), c.First) << c.Size;
  }
  // Negative sizes become 0 when used.
  g.Size = -4;
  g.GetBounds();
  EXPECT_EQ(g.Size, 0);
}

}  // namespace
}  // namespace velix::anx
