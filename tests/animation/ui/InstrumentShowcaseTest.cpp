// Every instrument element drawn through the Qt canvas into an image as the picture window
// renders its buffer. With VELIX_SCREENSHOT_DIR set the image is saved as
// instrument_showcase.png to be looked at.
#include "animation/ElementFactory.h"
#include "animation/Picture.h"
#include "animation/PicturePaint.h"
#include "animation/PictureText.h"
#include "animation/elements/instruments/ElementUnit.h"
#include "platform/ui/QtCanvas.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include <cstdlib>
#include <string>
#include <vector>

namespace velix::anx {
namespace {

// i1 = 5, i2 = -3; client 800 x 600.
const std::vector<std::string> kShowcase = {
    "LED\t0\t65280\t1\t-1\t0\t0\t\t20\t40\t5.0\t1\t0",
    "LED\t0\t65280\t1\t-1\t0\t0\t\t50\t40\t5.0\t2\t0",
    "RECTLED\t0\t255\t1\t-1\t0\t0\t\t80\t40\t5.0\t1\t0",
    "RECTLED\t0\t16711680\t1\t-1\t0\t0\t\t110\t40\t5.0\t1\t0",
    "PHOTOSENSOR\t0\t52479\t1\t-1\t0\t0\t\t150\t40\t120\t16\t5.0\t1\t0",
    "PHOTOSENSOR\t0\t52479\t1\t-1\t0\t0\t\t300\t40\t120\t16\t5.0\t2\t1",
    "PHOTOSENSOR\t0\t52479\t1\t-1\t0\t0\t\t450\t130\t100\t16\t5.0\t1\t2",
    "PHOTOSENSOR\t0\t52479\t1\t-1\t0\t0\t\t490\t130\t100\t16\t5.0\t1\t3",
    "HBAR\t16777215\t8421376\t1\t-1\t0\t0\t\t20\t100\t150\t16\t0\t10\t1",
    "VBAR\t12632256\t255\t1\t-1\t0\t0\t\t190\t140\t16\t100\t-5\t5\t2",
    "VBARGRAPH\t16777215\t65280\t1\t-1\t0\t0\t\t260\t250\t16\t100\t0\t1\t0\tI1*0.18\t65535\t255\t0.5\t0.75\t6\t8\t1\t%5.2f bar\t0",
    "VBARGRAPH\t16777215\t65280\t1\t-1\t0\t0\t\t340\t250\t16\t100\t-1\t1\t1\tI2*0.3\t65535\t255\t0.5\t0.75\t5\t8\t2\tsymm\t0",
    "HBARGRAPH\t16777215\t65280\t1\t-1\t0\t0\t\t20\t200\t160\t16\t-1\t1\t2\t0.6\t65535\t255\t0.5\t0.75\t5\t8\t1\t50%\t1",
    "HBARGRAPH\t16777215\t65280\t1\t-1\t0\t0\t\t20\t280\t160\t16\t0\t100\t0\tI1*19\t65535\t255\t50\t75\t6\t7\t1\tLevel %3.0f %%\t0",
    "VSCALE\t0\t16777215\t1\t-1\t0\t0\t\t450\t300\t6\t100\t0\t1\t6\t4\t8\t1",
    "VSCALE\t255\t16777215\t2\t-1\t0\t0\t\t560\t300\t8\t100\t-50\t50\t5\t1\t8\t0",
    "HSCALE\t0\t16777215\t1\t-1\t0\t0\t\t600\t100\t150\t6\t0\t300\t4\t4\t8\t0",
    "HSCALE\t0\t16777215\t1\t-1\t0\t0\t\t600\t180\t150\t6\t0\t1\t6\t4\t7\t1",
    "THMETER\t16777215\t16711680\t1\t-1\t0\t0\t\t650\t420\t20\t160\t0\t100\tI1*10\t1\t6\t8\t1\t%3.0f °C",
    "THMETER\t12632256\t255\t1\t-1\t0\t0\t\t730\t420\t26\t160\t-20\t40\t30\t2\t4\t8\t2\tT",
    "ROLL\t0\t15917768\t1\t-1\t0\t0\t\t40\t420\t14\t60\t0.0\t1\t0\t50\t2",
    "ROLL\t0\t15917768\t1\t-1\t0\t0\t\t100\t400\t14\t60\t1.5707963\t1\t0\t50\t0",
    "ROLL\t0\t15917768\t1\t-1\t0\t0\t\t200\t420\t14\t60\t0.6\t0\t0\t50\t2",
    "HROLLBELT\t0\t15917768\t1\t-1\t0\t0\t\t40\t560\t12\t50\t5\t1\t0\t50\t3",
    "VROLLBELT\t0\t15917768\t1\t-1\t0\t0\t\t300\t580\t60\t12\t4\t1\t0\t50\t2",
};

TEST(InstrumentShowcase, EveryElementDrawsThroughTheQtCanvas) {
  static int argc = 1;
  static char name[] = "test_animation_ui";
  static char* argv[] = {name, nullptr};
  // Creates the QApplication only if no other test has already done so. argc and argv are static
  // so they outlive it.
  if (QApplication::instance() == nullptr) new QApplication(argc, argv);
  // The element unit is initialised before any element is created from the lines.
  InitElementUnit();
  PictureFormatNumber() = 439;
  TPicture p;
  // These values feed I1 and I2 in the lines' expressions. For example, VBARGRAPH I1*0.18 gives
  // 0.9 on a 0..1 scale, HBARGRAPH I1*19 gives 95 on 0..100, and THMETER I1*10 gives 50 on 0..100.
  p.Values[1] = 5;
  p.Values[2] = -3;
  p.Settings.BackColor = 0xE0E0E0;
  for (const std::string& full : kShowcase) {
    const std::size_t tab = full.find('\t');
    auto e = CreateElement(p, full.substr(0, tab));
    ASSERT_NE(e, nullptr) << full;
    std::string rest = full.substr(tab + 1);
    e->ReadLine(rest);
    std::string back;
    // Writing the element back must reproduce its input line character for character. This checks
    // that every field, including its formatting such as "5.0" and "1.5707963", survives the round
    // trip.
    e->WriteLine(back);
    EXPECT_EQ(back, full);
    p.Add(std::move(e));
  }
  QImage image(800, 600, QImage::Format_RGB32);
  {
    // The canvas lives in its own scope, so it is gone before the image is saved or read.
    ui::TQtCanvas canvas(image);
    PaintPicture(p, canvas, 800, 600);
  }
  if (const char* dir = std::getenv("VELIX_SCREENSHOT_DIR"))
    image.save(QString::fromLocal8Bit(dir) + "/instrument_showcase.png");
  // The mask drops the alpha byte that pixel() returns for RGB32, which always reads as FF, so the
  // checks compare RGB only.
  auto at = [&](int x, int y) { return image.pixel(x, y) & 0xFFFFFF; };
  EXPECT_EQ(at(25, 35), 0x00FF00u);  // the LED on i1 = 5 >= 5: lime body
  EXPECT_EQ(at(55, 35), 0x808080u);  // i2 below: grey
  EXPECT_EQ(at(83, 33), 0xFF0000u);  // rectangular LED in red stays red
  EXPECT_EQ(at(265, 240), 0x00FF00u);   // bar graph zone 1 near its base
  // x 660 is the middle column of the thermometer, placed at x 650 with width 20.
  EXPECT_EQ(at(660, 400), 0x0000FFu);   // thermometer liquid above the bulb
}

}  // namespace
}  // namespace velix::anx
