// The instrument example: a sine and a ramp drive one animation block whose picture holds every
// instrument element (lamps, light barriers, progress bar, bars, bar graphs, scales,
// thermometers, rollers). The committed file is what the program's writer makes of it; a real
// run through the shell's run, the plug-in host and ANX.so (offscreen) ends with the lamps and
// the progress bar as the sources say at t = 10.
#undef VELIX_USERDLL_PLUGINS
#define VELIX_USERDLL_PLUGINS VELIX_BINARY_DIR  // the animation plug-in sits beside the program
#include "blocks/sources_dynamic/Generator.h"
#include "tests/anx_plugin/ui/AnxExampleSupport.h"

#include <QImage>
#include <QProgressBar>

#include <cstdlib>

namespace velix::coupling::test {
namespace {

const fs::path kInstrumentExample = fs::path(VELIX_SOURCE_DIR) / "examples" / "ANX_INSTRUMENTS.BSY";

TPrivateAnxSettings gInstrumentSettings;

// i1 sine, i2 ramp t. Element lines of format 439.
const std::vector<std::string> kInstrumentElements = {
    "LED\t0\t65280\t1\t-1\t0\t0\tSinus > 0\t20\t40\t0\t1\t1",
    "RECTLED\t0\t255\t1\t-1\t0\t0\tRampe ab 5\t50\t40\t5\t2\t0",
    "PHOTOSENSOR\t0\t52479\t1\t-1\t0\t0\tSchranke\t90\t40\t150\t16\t0\t1\t0",
    "PHOTOSENSOR\t0\t52479\t1\t-1\t0\t0\t\t270\t130\t100\t16\t0.5\t1\t2",
    "PROGRESSBAR\t0\t16777215\t1\t-1\t0\t0\tFortschritt\t320\t40\t200\t16\t0\t10\t2",
    "HBAR\t16777215\t8421376\t1\t-1\t0\t0\t\t20\t100\t150\t16\t-1\t1\t1",
    "VBAR\t12632256\t255\t1\t-1\t0\t0\t\t190\t140\t16\t100\t0\t10\t2",
    "VBARGRAPH\t16777215\t65280\t1\t-1\t0\t0\tStand\t360\t270\t16\t100\t0\t10\t0\t2\t65535\t255\t5\t7.5\t6\t8\t1\t%5.2f m\t0",
    "VBARGRAPH\t16777215\t65280\t1\t-1\t0\t0\t\t440\t270\t16\t100\t-1\t1\t1\t1\t65535\t255\t0.5\t0.75\t5\t8\t2\tSinus\t0",
    "HBARGRAPH\t16777215\t65280\t1\t-1\t0\t0\t\t20\t220\t160\t16\t-1\t1\t2\t1\t65535\t255\t0.5\t0.75\t5\t8\t1\tsymmetrisch\t1",
    "VSCALE\t0\t16777215\t1\t-1\t0\t0\t\t540\t300\t6\t100\t0\t1\t6\t4\t8\t1",
    "HSCALE\t255\t16777215\t1\t-1\t0\t0\t\t600\t100\t150\t6\t0\t300\t4\t4\t8\t0",
    "THMETER\t16777215\t16711680\t1\t-1\t0\t0\tTemperatur\t650\t420\t20\t160\t0\t100\tI2*10\t1\t6\t8\t1\t%3.0f °C",
    "THMETER\t12632256\t255\t1\t-1\t0\t0\t\t730\t420\t26\t160\t-1\t1\t1\t2\t5\t8\t2\tSinus",
    "ROLL\t0\t15917768\t1\t-1\t0\t0\tWalze\t40\t420\t14\t60\t0.0\t1\t0\t50\t2",
    "ROLL\t0\t15917768\t1\t-1\t0\t0\t\t160\t400\t14\t60\t0.6\t2\t1\t100\t0",
    "HROLLBELT\t0\t15917768\t1\t-1\t0\t0\tRollenbahn\t40\t560\t12\t50\t5\t1\t0\t50\t3",
    "VROLLBELT\t0\t15917768\t1\t-1\t0\t0\t\t300\t580\t60\t12\t4\t2\t0\t80\t2",
};

std::string InstrumentPicture() {
  anx::TPictureSettings s;
  s.Caption = "Instrumente";
  s.Width = 800;
  s.Height = 620;
  s.BackColor = 0xE0E0E0;
  s.InCount = 2;
  s.InNames[0] = "Sinus";
  s.InNames[1] = "Rampe";
  return PictureFileOf(s, kInstrumentElements);
}

bool WriteInstrumentExample(const std::string& path, const fs::path& scratch) {
  return WriteSineRampExample(path, scratch, "ANX_INSTRUMENTS.BSY", "Instrumente", InstrumentPicture());
}

class InstrumentExampleTest : public AnxExampleTest {};

TEST_F(InstrumentExampleTest, TheCommittedExampleIsTheWritersOutput) {
  ExpectCommittedExample(WriteInstrumentExample, kInstrumentExample);
}

TEST_F(InstrumentExampleTest, ARealRunEndsWithLampsAndBarAsTheSourcesSay) {
  QImage last;
  RunExample(kInstrumentExample, [&](const QImage& frame, long double) { last = frame; });
  if (HasFatalFailure()) return;
  QWidget* w = PictureWindow();
  ASSERT_NE(w, nullptr);
  const auto bars = w->findChildren<QProgressBar*>();
  ASSERT_EQ(bars.size(), 1);
  EXPECT_EQ(bars[0]->value(), 100);  // the ramp at 10 of 0 .. 10
  ASSERT_FALSE(last.isNull());
  auto at = [&](int x, int y) { return last.pixel(x, y) & 0xFFFFFFu; };
  EXPECT_EQ(at(25, 35), 0x808080u);  // sin(10) < 0: the round LED is grey
  EXPECT_EQ(at(53, 33), 0xFF0000u);  // the ramp above 5: the rectangular LED is red
  if (const char* shots = std::getenv("VELIX_SCREENSHOT_DIR"))
    last.save(QString::fromLocal8Bit(shots) + "/anx_instruments_t10.png");
}

}  // namespace
}  // namespace velix::coupling::test
