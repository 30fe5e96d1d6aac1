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
//
// The panel's side (VELIX_GESTURES_WALK=panel, the entry frontend_gestures_panel):
// notification icon's stand-in   | double click; right click, Wiederherstellen| the panel back where it was; the icon's
//                                 |                                           |   menu's items as the system commands'
//                                 |                                           |   rules give them (also during a run)
// control panel                   | tray button (also with a double click on  | hidden in the tray, the stand-in left
//                                 |   the stand-in at once)                   |   (at once: back again)
//                                 | message-window button                     | "Meldungen / Alarme" shown, item checked
//                                 | open button during a run                  | nothing (disabled)
//                                 | history entry, save question "Ja"         | the system saved, read again
// message window                  | Meldungen löschen, an option, close box,  | list emptied, option set, hidden and
//                                 |   Alt+F4; the file options during a run   |   unchecked; locked during the run
// settings dialog "Anpassen"      | untouched OK, Esc, Abbrechen; a folder    | settings unchanged, system not marked;
//                                 |   deleted and OK; all deleted, Abbrechen; |   the change kept / dropped; delete
//                                 |   the button twice at once                |   buttons' states; one dialog
// open: password dialog, boxes    | locked file: Abbrechen, wrong password,   | refused with an error box, the system
//                                 |   right password; read-only file: Esc;    |   kept; "Paßwort fehlerhaft!", text
//                                 |   a file the header check refuses         |   selected; opened; opened read-only
// control panel: Start on a plant | an output beyond the range; real-time     | the run ends with a warning box (the
//   made to fail                  |   steps late; the box's Return            |   block named; the lateness); after it
//                                 |                                           |   no run, buttons as the rules give
// time plot's tool bar            | Raster, Linienbreite 2 / 1, Getrennte /   | the setting changed, every button's
//                                 |   Gemeinsame Diagramme, Kurven einfrieren,|   down state as the settings give it,
//                                 |   before and during a run                 |   the modified mark as before
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>
#include <unistd.h>

#include "tests/platform/ui/QtTestApp.h"
#include "tests/support/WriteTrace.h"

namespace {

namespace fs = std::filesystem;

// The sweep's program with its walk ("" or a selector of VELIX_GESTURES_WALK), started with the
// first of `files` (copied from the examples into a folder of its own); every row holds, at least
// `minRows` of them, the program ends by its own quit and without a fault, and no file is written
// outside the writer door. `prepare` adds files of the walk's own to the folder; `boundMs` only
// ends a sweep that hangs.
void RunSweep(const char* walk, const std::vector<const char*>& files, int minRows, int boundMs,
              const std::function<void(const fs::path&)>& prepare = nullptr) {
  velix::test::TestApp();
  if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1 && "
                  "command -v openbox >/dev/null 2>&1 && command -v xprop >/dev/null 2>&1 && "
                  "command -v xwininfo >/dev/null 2>&1 && "
                  "command -v setxkbmap >/dev/null 2>&1 && command -v xmodmap >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run, xdotool, xprop, xwininfo, setxkbmap, xmodmap or openbox is not installed";
  const fs::path dir = fs::temp_directory_path() / ("velix_gestures_" + std::to_string(getpid()) + "_" + walk);
  fs::remove_all(dir);
  fs::create_directories(dir / "home");
  for (const char* name : files) fs::copy_file(fs::path(VELIX_SOURCE_DIR) / "examples" / name, dir / name);
  if (prepare) prepare(dir);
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
                      "VELIX_GESTURES_TABLE=" + QString::fromStdString(table.string()),
                      "VELIX_GESTURES_WALK=" + QString::fromUtf8(walk)};
  if (!tmp.isEmpty()) args << "TMPDIR=" + tmp;
  args << QString(VELIX_BINARY_DIR) + "/velix_gestures" << QString::fromStdString((dir / files.front()).string());
  p.start(QStringLiteral("xvfb-run"), args);
  ASSERT_TRUE(p.waitForFinished(boundMs)) << "the sweep did not end";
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
  EXPECT_GE(pass, minRows);
  for (const std::string& fault : trace.Faults()) ADD_FAILURE() << "a file written outside the writer door: " << fault;
  fs::remove_all(dir);
}

// Some three minutes on a loaded machine.
TEST(GesturesOnX11, EveryGestureOfTheOperatorPlotAndPictureWindows) {
  RunSweep("", {"BEDIENEN.BSY", "PLOTS.BSY", "PT2.BSY"}, 80, 420000);
}

// The panel's side, an entry of its own: the stand-in of the notification icon, the tray, the
// message window, the settings dialog and the save question's "Ja", on the small plant.
// The plant with some of its text replaced (each piece found once).
void WritePlant(const fs::path& dir, const std::string& name, const std::vector<std::pair<std::string, std::string>>& changes) {
  std::ifstream in(dir / "PT2.BSY", std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  std::string text = all.str();
  for (const auto& [from, to] : changes) {
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    ASSERT_EQ(text.find(from, at + 1), std::string::npos) << from;
    text.replace(at, from.size(), to);
  }
  std::ofstream(dir / name, std::ios::binary) << text;
}
// The file-access lines: the mode, three blanks and the password with every bit of each
// character inverted; then the stored number.
std::pair<std::string, std::string> Access(const std::string& mode, std::string password, const std::string& stored) {
  for (char& c : password) c = static_cast<char>(~static_cast<unsigned char>(c));
  return {"[File Access]\r\n100   \r\n46100\r\n", "[File Access]\r\n" + mode + "   " + password + "\r\n" + stored + "\r\n"};
}

// Some fifty seconds on a quiet machine, up to twice that under a build.
TEST(GesturesPanelOnX11, TheStandInTrayMessageWindowSettingsBoxesOfAnOpenAndARunAndThePlotTools) {
  RunSweep("panel", {"PT2.BSY"}, 51, 180000, [](const fs::path& dir) {
    WritePlant(dir, "LOCKED.BSY", {Access("2", "ab", "46102")});
    WritePlant(dir, "READONLY.BSY", {Access("1", "ab", "46101")});
    // Mode 0 asks for the day of the file's last write as the stored number: no file has day 1.
    WritePlant(dir, "REFUSED.BSY", {Access("0", "", "1")});
    // The step's height (the generator's first number) far beyond the outputs' range.
    WritePlant(dir, "RANGE.BSY", {{" 1.00000000000000E+0000    0.00000000000000E+0000    5.00000000000000E-0001",
                                   " 1.00000000000000E+0025    0.00000000000000E+0000    5.00000000000000E-0001"}});
    // Real-time steps of 0.1 microseconds, lateness not tolerated: no step keeps its time.
    WritePlant(dir, "LATE.BSY", {{"1.00000000000000E-0002   1   2   1", "1.00000000000000E-0007   1   2   0"}});
  });
}

}  // namespace
