// The picture plots in a real run: a sine source and a first-order lag drive an animation block
// (the shell's run, the plug-in host and ANX.so, offscreen) whose picture holds a y(t) group
// and an XY plot with an update rate; the last frame's curves lie where the sources' closed
// forms put them in the plots' fixed axes.
#undef VELIX_USERDLL_PLUGINS
#define VELIX_USERDLL_PLUGINS VELIX_BINARY_DIR  // the animation plug-in sits beside the program
#include "blocks/sources_dynamic/Generator.h"
#include "blocks/sources_dynamic/Lag.h"
#include "tests/anx_plugin/ui/AnxExampleSupport.h"

#include <cmath>
#include <cstdlib>

namespace velix::coupling::test {
namespace {

TPrivateAnxSettings gPlotSettings;

// i1 the sine, i2 the lag. The y(t) group has fixed axes 0..10 and -1..1 at x 10, bottom 230,
// 300 x 210: plot area from x 55, 240 wide, from y 188 up 168. The XY plot (sine, lag) has
// fixed axes -1..1 and 0..1 at x 330: plot area from x 364.5, 184 wide.
const std::vector<std::string> kElements = {
    "YTPLOT\t255\t16777215\t2\t-1\t0\t0\tsinus\t10\t230\t300\t210\t1\t1\t1\t0\t0\t0\t0\t10\t-1\t1"
    "\t1\tt\ty\t1\t0\t0",
    "YTPLOT\t16711680\t16777215\t1\t-1\t0\t0\tpt1\t10\t230\t300\t210\t2\t1\t1\t0\t0\t0\t0\t10\t-1"
    "\t1\t1\tt\ty\t0\t0\t0",
    "XYPLOT\t32768\t16777215\t1\t-1\t0\t0\tbahn\t330\t230\t230\t210\t1\t2\t-1\t1\t0\t-1\t1\t0\t1"
    "\t1\tx\ty\t1\t0.1",
};

std::string PlotPicture() {
  anx::TPictureSettings s;
  s.Caption = "Verläufe";
  s.Width = 600;
  s.Height = 320;
  s.InCount = 2;
  return PictureFileOf(s, kElements);
}

// Whether a pixel of that colour lies within `d` pixels of (x, y).
bool HasColourNear(const QImage& im, long double x, long double y, uint32_t rgb, int d) {
  const int cx = static_cast<int>(std::lround(x)), cy = static_cast<int>(std::lround(y));
  for (int dy = -d; dy <= d; ++dy)
    for (int dx = -d; dx <= d; ++dx)
      if ((im.pixel(cx + dx, cy + dy) & 0xFFFFFFu) == rgb) return true;
  return false;
}

class PlotRunTest : public AnxExampleTest {};

TEST_F(PlotRunTest, CurvesOfARealRunLieWhereTheSourcesPutThem) {
  TMainForm& f = b.Form;
  f.EndTime = 10;
  f.StepSize = 0.05L;
  f.RealTime = false;
  auto* sine = AddBlock<blocks::TGenerator>(f, 301, "Sinus", 50, 60);
  sine->SignalType = blocks::TGenerator::kSine;
  auto* step = AddBlock<blocks::TGenerator>(f, 301, "Sprung", 50, 160);
  step->SignalType = blocks::TGenerator::kPulse;
  auto* lag = AddBlock<blocks::TPT1>(f, 314, "PT1", 180, 160);
  lag->T = 2;
  auto* anx = AddAnxBlock(f, "Verläufe", 330, 60, PlotPicture(), dir, 2, 420, 30);
  ASSERT_NE(anx, nullptr);
  Wire(f, sine, anx, 1);
  Wire(f, step, lag, 1);
  Wire(f, lag, anx, 2);

  QImage last;
  b.Env.OnMessages = [&] {
    if (QWidget* w = PictureWindow()) last = w->grab().toImage();
  };
  ASSERT_TRUE(b.Run.RunToEnd()) << (b.Ui.Boxes().empty() ? "" : b.Ui.Boxes().back().Text);
  ASSERT_GE(last.width(), 580);
  ASSERT_GE(last.height(), 240);
  for (long double t : {1.0L, 2.5L, 4.0L, 6.0L, 8.5L}) {
    SCOPED_TRACE("t = " + std::to_string(static_cast<double>(t)));
    const long double s = std::sin(t), l = 1 - std::exp(-t / 2);
    const long double x = 55 + t / 10 * 240;
    EXPECT_TRUE(HasColourNear(last, x, 188 - (s + 1) / 2 * 168, 0xFF0000u, 1));
    EXPECT_TRUE(HasColourNear(last, x, 188 - (l + 1) / 2 * 168, 0x0000FFu, 2));
    EXPECT_TRUE(HasColourNear(last, 364.5L + (s + 1) / 2 * 184, 188 - l * 168, 0x008000u, 2));
  }
  if (const char* shots = std::getenv("VELIX_SCREENSHOT_DIR"))
    last.save(QString::fromLocal8Bit(shots) + "/anx_plots_run.png");
}

}  // namespace
}  // namespace velix::coupling::test
