// Pictures of the curve editor and the map dialog, saved under the build folder
// (screenshots/) and checked for what they must show.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <functional>
#include <QTableWidget>

#include "blocks/static_logic/Kennfeld.h"
#include "blocks/static_logic/UserCurve.h"
#include "blocks/static_logic/ui/KennfeldDialog.h"
#include "blocks/static_logic/ui/UserCurveDialog.h"
#include "tests/sources_dynamic/ui/DialogFixture.h"
#include "tests/sources_dynamic/ui/Screenshot.h"

namespace velix::ui::test {
namespace {

// Counts the pixels for which `match` is true, scanning every row and column of the image.
int Count(const QImage& img, const std::function<bool(QRgb)>& match) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (match(img.pixel(x, y))) ++n;
  return n;
}

TEST_F(DialogTest, ScreenshotOfTheCurveEditorWithTwelvePoints) {
  blocks::TUserCurve block(&form_);
  block.BlockName = "Ventilkennlinie";
  block.PointCount = 12;
  // Point k gets x = k - 1 and y = (k - 1)² / 10; for example, point 4 gives x 3 and y 0.9.
  for (int k = 1; k <= 12; ++k) block.XValues[k] = k - 1, block.YValues[k] = (k - 1) * (k - 1) / 10.0L;
  TUserCurveDialog d(nullptr, block);
  Shot(d, "user_curve_dialog");
  // Twelve points are more rows than the dialog shows at once, so the scroll bar is enabled.
  EXPECT_TRUE(d.ScrollBar1->isEnabled());
  d.ScrollBar1->setValue(5);
  Shot(d, "user_curve_dialog_scrolled");
  // After scrolling by 5, row label 7 shows point 7 + 5 = 12.
  EXPECT_EQ(d.RowLabels[7]->text().toStdString(), "12:");
}

TEST_F(DialogTest, ScreenshotOfTheMapDialog) {
  blocks::TKennfeld block(&form_);
  block.BlockName = "Kennfeld x*y";
  block.nx = block.ny = 10;
  for (int i = 1; i <= 10; ++i)
    for (int j = 1; j <= 10; ++j)
      block.Z(i, j) = (-1 + (i - 1) * 2.0L / 9) * (-1 + (j - 1) * 2.0L / 9);
  TKennfeldDialog d(nullptr, block);
  Shot(d, "map_dialog");
  const QImage preview = d.PaintBox->Render();
  preview.save(QString::fromStdString(std::string(VELIX_BINARY_DIR) + "/screenshots/map_preview.png"));
  // A saddle shows front cells in shades of blue and back faces in grey.
  EXPECT_GT(Count(preview, [](QRgb c) { return qBlue(c) > qRed(c) + 60 && qRed(c) == qGreen(c); }), 2000);
  EXPECT_GT(Count(preview, [](QRgb c) { return (c & 0xFFFFFF) == 0x808080; }), 100);
  // A cell that does not parse makes the preview draw a red cross, checked below by counting pure
  // red pixels.
  d.StringGrid->item(4, 5)->setText(QStringLiteral("x"));
  d.Repaint();
  Shot(d, "map_dialog_bad_cell");
  const QImage cross = d.PaintBox->Render();
  EXPECT_GT(Count(cross, [](QRgb c) { return (c & 0xFFFFFF) == 0xFF0000; }), 500);
}

}  // namespace
}  // namespace velix::ui::test
