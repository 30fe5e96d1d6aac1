// Flow patterns: the ten shared bitmaps against the black-pixel coordinates the element bitmaps
// are specified by, the recoloured copies, and a patterned pipe on a raster canvas.
#include "animation/Picture.h"
#include "animation/elements/process/FlowPatterns.h"
#include "animation/elements/process/Pipes.h"
#include "platform/RasterCanvas.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace velix::anx {
namespace {

using TPixels = std::set<std::pair<int, int>>;

// Collects the coordinates of every pixel exactly equal to clBlack, so white and any third colour
// are left out; a set makes the comparison with the expected lists independent of order.
TPixels BlackPixels(const TBitmap& b) {
  TPixels out;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.Pixel(x, y) == clBlack) out.insert({x, y});
  return out;
}

TEST(FlowPatterns, SharedBitmapsHoldTheirBlackPixelsOnWhite) {
  // Expected black pixels of the horizontal patterns, indexed by pattern number n; the vertical
  // list below is indexed the same way.
  const std::vector<TPixels> horizontal = {
      {{5, 0}, {1, 2}, {5, 4}, {1, 6}},
      {{0, 4}, {4, 4}},
      {{0, 0}, {4, 0}, {2, 1}, {6, 1}, {0, 2}, {4, 2}, {2, 3}, {6, 3}, {0, 4}, {4, 4}, {2, 5}, {6, 5}, {0, 6}, {4, 6}, {2, 7}, {6, 7}},
      {{1, 1}, {4, 1}, {2, 3}, {6, 3}, {3, 5}, {0, 6}, {5, 6}},
      {{2, 2}, {3, 2}, {5, 2}, {6, 2}, {1, 3}, {4, 3}, {7, 3}, {0, 4}},
  };
  const std::vector<TPixels> vertical = {
      {{2, 0}, {6, 0}, {4, 4}},
      {{0, 4}, {4, 4}},
      {{2, 0}, {6, 0}, {0, 2}, {4, 2}, {2, 4}, {6, 4}, {0, 6}, {4, 6}},
      {{4, 0}, {0, 1}, {6, 1}, {2, 3}, {5, 4}, {1, 6}, {7, 6}, {3, 7}},
      {{1, 0}, {5, 0}, {3, 1}, {7, 1}, {1, 2}, {5, 2}, {3, 3}, {7, 3}, {1, 4}, {5, 4}, {3, 5}, {7, 5}, {1, 6}, {5, 6}, {3, 7}, {7, 7}},
  };
  // Each pattern number is checked in both orientations, and each bitmap must be exactly 8 by 8.
  for (int n = 0; n < kFlowPatternCount; ++n) {
    for (bool v : {false, true}) {
      const TBitmap& b = FlowPattern(v, n);
      ASSERT_EQ(b.Width(), 8);
      ASSERT_EQ(b.Height(), 8);
      const TPixels black = BlackPixels(b);
      EXPECT_EQ(black, (v ? vertical : horizontal)[static_cast<std::size_t>(n)]) << v << n;
      // Counting the white pixels and requiring white plus black to make 64 shows that no pixel
      // has any colour other than those two.
      int white = 0;
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) white += b.Pixel(x, y) == clWhite;
      EXPECT_EQ(white + static_cast<int>(black.size()), 64);
    }
  }
  // Two calls give the same address, so FlowPattern hands out one shared object rather than a new
  // bitmap per call.
  EXPECT_EQ(&FlowPattern(false, 2), &FlowPattern(false, 2));  // shared, made once
}

// Brushes built with false are compared with the horizontal shared bitmap FlowPattern(false, 3).
TEST(FlowPatterns, CopiesAreRecolouredOnlyWhenTheColoursChange) {
  TPatternBrushes brushes(false);
  // Brush(pattern, a, b) paints the shared pattern's black pixels in a and all others in b, as the
  // loop below checks pixel by pixel.
  const auto first = brushes.Brush(3, clRed, clYellow);
  const TBitmap& shared = FlowPattern(false, 3);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(first->Pixel(x, y), shared.Pixel(x, y) == clBlack ? clRed : clYellow);
  // The same pattern with the same colours returns the pointer already handed out, so no new copy
  // is made.
  EXPECT_EQ(brushes.Brush(3, clRed, clYellow), first);  // same colours: the same copy
  // A new background colour yields a new copy, and the first copy keeps its yellow pixel.
  const auto other = brushes.Brush(3, clRed, clAqua);
  EXPECT_NE(other, first);
  EXPECT_EQ(other->Pixel(0, 0), clAqua);
  EXPECT_EQ(first->Pixel(0, 0), clYellow);  // a canvas holding the old copy keeps it
  EXPECT_EQ(brushes.Brush(2, clRed, clAqua)->Pixel(0, 0), clRed);  // per pattern number
}

// A stroke of 255 must show as clRed on black pattern pixels and a fill of 65280 as clLime on the
// rest; a gray background makes unpainted pixels differ from both.
TEST(FlowPatterns, PipePatternLandsOnTheBrushOriginInItsColours) {
  TPicture p;
  struct {
    bool vertical;
    int32_t pattern, phase;
    const char* x;
    const char* y;
  } cases[] = {{false, 0, 0, "40", "60"}, {false, 2, 3, "41", "67"}, {false, 4, 7, "3", "23"},
               {true, 3, 5, "40", "150"}, {true, 4, 1, "45", "149"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.vertical) + " " + std::to_string(c.pattern));
    TPipeGraph pipe(p, p.Values, c.vertical);
    pipe.x = c.x;
    pipe.y = c.y;
    pipe.w = c.vertical ? "16" : "64";
    pipe.h = c.vertical ? "64" : "16";
    pipe.FillPattern = c.pattern;
    pipe.Phase = c.phase;
    pipe.RGBStroke = "255";
    pipe.RGBFill = "65280";
    pipe.LType = 0;  // no walls over the content
    TBitmap image(200, 200, clGray);
    TRasterCanvas canvas(image);
    pipe.Paint(canvas);
    const int X = std::stoi(c.x), Y = std::stoi(c.y);
    // The pattern is anchored at X mod 8 across and at the phase down for a vertical pipe, and at
    // the phase across and Y mod 8 down for a horizontal one.
    const TPoint origin = c.vertical ? TPoint{X % 8, c.phase} : TPoint{c.phase, Y % 8};
    const TBitmap& pattern = FlowPattern(c.vertical, c.pattern);
    // The inside of the content rectangle.
    const TRect inside = c.vertical ? TRect{X + 2, Y - 62, X + 16, Y} : TRect{X + 1, Y - 15, X + 63, Y};
    for (int py = inside.Top; py < inside.Bottom; ++py) {
      for (int px = inside.Left; px < inside.Right; ++px) {
        // Adding 8 before the second modulo keeps negative differences in range: case x 3, y 23,
        // phase 7 gives origin (7, 7), and px 4 gives (4 - 7) % 8 = -3, then 5.
        const int u = ((px - origin.X) % 8 + 8) % 8, v = ((py - origin.Y) % 8 + 8) % 8;
        const TColor expected = pattern.Pixel(u, v) == clBlack ? clRed : clLime;
        ASSERT_EQ(image.Pixel(px, py), expected) << px << "," << py;
      }
    }
  }
}

}  // namespace
}  // namespace velix::anx
