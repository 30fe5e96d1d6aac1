// The LCD and seven-segment elements: which glyph each cell shows (pixels on a raster canvas
// against the glyph sets), recolouring and its way back, frames, sizes, rows, line and gate.
#include "animation/ElementFactory.h"
#include "animation/Picture.h"
#include "animation/PictureText.h"
#include "animation/elements/display/DigitDisplayGraph.h"
#include "foundation/RunTimeErrors.h"
#include "platform/RasterCanvas.h"
#include "platform/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace velix::anx {
namespace {

// True when the picture shows the glyph unscaled with its top-left corner at (x, y).
bool ShowsGlyph(const TBitmap& picture, int x, int y, const TBitmap& glyph) {
  for (int gy = 0; gy < glyph.Height(); ++gy)
    for (int gx = 0; gx < glyph.Width(); ++gx)
      if (picture.Pixel(x + gx, y + gy) != glyph.Pixel(gx, gy)) return false;
  return true;
}

TEST(DigitDisplay, CellsShowTheGlyphsOfTheText) {
  struct TCase {
    const char* Keyword;
    std::string Input;
    long double I1;
    int32_t Size;
    TGlyphSet Set;
    std::vector<int> Indices;  // glyph table: 0-9, E, -, +, ., *, blank
  };
  const TCase cases[] = {
      {"LCD", "1", 3.14159L, 1, TGlyphSet::LcdNormal, {15, 3, 13, 1}},
      {"LCD", "1", 12345.6L, 1, TGlyphSet::LcdNormal, {1, 2, 3, 4}},  // cut to four cells
      {"LCD", "77", 0, 1, TGlyphSet::LcdNormal, {11, 9, 9, 9}},      // no signal: -99999.0
      {"LCD", "1", -2.5L, 0, TGlyphSet::LcdSmall, {11, 2, 13, 5}},
      {"7SEG", "1", 3.14159L, 1, TGlyphSet::Seg7Normal, {15, 3, 13, 1}},
      {"7SEG", "I1*100", 0.07L, 2, TGlyphSet::Seg7Big, {15, 7, 13, 0}},
  };
  for (const TCase& c : cases) {
    TPicture p;
    p.Values[1] = c.I1;
    auto e = CreateElement(p, c.Keyword);
    auto& g = dynamic_cast<TDigitDisplayGraph&>(*e);
    g.Input = c.Input;
    g.Size = c.Size;
    g.Y = "60";  // room above for the tallest cells
    TBitmap picture(300, 100);
    TRasterCanvas canvas(picture);
    g.Paint(canvas);
    const TBitmap& first = Glyph(c.Set, 0);
    for (int k = 0; k < 4; ++k)
      EXPECT_TRUE(ShowsGlyph(picture, 40 + first.Width() * k, 60 - first.Height(),
                             Glyph(c.Set, c.Indices[static_cast<std::size_t>(k)])))
          << c.Keyword << " " << c.Input << " cell " << k;
  }
}

TEST(DigitDisplay, StretchedSizesAndLimits) {
  TPicture p;
  TSeg7Graph seg(p, p.Values);
  seg.Size = 0;
  TRecordingCanvas canvas;
  seg.Paint(canvas);
  EXPECT_EQ(seg.Size, 1);  // limited at the first use
  seg.Size = 11;
  canvas.Clear();
  seg.Paint(canvas);
  EXPECT_EQ(seg.Size, 10);
  EXPECT_EQ(canvas.Lines()[0], "StretchDraw(40,-180,200,40,bitmap 16x22)");
  TLCDGraph lcd(p, p.Values);
  lcd.Size = -3;
  EXPECT_EQ(lcd.GetBounds(), (TRect{38, 23, 86, 42}));  // 11 x 15 cells, grown by 2
  EXPECT_EQ(lcd.Size, 0);
  lcd.Size = 3;
  canvas.Clear();
  lcd.Paint(canvas);
  EXPECT_EQ(canvas.Lines()[3], "StretchDraw(184,-26,232,40,bitmap 16x22)");
}

TEST(DigitDisplay, RecolouringAndBackRestoresTheGlyphs) {
  TPicture p;
  TLCDGraph lcd(p, p.Values);
  TLCDGraph other(p, p.Values);
  TSeg7Graph seg(p, p.Values);
  EXPECT_EQ(lcd.RGBStroke, "16776960");  // the lit colour of the glyphs
  const TColor cyanLit = RGB(0, 255, 255);
  // Glyph 0 is lit at (11, 8); the blank glyph 15 has an off dot at (2, 2).
  auto check = [](const TDigitDisplayGraph& g, TColor lit, TColor off, const char* what) {
    EXPECT_EQ(g.OwnedGlyph(0).Pixel(11, 8), lit) << what;
    EXPECT_EQ(g.OwnedGlyph(15).Pixel(2, 2), off) << what;
    EXPECT_EQ(g.OwnedGlyph(16 + 15).Pixel(1, 1), off) << what;  // the small set too
    EXPECT_EQ(g.OwnedGlyph(15).Pixel(0, 0), clBlack) << what;
  };
  check(lcd, cyanLit, RGB(0, 128, 128), "as delivered");
  lcd.Recolour(255);
  check(lcd, RGB(255, 0, 0), RGB(127, 0, 0), "red");
  check(other, cyanLit, RGB(0, 128, 128), "the other element keeps its colours");
  lcd.Recolour(16776960);
  check(lcd, cyanLit, RGB(0, 127, 127), "back");
  // With the delivered lit colour back, the off colour looked for is the delivered one again,
  // so the off dots of the way back, (0, 127, 127), keep their colour.
  lcd.Recolour(0);
  check(lcd, clBlack, RGB(0, 127, 127), "black after the way back");
  seg.Recolour(255);
  EXPECT_EQ(seg.OwnedGlyph(0).Pixel(9, 1), RGB(255, 0, 0));
  EXPECT_EQ(seg.OwnedGlyph(1).Pixel(9, 1), RGB(127, 0, 0));  // segment a is off in "1"
  // Painting recolours from RGBStroke.
  seg.RGBStroke = "65280";
  TRecordingCanvas canvas;
  seg.Paint(canvas);
  EXPECT_EQ(seg.LitColour, RGB(0, 255, 0));
}

TEST(DigitDisplay, RecolouringWorksOnTheGlyphsAsTheyStand) {
  // Each colour change replaces the pixels of the present lit colour and of the present off
  // colour (half the lit one, or the delivered off colour while the delivered lit one stands),
  // so a colour that made off dots or the black background equal to one of them carries them
  // along from then on.
  struct TCase {
    const char* What;
    bool SevenSegment;
    std::vector<int32_t> Colours;
    TColor Lit, Off, Background;  // LCD: glyph 0 (11, 8), blank glyph (2, 2) and (0, 0)
  };
  const TColor cyan = RGB(0, 255, 255), red = RGB(255, 0, 0), darkRed = RGB(127, 0, 0);
  const TCase cases[] = {
      {"red and back", false, {255, 16776960}, cyan, RGB(0, 127, 127), clBlack},
      {"black and back: every pixel was black", false, {0, 16776960}, cyan, cyan, cyan},
      {"off dots made black, then red", false, {1, 255}, red, darkRed, darkRed},
      {"seven segments black, then red", true, {0, 255}, red, red, red},
  };
  for (const TCase& c : cases) {
    TPicture p;
    std::unique_ptr<TDigitDisplayGraph> g;
    if (c.SevenSegment)
      g = std::make_unique<TSeg7Graph>(p, p.Values);
    else
      g = std::make_unique<TLCDGraph>(p, p.Values);
    for (int32_t colour : c.Colours) g->Recolour(colour);
    EXPECT_EQ(g->LitColour, c.Lit) << c.What;
    if (c.SevenSegment) {
      EXPECT_EQ(g->OwnedGlyph(0).Pixel(9, 1), c.Lit) << c.What;
      EXPECT_EQ(g->OwnedGlyph(1).Pixel(9, 1), c.Off) << c.What;  // segment a is off in "1"
      EXPECT_EQ(g->OwnedGlyph(16 + 15).Pixel(0, 0), c.Background) << c.What;
    } else {
      EXPECT_EQ(g->OwnedGlyph(0).Pixel(11, 8), c.Lit) << c.What;
      EXPECT_EQ(g->OwnedGlyph(15).Pixel(2, 2), c.Off) << c.What;
      EXPECT_EQ(g->OwnedGlyph(16 + 15).Pixel(1, 1), c.Off) << c.What;  // the small set too
      EXPECT_EQ(g->OwnedGlyph(15).Pixel(0, 0), c.Background) << c.What;
    }
  }
}

TEST(DigitDisplay, FramesBoundsRowsLineAndGate) {
  TPicture p;
  TLCDGraph lcd(p, p.Values);
  lcd.BorderType = 2;
  EXPECT_EQ(lcd.GetBounds(), (TRect{36, 14, 108, 44}));
  TRecordingCanvas canvas;
  lcd.Paint(canvas);
  const std::vector<std::string> frame(canvas.Lines().begin(), canvas.Lines().begin() + 7);
  const std::string grey = " pen=#808080/2/solid/copy";
  EXPECT_EQ(frame, (std::vector<std::string>{
                       "Rectangle(36,14,108,44) pen=#000000/1/solid/copy brush=#000000/solid",
                       "MoveTo(38,42)", "LineTo(106,42) pen=#C0C0C0/2/solid/copy",
                       "LineTo(106,16) pen=#C0C0C0/2/solid/copy", "MoveTo(106,16)",
                       "LineTo(38,16)" + grey, "LineTo(38,42)" + grey}));
  lcd.BorderType = 1;
  lcd.BorderWidth = 3;
  EXPECT_EQ(lcd.GetBounds(), (TRect{34, 12, 110, 46}));

  auto e = CreateElement(p, "7SEG");
  TStringGrid elements, props;
  e->InitPropertyGrid(elements, props, 1, true);
  EXPECT_EQ(props.RowCount, 15);
  EXPECT_EQ(props.Cell(1, 1), "16776960");
  EXPECT_EQ(props.Cell(0, 14), "Size (1-10)");
  props.SetCell(1, 11, "i2/10");
  props.SetCell(1, 14, "2");
  e->TakeProperties(elements, props, 1);
  std::string line;
  e->WriteLine(line);
  EXPECT_EQ(line, "7SEG\t16776960\t16777215\t1\t-1\t0\t0\t\t40\t40\t4\t1\tI2/10\t0\t1\t2");
  props.SetCell(1, 9, "W");
  EXPECT_THROW(e->TakeProperties(elements, props, 1), EConvertError);

  const int saved = PictureFormatNumber();
  for (int format : {356, 357}) {
    PictureFormatNumber() = format;
    TSeg7Graph g(p, p.Values);
    std::string fields = "255\t0\t1\t-1\t0\t0\t\t5\t6\t6\t2\tI3\t2\t2\t12";
    g.ReadLine(fields);
    EXPECT_EQ(g.Size, format > 356 ? 10 : 1) << format;  // read and limited, or the default
    EXPECT_EQ(g.FormatWidth, 6);
    EXPECT_EQ(g.Input, "I3");
  }
  PictureFormatNumber() = 439;
  TLCDGraph g(p, p.Values);
  std::string bad = "255\t0\t1\t-1\t0\t0\t\t5\t6\tsix\t2\tI3\t2\t2\t1";
  EXPECT_THROW(g.ReadLine(bad), EConvertError);
  PictureFormatNumber() = saved;
}

}  // namespace
}  // namespace velix::anx
