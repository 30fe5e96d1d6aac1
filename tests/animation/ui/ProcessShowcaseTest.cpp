// Every process element, in several states, drawn through the Qt canvas into an image as the
// picture window renders its buffer. With VELIX_SCREENSHOT_DIR set the image is saved as
// process_showcase.png to be looked at.
#include "animation/ElementFactory.h"
#include "animation/Picture.h"
#include "animation/PicturePaint.h"
#include "animation/PictureText.h"
#include "platform/ui/QtCanvas.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include <cstdlib>
#include <string>
#include <vector>

namespace velix::anx {
namespace {

// Element lines of a picture of format 439: keyword, base fields, then the element's own.
const std::vector<std::string> kShowcase = {
    "LINE\t0\t255\t2\t-1\t0\t0\t\t20\t30\t120\t0.3\t1\t2",
    "LINE2\t16711680\t0\t1\t-1\t0\t0\t\t20\t80\t140\t60\t2\t1",
    "DYNLINE\t10485760\t8421504\t10\t-1\t0\t0\t\t20\t110\t150\t110\t1\t5\t4\t1",
    "DYNLINE\t10485760\t8421504\t10\t-1\t0\t0\t\t20\t130\t150\t130\t2\t5\t4\t1",
    "CIRCLE\t0\t65535\t2\t-1\t0\t0\t\t200\t50\t30\t3",
    "SPRING\t0\t16777215\t2\t-1\t0\t0\t\t250\t90\t20\t70\t0\t7\t5",
    "SPRING\t0\t16777215\t1\t-1\t0\t0\t\t290\t80\t70\t20\t1\t5\t6",
    "HEATING\t200\t5263440\t4\t-1\t0\t0\t\t380\t90\t30\t70\t1\t5\t0",
    "HEATING\t200\t5263440\t4\t-1\t0\t0\t\t430\t90\t70\t40\t2\t5\t1",
    "VMEASURE\t0\t12648447\t1\t-1\t0\t0\t\t530\t100\t30\t80\tTIC\t101\t6\t30\t0",
    "HMEASURE\t0\t12648447\t1\t-1\t0\t0\t\t580\t60\t90\t25\tPI\t7\t6\t40\t4",
    "ARC\t0\t65280\t1\t-1\t0\t0\t\t720\t70\t20\t40\t0.3\t2.8\t2",
    "ANADISP\t5242880\t12648447\t2\t-1\t0\t0\t\t20\t260\t130\t80\tI1*0.15\t-1\t1\t0.5\tDruck\tbar\t2\t1\t60\t1",
    "ANADISP\t5242880\t12648447\t2\t-1\t0\t0\t\t170\t260\t120\t80\t2\t-5\t5\t3\tTemp\tK\t4\t1\t60\t1",
    "VALVE\t0\t12632256\t1\t-1\t0\t0\t\t310\t220\t50\t25\t1\t5\t65280\t255\t8\t0",
    "VALVE\t0\t12632256\t1\t-1\t0\t0\t\t380\t220\t50\t25\t1\t10\t65280\t255\t4\t1",
    "VALVE\t0\t12632256\t1\t-1\t0\t0\t\t450\t230\t25\t50\t2\t5\t65280\t255\t5\t0",
    "VALVE3\t0\t12632256\t1\t-1\t0\t0\t\t310\t300\t48\t40\t1\t5\t65280\t255\t0\t0\t1",
    "VALVE3\t0\t12632256\t1\t-1\t0\t0\t\t380\t300\t48\t40\t3\t5\t65280\t255\t1\t1\t-2",
    "PUMP\t0\t12632256\t2\t-1\t0\t0\t\t500\t260\t50\t1\t5\t65280\t255\t0",
    "PUMP\t0\t12632256\t2\t-1\t0\t0\t\t570\t260\t50\t2\t5\t65280\t255\t3",
    "MOTOR\t0\t12632256\t2\t-1\t0\t0\t\t640\t260\t50\t1\t65280\t255\t0\t30",
    "MOTOR\t0\t12632256\t2\t-1\t0\t0\t\t710\t260\t50\t1\t65280\t255\t1\t30",
    "BELT\t0\t12632256\t2\t-1\t0\t0\t\t30\t360\t200\t20\t1\t1\t0\t0\t4\t30\t1\t0",
    "BELT\t0\t12632256\t1\t-1\t0\t0\t\t260\t340\t120\t16\t2\t1\t0.4\t0\t3\t30\t1\t1",
    "BELT2\t0\t12632256\t1\t-1\t0\t0\t\t420\t380\t80\t30\t1\t0\t50",
    "BELT2\t0\t12632256\t1\t-1\t0\t0\t\t520\t380\t40\t60\t1\t2\t50",
    "TANK\t0\t16760445\t2\t-1\t0\t0\t\t30\t560\t60\t120\tI1*15\t2\t50\t1\t16777215\t1\t1",
    "TANK\t0\t16760445\t2\t-1\t0\t0\t\t110\t560\t60\t120\t90\t9\t50\t3\t16777215\t0\t0",
    "TANK\t0\t16760445\t2\t-1\t0\t0\t\t190\t560\t60\t120\t40\t4\t50\t2\t16777215\t0\t1",
    "TANK\t0\t16760445\t2\t-1\t0\t0\t\t270\t560\t60\t120\t70\t9\t50\t5\t16777215\t0\t0",
    "HYDCYL\t0\t8421376\t1\t-1\t0\t0\t\t360\t560\t30\t80\t30\t8421504\t0\t0\t11",
    "HYDCYL\t0\t8421376\t1\t-1\t0\t0\t\t410\t560\t30\t80\t80\t8421504\t1\t0\t11",
    "HPIPE\t0\t16760445\t1\t-1\t0\t0\t\t520\t480\t200\t9\t1\t0\t2\t1\t3\t50\t16760445",
    "VPIPE\t0\t16760445\t1\t-1\t0\t0\t\t711\t580\t9\t100\t1\t0\t3\t2\t1\t50\t16760445",
    "HPIPE\t0\t65280\t1\t-1\t0\t0\t\t520\t540\t150\t9\t2\t0\t5\t4\t5\t50\t255",
};

// Builds one picture from every line of kShowcase, paints it once into an 800 x 600 image and
// checks a few pixels whose colours follow from the values set below.
TEST(ProcessShowcase, EveryElementDrawsThroughTheQtCanvas) {
  // argc and argv are static because QApplication keeps referring to them after construction.
  static int argc = 1;
  static char name[] = "test_animation_ui";
  static char* argv[] = {name, nullptr};
  // Created only when no instance exists, so several tests in one process share a single
  // application object.
  if (QApplication::instance() == nullptr) new QApplication(argc, argv);
  // Set before any ReadLine, so each line is split into fields by the format-439 layout that
  // kShowcase is written in.
  PictureFormatNumber() = 439;
  TPicture p;
  // Value 1 feeds the first valves and the I1 expressions of the first tank and the first analog
  // display; value 2 feeds the vertical valve checked below.
  p.Values[1] = 5;
  p.Values[2] = -3;
  // Light grey background, so the white checked above the liquid comes from the tank, not from the
  // window.
  p.Settings.BackColor = 0xE0E0E0;
  for (const std::string& full : kShowcase) {
    // The keyword before the first tab picks the element class; an unknown keyword makes
    // CreateElement give null, and the ASSERT then stops the test and prints the line.
    const std::size_t tab = full.find('\t');
    auto e = CreateElement(p, full.substr(0, tab));
    ASSERT_NE(e, nullptr) << full;
    // Everything after the keyword's tab, base fields first, is handed to the element's own
    // reader.
    std::string rest = full.substr(tab + 1);
    e->ReadLine(rest);
    // The picture takes ownership; elements are painted in the order they were added.
    p.Add(std::move(e));
  }
  QImage image(800, 600, QImage::Format_RGB32);
  {
    // The canvas lives only in this block, so it is closed before the image is read or saved.
    ui::TQtCanvas canvas(image);
    // The paint area is the whole image, so every element's coordinates fit inside it.
    PaintPicture(p, canvas, 800, 600);
  }
  // The screenshot is written only when the variable is set; a failed save is not checked.
  if (const char* dir = std::getenv("VELIX_SCREENSHOT_DIR"))
    image.save(QString::fromLocal8Bit(dir) + "/process_showcase.png");
  // QImage::pixel returns 0xAARRGGBB; the mask drops the alpha byte so results compare against
  // plain RGB.
  auto at = [&](int x, int y) { return image.pixel(x, y) & 0xFFFFFF; };
  // The closed hopper at 70 % of 120: light blue liquid below y 476, white above.
  EXPECT_EQ(at(300, 520), 0x7DBEFFu);
  // x 300 is the middle of the fourth tank (x 270, width 60); y 460 lies above its 476 level and y
  // 520 below it.
  EXPECT_EQ(at(300, 460), 0xFFFFFFu);
  // The valve with i1 = 5 >= 5 is open: its triangle is green.
  EXPECT_EQ(at(318, 208), 0x00FF00u);
  // The closed valve (i2 = -3 below 5, vertical) is red.
  EXPECT_EQ(at(462, 196), 0xFF0000u);
}

}  // namespace
}  // namespace velix::anx
