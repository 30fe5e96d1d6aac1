#include <gtest/gtest.h>

#include <limits>

#include "platform/Canvas.h"
#include "platform/RecordingCanvas.h"

namespace velix {
namespace {

TEST(CanvasTest, ColoursAreBgrAndFontHeightFollowsThePixelDensity) {
  EXPECT_EQ(clRed, 0x0000FFu);
  EXPECT_EQ(clNavy, 0x800000u);
  EXPECT_EQ(RGB(0x12, 0x34, 0x56), 0x563412u);
  EXPECT_EQ(GetGValue(clLime), 255);

  TFont font;
  EXPECT_EQ(font.Height(), -11);  // 8 pt at 96 dpi = 10.67 px
  font.SetHeight(-16);
  EXPECT_EQ(font.Size, 12);
  font.PixelsPerInch = 300;
  font.Size = 10;
  EXPECT_EQ(font.Height(), -42);
}

TEST(CanvasTest, FixedTextMetricsOfTheHeadlessCanvases) {
  struct Case {
    int size;
    const char* text;
    int width;
    int height;
  };
  const Case cases[] = {
      {8, "Hallo", 30, 12}, {10, "ÄÖ", 16, 15}, {12, "x", 9, 18}, {1, "abc", 3, 2}, {0, "ab", 2, 1}, {8, "", 0, 12},
  };
  TRecordingCanvas canvas;
  for (const Case& c : cases) {
    canvas.Font.Size = c.size;
    EXPECT_EQ(canvas.TextExtent(c.text), (TPoint{c.width, c.height})) << c.size << " " << c.text;
  }
}

// Fonts far beyond any screen, as a picture or a dialog may store them: the measures are
// formed wide and held at the largest int, never wrapped to a small or negative size, and a
// font height is one pixel where the classic MulDiv overflows.
TEST(CanvasTest, MeasuresOfHugeFontsAreHeldWithinInt) {
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  struct Case {
    int size;
    const char* text;
    int width;
    int height;
  };
  const Case cases[] = {
      {812632256, "x", 609474192, 1218948384},
      {kMax, "ab", kMax, kMax},
      {kMax / 6, "abc", 805306368, 536870912},
      {-5, "abc", 3, 1},
      {kMin, "a", 1, 1},
  };
  TRecordingCanvas canvas;
  for (const Case& c : cases) {
    canvas.Font.Size = c.size;
    EXPECT_EQ(canvas.TextExtent(c.text), (TPoint{c.width, c.height})) << c.size << " " << c.text;
  }
  TFont font;
  for (int size : {1610612736, -1610612736, kMax, kMin}) {
    font.Size = size;
    EXPECT_EQ(font.Height(), 1) << size;
  }
  font.Size = 1000000;
  EXPECT_EQ(font.Height(), -1333333);
}

// The text layout with such a font keeps its rectangle and its lines within int.
TEST(CanvasTest, DrawTextWithAHugeFontKeepsItsRectangleWithinInt) {
  constexpr int kMax = std::numeric_limits<int>::max();
  TRecordingCanvas c;
  c.Brush.Style = bsClear;
  c.Font.Size = kMax;
  TRect calc{100, -100, 100, -100};
  EXPECT_EQ(c.DrawText("zwei\nZeilen", calc, DT_CALCRECT), kMax);
  EXPECT_EQ(calc, (TRect{100, -100, kMax, kMax - 100}));
  TRect box{0, 0, 40, 20};
  c.DrawText("ab", box, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
  TRect lines{-10, 0, 40, 20};
  c.DrawText("a\nb", lines, DT_NOCLIP);  // the second line lies wholly beyond int: not drawn
  EXPECT_EQ(c.Text(),
            "TextRect(0,0,40,20,-2147483607,-2147483627,\"ab\") font=Arial/2147483647/#000000/-/0 brush=#FFFFFF/clear\n"
            "TextRect(-10,0,1610612725,2147483647,-10,0,\"a\") font=Arial/2147483647/#000000/-/0 brush=#FFFFFF/clear");
}

TEST(CanvasTest, RecordsEveryCallWithTheToolsItUses) {
  TRecordingCanvas c;
  c.Brush.Color = clSilver;
  c.FillRect({0, 0, 60, 40});
  c.Pen.Width = 2;
  c.Brush.Style = bsClear;
  c.Rectangle(0, 0, 60, 40);
  c.Pen.Width = 1;
  c.Pen.Mode = pmXor;
  c.Pen.Style = psDot;
  c.MoveTo(0, 12);
  c.LineTo(60, 12);
  c.Font.Style = fsBold | fsItalic;
  c.Font.Orientation = 900;
  c.TextAlign = TA_CENTER | TA_BOTTOM;
  c.TextOut(30, 11, "PT1 \"a\"");
  const TPoint tri[] = {{1, 1}, {5, 1}, {3, 4}};
  c.Brush.Style = bsSolid;
  c.Brush.Color = RGB(0x80, 0xFF, 0xFF);
  c.Polygon(tri);
  c.Pie(0, 0, 20, 20, 20, 10, 10, 0);
  EXPECT_EQ(c.Text(),
            "FillRect(0,0,60,40) brush=#C0C0C0/solid\n"
            "Rectangle(0,0,60,40) pen=#000000/2/solid/copy brush=#C0C0C0/clear\n"
            "MoveTo(0,12)\n"
            "LineTo(60,12) pen=#000000/1/dot/xor\n"
            "TextOut(30,11,\"PT1 \\\"a\\\"\") font=Arial/8/#000000/bi/900 brush=#C0C0C0/clear align=center/bottom\n"
            "Polygon((1,1),(5,1),(3,4)) pen=#000000/1/dot/xor brush=#80FFFF/solid\n"
            "Pie(0,0,20,20,20,10,10,0) pen=#000000/1/dot/xor brush=#80FFFF/solid");
  EXPECT_EQ(c.PenPos, (TPoint{60, 12}));
  c.Clear();
  EXPECT_TRUE(c.Lines().empty());
}

TEST(CanvasTest, DrawTextPlacesLinesThroughTextRect) {
  TRecordingCanvas c;  // Size 8: 6 x 12 per character
  c.Brush.Style = bsClear;
  TRect r{0, 0, 40, 20};
  EXPECT_EQ(c.DrawText("A&&B", r, DT_CENTER | DT_VCENTER | DT_SINGLELINE), 12);
  TRect right{0, 0, 40, 20};
  c.DrawText("&Ende", right, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
  TRect wrap{10, 0, 40, 100};
  EXPECT_EQ(c.DrawText("eins zwei drei", wrap, DT_WORDBREAK), 36);
  TRect tooWide{0, 0, 10, 20};
  c.DrawText("abcdef", tooWide, DT_SINGLELINE);  // clipped to the rectangle
  EXPECT_EQ(c.Text(),
            "TextRect(11,4,29,16,11,4,\"A&B\") font=Arial/8/#000000/-/0 brush=#FFFFFF/clear\n"
            "TextRect(16,8,40,20,16,8,\"Ende\") font=Arial/8/#000000/-/0 brush=#FFFFFF/clear\n"
            "TextRect(10,0,34,12,10,0,\"eins\") font=Arial/8/#000000/-/0 brush=#FFFFFF/clear\n"
            "TextRect(10,12,34,24,10,12,\"zwei\") font=Arial/8/#000000/-/0 brush=#FFFFFF/clear\n"
            "TextRect(10,24,34,36,10,24,\"drei\") font=Arial/8/#000000/-/0 brush=#FFFFFF/clear\n"
            "TextRect(0,0,10,12,0,0,\"abcdef\") font=Arial/8/#000000/-/0 brush=#FFFFFF/clear");

  TRect calc{5, 5, 5, 5};
  EXPECT_EQ(c.DrawText("zwei\r\nZeilen", calc, DT_CALCRECT), 24);
  EXPECT_EQ(calc, (TRect{5, 5, 41, 29}));
  EXPECT_EQ(c.Lines().size(), 6u);  // measuring draws nothing
}

// With DT_EXPANDTABS a tab moves on to the next multiple of eight average character widths from
// the line's start, so the stops shrink and grow with the font; the pieces between tabs are drawn
// apart. Without the flag a tab stays an ordinary character.
TEST(CanvasTest, ExpandedTabsStopEveryEightAverageCharacterWidths) {
  const struct {
    int size;  // the headless canvases: (size * 6 + 4) / 8 pixels per character
    const char* text;
    unsigned flags;
    int width;
  } cases[] = {
      {8, "Abteilung:\tLabor", DT_EXPANDTABS, 96 + 30},  // 10 characters (60 px) -> stop at 96
      {8, "ab\t\tc", DT_EXPANDTABS, 96 + 6},
      {8, "\tx", DT_EXPANDTABS, 48 + 6},
      {8, "Abteilung:\n\tLabor", DT_EXPANDTABS, 48 + 30},  // each line counts from its own start
      {16, "ab\tc", DT_EXPANDTABS, 96 + 12},           // twice the font, twice the stop
      {4, "ab\tc", DT_EXPANDTABS, 24 + 3},
      {8, "ab\tc", 0, 24},
  };
  for (const auto& c : cases) {
    TRecordingCanvas canvas;
    canvas.Font.Size = c.size;
    TRect r{0, 0, 0, 0};
    canvas.DrawText(c.text, r, c.flags | DT_CALCRECT);
    EXPECT_EQ(r.Right, c.width) << c.size << " " << c.text;
  }

  TRecordingCanvas canvas;  // Size 8: 6 x 12 per character, stops every 48 px
  canvas.Brush.Style = bsClear;
  TRect left{10, 0, 200, 40};
  canvas.DrawText("Abteilung:\tLabor\nab\t\tc", left, DT_EXPANDTABS);
  TRect centred{0, 0, 200, 12};
  canvas.DrawText("a\tb", centred, DT_EXPANDTABS | DT_CENTER | DT_SINGLELINE);  // 54 wide
  EXPECT_EQ(canvas.Text(),
            "TextRect(10,0,70,12,10,0,\"Abteilung:\") font=Arial/8/#000000/-/0 brush=#FFFFFF/clear\n"
            "TextRect(106,0,136,12,106,0,\"Labor\") font=Arial/8/#000000/-/0 brush=#FFFFFF/clear\n"
            "TextRect(10,12,22,24,10,12,\"ab\") font=Arial/8/#000000/-/0 brush=#FFFFFF/clear\n"
            "TextRect(106,12,112,24,106,12,\"c\") font=Arial/8/#000000/-/0 brush=#FFFFFF/clear\n"
            "TextRect(73,0,79,12,73,0,\"a\") font=Arial/8/#000000/-/0 brush=#FFFFFF/clear\n"
            "TextRect(121,0,127,12,121,0,\"b\") font=Arial/8/#000000/-/0 brush=#FFFFFF/clear");
}

}  // namespace
}  // namespace velix
