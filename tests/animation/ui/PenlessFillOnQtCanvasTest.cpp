// The elements that fill rectangles without a pen, painted through the Qt canvas as the picture
// window paints its buffer: the edges beside their fills are those of the raster canvas.
#include "animation/PicturePaint.h"
#include "platform/ui/QtCanvas.h"
#include "tests/animation/PenlessFillCases.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

namespace velix::anx {
namespace {

TEST(PenlessFillOnQtCanvas, ElementsLeaveTheEdgesBesideTheirFills) {
  static int argc = 1;
  static char name[] = "test_animation_ui";
  static char* argv[] = {name, nullptr};
  if (QApplication::instance() == nullptr) new QApplication(argc, argv);
  for (const test::TPenlessCase& k : test::PenlessFillCases()) {
    SCOPED_TRACE(k.Name);
    TPicture p;
    p.Add(k.Make(p));
    QImage image(test::kPenlessWidth, test::kPenlessHeight, QImage::Format_RGB32);
    {
      ui::TQtCanvas canvas(image);
      PaintPicture(p, canvas, test::kPenlessWidth, test::kPenlessHeight);
    }
    for (const test::TPenlessPixel& px : k.Pixels)
      EXPECT_EQ(ui::TQtCanvas::FromQRgb(image.pixel(px.X, px.Y)), px.Colour)
          << px.What << " at (" << px.X << ", " << px.Y << ")";
  }
}

}  // namespace
}  // namespace velix::anx
