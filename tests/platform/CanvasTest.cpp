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

}  // namespace
}  // namespace velix
