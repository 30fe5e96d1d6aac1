// The gestures sweep: the program started as its main starts it, on a private virtual X server
// with a window manager and a German keyboard layout, driven by real mouse and key events
// (velix_gestures beside the program). Every row of its table holds, the program ends by its
// own quit and without a fault, and every row that cannot run is counted and printed with its
// reason. VELIX_FULL_SWEEP gives every gesture in every phase.
//
// window                          | gesture                                   | expected
// --------------------------------+-------------------------------------------+-------------------------------------
// slider, push button, rotary     | double click on the client area, before,  | the block's parameter dialog opens
//   knob, analog meter, status    |   during, in a pause and after a run      |   (the picture inside the window
//   lamp, digital display, time   |                                           |   passes the double click on)
//   plot, Bode plot, multi-plot   |                                           |
// spectrum                        | double click during a run or a pause      | nothing (its block takes no
//                                 |                                           |   parameters while a run goes on)
// TCP status window               | double click on its status line           | the block's dialog opens (the only
//                                 |                                           |   way to it in the runtime program)
// slider                          | drag to client x                          | Position (x - 10) / 100
//                                 | right click, wheel up and down            | nothing: no dialog, Position kept
// push button                     | click left / right half (and again)       | ON / OFF (again: unchanged)
//                                 | right click                               | nothing
// rotary knob                     | drag towards 0, 90, 180, 225, -45 degrees | Angle as the pointer gives it
//                                 | wheel                                     | nothing
// meter, lamp, digital display    | right click                               | nothing
// spin edit                       | click the up arrow, key Up, wheel         | value + increment
// control panel                   | Start; look at Pause in a real-time run   | run starts; Pause disabled
//                                 | open drop-down, "Systemdatei öffnen...",  | nothing changes
//                                 |   file dialog "Abbrechen"                 |
//                                 | the same, the name typed, Return, with    | no question; the file open, the
//                                 |   the system modified                     |   caption's block count, the title,
//                                 |                                           |   the history's first entry names it
//                                 | history entry, save question "Abbrechen"  | the system kept, still modified
//                                 |   / "Nein"                                |   / the file read again
//                                 | Endless with a short end                  | the run goes past its end
//                                 | Pause, Single step (twice), Stop          | pause mode, a held run, one step per
//                                 |                                           |   click
//                                 | Start twice, Start + Stop, Pause + Single | one run; a consistent end state
//                                 |   step at once (paused and running)       |
//                                 | after every click                         | buttons and status as the enabling
//                                 |                                           |   rules give them for the state
//                                 | Quit during a run                         | the run stops, no question, the end
// time plot, meter, push button   | frame's close box, Alt+F4; then restored  | minimised (same window, not hidden),
//                                 |   by the window manager                   |   back where it was, record as before
// every display window with a     | its dialog closed by Return, Esc,         | Return marks the system modified;
//   dialog (after a run); time    |   "Abbrechen"                             |   no value changes
//   plot, meter, recorder (during)|                                           |
// multi-plot, Bode plot           | look at Reset before/during/pause/after   | disabled while a run records
//                                 | click Reset during a run                  | curves kept, the run goes on
//                                 | click Reset after the run                 | curves / samples deleted
//                                 | right click on a curve                    | popup items enabled only when idle
// oscilloscope, recorder          | click an up-down arrow (time base,        | value stepped, and the traces stand
//                                 |   sensitivity, offset) before, during, in |   at the rows and columns the scales
//                                 |   a pause (recorder) and after a run      |   give; a sweep restarted during a
//                                 |                                           |   run starts at the left edge
// oscilloscope, recorder, Bode    | double click, the dialog left open, before| the stand-in and the control panel
//   plot                          |   and during a run                        |   stay above every display window
// picture: key elements           | Ä ß # < + (German layout), Shift+1, 2     | output = OnValue while held, 0 after
//                                 |   held then Shift, Shift let go first,    |   the release, whatever the order
//                                 |   AltGr+Q, Caps Lock + a, pad 5 + *       |   of the modifier's release
//                                 | Ä and ß held, Ä let go first              | only ß's output stays
// picture: track bar, upright     | drag the thumb to either end              | Max / Min (upright: Max at the top)
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "tests/platform/ui/QtTestApp.h"
#include "tests/support/WriteTrace.h"

namespace {

namespace fs = std::filesystem;

TEST(GesturesOnX11, EveryGestureOfTheOperatorPlotAndPictureWindows) {
  velix::test::TestApp();
  if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1 && "
                  "command -v openbox >/dev/null 2>&1 && command -v xprop >/dev/null 2>&1 && "
                  "command -v xwininfo >/dev/null 2>&1 && "
                  "command -v setxkbmap >/dev/null 2>&1 && command -v xmodmap >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run, xdotool, xprop, xwininfo, setxkbmap, xmodmap or openbox is not installed";
  const fs::path dir = fs::temp_directory_path() / ("velix_gestures_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "home");
  for (const char* name : {"BEDIENEN.BSY", "PLOTS.BSY", "PT2.BSY"})
    fs::copy_file(fs::path(VELIX_SOURCE_DIR) / "examples" / name, dir / name);
  const fs::path table = dir / "table.txt";

  // The program runs under the write trace: a file written outside the writer door fails the sweep.
  velix::test::TWriteTrace trace((dir / "writes.trace").string());
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  const QString tmp = env.value(QStringLiteral("TMPDIR"));
  env.insert(QStringLiteral("TMPDIR"), QStringLiteral("/tmp"));  // xvfb-run's authority file
  QProcess p;
  p.setProcessEnvironment(env);
  p.setWorkingDirectory(QString::fromStdString(dir.string()));
  // Test programs run side by side: each looks for a free server number from a base of its own
  // (VELIX_X_DISPLAY_BASE, where set, gives the base).
  const QString base = env.contains(QStringLiteral("VELIX_X_DISPLAY_BASE"))
                           ? env.value(QStringLiteral("VELIX_X_DISPLAY_BASE"))
                           : QString::number(100 + QCoreApplication::applicationPid() % 800);
  QStringList args = {"-a", "-n", base, "-s", "-screen 0 1920x1280x24", "env", "QT_QPA_PLATFORM=xcb",
                      "HOME=" + QString::fromStdString((dir / "home").string()),
                      "XDG_CONFIG_HOME=" + QString::fromStdString((dir / "home").string()),
                      "VELIX_GESTURES_TABLE=" + QString::fromStdString(table.string())};
  if (!tmp.isEmpty()) args << "TMPDIR=" + tmp;
  args << QString(VELIX_BINARY_DIR) + "/velix_gestures" << QString::fromStdString((dir / "BEDIENEN.BSY").string());
  p.start(QStringLiteral("xvfb-run"), args);
  // Only a bound for a sweep that hangs (it takes some three minutes on a loaded machine).
  ASSERT_TRUE(p.waitForFinished(420000)) << "the sweep did not end";
  const std::string err = QString::fromUtf8(p.readAllStandardError()).toStdString();

  std::ifstream in(table);
  std::string line;
  int pass = 0, fail = 0, skip = 0, open = 0;
  bool ended = false;
  std::ostringstream failures, skipped, opened;
  std::cout << "result | window | gesture | phase | expected | seen\n";
  while (std::getline(in, line)) {
    if (line == "END") {
      ended = true;
      continue;
    }
    std::cout << line << "\n";
    if (line.rfind("PASS", 0) == 0) ++pass;
    if (line.rfind("FAIL", 0) == 0) ++fail, failures << line << "\n";
    if (line.rfind("SKIP", 0) == 0) ++skip, skipped << line << "\n";
    if (line.rfind("OPEN", 0) == 0) ++open, opened << line << "\n";
  }
  std::cout << pass << " rows held, " << fail << " failed, " << skip << " could not run:\n" << skipped.str() << open
            << " still open:\n" << opened.str();
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.exitCode(), 0) << "the program ended with a fault\n" << err;
  EXPECT_TRUE(ended) << "the sweep did not come to its end\n" << err;
  EXPECT_EQ(fail, 0) << failures.str();
  EXPECT_GE(pass, 80);
  for (const std::string& fault : trace.Faults()) ADD_FAILURE() << "a file written outside the writer door: " << fault;
  fs::remove_all(dir);
}

}  // namespace
