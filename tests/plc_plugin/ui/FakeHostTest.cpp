// The built RELVO.so driven through its exports in the host's call order, with records of the
// test's own: loading and saving the block data, the simulation check's messages, a
// synchronous step held at a breakpoint until the user runs on, and the shared message window.
#include <Qsci/qsciscintilla.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include "platform/rtl/Cp1252.h"
#include "tests/plc_plugin/ui/RelvoTestHost.h"
#include "tests/support/ui/WindowManager.h"

namespace velix::plc::plugin::test {
namespace {

// The program path as the block stores it: relative to the plug-in's folder when the two share
// their first folder, with backslashes; unchanged when they share nothing. Where the build and the
// temporary folder lie decides which, so the expectation follows the rule rather than one machine.
std::string StoredProgramPath(const std::string& program) {
  const fs::path base = fs::path(VELIX_BINARY_DIR).lexically_normal();
  const fs::path target = fs::path(program).lexically_normal();
  auto b = base.begin(), t = target.begin();
  ++b, ++t;  // past the root
  if (b == base.end() || t == target.end() || *b != *t) return program;
  std::string relative = target.lexically_relative(base).string();
  std::replace(relative.begin(), relative.end(), '/', '\\');
  return relative;
}

TEST_F(RelvoHost, OnlyTheExportsAreVisible) {
  EXPECT_NE(plugin.Library.GetProcAddress("IsUserDLL32"), nullptr);
  EXPECT_EQ(x().IsUserDLL32(), VELIX_USERDLL_ABI);
  for (const char* hidden : {"_ZN5velix3plc12TRelvo_Class11ReadInputsEPKe", "FloatToStrCfg", "qt_plugin_instance"})
    EXPECT_EQ(plugin.Library.GetProcAddress(hidden), nullptr) << hidden;
  auto name = reinterpret_cast<const char* (*)()>(plugin.Library.GetProcAddress("GetDLLName"));
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name(), "Relvo f\xFCr Kontrix");
}

TEST_F(RelvoHost, BlockDataAreReadPortsNamedAndSavedBackByteForByte) {
  const std::string data = BlockData(dir + "/pump.awl", "1\r\n12\r\n0\r\n");
  Block& b = AddBlock("PLC1", data + "[Block #2]\r\n");
  EXPECT_EQ(b.port.InputCount, 2);
  EXPECT_EQ(b.port.OutputCount, 2);
  EXPECT_STREQ(b.port.InputName[0], "A");
  EXPECT_STREQ(b.port.InputName[1], "D");
  EXPECT_STREQ(b.port.OutputName[1], "Z");
  const std::string stored = StoredProgramPath(dir + "/pump.awl");
  // The record is Windows-1252 text, the program's path in it too.
  EXPECT_EQ(Saved(b), rtl::Utf8ToCp1252(stored) + data.substr(data.find("\r\n")));
  EXPECT_TRUE(EditorWindows().size() == 1 && !EditorWindows()[0]->isVisible());

  TPlugInDialogEnable enable{};
  x().GetDialogEnableStruct(&enable, &b.params);
  EXPECT_EQ(enable.FloatEnableMask, 0xFFFFFFFFu);
  EXPECT_EQ(enable.EnableFlags, 1);
  EXPECT_EQ(x().SkipStandardDialog(&b.params), 0);

  TPlugInPortRecord untouched{};
  untouched.InputCount = 7;
  x().GetNumberOfInputsOutputs2(&untouched, nullptr, nullptr, nullptr);
  EXPECT_EQ(untouched.InputCount, 7);  // no instance: nothing written
}

TEST_F(RelvoHost, PortNamesAreCutToTheRecordsForty) {
  const std::string longName(45, 'L');
  std::ofstream(dir + "/long.awl", std::ios::binary)
      << "[AWL]\r\nPROGRAM P\r\nVAR_INPUT\r\n    " << longName << " : INT;\r\nEND_VAR\r\nVAR_OUTPUT\r\n    Y : INT;\r\n"
      << "END_VAR\r\n         LD    " << longName << "\r\n         ST    Y\r\n[<<<END-OF-AWL>>>]\r\n";
  Block& b = AddBlock("PLC1", dir + "/long.awl\r\n[BRK-LIST]\r\n0\r\n[WATCHLIST]\r\n0\r\n" + kEnd + "\r\n");
  ASSERT_EQ(b.port.InputCount, 1);
  EXPECT_EQ(std::string(b.port.InputName[0]), longName.substr(0, 40));
}

TEST_F(RelvoHost, EditorsStayInFrontOfTheHostsMainWindow) {
  QWidget other, host;
  other.setWindowTitle(QStringLiteral("VELIX"));  // the title alone does not make the host
  host.setObjectName(QStringLiteral("TMainForm"));
  host.setWindowTitle(QStringLiteral("RT-VELIX - anlage.bsy"));
  host.winId();
  other.winId();
  AddBlock("PLC1");
  ASSERT_EQ(EditorWindows().size(), 1u);
  QWindow* handle = EditorWindows()[0]->windowHandle();
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(handle->transientParent(), host.windowHandle());
  EXPECT_TRUE(EditorWindows()[0]->windowFlags() & Qt::WindowStaysOnTopHint);
}

// Run by the next test on a virtual X server with a window manager: the editor stays on top, so
// a breakpoint that brings it to the front, and the host's parameter dialog that shows it
// modally, put it above a display window of the host (which stays on top too) that covers the
// screen and was shown before it.
TEST_F(RelvoHost, EditorComesAboveTheDisplayWindowsUnderAWindowManager) {
  if (!velix::test::OnX11()) GTEST_SKIP() << "needs a real display";
  QProcess manager;
  ASSERT_TRUE(velix::test::StartWindowManager(manager)) << "the window manager did not start";
  QWidget plot(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);  // made as the display windows are
  plot.setWindowTitle(QStringLiteral("Schreiber"));
  plot.setGeometry(QGuiApplication::primaryScreen()->availableGeometry().adjusted(0, 30, 0, 0));
  plot.show();
  ASSERT_TRUE(velix::test::WaitUntil([&] { return velix::test::StackedAbove(&plot, {}); }));
  Block& b = AddBlock("PLC1", BlockData(dir + "/pump.awl", "1\r\n12\r\n0\r\n"));
  b.in[0] = 10;
  b.in[1] = 2;
  // The user looks for the editor; once it is shown the user waits until it is above the plot,
  // then runs on (or closes it). Only an editor that never comes above is given up on, after the
  // window manager's give-up limit.
  enum { Waiting, Above, Below } seen = Waiting;
  QElapsedTimer shown;
  QTimer user;
  user.setInterval(20);
  QObject::connect(&user, &QTimer::timeout, [&] {
    const auto windows = EditorWindows();
    if (windows.size() != 1 || !windows[0]->isVisible()) return;
    if (!shown.isValid()) shown.start();
    const bool above = velix::test::StackedAbove(windows[0], {&plot});
    if (!above && shown.elapsed() < velix::test::kGiveUpMs) return;
    seen = above ? Above : Below;
    user.stop();
    if (windows[0]->isModal()) windows[0]->close();
    else TriggerAction(windows[0], QStringLiteral("&Ausführen"));
  });
  user.start();
  ASSERT_TRUE(Start(b));
  EXPECT_EQ(seen, Above) << "at the breakpoint";
  End(b);
  seen = Waiting;
  shown.invalidate();
  user.start();
  x().CallParameterDialogDLL(&b.params, &b.port);
  EXPECT_EQ(seen, Above) << "shown modally";
  velix::test::StopWindowManager(manager);
}

// Runs where VELIX_X11_TESTS is set (tools/window_sweep.py checks the same order in the program):
// on some machines the virtual server's window manager never lists the plot window, so the wait
// for it cannot tell a fault from the machine.
TEST(RelvoHostOnX11, EditorComesAboveTheDisplayWindowsUnderAWindowManager) {
  if (std::getenv("VELIX_X11_TESTS") == nullptr) GTEST_SKIP() << "set VELIX_X11_TESTS to run it";
  velix::test::TestApp();
  velix::test::RunUnderVirtualDisplay("RelvoHost.EditorComesAboveTheDisplayWindowsUnderAWindowManager");
}

TEST_F(RelvoHost, DamagedBlockDataAreReportedAndLoadNothing) {
  BoxAnswerer boxes;
  std::ofstream(dir + "/pump.awl", std::ios::binary) << Program();
  Block& b = AddBlock("PLC1", dir + "/pump.awl\r\n[BRK-LIST]\r\n0\r\n[Block #2]\r\n");
  ASSERT_EQ(boxes.Texts().size(), 1u);
  EXPECT_NE(boxes.Texts()[0].find("beschädigt"), std::string::npos);
  EXPECT_EQ(b.port.InputCount, 0);
}

TEST_F(RelvoHost, SimulationCheckShowsItsMessages) {
  struct Case {
    const char* name;
    std::string program;
    long double step;
    bool accepted;
    std::string message;
  };
  const Case cases[] = {
      {"step of 0.5 ms", Program(0, true), 0.0005L, false,
       "Die Abtastrate ist zu klein für die Zykluszeitüberwachung. Ändern Sie die Einstellungen der "
       "Zykluszeitüberwachung."},
      {"step of 1 ms", Program(0, true), 0.001L, true, ""},
      {"step of 0.5 ms, own cycle time", Program(), 0.0005L, true, ""},
      {"faulty program", "[AWL]\r\nPROGRAM P\r\n  LD UNBEKANNT\r\n[<<<END-OF-AWL>>>]\r\n", 0.01L, false,
       "Die AWL enthält Fehler!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir + "/" + c.name + ".awl";
    std::ofstream(path, std::ios::binary) << c.program;
    BoxAnswerer boxes;
    Block& b = AddBlock("PLC1", path + "\r\n[BRK-LIST]\r\n0\r\n[WATCHLIST]\r\n0\r\n" + kEnd + "\r\n");
    EXPECT_EQ(x().CanSimulateDLL2(1, c.step, &b.params), c.accepted ? 1 : 0);
    if (c.message.empty()) {
      EXPECT_TRUE(boxes.Texts().empty());
    } else {
      ASSERT_FALSE(boxes.Texts().empty());
      EXPECT_EQ(boxes.Texts().back(), c.message);
    }
  }
}

TEST_F(RelvoHost, SynchronousStepReturnsOnlyAfterTheUserRunsOnFromABreakpoint) {
  Block& b = AddBlock("PLC1", BlockData(dir + "/pump.awl", "1\r\n12\r\n0\r\n"));
  b.in[0] = 10;
  b.in[1] = 2;
  b.out[0] = -1;
  bool sawPausedEditor = false, ranOn = false;
  QTimer user;
  user.setInterval(0);
  QObject::connect(&user, &QTimer::timeout, [&] {
    const auto windows = EditorWindows();
    if (windows.size() != 1 || !windows[0]->isVisible()) return;
    sawPausedEditor = true;
    ranOn = TriggerAction(windows[0], QStringLiteral("&Ausführen"));
    if (ranOn) user.stop();
  });
  user.start();
  ASSERT_TRUE(Start(b));
  EXPECT_TRUE(sawPausedEditor);
  EXPECT_TRUE(ranOn);  // the first cycle at T = 0 waited for the user
  EXPECT_EQ(b.out[0], 5);
  EXPECT_EQ(b.out[1], 6);
  EXPECT_EQ(x().SkipStandardDialog(&b.params), 1);  // while it simulates the host's dialog is skipped
  End(b);
  EXPECT_FALSE(EditorWindows()[0]->isVisible());
  EXPECT_EQ(x().SkipStandardDialog(&b.params), 0);
}

TEST_F(RelvoHost, MessageWindowShowsLinesOfHiddenEditorsInArrivalOrder) {
  errorMode = 1;
  Block& first = AddBlock("PLC1", BlockData(dir + "/pump.awl"));
  Block& second = AddBlock("PLC2", BlockData(dir + "/mixer.awl"));
  ASSERT_NE(MessageWindow(), nullptr);
  for (Block* b : {&first, &second}) {
    b->in[0] = 10;
    b->in[1] = 2;
    ASSERT_TRUE(Start(*b));
  }
  first.in[1] = 0;
  Step(first, 0.01L);
  End(first);
  second.in[1] = 0;  // the mailslot stays open while the second block simulates
  Step(second, 0.01L);
  const QStringList expected = {
      "Block: PLC1 Datei: pump.awl Zeile 11 : Division durch Null ---> Ausführung abgebrochen!",
      "Block: PLC2 Datei: mixer.awl Zeile 11 : Division durch Null ---> Ausführung abgebrochen!"};
  EXPECT_EQ(MessageLines(), expected);
  EXPECT_TRUE(MessageWindow()->isVisible());
  End(second);

  // A new run empties the window.
  first.in[1] = 2;
  ASSERT_TRUE(Start(first));
  EXPECT_TRUE(MessageLines().isEmpty());
  End(first);

  for (Block* b : {&first, &second}) x().DisposeUserDLL(&b->params);
  EXPECT_EQ(MessageWindow(), nullptr);  // gone with the last block
}

TEST_F(RelvoHost, ParameterDialogShowsTheEditorModallyAndTakesItsPorts) {
  Block& b = AddBlock("PLC1");
  EXPECT_EQ(b.port.InputCount, 0);
  std::ofstream(dir + "/pump.awl", std::ios::binary) << Program();
  auto load = reinterpret_cast<int32_t (*)(TPlugInParams*, const char*)>(plugin.Library.GetProcAddress("LoadAWLFile"));
  auto fileName = reinterpret_cast<const char* (*)(TPlugInParams*)>(plugin.Library.GetProcAddress("GetAWLFilename"));
  auto dataType = reinterpret_cast<int32_t (*)(TPlugInParams*, int32_t, int32_t)>(plugin.Library.GetProcAddress("GetDataType"));
  ASSERT_TRUE(load && fileName && dataType);
  // Names cross the plug-in interface as Windows-1252 text.
  const std::string program = rtl::Utf8ToCp1252(dir + "/pump.awl");
  EXPECT_EQ(load(&b.params, program.c_str()), 1);
  EXPECT_EQ(std::string(fileName(&b.params)), program);
  EXPECT_EQ(dataType(&b.params, 1, 0), 5);  // INT
  EXPECT_EQ(dataType(&b.params, 0, 7), -1);
  bool wasModal = false;
  QTimer user;
  user.setInterval(0);
  QObject::connect(&user, &QTimer::timeout, [&] {
    for (QWidget* w : EditorWindows())
      if (w->isVisible()) {
        wasModal = w->windowModality() == Qt::ApplicationModal;
        w->close();
      }
  });
  user.start();
  x().CallParameterDialogDLL(&b.params, &b.port);
  EXPECT_TRUE(wasModal);
  EXPECT_EQ(b.port.InputCount, 2);
  EXPECT_EQ(b.port.OutputCount, 2);
  EXPECT_FALSE(EditorWindows()[0]->isVisible());
}

// A tool window switched on in the editor is hidden with it and comes back with the next modal
// show (the parameter dialog), as its toggle still says.
TEST_F(RelvoHost, ModalShowBringsBackTheToolWindowsTheirTogglesHoldOn) {
  Block& b = AddBlock("PLC1", BlockData(dir + "/pump.awl"));
  const auto watchWindow = [](QWidget* editor) -> QWidget* {
    for (QWidget* w : editor->findChildren<QWidget*>())
      if (w->isWindow() && std::strcmp(w->metaObject()->className(), "velix::plc::editor::WatchDlg") == 0) return w;
    return nullptr;
  };
  int shows = 0;
  std::vector<bool> watchShown;  // at each show, once the editor is up
  QTimer user;
  user.setInterval(0);
  QObject::connect(&user, &QTimer::timeout, [&] {
    for (QWidget* w : EditorWindows()) {
      if (!w->isVisible()) continue;
      QWidget* watch = watchWindow(w);
      if (watch == nullptr) return;
      watchShown.push_back(watch->isVisible());
      if (++shows == 1) {
        EXPECT_TRUE(TriggerAction(w, QStringLiteral("&Variablenanzeige")));
      }
      w->close();
    }
  });
  user.start();
  x().CallParameterDialogDLL(&b.params, &b.port);
  ASSERT_EQ(shows, 1);
  QWidget* watch = watchWindow(EditorWindows()[0]);
  ASSERT_NE(watch, nullptr);
  EXPECT_FALSE(watch->isVisible()) << "hidden with the editor";
  x().CallParameterDialogDLL(&b.params, &b.port);
  ASSERT_EQ(shows, 2);
  EXPECT_EQ(watchShown, (std::vector<bool>{false, true}));
}

// The editor as the block's parameter dialog, closed by the user without a change: the block's
// data and its program file come back byte for byte. Every number of both (breakpoint lines and
// their condition flags, watch counts and radixes, the program's error mode, watchdog time and
// switches) is stored in turn as 2, 7, 255, -1 and itself + 37; a value the reader does not keep
// is the reader's to refuse and is passed over. Where the editor's windows stand is left out.
TEST_F(RelvoHost, UntouchedEditorKeepsTheBlockDataAndTheProgramByteForByte) {
  const std::string path = dir + "/pump.awl";
  // As a system file holds them: Windows-1252 text, the program's path in it too.
  const std::string data = rtl::Utf8ToCp1252(path) + "\r\n[BRK-LIST]\r\n2\r\n12\r\n0\r\n13\r\n1\r\n[WATCHLIST]\r\n2\r\nA\r\n10\r\nY\r\n16\r\n" +
                           kEnd + "\r\n";
  // The lines of `text` that hold an integer, from line `first` on.
  auto integerLines = [](const std::string& text, size_t first) {
    std::vector<std::pair<size_t, size_t>> at;  // where each stands and its length
    size_t line = 0;
    for (size_t from = 0; from < text.size(); ++line) {
      const size_t end = text.find("\r\n", from);
      const std::string word = text.substr(from, end - from);
      const size_t sign = !word.empty() && word[0] == '-' ? 1 : 0;
      if (line >= first && word.size() > sign && word.find_first_not_of("0123456789", sign) == std::string::npos)
        at.push_back({from, word.size()});
      if (end == std::string::npos) break;
      from = end + 2;
    }
    return at;
  };
  // The data without the editor's window layout, which the editor brings up to date where its
  // windows stand (the window rows' matter, no value the user edits).
  auto withoutLayout = [](std::string text) {
    const size_t breakpoints = text.find("[BRK-LIST]\r\n");
    const size_t watches = text.find("[WATCHLIST]", breakpoints);
    const size_t layout = text.find("\r\n[", breakpoints + 1) + 2;
    if (breakpoints != std::string::npos && watches != std::string::npos && layout <= watches)
      text.erase(layout, watches - layout);
    return text;
  };
  auto closeUntouched = [&](Block& b) {
    bool shown = false;
    QTimer user;
    user.setInterval(0);
    QObject::connect(&user, &QTimer::timeout, [&] {
      for (QWidget* w : EditorWindows())
        if (w->isVisible()) shown = true, w->close();
    });
    user.start();
    x().CallParameterDialogDLL(&b.params, &b.port);
    return shown;
  };
  struct Variant {
    std::string Data, Program;
  };
  std::vector<Variant> variants = {{data, Program()}};
  for (const bool inProgram : {false, true}) {
    const std::string plain = inProgram ? Program() : data;
    for (const auto& [pos, len] : integerLines(plain, inProgram ? 0 : 1)) {
      const long long value = std::stoll(plain.substr(pos, len));
      for (const long long v : {2LL, 7LL, 255LL, -1LL, value + 37}) {
        if (v == value) continue;
        std::string changed = plain;
        changed.replace(pos, len, std::to_string(v));
        variants.push_back(inProgram ? Variant{data, changed} : Variant{changed, Program()});
      }
    }
  }
  int swept = 0;
  for (const Variant& v : variants) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << v.Program;
    Block& b = AddBlock("PLC1", v.Data);
    const std::string stored = Saved(b);
    const std::string expected = rtl::Utf8ToCp1252(StoredProgramPath(path)) + v.Data.substr(v.Data.find("\r\n"));
    if (stored == expected) {
      SCOPED_TRACE(v.Data + v.Program.substr(v.Program.find("[SPS CLASS]")));
      ++swept;
      EXPECT_TRUE(closeUntouched(b));
      EXPECT_EQ(withoutLayout(Saved(b)), stored);
      std::ifstream in(path, std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), v.Program);
    }
    x().DisposeUserDLL(&b.params);
    QApplication::processEvents();
  }
  EXPECT_GE(swept, 10);
}

TEST_F(RelvoHost, ParameterDialogShowsTheProgramFileAsChangedOnDisk) {
  const std::string path = dir + "/pump.awl";
  Block& b = AddBlock("PLC1", BlockData(path));
  ASSERT_EQ(b.port.InputCount, 2);
  // Saved meanwhile from elsewhere with a third input.
  std::string changed = Program();
  changed.insert(changed.find("END_VAR"), "    E : INT;\r\n");
  std::ofstream(path, std::ios::binary | std::ios::trunc) << changed;
  fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(5));
  QString shown;
  QTimer user;
  user.setInterval(0);
  QObject::connect(&user, &QTimer::timeout, [&] {
    for (QWidget* w : EditorWindows())
      if (w->isVisible()) {
        if (auto* edit = w->findChild<QsciScintilla*>()) shown = edit->text();
        w->close();
      }
  });
  user.start();
  x().CallParameterDialogDLL(&b.params, &b.port);
  EXPECT_TRUE(shown.contains(QStringLiteral("E : INT;"))) << shown.toStdString();
  EXPECT_EQ(b.port.InputCount, 3);
}

TEST_F(RelvoHost, DisposeWhileTheEditorIsShownModallyEndsTheDialog) {
  Block& b = AddBlock("PLC1", BlockData(dir + "/pump.awl"));
  b.port.InputCount = 9;
  QTimer host;
  host.setInterval(0);
  QObject::connect(&host, &QTimer::timeout, [&] {
    if (EditorWindows().empty() || !EditorWindows()[0]->isVisible()) return;
    host.stop();
    x().DisposeUserDLL(&b.params);
  });
  host.start();
  x().CallParameterDialogDLL(&b.params, &b.port);
  EXPECT_EQ(b.params.UserData, nullptr);
  EXPECT_TRUE(EditorWindows().empty());
  EXPECT_EQ(b.port.InputCount, 9);  // the ports of a block that is gone are not filled
}

TEST_F(RelvoHost, DisposeDuringAPausedStepWaitsForTheStepToReturn) {
  Block& b = AddBlock("PLC1", BlockData(dir + "/pump.awl", "1\r\n12\r\n0\r\n"));
  b.in[1] = 2;
  QTimer host;
  host.setInterval(0);
  QObject::connect(&host, &QTimer::timeout, [&] {
    if (EditorWindows().empty() || !EditorWindows()[0]->isVisible()) return;
    host.stop();
    x().DisposeUserDLL(&b.params);  // the host closes while the block waits at its breakpoint
  });
  host.start();
  ASSERT_TRUE(Start(b));
  EXPECT_EQ(b.params.UserData, nullptr);
  EXPECT_TRUE(EditorWindows().empty());
}

}  // namespace
}  // namespace velix::plc::plugin::test
