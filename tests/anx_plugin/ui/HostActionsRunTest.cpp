// The push button's run commands in the running program (the main window with its command
// table, the plug-in host and ANX.so, offscreen): both starts while running are refused by the
// program's enabling, pause pressed twice at once pauses once, a single step while paused runs
// one step, and quit stops the run (its signal file complete) and then closes through the
// program's own quit command after the run has ended.
#undef VELIX_USERDLL_PLUGINS
#define VELIX_USERDLL_PLUGINS VELIX_BINARY_DIR  // the animation plug-in sits beside the program
#include "shell/CommandTable.h"
#include "tests/anx_plugin/ui/AnxRunSupport.h"
#include "tests/frontend/ui/RuntimeFixture.h"

#include <QTimer>

namespace velix::coupling::test {
namespace {

TPrivateAnxSettings gPrivateSettings;

std::string Button(const std::string& caption, int x, int code) {
  return "BUTTON\t0\t-2147483633\t1\t-1\t0\t0\t\t" + caption + "\t" + std::to_string(x) +
         "\t35\t80\t25\t0\t" + std::to_string(code) + "\t0\t*.BMP\t0\t8\t1";
}

// Start, endless start, pause, single step and quit side by side: centres (50, 22), (140, 22) ...
const std::vector<std::string> kElements = {Button("Start", 10, -1), Button("Endlos", 100, -2),
                                            Button("Pause", 190, -4), Button("Schritt", 280, -5),
                                            Button("Ende", 370, -6)};
int Centre(int button) { return 50 + 90 * button; }

class HostActionsRunTest : public ui::test::RuntimeTest {};

TEST_F(HostActionsRunTest, RunCommandsGoThroughTheProgramsEnabling) {
  EnsureApplication();
  TFakeClock clock;
  ui::TMainWindow& w = Start(&clock, "-", {});
  TMainForm& f = w.Form();
  f.SearchPaths = {VELIX_BINARY_DIR};
  f.EndTime = 1000;
  f.StepSize = 0.05L;
  f.RealTime = false;
  anx::TPictureSettings s;
  s.Caption = "Bedienung";
  s.Width = 460;
  s.Height = 50;
  s.OutCount = 1;
  TUser1* anx = AddAnxBlock(f, "Bedienung", 200, 60, PictureFileOf(s, kElements), dir, 0, 420, 60);
  ASSERT_NE(anx, nullptr);
  AddFileOutputs(f, anx, 1, dir);
  f.Modified = true;
  w.UpdateControls();
  const int blocks = f.BlockList.Count();

  // What the plug-in posts to the program, then carried out as the program does.
  std::vector<std::string> posted;
  auto post = f.OnPostCommand;
  f.OnPostCommand = [&](const std::string& item) {
    posted.push_back(item);
    post(item);
  };
  int quits = 0;
  int stepsAtQuit = -1;
  QObject::connect(&w, &ui::TMainWindow::QuitRequested, [&] {
    ++quits;
    stepsAtQuit = f.Running ? -2 : static_cast<int>(f.StepCount);
  });

  int mark = 0, stepsPaused = 0, stepsAfterStep = 0;
  ui::test::TScript* self = nullptr;
  auto since = [&] { mark = self->Rounds(); };
  auto after = [&](int rounds) { return [&mark, &self, rounds] { return self->Rounds() >= mark + rounds; }; };
  ui::test::TScript script({
      {[&] { return f.Running && f.StepCount >= 5 && PictureWindow() != nullptr; },
       [&] {
         Click(PictureWindow(), Centre(0), 22);  // start
         Click(PictureWindow(), Centre(1), 22);  // endless start
         Click(PictureWindow(), Centre(2), 22);  // pause
         Click(PictureWindow(), Centre(2), 22);  // and pause again at once
         since();
       }},
      {after(40),
       [&] {
         EXPECT_TRUE(f.Running);
         EXPECT_TRUE(f.Paused) << "two presses within the lock pause once";
         stepsPaused = static_cast<int>(f.StepCount);
         since();
       }},
      {after(40),
       [&] {
         EXPECT_EQ(f.StepCount, stepsPaused) << "the paused run holds";
         Click(PictureWindow(), Centre(3), 22);  // single step
         since();
       }},
      {after(40),
       [&] {
         EXPECT_EQ(f.StepCount, stepsPaused + 1) << "one single step";
         stepsAfterStep = static_cast<int>(f.StepCount);
         Click(PictureWindow(), Centre(4), 22);  // quit
       }},
  });
  self = &script;
  w.PostCommand(shell::kCmdStart);
  ASSERT_TRUE(ui::test::RuntimeTest::SpinUntil([&] { return script.Done() && !f.Running && quits > 0; }))
      << "stage " << script.Stage() << ", step " << f.StepCount;

  EXPECT_EQ(posted, (std::vector<std::string>{shell::kCmdStart, shell::kCmdEndless, shell::kCmdPause,
                                              shell::kCmdSingleStep, shell::kCmdStop, shell::kCmdQuit}));
  EXPECT_EQ(w.CompletedRuns(), 1) << "the starts while running were refused";
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(stepsAtQuit, stepsAfterStep) << "the quit came after the run had ended";
  // The run ended in order before the quit: its signal file holds every step.
  const auto rows = ReadSim(dir / "o1.sim");
  ASSERT_FALSE(rows.empty());
  EXPECT_NEAR(rows.back().first, static_cast<double>(f.CurrentTime), 1e-9);
  EXPECT_GE(rows.size(), static_cast<std::size_t>(stepsAfterStep));
  // The system in memory is as it was: the program's own close path decides about it.
  EXPECT_TRUE(f.Modified);
  EXPECT_EQ(f.BlockList.Count(), blocks);

  // The quit asked the application's loop to end; one short loop takes that request, so the
  // dialogs of later tests in this process still run.
  QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
  QCoreApplication::exec();
}

}  // namespace
}  // namespace velix::coupling::test
