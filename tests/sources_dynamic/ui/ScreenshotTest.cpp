// Pictures of the transfer-function dialog, the generator with its preview and the faceplate
// during a run, saved under the build folder (screenshots/) and checked for what they must show.
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>

#include "blocks/sources_dynamic/Generator.h"
#include "blocks/sources_dynamic/InduPID.h"
#include "blocks/sources_dynamic/TransFct.h"
#include "blocks/sources_dynamic/ui/GeneratorDialog.h"
#include "blocks/sources_dynamic/ui/InduPIDWindow.h"
#include "blocks/sources_dynamic/ui/RowPage.h"
#include "blocks/sources_dynamic/ui/TransFctDialog.h"
#include "model/ui/DialogControls.h"
#include "tests/sources_dynamic/ui/DialogFixture.h"
#include "tests/sources_dynamic/ui/Screenshot.h"

namespace velix::ui::test {
namespace {

int CountPixels(const QImage& img, const QRect& area, QRgb colour) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if ((img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) ++n;
  return n;
}

TEST_F(DialogTest, ScreenshotOfTheTransferFunctionDialog) {
  blocks::TTransFct block(&form_);
  block.BlockName = "Strecke";
  block.NumDegree = 1;
  block.Order = 6;
  block.B[0] = 2;
  block.B[1] = 0.5;
  for (int i = 0; i <= 6; ++i) block.A[i] = i + 1;
  TTransFctDialog d(nullptr, block);
  const QImage img = Shot(d, "transfer_function_dialog");
  EXPECT_EQ(img.size(), d.size() * d.devicePixelRatio());
  // Six denominator coefficients: the scroll bar is on, the numerator's off.
  EXPECT_TRUE(d.DenomPage->ScrollBar->isEnabled());
  EXPECT_FALSE(d.NumPage->ScrollBar->isEnabled());
  d.PageControl->setCurrentIndex(1);
  Shot(d, "transfer_function_dialog_initial_values");
}

TEST_F(DialogTest, ScreenshotOfTheGeneratorWithItsPreview) {
  form_.StepSize = 0.05L;
  form_.EndTime = 20;
  blocks::TGenerator gen(&form_, 0, 0, false, -1);
  gen.SignalType = blocks::TGenerator::kPulse;
  gen.Amplitude = 2;
  gen.TWidth = 4;
  gen.TPeriod = 8;
  gen.TRise = 1;
  gen.TFall = 1;
  TGeneratorDialog d(nullptr, gen);
  d.TestButton->click();
  const QImage img = Shot(d, "generator_dialog");
  const QRect box(d.PaintBox1->mapTo(&d, QPoint(0, 0)) * d.devicePixelRatio(), d.PaintBox1->size() * d.devicePixelRatio());
  EXPECT_GT(CountPixels(img, box, qRgb(0, 0, 255)), 100);  // the blue curve
  EXPECT_GT(CountPixels(img, box, qRgb(255, 255, 255)), box.width() * box.height() / 2);
}

TEST_F(DialogTest, ScreenshotOfTheFaceplateDuringARun) {
  blocks::test::SetRun(form_, 0.1L, 30, 0);
  auto* w = blocks::test::Add(form_, new blocks::test::TSignal(&form_, [](long double) { return 2.0L; }));
  auto* x = blocks::test::Add(form_, new blocks::test::TSignal(&form_, [](long double t) { return 1.5L * t / 3; }));
  auto* pid = blocks::test::Add(form_, new blocks::TInduPID(&form_));
  blocks::test::Wire(form_, w, 1, pid, 1);
  blocks::test::Wire(form_, x, 1, pid, 2);
  pid->SliderKR = 0.8L;
  pid->SliderTN = 0.4L;
  pid->SliderTV = 0.25L;
  pid->DOn = false;
  TInduPIDWindow window(*pid, QStringLiteral("INDUPID"));
  ASSERT_TRUE(blocks::test::RunSystem(form_, ui_));
  const QImage params = Shot(window, "faceplate_parameters");
  pid->ShowParameters = false;
  const QImage output = Shot(window, "faceplate_output");
  const qreal r = window.devicePixelRatio();
  auto area = [r](int l, int t, int rr, int b) { return QRect(QPoint(l, t) * r, QSize(rr - l, b - t) * r); };
  EXPECT_EQ(CountPixels(params, area(38, 192, 45, 199), qRgb(255, 255, 0)), 49 * r * r);  // I lamp on
  EXPECT_EQ(CountPixels(params, area(64, 192, 71, 199), qRgb(128, 128, 128)), 49 * r * r);  // D lamp off
  EXPECT_GT(CountPixels(params, area(26, 8, 112, 22), qRgb(0, 255, 0)), 10);   // x in lime
  EXPECT_GT(CountPixels(output, area(26, 50, 112, 64), qRgb(0, 255, 255)), 10);  // y in aqua
}

}  // namespace
}  // namespace velix::ui::test

namespace velix::ui::test {
namespace {

// Under a real display with a window manager (xvfb-run, QT_QPA_PLATFORM=xcb): the faceplate as
// the screen shows it, frame and title included, saved as screenshots/faceplate_screen.png.
TEST_F(DialogTest, ScreenOfTheFaceplateWindow) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs a real display";
  auto* pid = blocks::test::Add(form_, new blocks::TInduPID(&form_));
  pid->BlockName = "Regler";
  TInduPIDWindow window(*pid, QStringLiteral("Regler"));
  window.move(100, 100);
  window.show();
  QElapsedTimer shown;
  shown.start();
  while (shown.elapsed() < 800) QApplication::processEvents(QEventLoop::AllEvents, 20);
  const QRect frame = window.frameGeometry().adjusted(-20, -20, 20, 20);
  const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
  QDir().mkpath(QString::fromStdString(std::string(VELIX_BINARY_DIR) + "/screenshots"));
  EXPECT_TRUE(shot.save(QString::fromStdString(std::string(VELIX_BINARY_DIR) + "/screenshots/faceplate_screen.png")));
  // The whole drawing fits the client area: nothing of the bottom row is cut off.
  EXPECT_EQ(window.size(), QSize(120, 240));
}

}  // namespace
}  // namespace velix::ui::test
