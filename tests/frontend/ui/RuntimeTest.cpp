// The runtime program in the test's own process: pause, single step, breakpoint and stop through
// the command table; a real-time run paced by the program's thread on the test's clock; start
// and stop from an outside program through the socket.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QPushButton>
#include <QDialog>
#include <QTest>
#include <QWindow>
#include "blocks/static_logic/ui/LevelDialog.h"
#include "shell/ui/KeepAbove.h"
#include "foundation/ui/InfoDialog.h"
#include "foundation/ui/NumberEdits.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>
#include <unistd.h>
#include <vector>

#include "blocks/display/FileOutput.h"
#include "blocks/display/ui/MessageForm.h"
#include "blocks/sources_dynamic/ConstTimeClock.h"
#include "foundation/StringLibrary.h"
#include "foundation/ui/ToolBar.h"
#include "model/Connection.h"
#include "platform/Clock.h"
#include "platform/Priorities.h"
#include "platform/UiServices.h"
#include "platform/ui/DialogStacking.h"
#include "shell/RemoteControl.h"
#include "shell/RunMessages.h"
#include "shell/ui/PacingThread.h"
#include "shell/ui/RuntimeProgram.h"
#include "shell/ui/SystemToolbar.h"
#include "tests/frontend/ui/RuntimeFixture.h"
#include "tests/platform/ui/QtTestApp.h"

namespace velix::ui {
namespace {

namespace fs = std::filesystem;
using namespace shell;
using namespace velix::ui::test;

// A command-line file whose body cannot be read only shows its box: the program stays (a file
// the header check refuses ends it, HeaderTest.RefusedCommandLineFileQuitsTheProgram; with /C,
// which would wait for a run for ever, it ends too, ProgramTest.WithADisplayFailuresEndTheProgram).
// A quit is not provoked here: it would end the event loops of the tests that follow.
TEST_F(RuntimeTest, CommandLineFileThatCannotBeReadLeavesTheProgramRunning) {
  std::ofstream(dir / "kaputt.bsy") << "[Version]\r\n6.1.1.268\r\n[File Access]\r\n100   \r\n0\r\n"
                                       "[Block Count]\r\n1\r\n";
  for (const char* switches : {"", "/S"}) {
    SCOPED_TRACE(switches);
    std::vector<std::string> args{(dir / "kaputt.bsy").string()};
    if (*switches) args.push_back(switches);
    TFakeClock clock;
    const size_t boxes = ui.Boxes().size();
    TMainWindow& w = Start(&clock, "-", args);
    bool quit = false;
    QObject::connect(&w, &TMainWindow::QuitRequested, [&quit](int) { quit = true; });
    // Posted commands run from the event loop.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(ui.Boxes().size(), boxes + 1);
    EXPECT_FALSE(quit);
    EXPECT_EQ(w.Form().SystemFileName, "*.BSY");
    program.reset();
  }
}

// The program's icon is the application's icon: the about box shows it, as the control panel does.
TEST_F(RuntimeTest, AboutBoxShowsTheProgramsIcon) {
  TFakeClock clock;
  Start(&clock);
  TKXInfoDialog about(nullptr, kProductDescription, "1");
  const QPixmap shown = about.IconImage->pixmap();
  ASSERT_FALSE(shown.isNull());
  EXPECT_EQ(shown.toImage(), program->Panel->windowIcon().pixmap(32, 32).toImage());
}

TEST_F(RuntimeTest, PauseSingleStepBreakpointAndStopThroughTheCommandTable) {
  TFakeClock clock;
  TMainWindow& w = Start(&clock);
  TMainForm& f = w.Form();
  ASSERT_EQ(f.BlockList.Count(), 4);
  ASSERT_TRUE(w.RunCommand(kCmdPause));  // pause mode before the start: the first step runs, then it waits
  ASSERT_TRUE(f.Paused);
  // A held run must stay held however many rounds of events pass: after 40 rounds of the
  // script's timer (not after a time, which a busy machine could fill with one round).
  int mark = 0;
  TScript* self = nullptr;
  auto since = [&] { mark = self->Rounds(); };
  auto after = [&](int rounds) { return [&mark, &self, rounds] { return self->Rounds() >= mark + rounds; }; };
  TScript script({
      {[&] { return f.Running && f.StepCount == 1; }, since},
      {after(40),
       [&] {
         EXPECT_EQ(f.StepCount, 1) << "pause mode holds after the first step";
         // While running: no second run, no other file, from any sender.
         EXPECT_FALSE(w.RunCommand(kCmdStart));
         EXPECT_FALSE(w.HandleWindowMessage(WM_SIM_START));
         w.HandleSystemCommand(SC_OPEN_FILE);
         EXPECT_TRUE(w.Action(kCmdSingleStep)->isEnabled());
         EXPECT_TRUE(w.RunCommand(kCmdSingleStep));
       }},
      // The single step is offered again once its step is over and the controls are updated.
      {[&] { return f.StepCount == 2 && !w.InStep() && w.Action(kCmdSingleStep)->isEnabled(); },
       [&] { EXPECT_TRUE(w.HandleWindowMessage(WM_SIM_SINGLE_STEP)); }},
      {[&] { return f.StepCount == 3; }, since},
      {after(40),
       [&] {
         EXPECT_EQ(f.StepCount, 3);
         f.BreakpointTime = 0.5L;
         EXPECT_TRUE(w.RunCommand(kCmdPause));  // pause off: free run up to the breakpoint
       }},
      {[&] { return f.Paused && f.StepCount >= 50; }, since},
      {after(40),
       [&] {
         EXPECT_EQ(f.StepCount, 50) << "the breakpoint at t = 0.5 holds the run after that step";
         EXPECT_TRUE(w.Action(kCmdPause)->isChecked());
         // The system tool bar follows the same rules; its stop button ends the run.
         EXPECT_FALSE(w.SystemToolbar()->FindByTag(1057)->isEnabled());
         EXPECT_TRUE(w.SystemToolbar()->FindByTag(1046)->isEnabled());
         w.SystemToolbar()->FindByTag(1058)->click();
       }},
  });
  self = &script;
  w.PostCommand(kCmdStart);
  ASSERT_TRUE(SpinUntil([&] { return script.Done() && !f.Running && w.CompletedRuns() == 1; }))
      << "stage " << script.Stage() << ", step " << f.StepCount;
  EXPECT_EQ(f.StepCount, 50);
  EXPECT_EQ(f.StepTotal, 500);
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].Flags & MB_ICONMASK, MB_ICONERROR) << ui.Boxes()[0].Text;
  // After the run: start is open again, stop is not; a posted stop does nothing.
  EXPECT_TRUE(w.Action(kCmdStart)->isEnabled());
  EXPECT_FALSE(w.HandleWindowMessage(WM_SIM_STOP));
}

// A real-time run with steps below 0.1 s through the program's pacing thread, on the test's
// clock: the steps keep their deadlines, the process runs in the raised class meanwhile and in
// its normal class afterwards, and a step that starts more than one step late ends the run with
// its message unless lateness is tolerated (one step late exactly is accepted).
TEST_F(RuntimeTest, RealTimeRunKeepsItsDeadlines) {
  // The lateness box is the program's numbered text with the lateness after it: the texts are
  // there (without them the box is the missing-text notice).
  if (LoadResString(kMsgRealTimeViolation).empty())
    LoadStringLibrary(std::string(VELIX_SOURCE_DIR) + "/resources/KXSTRING6.txt");
  ASSERT_FALSE(LoadResString(kMsgRealTimeViolation).empty());
  struct TCase {
    double LateBy;  // steps by which step 101 starts after its deadline (0: on time)
    bool Tolerate;
    bool RealTimeProcess;
    int64_t Steps;          // the run's steps
    const char* Lateness;   // in the message; nullptr: none
  };
  const TCase cases[] = {
      {0, false, false, 200, nullptr}, {0, false, true, 200, nullptr}, {1.0, false, false, 200, nullptr},
      {1.5, false, false, 101, "0.015"}, {1.5, true, false, 200, nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.LateBy) + (c.Tolerate ? " tolerated" : "") + (c.RealTimeProcess ? " process" : ""));
    program.reset();
    const size_t boxesBefore = ui.Boxes().size(), requestsBefore = priorities.Requests().size();
    TFakeClock clock;
    TMainWindow& w = Start(&clock);
    TMainForm& f = w.Form();
    f.EndTime = 2;
    f.StepSize = 0.01L;
    f.RealTime = true;
    f.TolerateLateness = c.Tolerate;
    f.RealTimeProcess = c.RealTimeProcess;
    w.UpdateControls();
    const int64_t ticks = clock.TicksFromMilliseconds(10);
    std::vector<int64_t> sleeps;  // where the waits sleep to
    bool delayed = false;
    clock.OnSleep = [&](int64_t until) {
      sleeps.push_back(until);
      // The wait for step 101 comes back too late, as after a slow step or on a busy machine.
      if (f.StepCount == 100 && c.LateBy > 0 && !delayed) {
        delayed = true;
        clock.Advance(static_cast<int64_t>(std::llround((1 + c.LateBy) * static_cast<double>(ticks))));
      }
    };
    w.PostCommand(kCmdStart);
    ASSERT_TRUE(SpinUntil([&] { return w.CompletedRuns() == 1 && !f.Running; }));
    EXPECT_EQ(f.StepCount, c.Steps);
    EXPECT_EQ(static_cast<bool>(f.RealTimeViolated), c.Lateness != nullptr);
    const std::string cls = c.RealTimeProcess ? "class RealTime" : "class High";
    const auto requests = priorities.Requests();
    EXPECT_EQ(std::vector<std::string>(requests.begin() + static_cast<long>(requestsBefore), requests.end()),
              (std::vector<std::string>{"thread 6", cls, "thread 3", "class Normal"}));
    if (!c.Lateness) {
      EXPECT_EQ(ui.Boxes().size(), boxesBefore);
    }
    if (c.LateBy == 0) {
      // Each wait sleeps to 2 ms before its deadline and spins the rest, so every step starts on
      // its deadline and the mean time per step is the step.
      std::vector<int64_t> expected;
      for (int64_t k = 1; k <= 200; ++k) expected.push_back(k * ticks - clock.TicksFromMilliseconds(2));
      EXPECT_EQ(sleeps, expected);
      EXPECT_NEAR(static_cast<double>(f.LastRunStepTime), 0.01, 1e-12);
    }
    if (!c.Lateness) continue;
    ASSERT_EQ(ui.Boxes().size(), boxesBefore + 1);
    EXPECT_EQ(ui.Boxes().back().Text, LoadResString(kMsgRealTimeViolation) + c.Lateness);
    EXPECT_NEAR(static_cast<double>(f.LastRunStepTime), 0.015, 1e-12);
  }
}

// Free runs and long real-time steps: the pacing thread takes the run's thread priority or stays
// time-critical; the priority class is never touched.
TEST_F(RuntimeTest, PacingThreadPriorities) {
  struct TCase {
    bool RealTime;
    long double StepSize;
    std::vector<std::string> Requests;
  };
  const TCase cases[] = {
      {false, 0.01L, {"thread 6", "thread 1"}},
      {true, 0.5L, {"thread 6"}},
  };
  for (const TCase& c : cases) {
    program.reset();
    const size_t requestsBefore = priorities.Requests().size();
    TFakeClock clock;
    TMainWindow& w = Start(&clock);
    TMainForm& f = w.Form();
    f.ThreadPriority = 1;
    f.RealTime = c.RealTime;
    f.StepSize = c.StepSize;
    f.EndTime = 10 * c.StepSize;
    w.UpdateControls();
    w.PostCommand(kCmdStart);
    ASSERT_TRUE(SpinUntil([&] { return w.CompletedRuns() == 1 && !f.Running; }));
    EXPECT_EQ(f.StepCount, 10);
    const auto requests = priorities.Requests();
    EXPECT_EQ(std::vector<std::string>(requests.begin() + static_cast<long>(requestsBefore), requests.end()),
              c.Requests);
  }
}

// A free run of 100,000 steps of a one-block system (the simulation time, written by a file
// output) through the pacing thread: it ends with exactly 100,000 steps, and the file holds the
// start and every step once, in order. (How rarely the loop is woken by an event depends on
// how busy the machine is: bench/program_run.cpp measures the hand-over.)
TEST_F(RuntimeTest, HundredThousandStepsAllRunAndAllAreWritten) {
  TFakeClock clock;
  TMainWindow& w = Start(&clock, "-", {});
  TMainForm& f = w.Form();
  f.StepSize = 0.001L;
  f.EndTime = 100;
  f.RealTime = false;
  model::TBlock* time = f.CreateBlock(blocks::TSimTime::kTypeId, false, true, true, -1, false);
  auto* out = dynamic_cast<display::TFileOutput*>(f.CreateBlock(display::TFileOutput::kTypeId, false, true, true, -1, false));
  ASSERT_TRUE(time && out);
  out->FileName = (dir / "ZEIT.SIM").string();
  auto* c = new model::TConnection(&f, time, 1, RGB(0, 0, 255));
  c->DestBlock = out;
  c->DestInput = 1;
  out->Inputs[1] = {time, 1};
  f.ConnList.Add(c);
  w.UpdateControls();
  w.PostCommand(kCmdStart);
  ASSERT_TRUE(SpinUntil([&] { return w.CompletedRuns() == 1 && !f.Running; }));
  EXPECT_EQ(f.StepCount, 100000);
  EXPECT_EQ(f.StepTotal, 100000);
  EXPECT_TRUE(ui.Boxes().empty());

  std::ifstream in(dir / "ZEIT.SIM", std::ios::binary);
  std::string line;
  int64_t k = 0;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string t, v;
    fields >> t >> v;
    ASSERT_EQ(t, v) << "line " << k << ": " << line;
    ASSERT_NEAR(std::stod(t), static_cast<double>(k) * 0.001, 1e-9) << "line " << k << ": " << line;
    ++k;
  }
  EXPECT_EQ(k, 100001) << "the start and every step";
}

// A free run goes on with its steps on the main thread for a slice of the run loop at a time and
// handles the events after each slice: with every step taking a millisecond of the slice clock, an
// event posted again each time it runs sees at most a slice's steps between two of its rounds, and
// a stop from the controls ends the run at the step where it came.
TEST_F(RuntimeTest, FreeRunHandlesEventsAfterEverySlice) {
  TFakeClock clock;
  TMainWindow& w = Start(&clock);
  TMainForm& f = w.Form();
  f.StepSize = 0.001L;
  f.EndTime = 1000;  // a million steps
  f.RealTime = false;
  w.UpdateControls();
  w.HandOver().SetSliceClock([&f] { return TStepHandOver::TTime(std::chrono::milliseconds(f.StepCount)); });
  std::vector<int64_t> seen;
  std::function<void()> look = [&] {
    if (f.Running) seen.push_back(f.StepCount);
    if (f.StepCount >= 3000)
      EXPECT_TRUE(w.RunCommand(kCmdStop));
    else
      QMetaObject::invokeMethod(&w, look, Qt::QueuedConnection);
  };
  w.PostCommand(kCmdStart);
  QMetaObject::invokeMethod(&w, look, Qt::QueuedConnection);
  ASSERT_TRUE(SpinUntil([&] { return w.CompletedRuns() == 1 && !f.Running; }));
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(f.StepCount, seen.back()) << "steps after the stop";
  int64_t widest = 0;
  for (size_t i = 1; i < seen.size(); ++i) widest = std::max(widest, seen[i] - seen[i - 1]);
  EXPECT_LE(widest, std::chrono::milliseconds(kRunLoopSlice).count()) << "steps between two rounds of events";
  EXPECT_GE(seen.back(), 3000);
}

TEST_F(RuntimeTest, OutsideProgramStartsAndStopsARun) {
  TFakeClock clock;
  const std::string socket = sockets / "control.sock";
  TMainWindow& w = Start(&clock, socket);
  ASSERT_EQ(w.RemoteServer().Path(), socket);
  TMainForm& f = w.Form();
  std::atomic<bool> running{false}, stepping{false};
  QObject::connect(&w, &TMainWindow::RunStarted, [&] { running = true; });
  // Seen on the main thread, inside the run: the run has made its first step.
  TScript script({{[&] { return f.Running && f.StepCount > 0; }, [&] {
                    stepping = true;
                    stepping.notify_all();
                  }}});
  std::vector<std::string> answers;
  std::atomic<bool> clientDone{false};
  std::thread client([&] {
    answers.push_back(SendRemoteCommand(socket, "WM 0x7F0C"));  // stop: nothing runs
    answers.push_back(SendRemoteCommand(socket, "SC 96"));      // endless start
    stepping.wait(false);  // woken by the first step, or by the test giving up
    answers.push_back(SendRemoteCommand(socket, "WM 0x7F0A"));  // start while running: refused
    answers.push_back(SendRemoteCommand(socket, "WM 0x7F0C"));  // stop
    answers.push_back(SendRemoteCommand(socket, "HELLO"));
    clientDone = true;
  });
  const bool ended = SpinUntil([&] { return clientDone && w.CompletedRuns() == 1 && !f.Running; });
  stepping = true;  // giving up: the client must not wait for a step that never comes
  stepping.notify_all();
  client.join();
  ASSERT_TRUE(ended);
  EXPECT_EQ(answers, (std::vector<std::string>{"ERR disabled", "OK", "ERR disabled", "OK", "ERR unknown command"}));
  EXPECT_TRUE(running);
  EXPECT_GT(f.StepCount, 0);
  EXPECT_FALSE(f.Endless);
}

}  // namespace
}  // namespace velix::ui

namespace velix::ui {
namespace {

// Under a real display (xvfb-run with QT_QPA_PLATFORM=xcb): the screen while the default example
// runs, written to build/RTVelix_run.png. The time plot window is up and shows the run so far.
TEST_F(RuntimeTest, ScreenWhileTheExampleRuns) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs a real display";
  TSteadyClock clock;
  TMainWindow::TOptions options;
  options.ShowSplash = false;
  options.Clock = &clock;
  options.ReadSettings = false;
  options.ProgramDir = dir.string() + "/";
  program = std::make_unique<TRuntimeProgram>();
  program->Start(options, {kPT2, "/S"}, "-");
  TMainWindow& w = *program->Main;
  TMainForm& f = w.Form();
  program->Panel->Restore();  // as after system command 94
  // The example is paced at 10 ms per step, so the picture shows the plot half filled.
  bool taken = false;
  QWidget* plot = nullptr;
  TScript script({{[&] { return f.Running && f.StepCount >= 250; },
                   [&] {
                     for (QWidget* top : QApplication::topLevelWidgets())
                       if (top->isVisible() && top->inherits("QMainWindow") && top != &w) plot = top;
                     QScreen* screen = QGuiApplication::primaryScreen();
                     const QPixmap shot = screen->grabWindow(0);
                     taken = shot.save(QString(VELIX_BINARY_DIR) + "/RTVelix_run.png");
                     w.RunCommand(kCmdStop);
                   }}});
  ASSERT_TRUE(SpinUntil([&] { return script.Done() && !f.Running; }, 30000));
  EXPECT_TRUE(taken);
  ASSERT_NE(plot, nullptr) << "no time plot window on the screen";
  EXPECT_GE(f.StepCount, 250);
}

}  // namespace
}  // namespace velix::ui

namespace velix::ui {
namespace {

// A step that handles events inside (as a block's modal box does) never lets another step or a
// posted command run in the middle of it.
TEST_F(RuntimeTest, NothingRunsInsideAStep) {
  TFakeClock clock;
  TMainWindow& w = Start(&clock);
  TStepHandOver& handOver = w.HandOver();
  int depth = 0, deepest = 0, calls = 0;
  bool pausedInside = false;
  std::thread b;
  std::function<void()> step = [&] {
    ++depth, ++calls;
    deepest = std::max(deepest, depth);
    if (calls == 1) {
      // A command and a second step arrive while this one handles events: it goes on handling
      // them for ten more rounds once the second step is waiting (its hand-over retries keep
      // events coming), and neither may run inside.
      w.PostCommand(kCmdPause);
      b = std::thread([&] { handOver.Synchronize(step); });
      while (!handOver.Pending()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      for (int round = 0; round < 10; ++round) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
      pausedInside = w.Form().Paused;
    }
    --depth;
  };
  std::thread a([&] { handOver.Synchronize(step); });
  ASSERT_TRUE(SpinUntil([&] { return calls == 2 && w.Form().Paused; }));
  a.join();
  b.join();
  EXPECT_EQ(deepest, 1);
  EXPECT_FALSE(pausedInside) << "the posted command ran inside the step";
}

// "Datei speichern unter..." asks for the name, then shows the project information when the
// general settings say "Auto Info Save", and writes the file under the chosen name.
TEST_F(RuntimeTest, SaveAsShowsTheProjectInformationWhenTheSettingsAskForIt) {
  if (LoadResString(1490).empty()) LoadStringLibrary(std::string(VELIX_SOURCE_DIR) + "/resources/KXSTRING6.txt");
  TFakeClock clock;
  TMainWindow& w = Start(&clock);
  for (const bool autoInfo : {true, false}) {
    SCOPED_TRACE(autoInfo);
    w.Form().General.AutoInfoSave = autoInfo;
    const fs::path target = dir / (autoInfo ? "mit_info.bsy" : "ohne_info.bsy");
    QStringList seen;
    QString filter;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (auto* files = qobject_cast<QFileDialog*>(modal)) {
        seen << files->windowTitle();
        filter = files->selectedNameFilter();
        files->selectFile(QString::fromStdString(target.string()));
        static_cast<QDialog*>(files)->accept();  // as the dialog's own button does
      } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        seen << dialog->windowTitle();
        dialog->accept();
      }
    });
    answer.start(5);
    EXPECT_TRUE(w.Form().Dateispeichernunter1Click());
    answer.stop();
    EXPECT_EQ(seen, autoInfo ? QStringList({"Speichern unter", "Projekt-Information"}) : QStringList({"Speichern unter"}));
    EXPECT_TRUE(filter.startsWith("Systemdateien")) << filter.toStdString();
    EXPECT_TRUE(fs::exists(target));
    EXPECT_EQ(w.Form().SystemFileName, target.string());
  }
}

// The message window shows the log name of the system just opened; a run in the program's own
// environment writes that log (here a relative name: the working directory is the program
// folder); the window's switch for online saving holds for the next run.
TEST_F(RuntimeTest, MessageLogOfTheLoadedSystemFollowsTheMessageWindow) {
  TFakeClock clock;
  TMainWindow& w = Start(&clock);
  TMainForm& f = w.Form();
  ASSERT_TRUE(f.OpenSystemFile(std::string(VELIX_TEST_DATA) + "/frontend/MESSAGE.BSY", false, true));
  display::ui::TMessageForm& messages = *program->Messages;
  EXPECT_EQ(messages.MsgFileNameEdit()->text(), "MELDUNG.LOG");
  auto lines = [](const fs::path& file) {
    std::ifstream in(file);
    size_t n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
  };
  w.PostCommand(kCmdStart);
  ASSERT_TRUE(SpinUntil([&] { return w.CompletedRuns() == 1 && !f.Running; }));
  EXPECT_EQ(messages.ListView()->topLevelItemCount(), 6);
  EXPECT_EQ(lines(dir / "MELDUNG.LOG"), 6u);

  // Online saving switched off in the window: the next run writes no log.
  fs::remove(dir / "MELDUNG.LOG");
  ASSERT_TRUE(messages.CB(1)->isChecked());
  messages.CB(1)->click();
  EXPECT_FALSE(f.MsgOnlineSave);
  w.PostCommand(kCmdStart);
  ASSERT_TRUE(SpinUntil([&] { return w.CompletedRuns() == 2 && !f.Running; }));
  EXPECT_EQ(messages.ListView()->topLevelItemCount(), 6);  // cleared at the start, six new
  EXPECT_FALSE(fs::exists(dir / "MELDUNG.LOG"));
  EXPECT_TRUE(ui.Boxes().empty()) << ui.Boxes()[0].Text;

  // A name typed into the window is the system's: it is saved with it.
  messages.MsgFileNameEdit()->setText("NEU.LOG");
  ASSERT_TRUE(f.SaveAs((dir / "meldung.bsy").string()));
  std::ifstream saved(dir / "meldung.bsy", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(saved)), {});
  EXPECT_EQ(text.substr(text.rfind("[Message Options]")), "[Message Options]\r\nNEU.LOG\r\n");
}

// "&Meldungen/Alarme" shows the message window and checks its item; closing the window hides it
// and unchecks the item.
TEST_F(RuntimeTest, MessageItemIsCheckedWhileTheMessageWindowIsShown) {
  TFakeClock clock;
  TMainWindow& w = Start(&clock);
  QAction* item = w.Action("&Meldungen/Alarme");
  ASSERT_NE(item, nullptr);
  EXPECT_FALSE(item->isChecked());
  ASSERT_TRUE(w.RunCommand("&Meldungen/Alarme"));
  EXPECT_TRUE(program->Messages->isVisible());
  EXPECT_TRUE(item->isChecked());
  item->trigger();  // chosen again while shown: stays shown and checked
  EXPECT_TRUE(item->isChecked());
  program->Messages->close();
  EXPECT_FALSE(program->Messages->isVisible());
  EXPECT_FALSE(item->isChecked());
}

// A locked program starts no run and shows no panel, whoever asks.
TEST_F(RuntimeTest, LockedProgramStartsNothingAndShowsNoPanel) {
  TFakeClock clock;
  TMainWindow& w = Start(&clock);
  w.Form().Locked = true;
  {
    // Each way back to the panel asks for the lock password; Cancel keeps it hidden.
    TLockPromptAnswer cancel;
    EXPECT_TRUE(w.HandleSystemCommand(SC_TOGGLE_CONTROL_PANEL));
    EXPECT_FALSE(program->Panel->isVisible());
    program->Panel->Restore();
    EXPECT_FALSE(program->Panel->isVisible());
    EXPECT_EQ(cancel.Prompts(), 2);
    EXPECT_TRUE(w.Form().Locked);
  }
  const int beeps = ui.Beeps();
  EXPECT_TRUE(w.HandleWindowMessage(WM_SIM_START));  // enabled, posted ...
  w.HandleSystemCommand(SC_START);
  EXPECT_TRUE(SpinUntil([&] { return ui.Beeps() == beeps + 2; })) << "both starts are refused with a beep";
  EXPECT_EQ(w.CompletedRuns(), 0);  // ... but refused when it runs
  EXPECT_EQ(w.Form().StepCount, -1);
  w.Form().Locked = false;
  w.HandleSystemCommand(SC_TOGGLE_CONTROL_PANEL);
  EXPECT_TRUE(program->Panel->isVisible());
}

}  // namespace
}  // namespace velix::ui

namespace velix::ui {
namespace {

// Counts the windows shown while it lives, by class.
class TWindowsShown : public QObject {
 public:
  TWindowsShown() { qApp->installEventFilter(this); }
  ~TWindowsShown() override { qApp->removeEventFilter(this); }
  template <class T>
  int Of() const {
    int n = 0;
    for (const QPointer<QObject>& o : shown_) n += dynamic_cast<const T*>(o.data()) != nullptr;
    return n;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
      shown_.push_back(watched);
    return false;
  }

 private:
  std::vector<QPointer<QObject>> shown_;  // a window gone since counts as none
};

// The control panel after start-up: hidden, its caption counts the blocks, the open button's
// menu lists the file just opened, and its buttons and the icon's menu follow the rules.
TEST_F(RuntimeTest, ControlPanelAfterStartUp) {
  TFakeClock clock;
  // Hidden all along: a panel shown and hidden again during the start would stand on the
  // screen untitled for a moment, longer on a loaded machine.
  TWindowsShown shown;
  TMainWindow& w = Start(&clock);
  TMainForm& f = w.Form();
  TRTControlForm& panel = *program->Panel;
  EXPECT_FALSE(panel.isVisible());
  EXPECT_EQ(shown.Of<TRTControlForm>(), 0);
  EXPECT_FALSE(w.isVisible()) << "the main window is never shown";
  EXPECT_EQ(panel.windowTitle(), QString::fromUtf8("RT-VELIX Control Panel  (4 Blöcke geladen)"));
  QStringList entries;
  for (QAction* a : panel.OpenMenu()->actions()) entries << a->text();
  EXPECT_EQ(entries, (QStringList{QString::fromUtf8("Systemdatei öffnen..."), QString(),
                                  "&1 " + QString::fromStdString(kPT2)}));
  EXPECT_TRUE(panel.Button(kPanelStart)->isEnabled());
  EXPECT_FALSE(panel.Button(kPanelStop)->isEnabled());
  EXPECT_FALSE(panel.Button(kPanelStep)->isEnabled());
  for (QAction* a : panel.TrayMenu()->actions())
    if (a->data().toInt() == SC_STOP) {
      EXPECT_FALSE(a->isEnabled());
    } else if (a->data().toInt() == SC_START) {
      EXPECT_TRUE(a->isEnabled());
    }
  // The status line says with every update of the controls whether a run goes on (the main
  // window that says it too is never shown); the run loop writes the run's time there again
  // after the next step.
  struct TStatusCase {
    bool Running, Paused, RealTime;
    const char* Expected;
  };
  for (const TStatusCase& c :
       {TStatusCase{false, false, false, "Bereit"}, TStatusCase{true, false, false, "Simulation läuft"},
        TStatusCase{true, true, false, "Pause"}, TStatusCase{false, true, false, "Bereit"},
        TStatusCase{true, true, true, "Simulation läuft"}}) {  // real time does not pause
    w.ShowRunTime(QStringLiteral("0.5"));
    f.Running = c.Running, f.Paused = c.Paused, f.RealTime = c.RealTime;
    w.UpdateControls();
    EXPECT_EQ(panel.StatusText(), QString::fromUtf8(c.Expected)) << c.Running << c.Paused << c.RealTime;
  }
  f.RealTime = false;
  // The run's time, or how far a run that shows a progress bar (in the main window, never shown)
  // has come, follows the same word: a run paused before its start or between single steps
  // does not read as going on.
  for (const bool paused : {false, true}) {
    const QString word = QString::fromUtf8(paused ? "Pause" : "Simulation läuft");
    f.Running = true, f.Paused = paused;
    w.ShowRunTime(QStringLiteral("1.25                "));
    EXPECT_EQ(panel.StatusText(), word + ", t = 1.25");
    w.RunEnvironment().ShowProgress(0);
    EXPECT_EQ(panel.StatusText(), word + ", 0 %");
    w.RunEnvironment().ShowProgress(40);
    EXPECT_EQ(panel.StatusText(), word + ", 40 %");
    w.RunEnvironment().FreeProgressBar();
  }
  f.Paused = false;
  f.Running = false;
  w.UpdateControls();
  // The tray: the panel goes, the icon (or its stand-in) stays; restoring brings it back.
  w.HandleSystemCommand(SC_TOGGLE_CONTROL_PANEL);
  EXPECT_TRUE(panel.isVisible());
  panel.MoveToTray();
  EXPECT_FALSE(panel.isVisible());
  EXPECT_TRUE(panel.TrayIconAvailable() || (panel.TrayStandIn() && panel.TrayStandIn()->isVisible()));
  panel.Restore();
  EXPECT_TRUE(panel.isVisible());
  EXPECT_FALSE(panel.InTray());
}

// A window manager that draws a close box on the panel: closing it puts the program in the tray as
// the panel's own button does, and the icon menu's "Control Panel" loses its mark. The panel has
// one size (nothing to maximise) and shows its buttons' hints while another window is active.
TEST_F(RuntimeTest, ClosingThePanelPutsTheProgramInTheTray) {
  TFakeClock clock;
  TMainWindow& w = Start(&clock);
  TRTControlForm& panel = *program->Panel;
  const auto panelChecked = [&panel] {
    for (QAction* a : panel.TrayMenu()->actions())
      if (a->data().toInt() == SC_TOGGLE_CONTROL_PANEL) return a->isChecked();
    ADD_FAILURE() << "no Control Panel item";
    return false;
  };
  w.HandleSystemCommand(SC_TOGGLE_CONTROL_PANEL);
  ASSERT_TRUE(panel.isVisible());
  EXPECT_TRUE(panelChecked());
  EXPECT_FALSE(panel.close());
  EXPECT_FALSE(panel.isVisible());
  EXPECT_TRUE(panel.InTray());
  EXPECT_FALSE(panelChecked());
  EXPECT_TRUE(panel.TrayIconAvailable() || (panel.TrayStandIn() && panel.TrayStandIn()->isVisible()));
  EXPECT_EQ(panel.minimumSize(), panel.maximumSize());
  EXPECT_EQ(panel.width(), 347);
  // Tool windows with a title and no border icons: the program asks the window manager for no
  // minimise, maximise or close box on the panel nor on the stand-in for the icon.
  for (QWidget* tool : {static_cast<QWidget*>(&panel), panel.TrayStandIn()}) {
    if (tool == nullptr) continue;
    const Qt::WindowFlags f = tool->windowFlags();
    EXPECT_EQ(f & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(f & Qt::WindowTitleHint);
    EXPECT_FALSE(f & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint |
                      Qt::WindowSystemMenuHint))
        << tool->windowTitle().toStdString();
  }
  EXPECT_TRUE(panel.testAttribute(Qt::WA_AlwaysShowToolTips));
  w.HandleSystemCommand(SC_TOGGLE_CONTROL_PANEL);
  EXPECT_TRUE(panel.isVisible());
  EXPECT_TRUE(panelChecked());
}

// A window manager's minimise box on the panel puts the program in the tray as its close box
// does, and every way back shows the panel normal again; the stand-in for the icon does not stay
// minimised.
TEST_F(RuntimeTest, AMinimisedPanelComesBackByEveryWayBack) {
  TFakeClock clock;
  Start(&clock);
  TRTControlForm& panel = *program->Panel;
  const auto settle = [] {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  };
  QAction* restore = nullptr;
  for (QAction* a : panel.TrayMenu()->actions())
    if (a->text() == "Wiederherstellen") restore = a;
  ASSERT_NE(restore, nullptr);
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"Restore", [&panel] { panel.Restore(); }},
      {"Wiederherstellen", [restore] { restore->trigger(); }},
      {"stand-in double click",
       [&panel] {
         if (QWidget* standIn = panel.TrayStandIn()) {
           QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                           Qt::NoModifier);
           QCoreApplication::sendEvent(standIn, &dbl);
         } else {
           panel.Restore();  // the desktop's icon does what the stand-in does
         }
       }},
  };
  for (const auto& [way, back] : ways) {
    panel.Restore();
    settle();
    ASSERT_TRUE(panel.isVisible()) << way;
    panel.showMinimized();
    settle();
    EXPECT_TRUE(panel.InTray()) << way;
    back();
    settle();
    EXPECT_TRUE(panel.isVisible()) << way;
    EXPECT_FALSE(panel.isMinimized()) << way;
    EXPECT_FALSE(panel.InTray()) << way;
  }
  if (QWidget* standIn = panel.TrayStandIn()) {
    standIn->showMinimized();
    settle();
    EXPECT_FALSE(standIn->isMinimized());
    EXPECT_TRUE(standIn->isVisible());
  }
}

// While a box or a block dialog is open the stand-in still takes its double click, given as the
// window system gives it: the panel comes back, the open box in front of it; the icon's menu
// (other files, runs) waits until the box is closed. Two boxes, one over the other: the same.
TEST_F(RuntimeTest, TheStandInRestoresThePanelWhileADialogIsOpen) {
  TFakeClock clock;
  Start(&clock);
  TRTControlForm& panel = *program->Panel;
  QWidget* standIn = panel.TrayStandIn();
  if (!standIn) GTEST_SKIP() << "the desktop has a notification area";
  const auto settle = [] {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  };
  QDialog dialog;
  dialog.setWindowTitle("Zeitverlauf");
  dialog.setModal(true);
  QDialog box(&dialog);
  box.setWindowTitle("Hinweis");
  box.setModal(true);
  for (QDialog* top : {&dialog, &box}) {
    panel.MoveToTray();
    top->show();
    settle();
    ASSERT_EQ(QApplication::activeModalWidget(), top);
    QTest::mouseDClick(standIn, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    settle();
    EXPECT_TRUE(panel.isVisible()) << top->windowTitle().toStdString();
    EXPECT_FALSE(panel.InTray()) << top->windowTitle().toStdString();
    QTest::mouseClick(standIn, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(10, 10), standIn->mapToGlobal(QPoint(10, 10)));
    QCoreApplication::sendEvent(standIn, &menu);
    settle();
    EXPECT_FALSE(panel.TrayMenu()->isVisible()) << top->windowTitle().toStdString();
    panel.TrayMenu()->hide();
  }
  box.hide();
  dialog.hide();
  settle();
  // With every box closed the stand-in is its own window again, the menu offered.
  ASSERT_NE(standIn->windowHandle(), nullptr);
  EXPECT_EQ(standIn->windowHandle()->transientParent(), nullptr);
  QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(10, 10), standIn->mapToGlobal(QPoint(10, 10)));
  QCoreApplication::sendEvent(standIn, &menu);
  settle();
  EXPECT_TRUE(panel.TrayMenu()->isVisible());
  panel.TrayMenu()->hide();
  panel.MoveToTray();
  QTest::mouseDClick(standIn, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  settle();
  EXPECT_TRUE(panel.isVisible());
}

// The stand-in goes back on top when a dialog opens that is not its own while a display window
// is shown: a block dialog belongs to the hidden main window, and the window manager lifts the
// active display window with it. A dialog of the stand-in's own asks nothing.
TEST_F(RuntimeTest, TheStandInGoesBackOnTopWhenABlockDialogOpensOverADisplayWindow) {
  TFakeClock clock;
  Start(&clock);
  TRTControlForm& panel = *program->Panel;
  QWidget* standIn = panel.TrayStandIn();
  if (!standIn) GTEST_SKIP() << "the desktop has a notification area";
  auto* keep = standIn->findChild<TKeepAbove*>();
  ASSERT_NE(keep, nullptr);
  const auto settle = [] {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  };
  QWidget display(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);  // as a display window is made
  display.setWindowTitle("Zeitverlauf");
  display.show();
  settle();
  const struct {
    bool OwnDialog, Raised;
  } cases[] = {{false, true}, {true, false}};
  for (const auto& c : cases) {
    const std::string what = c.OwnDialog ? "own dialog" : "block dialog";
    const int before = keep->Raises();
    QDialog dialog(c.OwnDialog ? standIn : nullptr);
    dialog.setWindowTitle("Zeitverlauf");
    dialog.setModal(true);
    dialog.show();
    settle();
    EXPECT_EQ(keep->Raises() > before, c.Raised) << what;
    dialog.hide();
    settle();
  }
}

// The stand-in for the notification-area icon cannot be closed away: its close box brings the
// panel back, and while the program is locked (the password prompt cancelled) nothing changes.
TEST_F(RuntimeTest, ClosingTheTrayStandInShowsThePanel) {
  TFakeClock clock;
  Start(&clock);
  TRTControlForm& panel = *program->Panel;
  QWidget* standIn = panel.TrayStandIn();
  if (!standIn) GTEST_SKIP() << "the desktop has a notification area";
  ASSERT_TRUE(standIn->isVisible());
  panel.MoveToTray();
  program->Main->Form().Locked = true;
  {
    TLockPromptAnswer cancel;
    EXPECT_FALSE(standIn->close());
    EXPECT_EQ(cancel.Prompts(), 1);
  }
  EXPECT_TRUE(standIn->isVisible());
  EXPECT_FALSE(panel.isVisible());
  program->Main->Form().Locked = false;
  EXPECT_FALSE(standIn->close());
  EXPECT_TRUE(standIn->isVisible());
  EXPECT_TRUE(panel.isVisible());
}



}  // namespace
}  // namespace velix::ui

namespace velix::ui {
namespace {

// The level command opens the logic-level dialog; its OK takes the levels into the system.
TEST_F(RuntimeTest, LevelCommandOpensTheLevelDialog) {
  TFakeClock clock;
  TMainWindow& w = Start(&clock);
  TMainForm& f = w.Form();
  f.ReadOnly = false;
  f.Modified = false;
  w.UpdateControls();
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* d = dynamic_cast<TVeLevelDialog*>(QApplication::activeModalWidget());
    if (!d) return;
    seen = true;
    d->LowEdit->setText("1");
    d->HighEdit->setText("24");
    d->SwitchEdit->setText("12");
    d->Button1->click();
  });
  ASSERT_TRUE(w.RunCommand("&Pegel..."));
  EXPECT_TRUE(seen);
  EXPECT_EQ(f.LogicLow, 1);
  EXPECT_EQ(f.LogicHigh, 24);
  EXPECT_EQ(f.LogicThreshold, 12);
  EXPECT_TRUE(f.Modified);
}

}  // namespace
}  // namespace velix::ui

namespace velix::ui {
namespace {

// Under a real display with a window manager: a box raised while the example runs comes up
// above the stay-on-top time plot. The screen with the box is written to
// build/RTVelix_box.png; the box is found on top at its centre.
TEST_F(RuntimeTest, ScreenWithABoxAboveThePlot) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs a real display";
  InstallDialogStacking();
  TSteadyClock clock;
  TMainWindow::TOptions options;
  options.ShowSplash = false;
  options.Clock = &clock;
  options.ReadSettings = false;
  options.ProgramDir = dir.string() + "/";
  program = std::make_unique<TRuntimeProgram>();
  program->Start(options, {kPT2, "/S"}, "-");
  TMainWindow& w = *program->Main;
  TMainForm& f = w.Form();
  bool taken = false;
  QString onTop;  // the class of the window the screen shows at the box's centre
  TScript script({{[&] { return f.Running && f.StepCount >= 150; },
                   [&] {
                     // The open command refused during the run: its box stands until the timer.
                     QTimer::singleShot(700, [&] {
                       QWidget* box = QApplication::activeModalWidget();
                       const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
                       taken = shot.save(QString(VELIX_BINARY_DIR) + "/RTVelix_box.png");
                       QWidget* at = box ? QApplication::widgetAt(box->geometry().center()) : nullptr;
                       if (at) onTop = at->window()->metaObject()->className();
                       if (box) box->close();
                     });
                     w.Dateiffnen1Click();
                     w.RunCommand(kCmdStop);
                   }}});
  ASSERT_TRUE(SpinUntil([&] { return script.Done() && !f.Running; }, 30000));
  EXPECT_TRUE(taken);
  EXPECT_EQ(onTop, "QMessageBox");
}

}  // namespace
}  // namespace velix::ui
