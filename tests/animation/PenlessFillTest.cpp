// Elements that fill rectangles without a pen, painted on the raster canvas: each fill ends one
// column and one row before its rectangle's far corner and so stays clear of the rim, edge, wall
// or zone beside it.
#include "animation/PicturePaint.h"
#include "platform/RasterCanvas.h"
#include "tests/animation/PenlessFillCases.h"

#include <gtest/gtest.h>

#include <sstream>

namespace velix::anx {
namespace {

// The pixels around (x, y) as hexadecimal colours, to show what a failing case drew.
std::string Around(const TBitmap& image, int x, int y) {
  std::ostringstream out;
  out << std::hex;
  for (int row = y - 2; row <= y + 2; ++row) {
    for (int col = x - 3; col <= x + 3; ++col) out << (col == x && row == y ? '[' : ' ') << image.Pixel(col, row);
    out << '\n';
  }
  return out.str();
}

TEST(PenlessFill, ElementsLeaveTheEdgesBesideTheirFills) {
  for (const test::TPenlessCase& k : test::PenlessFillCases()) {
    SCOPED_TRACE(k.Name);
    TPicture p;
    p.Add(k.Make(p));
    TBitmap image(test::kPenlessWidth, test::kPenlessHeight, clWhite);
    TRasterCanvas canvas(image);
    PaintPicture(p, canvas, test::kPenlessWidth, test::kPenlessHeight);
    for (const test::TPenlessPixel& px : k.Pixels)
      EXPECT_EQ(image.Pixel(px.X, px.Y), px.Colour) << px.What << " at (" << px.X << ", " << px.Y << ")\n"
                                                    << Around(image, px.X, px.Y);
  }
}

}  // namespace
}  // namespace velix::anx
