// Process elements whose outlines are closed by arcs, painted on the canvas the picture window
// paints with: each arc reaches the last column or row of its box, where the element's drawing
// puts its edge.
#include "animation/Picture.h"
#include "animation/elements/process/Measure.h"
#include "animation/elements/process/Tank.h"
#include "platform/ui/QtCanvas.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include <functional>
#include <string>

namespace velix::anx {
namespace {

using velix::ui::TQtCanvas;

void App() {
  static int argc = 1;
  static char name[] = "test";
  static char* argv[] = {name, nullptr};
  if (QApplication::instance() == nullptr) new QApplication(argc, argv);
}

TEST(ProcessArcEdges, OutlinesReachTheLastPixelOfTheirArcBoxes) {
  App();
  TPicture p;
  const struct {
    const char* name;
    std::function<void(TCanvas&)> paint;
    TRect area;        // where the stroke's extent is measured
    int right, bottom;  // the outline's last column and row there
  } cases[] = {
      // The default label: a circle of diameter 25 in (50,50)-(75,75).
      {"measuring point with defaults",
       [&](TCanvas& c) {
         TMeasureGraph m(p, p.Values, true);
         m.Paint(c);
       },
       {40, 40, 90, 75}, 74, 74},
      // Label at the bottom, 40 wide and 24 high: its ends' arcs in (200,76)-(224,100) and
      // (216,76)-(240,100) reach row 99, the row above the straight edge at y 100.
      {"measuring point, label at the bottom",
       [&](TCanvas& c) {
         TMeasureGraph m(p, p.Values, true);
         m.x = "200", m.y = "100", m.w = "40", m.h = "60", m.LabelSize = "24", m.Mode = 8;
         m.Paint(c);
       },
       {190, 76, 260, 100}, 239, 99},
      // Label at the right end, 24 high: the right end's arc in (256,176)-(280,200).
      {"measuring point, label at the right end",
       [&](TCanvas& c) {
         TMeasureGraph m(p, p.Values, false);
         m.x = "200", m.y = "200", m.w = "80", m.h = "24", m.LabelSize = "41", m.Mode = 3;
         m.Paint(c);
       },
       {240, 170, 290, 199}, 279, 198},
      // Capsule tank 50 wide: the lower half circle in (100,150)-(151,200) ends at row 199.
      {"capsule tank",
       [&](TCanvas& c) {
         TTankGraph t(p, p.Values);
         t.x = "100", t.y = "200", t.w = "50", t.h = "80", t.FillHeight = "40", t.FillPattern = 9, t.Shape = 3;
         t.Paint(c);
       },
       {90, 160, 160, 210}, 150, 199},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    QImage image(300, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      TQtCanvas c(image);
      k.paint(c);
    }
    int right = -1, bottom = -1;
    for (int y = k.area.Top; y < k.area.Bottom; ++y) {
      for (int x = k.area.Left; x < k.area.Right; ++x) {
        if ((image.pixel(x, y) & 0xFFFFFF) != 0) continue;  // the outline is black
        right = std::max(right, x), bottom = std::max(bottom, y);
      }
    }
    EXPECT_EQ(right, k.right);
    EXPECT_EQ(bottom, k.bottom);
  }
}

}  // namespace
}  // namespace velix::anx
