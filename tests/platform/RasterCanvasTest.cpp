#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "platform/RasterCanvas.h"
#include "platform/RecordingCanvas.h"

namespace velix {
namespace {

// Rows of the bitmap as characters: '.' white, '#' black, 'r' red, 's' silver, '?' other.
std::string Picture(const TBitmap& b) {
  std::string out;
  for (int y = 0; y < b.Height(); ++y) {
    for (int x = 0; x < b.Width(); ++x) {
      const TColor c = b.Pixel(x, y);
      out += c == clWhite ? '.' : c == clBlack ? '#' : c == clRed ? 'r' : c == clSilver ? 's' : '?';
    }
    out += '\n';
  }
  return out;
}

TEST(RasterCanvasTest, ShapesExcludeTheirRightAndBottomEdge) {
  TBitmap bmp(8, 6);
  TRasterCanvas c(bmp);
  c.Brush.Color = clRed;
  c.Rectangle(TRect{1, 1, 6, 5});
  c.MoveTo(0, 0);
  c.LineTo(7, 0);  // the end pixel (7, 0) stays white
  EXPECT_EQ(Picture(bmp),
            "#######.\n"
            ".#####..\n"
            ".#rrr#..\n"
            ".#rrr#..\n"
            ".#####..\n"
            "........\n");
  c.Brush.Color = clSilver;
  c.FillRect({6, 1, 8, 3});
  c.FrameRect({0, 5, 8, 6});  // a frame one row high is that row
  EXPECT_EQ(Picture(bmp),
            "#######.\n"
            ".#####ss\n"
            ".#rrr#ss\n"
            ".#rrr#..\n"
            ".#####..\n"
            "ssssssss\n");
}

TEST(RasterCanvasTest, EllipseFillsItsBoxSymmetrically) {
  TBitmap bmp(11, 8);
  TRasterCanvas c(bmp);
  c.Brush.Color = clRed;
  c.Ellipse(TRect{0, 0, 10, 7});
  EXPECT_EQ(Picture(bmp),
            "..######...\n"
            ".#rrrrrr#..\n"
            "#rrrrrrrr#.\n"
            "#rrrrrrrr#.\n"
            "#rrrrrrrr#.\n"
            ".#rrrrrr#..\n"
            "..######...\n"
            "...........\n");
}

TEST(RasterCanvasTest, PolygonIncludesItsOutlineAndPolylineLeavesItsLastPixel) {
  TBitmap bmp(7, 6);
  TRasterCanvas c(bmp);
  c.Brush.Color = clRed;
  const TPoint box[] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
  c.Polygon(box);
  EXPECT_EQ(Picture(bmp),
            ".......\n"
            ".#####.\n"
            ".#rrr#.\n"
            ".#rrr#.\n"
            ".#####.\n"
            ".......\n");
  TBitmap line(6, 3);
  TRasterCanvas l(line);
  const TPoint zig[] = {{0, 0}, {3, 0}, {3, 2}, {5, 2}};
  l.Polyline(zig);
  EXPECT_EQ(Picture(line),
            "####..\n"
            "...#..\n"
            "...##.\n");
}

TEST(RasterCanvasTest, ArcsRunCounterClockwiseFromStartToEnd) {
  struct Probe {
    int x, y;
    TColor pie, chord, arc;
  };
  // Box 0..20, start radial towards (20, 10) = 0 degrees, end towards (10, 0) = 90 degrees:
  // the upper right quarter.
  const Probe probes[] = {
      {13, 7, clRed, clWhite, clWhite},    // inside the quarter, on the centre's side of the chord
      {16, 3, clRed, clRed, clWhite},      // between the chord and the arc
      {5, 5, clWhite, clWhite, clWhite},   // upper left quarter
      {15, 15, clWhite, clWhite, clWhite}, // lower right quarter
      {19, 9, clBlack, clBlack, clBlack},  // on the arc near its start
      {5, 1, clWhite, clWhite, clWhite},   // on the ellipse, outside the sweep
  };
  for (int kind = 0; kind < 3; ++kind) {
    TBitmap bmp(20, 20);
    TRasterCanvas c(bmp);
    c.Brush.Color = clRed;
    if (kind == 0) c.Pie(0, 0, 20, 20, 20, 10, 10, 0);
    if (kind == 1) c.Chord(0, 0, 20, 20, 20, 10, 10, 0);
    if (kind == 2) c.Arc(0, 0, 20, 20, 20, 10, 10, 0);
    for (const Probe& p : probes) {
      const TColor expected = kind == 0 ? p.pie : kind == 1 ? p.chord : p.arc;
      EXPECT_EQ(bmp.Pixel(p.x, p.y), expected) << "kind " << kind << " at " << p.x << "," << p.y;
    }
  }
  // Swapping start and end takes the other three quarters.
  TBitmap bmp(20, 20);
  TRasterCanvas c(bmp);
  c.Brush.Color = clRed;
  c.Pie(0, 0, 20, 20, 10, 0, 20, 10);
  EXPECT_EQ(bmp.Pixel(15, 5), clWhite);
  EXPECT_EQ(bmp.Pixel(5, 5), clRed);
  EXPECT_EQ(bmp.Pixel(15, 15), clRed);
}

TEST(RasterCanvasTest, XorDrawingTwiceRestoresEveryPixel) {
  TBitmap bmp(40, 30);
  TRasterCanvas c(bmp);
  c.Brush.Color = clSilver;
  c.FillRect({5, 5, 30, 20});
  const TBitmap before = bmp;
  const TPoint poly[] = {{2, 2}, {35, 8}, {20, 28}, {3, 25}};
  auto scene = [&] {
    c.Pen.Mode = pmXor;
    c.Pen.Color = clRed;
    c.Brush.Color = RGB(10, 200, 30);
    c.Rectangle(1, 1, 20, 15);
    c.Ellipse(10, 5, 38, 29);
    c.Polygon(poly);
    c.Pen.Width = 3;
    c.MoveTo(0, 29);
    c.LineTo(39, 0);
    c.Pen.Width = 1;
    c.Pie(0, 0, 30, 30, 30, 15, 15, 0);
    c.DrawFocusRect({3, 3, 33, 22});
    c.InvertRect({0, 0, 7, 7});
    auto pattern = std::make_shared<TBitmap>(8, 8, clBlack);
    pattern->SetPixel(1, 1, clWhite);
    c.Brush.Bitmap = pattern;
    c.PatInvert({4, 4, 24, 24});
    c.Brush.Bitmap = nullptr;
  };
  scene();
  EXPECT_NE(bmp, before);
  EXPECT_EQ(bmp.Pixel(0, 0), clBlack);  // inverted white
  // (9, 9): silver, inside the rectangle and the polygon (brush twice), on the pattern's white pixel.
  EXPECT_EQ(bmp.Pixel(9, 9), clSilver ^ RGB(10, 200, 30) ^ RGB(10, 200, 30) ^ clWhite);
  EXPECT_EQ(bmp.Pixel(9, 10), clSilver);  // the same without the white pattern pixel
  scene();
  EXPECT_EQ(bmp, before);
}

TEST(RasterCanvasTest, PenModesCombineWithThePixelsBelow) {
  struct Case {
    TPenMode mode;
    TColor expected;  // pen 0x00FF0F over pixel 0x0F0FF0
  };
  const Case cases[] = {{pmCopy, 0x00FF0F}, {pmXor, 0x0FF0FF}, {pmNotXor, 0xF00F00}, {pmNot, 0xF0F00F},
                        {pmMask, 0x000F00}, {pmMerge, 0x0FFFFF}, {pmNop, 0x0F0FF0},  {pmBlack, 0x000000},
                        {pmWhite, 0xFFFFFF}, {pmNotCopy, 0xFF00F0}, {pmMaskPenNot, 0x00F00F}};
  for (const Case& k : cases) {
    TBitmap bmp(3, 1, 0x0F0FF0);
    TRasterCanvas c(bmp);
    c.Pen.Color = 0x00FF0F;
    c.Pen.Mode = k.mode;
    c.MoveTo(0, 0);
    c.LineTo(2, 0);
    EXPECT_EQ(bmp.Pixel(1, 0), k.expected) << int(k.mode);
    EXPECT_EQ(bmp.Pixel(2, 0), 0x0F0FF0u);
  }
}

TEST(RasterCanvasTest, FloodFillStaysInFourConnectedRegions) {
  TBitmap bmp(8, 8);
  TRasterCanvas c(bmp);
  c.MoveTo(0, 7);
  c.LineTo(8, -1);  // a diagonal: 4-connected fills do not pass it
  c.Brush.Color = clRed;
  c.FloodFill(0, 0, clWhite, fsSurface);
  EXPECT_EQ(Picture(bmp),
            "rrrrrrr#\n"
            "rrrrrr#.\n"
            "rrrrr#..\n"
            "rrrr#...\n"
            "rrr#....\n"
            "rr#.....\n"
            "r#......\n"
            "#.......\n");
  c.Brush.Color = clSilver;
  c.FloodFill(7, 7, clBlack, fsBorder);  // everything up to the black border
  EXPECT_EQ(bmp.Pixel(7, 1), clSilver);
  EXPECT_EQ(bmp.Pixel(0, 0), clRed);
  c.FloodFill(0, 0, clWhite, fsSurface);  // the seed is not white: nothing happens
  EXPECT_EQ(bmp.Pixel(0, 0), clRed);
  c.FloodFill(-1, 0, clRed, fsSurface);   // outside: nothing happens
  EXPECT_EQ(c.GetPixel(-1, 0), CLR_INVALID);
}

TEST(RasterCanvasTest, DashesHatchesAndBackgroundFollowTheBrushStyle) {
  TBitmap bmp(14, 2);
  TRasterCanvas c(bmp);
  c.Pen.Style = psDot;
  c.Brush.Style = bsClear;  // transparent background: gaps keep what is below
  c.MoveTo(0, 0);
  c.LineTo(14, 0);
  c.Brush.Style = bsSolid;  // opaque background: gaps take the brush colour
  c.Brush.Color = clRed;
  c.MoveTo(0, 1);
  c.LineTo(14, 1);
  EXPECT_EQ(Picture(bmp),
            "###...###...##\n"
            "###rrr###rrr##\n");

  TBitmap hatch(8, 3);
  TRasterCanvas h(hatch);
  h.Brush.Style = bsVertical;
  h.Brush.Color = clBlack;
  h.BrushOrigin = {2, 0};
  h.FillRect({0, 0, 8, 3});
  EXPECT_EQ(Picture(hatch), "..#.....\n..#.....\n..#.....\n");
}

TEST(RasterCanvasTest, TextIsDrawnAsCharacterBoxesAtItsReferencePoint) {
  TBitmap bmp(16, 14);
  TRasterCanvas c(bmp);
  c.Font.Size = 4;  // 3 x 6 cells; each glyph a 1 x 2 box
  c.Font.Color = clBlack;
  c.Brush.Color = clSilver;
  c.TextOut(1, 1, "a b");
  c.Brush.Style = bsClear;
  c.TextAlign = TA_RIGHT | TA_BOTTOM;
  c.TextOut(16, 14, "xy");
  c.TextAlign = TA_LEFT | TA_TOP;
  c.Font.Orientation = 900;  // upwards from the reference point
  c.TextOut(1, 13, "z");
  EXPECT_EQ(Picture(bmp),
            "................\n"
            ".sssssssss......\n"
            ".sssssssss......\n"
            ".s#sssss#s......\n"
            ".s#sssss#s......\n"
            ".sssssssss......\n"
            ".sssssssss......\n"
            "................\n"
            "................\n"
            "................\n"
            "...........#..#.\n"
            "...........#..#.\n"
            "...##...........\n"
            "................\n");
}

// A font whose cells reach beyond int: the background and the first glyph cover the canvas
// from the reference point on and the following glyphs lie beyond it; texts placed at the far
// ends of the coordinates draw the glyphs that reach the canvas.
TEST(RasterCanvasTest, TextOfAHugeFontIsClippedNotWrapped) {
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  TBitmap bmp(12, 10);
  TRasterCanvas c(bmp);
  c.Font.Size = kMax;  // cells of 1610612735 x 2147483647
  c.Font.Color = clBlack;
  c.Brush.Color = clSilver;
  c.TextOut(5, 4, "ab");
  c.Brush.Style = bsClear;
  c.Font.Color = clRed;
  c.TextAlign = TA_LEFT | TA_BOTTOM;
  c.TextOut(kMin, 5, "xyz");  // the second glyph spans the canvas, rows up to 2
  c.Font.Color = clBlack;
  c.TextAlign = TA_RIGHT | TA_BOTTOM;
  c.TextOut(kMax, 3, "xyz");  // the second glyph spans the canvas, row 0
  EXPECT_EQ(Picture(bmp),
            "############\n"
            "rrrrrrrrrrrr\n"
            "rrrrrrrrrrrr\n"
            "............\n"
            ".....sssssss\n"
            ".....sssssss\n"
            ".....s######\n"
            ".....s######\n"
            ".....s######\n"
            ".....s######\n");
}

TEST(RasterCanvasTest, BitmapsKeepTransparentPixelsAndStretchByNearestPixel) {
  TBitmap sprite(2, 2, clRed);
  sprite.SetPixel(1, 0, clSilver);
  sprite.Transparent = true;
  TBitmap bmp(7, 4);
  TRasterCanvas c(bmp);
  c.Draw(0, 0, sprite);
  c.StretchDraw({3, 0, 7, 4}, sprite);
  EXPECT_EQ(Picture(bmp),
            "r..rr..\n"
            "rr.rr..\n"
            "...rrrr\n"
            "...rrrr\n");
}

TEST(RasterCanvasTest, RecordingCanvasForwardsToARasterAndReadsItsPixels) {
  TBitmap bmp(5, 5);
  TRasterCanvas raster(bmp);
  TRecordingCanvas c(&raster);
  c.Pen.Color = clRed;
  c.MoveTo(0, 2);
  c.LineTo(5, 2);
  c.SetPixel(0, 0, clBlack);
  EXPECT_EQ(c.GetPixel(4, 2), clRed);
  EXPECT_EQ(c.GetPixel(0, 0), clBlack);
  EXPECT_EQ(c.ClipRect(), (TRect{0, 0, 5, 5}));
  EXPECT_EQ(c.Lines().back(), "SetPixel(0,0,#000000)");
}

}  // namespace
}  // namespace velix
