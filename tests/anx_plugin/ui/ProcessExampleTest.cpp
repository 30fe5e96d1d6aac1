// The process-picture example: a sine, a ramp formula and a step through a first-order lag
// drive one animation block whose picture holds every process element. The committed file is
// what the program's writer makes of it; a real run through the shell's run, the plug-in host
// and ANX.so (offscreen) is checked frame by frame against the sources' closed forms.
#undef VELIX_USERDLL_PLUGINS
#define VELIX_USERDLL_PLUGINS VELIX_BINARY_DIR  // the animation plug-in sits beside the program
#include "blocks/sources_dynamic/Generator.h"
#include "blocks/sources_dynamic/Lag.h"
#include "tests/anx_plugin/ui/AnxExampleSupport.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <cmath>
#include <cstdlib>
#include <map>
#include <numbers>

namespace velix::coupling::test {
namespace {

const fs::path kExample = fs::path(VELIX_SOURCE_DIR) / "examples" / "ANX_PROCESS.BSY";

TPrivateAnxSettings gPrivateSettings;

// i1 sine, i2 ramp 10 t, i3 lag step response; i54 the time. Element lines of format 439:
// keyword, stroke, fill, line type, visibility input and its range, comment, own fields.
const std::vector<std::string> kElements = {
    "LINE\t0\t0\t2\t-1\t0\t0\tZeiger\t70\t60\t50\tI54*0.6\t0\t2",
    "LINE2\t8388608\t0\t2\t-1\t0\t0\tHub\t20\t110\t60+I3*80\t110\t0\t1",
    "DYNLINE\t8388736\t8421504\t4\t-1\t0\t0\tSignal\t20\t140\t170\t140\t1\t0\t5\t1",
    "CIRCLE\t0\t65535\t2\t-1\t0\t0\tKugel\t220\t60\t10+I3*25\t3",
    "SPRING\t0\t16777215\t2\t-1\t0\t0\tFeder\t280\t130\t20\t60+I1*20\t0\t7\t5",
    "HEATING\t255\t16711680\t4\t-1\t0\t0\tHeizung\t340\t120\t30\t70\t1\t0\t0",
    "VMEASURE\t0\t12648447\t1\t-1\t0\t0\tTIC\t410\t120\t30\t80\tTIC\t101\t6\t30\t0",
    "HMEASURE\t0\t12648447\t1\t-1\t0\t0\tPI\t470\t60\t90\t25\tPI\t7\t6\t40\t4",
    "ARC\t0\t65280\t1\t-1\t0\t0\tSektor\t640\t80\t20\t40\t0.3\t0.3+I3*2.5\t2",
    "ANADISP\t5242880\t12648447\t2\t-1\t0\t0\tRampe\t20\t300\t140\t90\tI2\t0\t100\t80\tRampe\t%\t2\t1\t60\t1",
    "ANADISP\t5242880\t12648447\t2\t-1\t0\t0\tSinus\t180\t300\t120\t80\tI1\t-1\t1\t0.8\tSinus\tV\t4\t1\t60\t1",
    "VALVE\t0\t12632256\t1\t-1\t0\t0\tV1\t340\t240\t50\t25\t3\t0.5\t65280\t255\t0\t0",
    "VALVE3\t0\t12632256\t1\t-1\t0\t0\tV2\t420\t260\t48\t40\t1\t0\t65280\t255\t0\t0\t1",
    "PUMP\t0\t12632256\t2\t-1\t0\t0\tP1\t500\t290\t50\t1\t0\t65280\t255\t0",
    "MOTOR\t0\t12632256\t2\t-1\t0\t0\tM1\t580\t290\t50\t3\t65280\t255\t1\t30",
    "BELT\t0\t12632256\t2\t-1\t0\t0\tBand\t340\t370\t200\t20\t1\t1\t0\t0\t4\t30\t1\t0",
    "BELT2\t0\t12632256\t1\t-1\t0\t0\tRollen\t580\t390\t80\t30\t2\t0\t30",
    "TANK\t0\t16760445\t2\t-1\t0\t0\tBehälter\t40\t580\t80\t130\tI2\t9\t50\t0\t16777215\t0\t0",
    "TANK\t0\t16760445\t2\t-1\t0\t0\tRührkessel\t160\t580\t60\t120\t50+I1*40\t2\t50\t1\t16777215\t1\t1",
    "HYDCYL\t0\t8421376\t1\t-1\t0\t0\tZylinder\t260\t580\t30\t100\tI3*100\t8421504\t0\t0\t11",
    "HPIPE\t0\t16760445\t1\t-1\t0\t0\tRohr\t330\t480\t250\t9\t1\t0\t2\t1\t3\t50\t255",
    "VPIPE\t0\t16760445\t1\t-1\t0\t0\tSteigrohr\t620\t580\t9\t120\t3\t0\t3\t2\t1\t50\t16760445",
};

// The picture as a picture file of the plug-in's own format, written by the core.
std::string PictureFileBytes() {
  anx::TPictureSettings s;
  s.Caption = "Prozessanlage";
  s.Width = 700;
  s.Height = 620;
  s.BackColor = 0xE0E0E0;
  s.InCount = 3;
  s.InNames[0] = "Sinus";
  s.InNames[1] = "Rampe";
  s.InNames[2] = "PT1";
  return PictureFileOf(s, kElements);
}

// 10 s in steps of 0.05 s, paced to real time so that the picture moves as it would.
bool WriteProcessExample(const std::string& path, const fs::path& scratch) {
  TMainForm f;
  StartExampleForm(f, "ANX_PROCESS.BSY", 10, 0.05L);
  auto* sine = AddBlock<blocks::TGenerator>(f, 301, "Sinus", 50, 60);
  sine->SignalType = blocks::TGenerator::kSine;
  auto* ramp = AddBlock<blocks::TGenerator>(f, 301, "Rampe", 50, 160);
  ramp->SignalType = blocks::TGenerator::kFormula;
  ramp->Formula = "10*t";
  auto* step = AddBlock<blocks::TGenerator>(f, 301, "Sprung", 50, 260);  // a unit step at 0
  auto* lag = AddBlock<blocks::TPT1>(f, 314, "PT1", 180, 260);
  lag->T = 2;
  auto* anx = AddAnxBlock(f, "Prozessbild", 330, 140, PictureFileBytes(), scratch, 3, 420, 60);
  if (anx == nullptr) return false;
  Wire(f, sine, anx, 1);
  Wire(f, ramp, anx, 2);
  Wire(f, step, lag, 1);
  Wire(f, lag, anx, 3);
  const bool saved = f.SaveAs(path);
  f.ClearModel();
  return saved;
}

class ProcessExampleTest : public AnxExampleTest {};

TEST_F(ProcessExampleTest, TheCommittedExampleIsTheWritersOutput) {
  ExpectCommittedExample(WriteProcessExample, kExample);
}

// ---- what a frame must show at time t, from the sources' formulas alone -------------------

struct TExpected {
  long double Sine, Ramp, Lag;
  explicit TExpected(long double t) : Sine(std::sin(t)), Ramp(10 * t), Lag(1 - std::exp(-t / 2)) {}
};

uint32_t Rgb(const QImage& im, int x, int y) { return im.pixel(x, y) & 0xFFFFFFu; }

// How many pixels of colour `rgb` the rectangle holds.
int Count(const QImage& im, int x0, int y0, int x1, int y1, uint32_t rgb) {
  int n = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) n += Rgb(im, x, y) == rgb ? 1 : 0;
  return n;
}

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kPurple = 0x800080;
constexpr uint32_t kLiquid = 0x7DBEFF, kWhite = 0xFFFFFF, kBlack = 0;

// One frame checked; a failure names the time.
void CheckFrame(const QImage& im, long double t) {
  SCOPED_TRACE("t = " + std::to_string(static_cast<double>(t)));
  const TExpected e(t);
  // Heating (340..370 x 50..120): on colour red while the sine is not negative, else blue.
  if (std::fabs(e.Sine) > 0.1L) {
    const bool on = e.Sine > 0;
    EXPECT_GT(Count(im, 335, 45, 375, 125, on ? kRed : kBlue), 20);
    EXPECT_EQ(Count(im, 335, 45, 375, 125, on ? kBlue : kRed), 0);
    // The signal line: drawn with the sine not negative, no pen (type 5) otherwise.
    EXPECT_EQ(Count(im, 20, 136, 170, 144, kPurple) > 100, on);
  }
  // Valve V1 on the lag, opening at 0.5: green triangles when open, red when closed.
  if (std::fabs(e.Lag - 0.5L) > 0.03L) {
    const bool open = e.Lag > 0.5L;
    EXPECT_GT(Count(im, 340, 215, 390, 240, open ? kGreen : kRed), 50);
    EXPECT_EQ(Count(im, 340, 215, 390, 240, open ? kRed : kGreen), 0);
  }
  // Tank at x 40, bottom 580, 80 x 130, level i2 %: liquid below the level row, white above.
  const long double level = std::round(e.Ramp * 130 / 100);
  if (level > 5 && level < 125) {
    const int row = 580 - static_cast<int>(level);
    EXPECT_EQ(Rgb(im, 60, row + 3), kLiquid);
    EXPECT_EQ(Rgb(im, 60, row - 3), kWhite);
  }
  // Ramp meter (x 20, bottom 300, 140 x 90, scale 0..100): the needle runs from (90, 295)
  // to 90 - n cos(a), 300 - n sin(a) with a = a0 + (pi - 2 a0) u / 100,
  // a0 = atan(2 round(3 h / 4) / w), n = round(1.05 round(0.6 h)); black 60 % along it.
  if (e.Ramp > 2 && e.Ramp < 98) {
    const long double a0 = std::atan(2.0L * std::round(3 * 90 / 4.0L) / 140);
    const long double an = a0 + (std::numbers::pi_v<long double> - 2 * a0) * e.Ramp / 100;
    const long double needle = std::round(std::round(0.6L * 90) * 1.05L);
    const long double tipX = 90 - needle * std::cos(an), tipY = 300 - needle * std::sin(an);
    const int px = static_cast<int>(std::lround(90 + 0.6L * (tipX - 90)));
    const int py = static_cast<int>(std::lround(295 + 0.6L * (tipY - 295)));
    EXPECT_GT(Count(im, px - 1, py - 1, px + 1, py + 1, kBlack), 0) << px << "," << py;
  }
}

TEST_F(ProcessExampleTest, ARealRunMovesThePictureAsTheSourcesSay) {
  // Frames are checked by their simulated time, not paced.
  std::map<long double, QImage> frames;
  RunExample(kExample, [&](const QImage& frame, long double t) { frames[t] = frame; });
  if (HasFatalFailure()) return;
  ASSERT_GE(frames.size(), 100u);  // at least every other step seen
  EXPECT_GE(frames.rbegin()->first, 9.9L);
  for (const auto& [t, image] : frames) {
    ASSERT_GE(image.width(), 700);
    ASSERT_GE(image.height(), 590);
    CheckFrame(image, t);
  }
  if (const char* shots = std::getenv("VELIX_SCREENSHOT_DIR")) {
    for (const long double t : {1.05L, 5.0L, 10.0L}) {
      auto it = frames.lower_bound(t - 1e-9L);
      if (it == frames.end()) --it;
      it->second.save(QString::fromLocal8Bit(shots) +
                      QString("/anx_process_t%1.png").arg(static_cast<double>(t)));
    }
  }
}

}  // namespace
}  // namespace velix::coupling::test
