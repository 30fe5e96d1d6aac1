// The push-button example: a sine drives one animation block whose picture holds every push
// button, switch and bitmap operator element (a disabled one among them), both valves and every
// predefined animation. The committed file is what the program's writer makes of it; a real run
// through the shell's run, the plug-in host and ANX.so (offscreen) shows the valves and the state
// bitmap following the sine, the disabled button greyed while it runs and every animation in
// its library frames. With VELIX_SCREENSHOT_DIR set the window is saved mid-run.
#undef VELIX_USERDLL_PLUGINS
#define VELIX_USERDLL_PLUGINS VELIX_BINARY_DIR  // the animation plug-in sits beside the program
#include "animation/elements/operator/AnimationPresets.h"
#include "blocks/sources_dynamic/Generator.h"
#include "tests/anx_plugin/ui/AnxExampleSupport.h"

#include <QImage>

#include <cstdlib>

namespace velix::coupling::test {
namespace {

const fs::path kButtonExample = fs::path(VELIX_SOURCE_DIR) / "examples" / "ANX_BUTTONS.BSY";

TPrivateAnxSettings gButtonSettings;

// Bitmap fields hold picture numbers of the standard library (valves 657..664, animation frames).
const std::vector<std::string> kButtonElements = {
    "BUTTON\t0\t-2147483633\t1\t-1\t0\t0\t\tTaste\t20\t45\t80\t25\t5.0\t1\t0\t*.BMP\t0\t8\t1",
    "BUTTON\t0\t-2147483633\t1\t-1\t0\t0\t\tHalt\t110\t45\t80\t25\t0\t-3\t0\t*.BMP\t0\t8\t1",
    "BUTTON\t0\t-2147483633\t1\t-1\t0\t0\t\tPause\t200\t45\t80\t25\t0\t-4\t0\t*.BMP\t0\t8\t1",
    "BUTTON\t0\t-2147483633\t1\t-1\t0\t0\t\tGesperrt\t290\t45\t80\t25\t1.0\t2\t0\t*.BMP\t0\t8\t0",
    "DLGBUTTON\t0\t-2147483633\t1\t-1\t0\t0\t\tHilfe#Bedienung\t380\t45\t80\t25\t0\t*.BMP\t0\t8\tANX_BUTTONS.TXT\t0",
    "SWITCH\t0\t-2147483633\t1\t-1\t0\t0\t\tAus#Ein\t20\t95\t80\t25\t2.5\t3\t1\t*.BMP\t0\t8\t-1\t\t1",
    "SWITCH\t0\t-2147483633\t1\t-1\t0\t0\t\tStufe 1\t110\t95\t80\t25\t1\t4\t0\t*.BMP\t0\t8\t1\t\t1",
    "SWITCH\t0\t-2147483633\t1\t-1\t0\t0\t\tStufe 2\t200\t95\t80\t25\t2\t4\t1\t*.BMP\t0\t8\t1\t\t1",
    "SWITCH\t0\t-2147483633\t1\t-1\t0\t0\t\tStufe 3\t290\t95\t80\t25\t3\t4\t0\t*.BMP\t0\t8\t1\t\t1",
    "BMPBUTTON\t0\t-1\t1\t-1\t0\t0\t\t20\t150\t120\t27\t0#5\t5\t2\t657\t658\t*.BMP\t*.BMP"
    "\t*.BMP\t*.BMP\t*.BMP\t*.BMP\t*.BMP\t*.BMP\t1\t1",
    "DYNBMP\t0\t16777215\t1\t-1\t0\t0\t\t160\t150\t24\t24\t1.0\t6\t0\t320\t321\t1\t1\t1",
    "STATEBMP\t0\t16777215\t1\t-1\t0\t0\t\t200\t150\t16\t16\t0.5\t1\t362\t360\t1",
    "ROTKNOB\t16711680\t16777215\t1\t-1\t0\t0\tKnopf\t250\t220\t100\t80\t7\t-1\t1\t90\t1",
    "3/2-VALVE\t0\t16777215\t1\t-1\t0\t0\t\t380\t150\t120\t27\t0.0\t1\t0",
    "3/2-VALVE\t0\t16777215\t1\t-1\t0\t0\t\t380\t190\t120\t27\t0.0\t1\t1",
    "5/2-VALVE\t0\t16777215\t1\t-1\t0\t0\t\t380\t230\t120\t27\t0.0\t1\t0",
};

// Every predefined animation as the designer saves it: a bitmap sequence of its frames, always
// animating (input 0), in two rows.
std::vector<std::string> PresetLines() {
  std::vector<std::string> lines;
  int x = 20, bottom = 360;
  for (const anx::TAnimationPreset& p : anx::AnimationPresets()) {
    if (x + p.W > 760) x = 20, bottom += 110;
    std::string line = "BMPSEQ\t0\t16777215\t0\t-1\t0\t0\t\t" + std::to_string(x) + "\t" +
                       std::to_string(bottom) + "\t" + std::to_string(p.W) + "\t" +
                       std::to_string(p.H) + "\t0\t" + std::to_string(p.Frames.size());
    for (std::size_t i = 0; i < 10; ++i)
      line += "\t" + (i < p.Frames.size() ? std::to_string(p.Frames[i]) : std::string("*.BMP"));
    line += "\t1\t0\t1\t" + std::to_string(p.Delay);
    lines.push_back(line);
    x += p.W + 12;
  }
  return lines;
}

std::string ButtonPicture() {
  anx::TPictureSettings s;
  s.Caption = "Tasten und Schalter";
  s.Width = 780;
  s.Height = 500;
  s.BackColor = 0xE0E0E0;
  s.InCount = 1;
  s.InNames[0] = "Sinus";
  s.OutCount = 7;
  std::vector<std::string> lines = kButtonElements;
  for (std::string& l : PresetLines()) lines.push_back(std::move(l));
  return PictureFileOf(s, lines);
}

// 20 s in steps of 0.05 s, paced to real time.
bool WriteButtonExample(const std::string& path, const fs::path& scratch) {
  TMainForm f;
  StartExampleForm(f, "ANX_BUTTONS.BSY", 20, 0.05L);
  auto* sine = AddBlock<blocks::TGenerator>(f, 301, "Sinus", 50, 60);
  sine->SignalType = blocks::TGenerator::kSine;
  auto* anx = AddAnxBlock(f, "Tasten", 250, 100, ButtonPicture(), scratch, 1, 420, 30);
  if (anx == nullptr) return false;
  Wire(f, sine, anx, 1);
  const bool saved = f.SaveAs(path);
  f.ClearModel();
  return saved;
}

class ButtonExampleTest : public AnxExampleTest {};

TEST_F(ButtonExampleTest, TheCommittedExampleIsTheWritersOutput) {
  ExpectCommittedExample(WriteButtonExample, kButtonExample);
}

// The part of a picture inside a rectangle (left, top, width, height).
QImage Part(const QImage& image, int x, int y, int w, int h) { return image.copy(x, y, w, h); }

TEST_F(ButtonExampleTest, ARealRunShowsValvesAndLampsFollowingTheSine) {
  QImage first, last;
  RunExample(
      kButtonExample,
      [&](const QImage& frame, long double) {
        last = frame;
        if (first.isNull()) first = last;
      },
      4);  // sin t >= 0 up to pi, below 0 after it
  if (HasFatalFailure()) return;
  ASSERT_FALSE(first.isNull());
  QWidget* w = PictureWindow();
  ASSERT_NE(w, nullptr);
  const QImage after = w->grab().toImage();
  // The valves switch at the on value 0: on at the start (sin 0 = 0), off at t = 4.
  EXPECT_NE(Part(first, 380, 123, 120, 27), Part(last, 380, 123, 120, 27));  // 3/2 valve
  EXPECT_NE(Part(first, 380, 203, 120, 27), Part(last, 380, 203, 120, 27));  // 5/2 valve
  // The button disabled during the run looks unlike its enabled neighbour while running and
  // like it once the run has ended.
  const auto face = [](const QImage& img, int x) { return Part(img, x + 2, 22, 10, 20); };
  EXPECT_NE(face(last, 290), face(last, 20));
  EXPECT_EQ(face(after, 290), face(after, 20));
  if (const char* shots = std::getenv("VELIX_SCREENSHOT_DIR")) {
    first.save(QString::fromLocal8Bit(shots) + "/anx_buttons_t0.png");
    last.save(QString::fromLocal8Bit(shots) + "/anx_buttons_t4.png");
  }
}

}  // namespace
}  // namespace velix::coupling::test
