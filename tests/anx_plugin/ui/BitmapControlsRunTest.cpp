// Bitmap button, dynamic bitmap held as a push button, rotary knob and an edit box taken over by
// a button in a real run (the shell's run, the plug-in host and ANX.so, offscreen): mouse events
// between two steps show in the signal files (*.SIM) from the next step on, never before; the
// controls locked during a run change nothing.
#undef VELIX_USERDLL_PLUGINS
#define VELIX_USERDLL_PLUGINS VELIX_BINARY_DIR  // the animation plug-in sits beside the program
#include "tests/anx_plugin/ui/AnxRunSupport.h"

#include <QLineEdit>

namespace velix::coupling::test {
namespace {

TPrivateAnxSettings gPrivateSettings;

std::string TenBitmaps() {
  std::string s;
  for (int k = 0; k < 10; ++k) s += "\t*.BMP";
  return s;
}

// Base fields (stroke, fill, line type, visibility input and range, comment), then the
// element's own; rectangles are (x, bottom, width, height).
const std::vector<std::string> kElements = {
    // o1: three states 0, 5, 7.5 at (10,15)-(90,40)
    "BMPBUTTON\t0\t-1\t1\t-1\t0\t0\t\t10\t40\t80\t25\t0.0#5.0#7.5\t1\t3" + TenBitmaps() + "\t0\t1",
    // o2: on (2.5) only while held, at (100,15)-(180,40)
    "DYNBMP\t0\t-1\t1\t-1\t0\t0\t\t100\t40\t80\t25\t2.5\t2\t0\t*.BMP\t*.BMP\t0\t1\t1",
    // o3: -1 .. 1 over 270 degrees, centre (60,110) of (10,70)-(110,150)
    "ROTKNOB\t16711680\t-1\t1\t-1\t0\t0\t\t10\t150\t100\t80\t3\t-1\t1\t90\t1",
    // o4: typed text waits for the button with output -101
    "EDIT\t0\t16777215\t1\t-1\t0\t0\tzuletzt\t0.0\t130\t100\t70\t21\t4\tMS Sans Serif\t8\t0\t0\t101\t1",
    "BUTTON\t0\t-2147483633\t1\t-1\t0\t0\t\tSetzen\t130\t150\t80\t25\t0\t-101\t0\t*.BMP\t0\t8\t1",
    // o5, o6: locked during a run, at (200,15)-(280,40) and (220,75)-(290,100)
    "DYNBMP\t0\t-1\t1\t-1\t0\t0\t\t200\t40\t80\t25\t9\t5\t0\t*.BMP\t*.BMP\t0\t0\t0",
    "BMPBUTTON\t0\t-1\t1\t-1\t0\t0\t\t220\t100\t70\t25\t1#2\t6\t2" + TenBitmaps() + "\t0\t0",
};
constexpr int kOutputs = 6;

class BitmapControlsRunTest : public UserDllTest {
 protected:
  void SetUp() override {
    EnsureApplication();
    UserDllTest::SetUp();
    b.Form.SearchPaths = {VELIX_BINARY_DIR};
  }
};

void ClickLocked(QWidget* w) {
  Click(w, 240, 27);
  Click(w, 255, 87);
}

TEST_F(BitmapControlsRunTest, MouseEventsBetweenStepsReachTheFilesFromTheNextStepOn) {
  TMainForm& f = b.Form;
  f.EndTime = 1.5;
  f.StepSize = 0.05L;
  f.RealTime = false;
  anx::TPictureSettings s;
  s.Caption = "Bitmaps";
  s.Width = 300;
  s.Height = 170;
  s.OutCount = kOutputs;
  TUser1* anx = AddAnxBlock(f, "Bitmaps", 200, 60, PictureFileOf(s, kElements), dir, 0, 420, 60);
  ASSERT_NE(anx, nullptr);
  ASSERT_EQ(anx->NumOutputs, kOutputs);
  AddFileOutputs(f, anx, kOutputs, dir);

  std::vector<TStepAction> actions = {
      {0.2, [](QWidget* w) {  // locked controls; the push bitmap held (one mouse: nothing else meanwhile)
         ClickLocked(w);
         Mouse(w, QEvent::MouseButtonPress, 140, 27);
       }},
      {0.4, [](QWidget* w) {  // the push bitmap let go; the bitmap button to its second state
         Mouse(w, QEvent::MouseButtonRelease, 140, 27);
         Click(w, 50, 27);
       }},
      {0.6, [](QWidget* w) {  // knob dragged to 180 degrees; text typed but not taken over
         Mouse(w, QEvent::MouseButtonPress, 60, 110);
         Mouse(w, QEvent::MouseMove, 40, 110);
         Mouse(w, QEvent::MouseMove, 20, 110);
         Mouse(w, QEvent::MouseButtonRelease, 20, 110);
         w->findChild<QLineEdit*>()->setText("3,25");
       }},
      {0.8, [](QWidget* w) {  // taken over; the bitmap button to its third state
         Click(w, 170, 137);
         Click(w, 50, 27);
       }},
      {1.0, [](QWidget* w) {  // knob below its lower right: the end of the scale; the bitmap button wraps
         Mouse(w, QEvent::MouseButtonPress, 60, 110);
         Mouse(w, QEvent::MouseMove, 70, 145);
         Mouse(w, QEvent::MouseButtonRelease, 70, 145);
         Click(w, 50, 27);
         ClickLocked(w);
       }},
  };
  b.Env.OnMessages = [&] { RunDueActions(actions, f); };
  ASSERT_TRUE(b.Run.RunToEnd()) << (b.Ui.Boxes().empty() ? "" : b.Ui.Boxes().back().Text);
  for (const TStepAction& a : actions) ASSERT_GE(a.Done, 0);

  ExpectChanges({{2, 0, 0, 2.5},
                 {2, 1, 2.5, 0},
                 {1, 1, 0, 5},
                 {3, 2, 0, -2.0 / 3},
                 {4, 3, 0, 3.25},
                 {1, 3, 5, 7.5},
                 {3, 4, -2.0 / 3, 1},
                 {1, 4, 7.5, 0}},
                actions, dir);
  // The typed text stayed out of the file until the button took it over.
  for (const auto& [t, v] : ReadSim(dir / "o4.sim")) {
    if (t > actions[3].Done + 1e-9) break;
    EXPECT_EQ(v, 0) << "t = " << t;
  }
  // The locked controls kept their values through the whole run.
  for (const auto& [output, value] : {std::pair{5, 0.0}, std::pair{6, 1.0}}) {
    const auto rows = ReadSim(dir / ("o" + std::to_string(output) + ".sim"));
    ASSERT_GT(rows.size(), 25U);
    for (const auto& [t, v] : rows) EXPECT_EQ(v, value) << "o" << output << " t = " << t;
  }
}

}  // namespace
}  // namespace velix::coupling::test
