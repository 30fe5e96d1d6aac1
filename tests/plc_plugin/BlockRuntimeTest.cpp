// The soft-PLC block as the host runs it, without windows: its data in the system file, the
// simulation check, synchronous and asynchronous host steps, breakpoints and the error policy.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>

#include "plc/editor/AwlEditor.h"
#include "plc/editor/WindowLayout.h"
#include "plc/engine/RelvoClass.h"
#include "plc/plugin/BlockRuntime.h"
#include "plc/plugin/PlugInTexts.h"
#include "foundation/StringLibrary.h"
#include "tests/plc/PlcTestSupport.h"
#include "tests/plc_editor/HeadlessView.h"

namespace velix::plc::plugin {
namespace {

using editor::TAWLEditor;
namespace fs = std::filesystem;

// Lines 10-15 are the body; line 13 carries the label "ende".
std::string Program(const std::string& labelOnDivide = "") {
  return "PROGRAM P\n"
         "VAR_INPUT\n"
         "    A : INT;\n"
         "    D : INT;\n"
         "END_VAR\n"
         "VAR_OUTPUT\n"
         "    Y : INT;\n"
         "    Z : INT;\n"
         "END_VAR\n"
         "         LD    A\n" +
         (labelOnDivide.empty() ? std::string("         ") : labelOnDivide + ":   ") +
         "DIV   D\n"
         "         ST    Y\n"
         "ende:    LD    Y\n"
         "         ADD   1\n"
         "         ST    Z\n";
}

// A view whose waiting rounds run a script: the test's stand-in for the user in a nested loop.
struct ScriptedView : editor::test::HeadlessView {
  void ProcessPendingEvents(bool wait) override {
    ++rounds;
    if (wait) ++waits;
    if (onRound) onRound(rounds);
  }
  int rounds = 0, waits = 0;
  std::function<void(int)> onRound;
};

struct TempFolder {
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "plcblockXXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~TempFolder() { fs::remove_all(path); }
  std::string path;
};

void WriteFile(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ProgramFile(const std::string& source) {
  std::string text = "[AWL]\r\n";
  for (size_t a = 0, b; a < source.size(); a = b + 1) {
    b = source.find('\n', a);
    if (b == std::string::npos) b = source.size();
    text += source.substr(a, b - a) + "\r\n";
  }
  return text + "[<<<END-OF-AWL>>>]\r\n";
}

// A descriptor over the given bytes, positioned at the start.
struct MemoryFd {
  explicit MemoryFd(const std::string& bytes) : fd(memfd_create("block", 0)) {
    EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    lseek(fd, 0, SEEK_SET);
  }
  ~MemoryFd() { close(fd); }
  std::string Rest() const {
    std::string s;
    char c;
    while (read(fd, &c, 1) == 1) s += c;
    return s;
  }
  int fd;
};

// A watchdog whose counter moves on by *step ticks (nanoseconds) at every reading; 0 keeps it
// standing, so a busy machine never cuts a cycle short.
std::unique_ptr<TWatchDog> SteppingWatchdog(std::shared_ptr<int64_t> step) {
  auto now = std::make_shared<int64_t>(0);
  return std::make_unique<TWatchDog>([step, now] { return *now += *step; }, 1'000'000'000);
}

struct BlockRuntime : ::testing::Test {
  TempFolder module, side;
  ScriptedView view;
  std::shared_ptr<int64_t> tickStep = std::make_shared<int64_t>(0);
  TAWLEditor editor{view, module.path + "/RELVO.so", side.path, SteppingWatchdog(tickStep)};
  TPlcBlockRuntime runtime{editor, view, module.path, module.path};
  TRelvo_Class& plc = editor.RunPlc();
  long double in[kMaxPorts] = {};
  long double out[kMaxPorts] = {};

  void Load(const std::string& source, int errorMode = 0, const std::string& label = "ende") {
    plc.SetRuntimeErrorMode(errorMode);
    plc.SetErrorJumpLabel(label);
    view.text = source;
    editor.TextChanged();
    editor.Compile();
    ASSERT_TRUE(plc.IsCompiled());
  }
  void Start(long double a, long double d) {
    in[0] = a;
    in[1] = d;
    out[0] = out[1] = -99;
    runtime.InitSimulation(in, out, 0.01L);
  }
  void Step(long double a, long double d, long double t = 0.01L) {
    in[0] = a;
    in[1] = d;
    runtime.SimulateStep(in, out, t, 0.01L);
  }
  std::string LastLog() { return plc.Log().Count() ? plc.Log().GetLine(plc.Log().Count() - 1) : ""; }
};

// ---- the parameter block ---------------------------------------------------------------------

TEST_F(BlockRuntime, ParameterBlockIsWrittenBackByteForByte) {
  WriteFile(module.path + "/progs/pump.awl", ProgramFile(Program()));
  editor::WindowLayout layout;
  layout.editor = {10, 20, 700, 500};
  layout.messagesShown = true;
  TExtStringStream layoutText;
  editor::WriteLayout(layout, layoutText);
  struct Case {
    const char* name;
    std::string block;
  };
  const Case cases[] = {
      {"full", "progs\\pump.awl\r\n[BRK-LIST]\r\n2\r\n12\r\n0\r\n14\r\n1\r\n" + layoutText.DataString() +
                   "[WATCHLIST]\r\n2\r\nY\r\n10\r\nA\r\n16\r\n" + kEndMarker + "\r\n"},
      {"bare", std::string("progs\\pump.awl\r\n[BRK-LIST]\r\n0\r\n[WATCHLIST]\r\n0\r\n") + kEndMarker + "\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string following = "[Block #2]\r\nnext block\r\n";
    MemoryFd file(c.block + following);
    ASSERT_TRUE(runtime.ReadFromFile(file.fd));
    EXPECT_EQ(file.Rest(), following);  // the blocks after it are still there to read
    EXPECT_EQ(editor.CurrentFile(), module.path + "/progs/pump.awl");
    EXPECT_TRUE(plc.IsCompiled());
    EXPECT_EQ(runtime.ParameterBlockText(), c.block);
  }
  EXPECT_EQ(plc.Breakpoints().Count(), 0);
  EXPECT_TRUE(view.informed.empty());
}

// The program's path is stored relative to the plug-in's folder, however the line read named it.
TEST_F(BlockRuntime, ProgramPathIsWrittenRelativeToThePlugInFolder) {
  WriteFile(module.path + "/progs/pump.awl", ProgramFile(Program()));
  const std::string rest = std::string("[BRK-LIST]\r\n0\r\n[WATCHLIST]\r\n0\r\n") + kEndMarker + "\r\n";
  for (const std::string& stored : {std::string("progs/pump.awl"), module.path + "/progs/pump.awl"}) {
    SCOPED_TRACE(stored);
    MemoryFd file(stored + "\r\n" + rest);
    ASSERT_TRUE(runtime.ReadFromFile(file.fd));
    EXPECT_EQ(editor.CurrentFile(), module.path + "/progs/pump.awl");
    EXPECT_EQ(runtime.ParameterBlockText(), "progs\\pump.awl\r\n" + rest);
  }
}

// The system file is Windows-1252: a path with an umlaut or a euro sign is stored in its bytes.
// A character beyond Windows-1252 keeps the UTF-8 bytes, and lines in UTF-8 saved before still
// find their program. The box names a missing program in readable letters.
TEST_F(BlockRuntime, ProgramPathKeepsItsLettersInTheWindows1252File) {
  const std::string rest = std::string("[BRK-LIST]\r\n0\r\n[WATCHLIST]\r\n0\r\n") + kEndMarker + "\r\n";
  struct Case {
    const char* folder;  // UTF-8
    std::string stored;  // the line as the file holds it
    std::string written;
  };
  const Case cases[] = {
      {"M\u00FCller", "M\xFCller\\p.awl", "M\xFCller\\p.awl"},
      {"M\u00FCller", "M\xC3\xBCller\\p.awl", "M\xFCller\\p.awl"},  // saved in UTF-8 by earlier builds
      {"5\u20AC", "5\x80\\p.awl", "5\x80\\p.awl"},
      {"\u4E2D\u00FC", "\u4E2D\u00FC\\p.awl", "\u4E2D\u00FC\\p.awl"},  // no Windows-1252 byte for one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    const std::string program = module.path + "/" + c.folder + "/p.awl";
    WriteFile(program, ProgramFile(Program()));
    MemoryFd file(c.stored + "\r\n" + rest);
    ASSERT_TRUE(runtime.ReadFromFile(file.fd));
    EXPECT_EQ(editor.CurrentFile(), program);
    EXPECT_TRUE(plc.IsCompiled());
    EXPECT_EQ(runtime.ParameterBlockText(), c.written + "\r\n" + rest);
  }
  EXPECT_TRUE(view.informed.empty());

  MemoryFd missing("M\xFCller\\fehlt.awl\r\n" + rest);
  ASSERT_TRUE(runtime.ReadFromFile(missing.fd));
  ASSERT_EQ(view.informed.size(), 1u);
  EXPECT_EQ(view.informed[0].substr(0, 7 + module.path.size() + 19),
            "Datei \"" + module.path + "/M\u00FCller/fehlt.awl\"");
}

TEST_F(BlockRuntime, ParameterBlockFromAPipeLeavesTheFollowingBytesUnread) {
  WriteFile(module.path + "/pump.awl", ProgramFile(Program()));
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const std::string block = std::string("pump.awl\r\n[BRK-LIST]\r\n0\r\n[WATCHLIST]\r\n0\r\n") + kEndMarker + "\r\n";
  const std::string following = "[Block #2]\r\n";
  ASSERT_EQ(write(ends[1], (block + following).data(), block.size() + following.size()),
            static_cast<ssize_t>(block.size() + following.size()));
  close(ends[1]);
  ASSERT_TRUE(runtime.ReadFromFile(ends[0]));
  EXPECT_TRUE(plc.IsCompiled());
  std::string rest;
  char c;
  while (read(ends[0], &c, 1) == 1) rest += c;
  close(ends[0]);
  EXPECT_EQ(rest, following);
}

TEST_F(BlockRuntime, ParameterBlockLinesEndingInLfAloneReadAsCrLf) {
  WriteFile(module.path + "/pump.awl", ProgramFile(Program()));
  MemoryFd file(std::string("pump.awl\n[BRK-LIST]\n1\n11\n0\n[WATCHLIST]\n1\nZ\n2\n") + kEndMarker);
  ASSERT_TRUE(runtime.ReadFromFile(file.fd));
  EXPECT_TRUE(plc.Breakpoints().HasBreakpointAt(11));
  ASSERT_EQ(editor.Watches().Count(), 1);
  EXPECT_EQ(editor.Watches().Get(0).Radix(), 2);
  EXPECT_EQ(runtime.ParameterBlockText(),
            std::string("pump.awl\r\n[BRK-LIST]\r\n1\r\n11\r\n0\r\n[WATCHLIST]\r\n1\r\nZ\r\n2\r\n") + kEndMarker + "\r\n");
}

TEST_F(BlockRuntime, DamagedBlockDataLoadNothingAndLeaveTheFileWhereTheyBegan) {
  WriteFile(module.path + "/pump.awl", ProgramFile(Program()));
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"no end marker", "pump.awl\r\n[BRK-LIST]\r\n0\r\n[Block #2]\r\nnext\r\n"},
      {"empty", ""},
      {"marker with trailing text", std::string("pump.awl\r\n") + kEndMarker + "X\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view.informed.clear();
    const std::string before = "[Block #1]\r\n";
    MemoryFd file(before + c.bytes);
    lseek(file.fd, static_cast<off_t>(before.size()), SEEK_SET);
    EXPECT_FALSE(runtime.ReadFromFile(file.fd));
    EXPECT_EQ(file.Rest(), c.bytes);
    EXPECT_EQ(editor.CurrentFile(), "*.AWL");
    ASSERT_EQ(view.informed.size(), 1u);
    EXPECT_NE(view.informed[0].find("beschädigt"), std::string::npos);
  }
}

TEST_F(BlockRuntime, DamagedBreakpointSectionIsPassedOver) {
  WriteFile(module.path + "/pump.awl", ProgramFile(Program()));
  MemoryFd file(std::string("pump.awl\r\n[BRK-LIST]\r\nzwei\r\n[WATCHLIST]\r\n1\r\nY\r\n10\r\n") + kEndMarker + "\r\n");
  ASSERT_TRUE(runtime.ReadFromFile(file.fd));
  EXPECT_EQ(plc.Breakpoints().Count(), 0);
  EXPECT_TRUE(plc.IsCompiled());
  EXPECT_EQ(editor.Watches().Count(), 1);
}

// A count or a radix that is no number: the block still loads its program and breakpoints,
// the window is put away as after any load, and the watch list is passed over.
TEST_F(BlockRuntime, DamagedWatchListIsPassedOver) {
  WriteFile(module.path + "/pump.awl", ProgramFile(Program()));
  const std::string damaged[] = {"[WATCHLIST]\r\nzwei\r\nY\r\n10\r\n", "[WATCHLIST]\r\n2\r\nY\r\n10\r\nZ\r\nhex\r\n"};
  for (const std::string& watches : damaged) {
    SCOPED_TRACE(watches);
    view.visible = true;
    MemoryFd file("pump.awl\r\n[BRK-LIST]\r\n1\r\n12\r\n0\r\n" + watches + kEndMarker + "\r\n");
    ASSERT_TRUE(runtime.ReadFromFile(file.fd));
    EXPECT_TRUE(plc.IsCompiled());
    EXPECT_TRUE(plc.Breakpoints().HasBreakpointAt(12));
    EXPECT_EQ(editor.Watches().Count(), 0);
    EXPECT_FALSE(view.visible);
    EXPECT_EQ(runtime.ParameterBlockText(),
              std::string("pump.awl\r\n[BRK-LIST]\r\n1\r\n12\r\n0\r\n[WATCHLIST]\r\n0\r\n") + kEndMarker + "\r\n");
  }
}

// A program in folders named like the block's sections: the breakpoints and the watch list are
// read from their sections, not from the path, and written back alike.
TEST_F(BlockRuntime, SectionNamesInTheProgramPathAreNotTakenForTheSections) {
  WriteFile(module.path + "/[BRK-LIST]/[WATCHLIST]/pump.awl", ProgramFile(Program()));
  const std::string block = std::string("[BRK-LIST]\\[WATCHLIST]\\pump.awl\r\n[BRK-LIST]\r\n1\r\n12\r\n0\r\n"
                                        "[WATCHLIST]\r\n1\r\nY\r\n16\r\n") + kEndMarker + "\r\n";
  MemoryFd file(block);
  ASSERT_TRUE(runtime.ReadFromFile(file.fd));
  EXPECT_TRUE(plc.IsCompiled());
  EXPECT_TRUE(plc.Breakpoints().HasBreakpointAt(12));
  ASSERT_EQ(editor.Watches().Count(), 1);
  EXPECT_EQ(editor.Watches().Get(0).Radix(), 16);
  EXPECT_EQ(runtime.ParameterBlockText(), block);
}

// The layout is stored as it stands, so a "[" left open in it must not hide the watch list
// that follows: the block reads its watches and writes itself back byte for byte, again and again.
TEST_F(BlockRuntime, AnOpenBracketInTheLayoutLeavesTheWatchListInPlace) {
  WriteFile(module.path + "/pump.awl", ProgramFile(Program()));
  const std::string layouts[] = {"[B\r\n", "Fenster [offen\r\n[\r\n", "x[WATCH\r\n"};
  for (const std::string& layout : layouts) {
    SCOPED_TRACE(layout);
    const std::string block = "pump.awl\r\n[BRK-LIST]\r\n0\r\n" + layout +
                              "[WATCHLIST]\r\n2\r\nY\r\n10\r\nA\r\n16\r\n" + kEndMarker + "\r\n";
    std::string text = block;
    for (int round = 0; round < 2; ++round) {
      MemoryFd file(text);
      ASSERT_TRUE(runtime.ReadFromFile(file.fd));
      ASSERT_EQ(editor.Watches().Count(), 2);
      EXPECT_EQ(editor.Watches().Get(1).Radix(), 16);
      text = runtime.ParameterBlockText();
      EXPECT_EQ(text, block) << round;
    }
  }
  EXPECT_TRUE(view.informed.empty());
}

// The end marker never stands as the program line: a block of the marker alone names no
// program, and a program file named like the marker is written with its folder, so the host
// reads the whole block and the blocks after it.
TEST_F(BlockRuntime, TheProgramLineIsNeverTheEndMarker) {
  const std::string following = "[Block #2]\r\nnext block\r\n";
  MemoryFd bare(std::string(kEndMarker) + "\r\n" + following);
  ASSERT_TRUE(runtime.ReadFromFile(bare.fd));
  EXPECT_EQ(editor.CurrentFile(), "*.AWL");
  EXPECT_EQ(runtime.ParameterBlockText(),
            std::string("*.AWL\r\n[BRK-LIST]\r\n0\r\n[WATCHLIST]\r\n0\r\n") + kEndMarker + "\r\n");

  WriteFile(module.path + "/" + kEndMarker, ProgramFile(Program()));
  ASSERT_TRUE(editor.OpenAWLFile(module.path + "/" + kEndMarker));
  const std::string block = runtime.ParameterBlockText();
  EXPECT_EQ(block.substr(0, block.find('\r')), std::string(".\\") + kEndMarker);
  MemoryFd file(block + following);
  ASSERT_TRUE(runtime.ReadFromFile(file.fd));
  EXPECT_EQ(file.Rest(), following);
  EXPECT_TRUE(plc.IsCompiled());
  EXPECT_EQ(runtime.ParameterBlockText(), block);
}

TEST_F(BlockRuntime, MovedProgramIsFoundInTheFirstSearchFolderThatHoldsIt) {
  WriteFile(module.path + "/second/pump.awl", ProgramFile(Program()));
  WriteFile(module.path + "/third/pump.awl", ProgramFile(Program()));
  editor.Options().searchFolders = {"first", "second", module.path + "/third"};
  const std::string block = std::string("old\\pump.awl\r\n[BRK-LIST]\r\n0\r\n[WATCHLIST]\r\n0\r\n") + kEndMarker + "\r\n";
  MemoryFd found(block);
  ASSERT_TRUE(runtime.ReadFromFile(found.fd));
  EXPECT_EQ(editor.CurrentFile(), module.path + "/second/pump.awl");
  EXPECT_TRUE(plc.IsCompiled());
  EXPECT_TRUE(view.informed.empty());
  // The found place is stored from now on.
  EXPECT_EQ(runtime.ParameterBlockText().substr(0, 17), "second\\pump.awl\r\n");

  editor.Options().searchFolders = {"first"};
  MemoryFd missing(block);
  ASSERT_TRUE(runtime.ReadFromFile(missing.fd));
  ASSERT_EQ(view.informed.size(), 1u);
  EXPECT_EQ(view.errorBoxes, 1);
  EXPECT_EQ(view.informed[0], "Datei \"" + module.path +
                                  "/old/pump.awl\" wurde nicht gefunden! Überprüfen Sie die Einstellung der "
                                  "Suchverzeichnisse in der RELVO!");
}

// ---- the simulation check --------------------------------------------------------------------

TEST_F(BlockRuntime, SimulationCheckRefusesSmallStepsForTheWatchdogAndFaultyPrograms) {
  struct Case {
    const char* name;
    std::string source;
    bool tiedToStep;
    long double step;
    bool accepted;
    const char* message;
  };
  const Case cases[] = {
      {"step below 1 ms", Program(), true, 0.0005L, false, "Die Abtastrate ist zu klein für die Zykluszeitüberwachung. "
                                                             "Ändern Sie die Einstellungen der Zykluszeitüberwachung."},
      {"step of 1 ms", Program(), true, 0.001L, true, nullptr},
      {"small step, own cycle time", Program(), false, 0.0005L, true, nullptr},
      {"faulty program", "PROGRAM P\n  LD UNBEKANNT\n", false, 0.01L, false, "Die AWL enthält Fehler!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view.informed.clear();
    view.errorBoxes = 0;
    plc.Watchdog().SetEqualToStepWidth(c.tiedToStep);
    view.text = c.source;
    editor.TextChanged();
    EXPECT_EQ(runtime.CheckCanSimulate(c.step), c.accepted);
    if (c.message) {
      ASSERT_EQ(view.informed.size(), 1u);
      EXPECT_EQ(view.informed[0], c.message);
      EXPECT_EQ(view.errorBoxes, 1) << "shown with the error icon";
    } else {
      EXPECT_TRUE(view.informed.empty());
    }
  }
}

TEST_F(BlockRuntime, SimulationCheckRefusesMoreThanFiftyPorts) {
  std::string source = "PROGRAM P\nVAR_INPUT\n";
  for (int i = 0; i <= kMaxPorts; ++i) source += "    I" + std::to_string(i) + " : INT;\n";
  source += "END_VAR\n         LD    I0\n";
  view.text = source;
  editor.TextChanged();
  EXPECT_FALSE(runtime.CheckCanSimulate(0.01L));
  ASSERT_EQ(view.informed.size(), 1u);
  EXPECT_NE(view.informed[0].find("höchstens 50"), std::string::npos);
}

// ---- host steps ------------------------------------------------------------------------------

TEST_F(BlockRuntime, ANewBlockWithoutTextPassesTheCheckAndStartsStopped) {
  ASSERT_EQ(view.text, "");
  EXPECT_TRUE(runtime.CheckCanSimulate(0.01L));
  EXPECT_TRUE(view.informed.empty());
  EXPECT_TRUE(plc.IsCompiled());
  EXPECT_EQ(plc.ProgramCode().Count(), 0);
  Start(1, 1);
  EXPECT_EQ(editor.Mode(), editor::kModeStopped);
  EXPECT_EQ(out[0], -99);
}

TEST_F(BlockRuntime, FirstCycleRunsAtTimeZeroWithTheStartInputs) {
  Load(Program());
  Start(10, 2);
  EXPECT_EQ(out[0], 5);
  EXPECT_EQ(out[1], 6);
  Step(30, 3);
  EXPECT_EQ(out[0], 10);
  EXPECT_EQ(out[1], 11);
}

TEST_F(BlockRuntime, SynchronousStepWaitsAtABreakpointUntilTheUserRuns) {
  Load(Program());
  editor.ToggleBreakpoint(12);
  view.onRound = [&](int round) {
    EXPECT_EQ(editor.Mode(), editor::kModePaused);
    EXPECT_EQ(view.currentLine, 12);
    EXPECT_TRUE(view.visible);
    if (round == 3) editor.RunClick();
  };
  Start(10, 2);
  EXPECT_EQ(view.waits, 3);  // the step did not return before the user let the cycle finish
  EXPECT_GE(view.frontCalls, 1);
  EXPECT_EQ(out[0], 5);
  EXPECT_EQ(editor.Mode(), editor::kModeRun);
}

// A request that switches the block to asynchronous steps while a synchronous step waits in a
// pause takes effect at the next host step: this one still waits for the whole cycle.
TEST_F(BlockRuntime, SynchronousStepSwitchedToAsynchronousStillWaitsForItsCycle) {
  Load(Program());
  editor.ToggleBreakpoint(12);
  view.onRound = [&](int round) {
    if (round == 1) runtime.SetSynchronous(false);
    if (round == 3) editor.RunClick();
  };
  Start(10, 2);
  EXPECT_EQ(view.waits, 3);
  EXPECT_EQ(out[0], 5);  // the cycle finished within this host step
  EXPECT_EQ(out[1], 6);
  EXPECT_FALSE(runtime.Synchronous());
  view.onRound = nullptr;
  Step(30, 3);  // the next one runs asynchronously: the breakpoint pauses it without waiting
  EXPECT_EQ(editor.Mode(), editor::kModePaused);
  EXPECT_EQ(view.waits, 3);
  EXPECT_EQ(out[0], 5);
}

TEST_F(BlockRuntime, AsynchronousSingleInstructionsSpreadACycleOverHostSteps) {
  Load(Program());
  runtime.SetSynchronous(false);
  editor.ToggleBreakpoint(11);
  Start(10, 2);  // the first cycle stops on the division
  EXPECT_EQ(editor.Mode(), editor::kModePaused);
  EXPECT_EQ(view.currentLine, 11);
  EXPECT_EQ(out[0], -99);
  editor.SingleInstructionClick();
  const int expectedLines[] = {12, 13, 14, 15};
  for (int line : expectedLines) {
    Step(50, 5);
    EXPECT_EQ(view.currentLine, line);
    EXPECT_EQ(out[0], -99);  // outputs only at the end of the cycle
    editor.SingleInstructionClick();
  }
  Step(50, 5);
  EXPECT_EQ(out[0], 5);  // the cycle kept the inputs it started with
  EXPECT_EQ(out[1], 6);
  EXPECT_EQ(view.waits, 0);
}

TEST_F(BlockRuntime, ErrorPolicyTable) {
  struct Case {
    const char* name;
    int mode;
    std::string label;        // on the division line when set
    uint8_t modeAfter;
    long double y, z;         // outputs after the failing step (-1: not written)
    const char* logEnd;
  };
  const Case cases[] = {
      {"0 pauses behind the instruction", 0, "", editor::kModePaused, -1, -1, "Division durch Null"},
      {"1 stops the block", 1, "", editor::kModeStopped, -1, -1, "Division durch Null ---> Ausführung abgebrochen!"},
      {"2 jumps to the label", 2, "", editor::kModeRun, 5, 6, "Division durch Null ---> Sprung zu \"ende\""},
      {"2, error on the label", 2, "fehler", editor::kModeStopped, -1, -1,
       "Division durch Null ---> Ausführung abgebrochen!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(Program(c.label), c.mode, c.label.empty() ? "ende" : c.label);
    runtime.SetSynchronous(false);
    Start(10, 2);
    out[0] = out[1] = -1;  // only a finished cycle writes them
    Step(10, 0);
    EXPECT_EQ(editor.Mode(), c.modeAfter);
    EXPECT_EQ(out[0], c.y);
    EXPECT_EQ(out[1], c.z);
    const std::string log = LastLog();
    ASSERT_GE(log.size(), std::string(c.logEnd).size());
    EXPECT_EQ(log.substr(log.size() - std::string(c.logEnd).size()), c.logEnd);
    EXPECT_EQ(plc.Log().GetPosition(plc.Log().Count() - 1)->Line, 11);
    runtime.EndSimulation();
    editor.TextChanged();
  }
}

// The case the error label exists for: an expired watchdog jumps there, and the rest of the
// cycle gets a fresh cycle time instead of raising the expiry again at the label.
TEST_F(BlockRuntime, ErrorLabelCatchesAnExpiredWatchdog) {
  Load("PROGRAM P\n"
       "VAR_INPUT\n"
       "    A : INT;\n"
       "    D : INT;\n"
       "END_VAR\n"
       "VAR_OUTPUT\n"
       "    Y : INT;\n"
       "    Z : INT;\n"
       "END_VAR\n"
       "         LD    A\n"
       "         JMP   weiter\n"
       "weiter:  ST    Y\n"
       "ende:    LD    Y\n"
       "         ADD   1\n"
       "         ST    Z\n",
       2, "ende");
  ASSERT_TRUE(plc.Watchdog().IsActive());
  *tickStep = 1'000'000'000;  // a second per reading: the jump finds the 10 ms cycle time spent
  Start(10, 2);
  EXPECT_EQ(editor.Mode(), editor::kModeRun);
  EXPECT_EQ(out[0], 0);  // the jump skipped the store: Y keeps its start value
  EXPECT_EQ(out[1], 1);
  const std::string jumped = plc.Watchdog().GetExpiredMessage() + " ---> Sprung zu \"ende\"";
  EXPECT_EQ(LastLog().substr(LastLog().size() - std::min(LastLog().size(), jumped.size())), jumped);
  EXPECT_EQ(plc.Log().GetPosition(plc.Log().Count() - 1)->Line, 11);
}

TEST_F(BlockRuntime, StoppedBlockKeepsItsOutputsForTheRunAndTheNextRunIsNormal) {
  Load(Program(), 1);
  Start(10, 0);
  EXPECT_EQ(editor.Mode(), editor::kModeStopped);
  Step(10, 2);
  EXPECT_EQ(out[0], -99);
  runtime.EndSimulation();
  EXPECT_EQ(editor.Mode(), editor::kModeEditing);
  Start(10, 2);
  EXPECT_EQ(editor.Mode(), editor::kModeRun);
  EXPECT_EQ(out[0], 5);
}

TEST_F(BlockRuntime, SynchronousErrorWithPolicyZeroWaitsForTheUser) {
  Load(Program(), 0);
  view.onRound = [&](int round) {
    EXPECT_EQ(view.currentLine, 12);  // behind the failing division
    if (round == 2) editor.RunClick();
  };
  Start(10, 0);
  EXPECT_EQ(view.waits, 2);
  EXPECT_EQ(editor.Mode(), editor::kModeRun);
  EXPECT_EQ(editor.Messages().back().position->Line, 11);
}

// A run resumed from a breakpoint that ends in a paused error has not gone through: the next
// Run leaves that pause (supervision on again, the line mark removed) before it goes on.
TEST_F(BlockRuntime, RunEndingInAnErrorPauseLeavesThatPauseOnTheNextRun) {
  Load(Program(), 0);
  runtime.SetSynchronous(false);
  ASSERT_TRUE(plc.Watchdog().IsActive());
  Start(10, 2);
  ASSERT_EQ(editor.Mode(), editor::kModeRun);
  editor.ToggleBreakpoint(10);
  Step(10, 0);  // the next cycle stops on the load before the division by zero
  ASSERT_EQ(editor.Mode(), editor::kModePaused);
  ASSERT_EQ(view.currentLine, 10);
  Step(10, 0);
  EXPECT_EQ(editor.PreviousMode(), editor::kModePaused);
  editor.RunClick();
  Step(10, 0);  // the division fails: paused behind it
  ASSERT_EQ(editor.Mode(), editor::kModePaused);
  EXPECT_EQ(LastLog().substr(LastLog().size() - std::string("Division durch Null").size()), "Division durch Null");
  EXPECT_EQ(editor.PreviousMode(), editor::kModePaused);
  EXPECT_FALSE(plc.Watchdog().IsActive());
  editor.RunClick();
  Step(10, 0);
  EXPECT_EQ(editor.Mode(), editor::kModeRun);
  EXPECT_EQ(editor.PreviousMode(), editor::kModeRun);
  EXPECT_TRUE(plc.Watchdog().IsActive());
  EXPECT_EQ(view.currentLine, 0);
  EXPECT_EQ(out[1], out[0] + 1);  // the cycle finished and wrote its outputs
}

// Host values out of an input's range wrap into its type; only a value without a single-
// precision image is a run-time error for the policy.
TEST_F(BlockRuntime, HostInputsWrapIntoTheInputTypeAndOnlyValuesWithoutAnImageFail) {
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  const long double inf = std::numeric_limits<long double>::infinity();
  struct Case {
    long double a;
    int mode;
    uint8_t modeAfter;
    long double y;  // A / 1 after the step; -1: the step wrote nothing
  };
  const Case cases[] = {{40000, 1, editor::kModeRun, -25536},       {-32770, 1, editor::kModeRun, 32766},
                        {32767.6L, 1, editor::kModeRun, -32768},    {65536 * 3 + 7, 1, editor::kModeRun, 7},
                        {nan, 1, editor::kModeStopped, -1},         {inf, 1, editor::kModeStopped, -1},
                        {nan, 0, editor::kModePaused, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<double>(c.a)) + " mode " + std::to_string(c.mode));
    Load(Program(), c.mode);
    runtime.SetSynchronous(false);
    Start(10, 2);
    out[0] = -1;
    Step(c.a, 1);
    EXPECT_EQ(editor.Mode(), c.modeAfter);
    EXPECT_EQ(out[0], c.y);
    if (c.modeAfter == editor::kModeRun) {
      EXPECT_EQ(plc.Log().Count(), 0);
    }
    runtime.EndSimulation();
    editor.TextChanged();
  }
}

constexpr char kExecution[] = "---> Ausführung abgebrochen!";

// A mode a hand-edited program file may carry has no policy of its own: the PLC stops instead
// of running the failing instruction again and again.
TEST_F(BlockRuntime, AnErrorModeWithoutAPolicyStopsThePlc) {
  Load(Program());
  TExtStringStream settings;
  settings.SetDataString("[SPS CLASS]\r\n1\r\n7\r\nende\r\n");
  plc.ReadFromStream(settings);
  ASSERT_EQ(plc.RuntimeErrorMode(), 7);
  Start(10, 0);
  EXPECT_EQ(editor.Mode(), editor::kModeStopped);
  EXPECT_EQ(LastLog().substr(LastLog().size() - std::string(kExecution).size()), kExecution);
}

// The debugger's previous mode outlives a run: after a run whose last action ran freely, the
// next run's first cycle stops on a breakpoint at the first instruction, as every later cycle does.
TEST_F(BlockRuntime, NextRunStopsOnABreakpointAtTheFirstInstructionInItsFirstCycle) {
  Load(Program());
  runtime.SetSynchronous(false);
  editor.ToggleBreakpoint(10);
  Start(10, 2);  // a new editor's first cycle passes the breakpoint it starts on
  EXPECT_EQ(editor.Mode(), editor::kModeRun);
  EXPECT_EQ(out[0], 5);
  Step(30, 3);
  ASSERT_EQ(editor.Mode(), editor::kModePaused);
  ASSERT_EQ(view.currentLine, 10);
  Step(30, 3);  // host steps go on while paused
  editor.RunClick();
  Step(30, 3);
  ASSERT_EQ(editor.Mode(), editor::kModeRun);
  ASSERT_EQ(out[0], 10);
  runtime.EndSimulation();
  EXPECT_EQ(editor.PreviousMode(), editor::kModeRun);

  Start(40, 4);
  EXPECT_EQ(editor.Mode(), editor::kModePaused);
  EXPECT_EQ(view.currentLine, 10);
  EXPECT_EQ(out[0], -99);  // LD A has not run
  Step(40, 4);
  editor.RunClick();
  Step(40, 4);
  EXPECT_EQ(out[0], 10);
  EXPECT_EQ(out[1], 11);
}

TEST_F(BlockRuntime, EndOfRunHidesTheEditorAndReturnsToEditing) {
  Load(Program());
  editor.ToggleBreakpoint(12);
  runtime.SetSynchronous(false);
  Start(10, 2);
  ASSERT_TRUE(view.visible);
  runtime.EndSimulation();
  EXPECT_FALSE(view.visible);
  EXPECT_FALSE(view.readOnly);
  EXPECT_EQ(editor.Mode(), editor::kModeEditing);
  EXPECT_EQ(view.currentLine, 0);
}

TEST(PlugInTexts, TableTextsWinOverTheBuiltInOnes) {
  TStringTable table;
  table.Add(kTextJumpTo, "---> weiter bei %s");
  SetStringLibrary(table);
  EXPECT_EQ(PlugInText(kTextJumpTo, "ende"), "---> weiter bei ende");
  EXPECT_EQ(PlugInText(kTextFileNotFound, "a.awl").substr(0, 13), "Datei \"a.awl\"");  // not in this table
  FreeStringLibrary();
  EXPECT_EQ(PlugInText(kTextJumpTo, "ende"), "---> Sprung zu \"ende\"");
  TStringTable shipped;
  ASSERT_TRUE(shipped.LoadFromFile((std::string(VELIX_SOURCE_DIR) + "/resources/KXSTRING6.txt")));
  EXPECT_EQ(shipped.Find(kTextJumpTo), "---> Sprung zu \"%s\"");
}

}  // namespace
}  // namespace velix::plc::plugin
