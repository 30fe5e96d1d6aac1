// The program as a batch job: without a display it runs on the offscreen platform, runs the
// system of its command line and ends with status 0, its signal file written into the folder
// start-up enters; a run that is refused ends it with a non-zero status and the message on
// stderr. The systems of the later tests are written by tools/make_run_fixtures.py from the
// record layouts: message log, passive named source, unnamed file output, drains "A" and "a".
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

#include "blocks/display/FileOutput.h"
#include "blocks/sources_dynamic/ConstTimeClock.h"
#include "blocks/sources_dynamic/DglSys.h"
#include "blocks/sources_dynamic/FileInput.h"
#include "blocks/sources_dynamic/Generator.h"
#include "blocks/static_logic/Functions.h"
#include "platform/rtl/Cp1252.h"
#include "shell/BlockFactory.h"
#include "tests/frontend/DiagramBuild.h"
#include "tests/frontend/ExampleSystems.h"
#include "tests/frontend/ProgramFixture.h"

namespace velix::frontend::test {
namespace {

// Feeds `src` into a file output that writes `file` (relative: into the start-up folder).
void AddFileOutput(TMainForm& f, model::TBlock* src, const std::string& file) {
  auto* out = AddBlock<display::TFileOutput>(f, display::TFileOutput::kTypeId, "Datei", 300);
  out->FileName = file;
  Wire(f, src, out);
}

TEST_F(ProgramTest, EachExampleRunsUnattendedAndWritesItsSignalFile) {
  bool lower = false;
  for (const TExampleSystem& e : ExampleSystems()) {
    const std::string file = std::string(VELIX_SOURCE_DIR) + "/examples/" + e.FileName;
    std::string err;
    // The switches in either case.
    EXPECT_EQ(Run("'" + file + "'" + (lower ? " /s /c" : " /S /C"), err), 0) << e.FileName << ": " << err;
    lower = !lower;
    EXPECT_TRUE(fs::exists(dir / "work" / e.OutputFile)) << e.OutputFile;
    EXPECT_GT(fs::file_size(dir / "work" / e.OutputFile), 500u * 50u) << e.OutputFile;
  }
}

// A display variable that is set but empty names no display (as a shell's `DISPLAY= program`
// says): the job runs offscreen as without it.
TEST_F(ProgramTest, AnEmptyDisplayVariableNamesNoDisplay) {
  const std::string file = std::string(VELIX_SOURCE_DIR) + "/examples/PT2.BSY";
  for (const char* environment : {"DISPLAY=", "WAYLAND_DISPLAY=", "DISPLAY= WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="}) {
    SCOPED_TRACE(environment);
    std::string err;
    fs::remove_all(dir / "work");
    fs::create_directories(dir / "work");
    EXPECT_EQ(Run("'" + file + "' /S /C", err, environment), 0) << err;
    EXPECT_TRUE(fs::exists(dir / "work" / "PT2.SIM"));
  }
}

// Settings that ask for the project information on opening a system: without a display the
// dialog is not shown, its title on stderr with the answer taken, and the job runs.
TEST_F(ProgramTest, ProjectInformationAskedForOnOpenIsToldOnStderrWithoutADisplay) {
  std::ofstream(dir / "config" / "Tessor Engineering" / "Registry.ini", std::ios::app)
      << "[Software\\Tessor Engineering\\Kontrix 6\\General Settings]\nAuto Info Open=1\n";
  std::string err;
  EXPECT_EQ(Run("'" + std::string(VELIX_SOURCE_DIR) + "/examples/PT2.BSY' /S /C", err), 0) << err;
  EXPECT_NE(err.find("Projekt-Information"), std::string::npos) << err;
  EXPECT_NE(err.find("nicht gezeigt: kein Bildschirm"), std::string::npos) << err;
  EXPECT_TRUE(fs::exists(dir / "work" / "PT2.SIM"));
}

// A protected system asks for its password: without a display the dialog is not shown, its
// title on stderr with the answer taken (none), so access mode 1 opens read only and runs, and
// mode 2 is refused.
TEST_F(ProgramTest, APasswordAskedForWithoutADisplayIsToldOnStderr) {
  const std::string example = ReadAll(fs::path(VELIX_SOURCE_DIR) / "examples" / "PT2.BSY");
  const std::string open = "[File Access]\r\n100   \r\n46100\r\n";
  ASSERT_NE(example.find(open), std::string::npos);
  for (const int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    std::string system = example;
    // "geheim", stored complemented, and a date mark that no longer matters.
    system.replace(system.find(open), open.size(),
                   "[File Access]\r\n" + std::to_string(mode) + "   \x98\x9A\x97\x9A\x96\x92\r\n12345\r\n");
    const fs::path file = dir / "geschuetzt.bsy";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << system;
    std::string err;
    EXPECT_EQ(Run("'" + file.string() + "' /S /C", err), mode == 1 ? 0 : 1) << err;
    EXPECT_NE(err.find("Zugriffsschutz"), std::string::npos) << err;
    EXPECT_NE(err.find("nicht gezeigt: kein Bildschirm"), std::string::npos) << err;
  }
}

TEST_F(ProgramTest, RefusedRunEndsTheProgramWithItsMessage) {
  const TExampleSystem loop = AlgebraicLoopSystem();
  std::string err;
  EXPECT_NE(Run("'" + std::string(VELIX_TEST_DATA) + "/frontend/" + loop.FileName + "' /S /C", err), 0);
  EXPECT_NE(err.find("RT-VELIX"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(dir / "work" / loop.OutputFile));
  // A run that the range check ends: status 2, the message names the block.
  EXPECT_EQ(Run("'" + std::string(VELIX_TEST_DATA) + "/frontend/RANGE.BSY' /S /C", err), 2);
  EXPECT_NE(err.find("Riesensprung"), std::string::npos) << err;
  // A file that is not there: nothing to run, which an unattended program also reports.
  EXPECT_NE(Run("'" + (dir / "missing.bsy").string() + "' /S /C", err), 0);
  EXPECT_FALSE(err.empty());
  // Without a display and without /C a start that loads nothing also ends, after its message:
  // nobody could see or answer anything.
  for (const std::string& args : {"'" + (dir / "missing.bsy").string() + "'", std::string("--help")}) {
    EXPECT_EQ(Run(args, err), 1) << args;
    EXPECT_NE(err.find("Datei nicht gefunden"), std::string::npos) << err;
  }
}

std::vector<std::string> Lines(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

struct TSimLine {
  long double Time, Value;
};

std::vector<TSimLine> SimLines(const fs::path& file) {
  std::vector<TSimLine> sim;
  for (const std::string& line : Lines(file)) {
    TSimLine l{};
    std::istringstream in(line);
    in >> l.Time >> l.Value;
    if (in) sim.push_back(l);
  }
  return sim;
}

// Copies a fixture into the test folder with the message-log name of its last section replaced.
fs::path WithMessageLog(const std::string& fixture, const fs::path& folder, const std::string& logName) {
  std::ifstream in(fixture, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  const std::string header = "[Message Options]\r\n";
  const auto at = text.rfind(header);
  EXPECT_NE(at, std::string::npos);
  // A system file is Windows-1252 text, the name in it too.
  text = text.substr(0, at + header.size()) + rtl::Utf8ToCp1252(logName) + "\r\n";
  const fs::path copy = folder / fs::path(fixture).filename();
  std::ofstream(copy, std::ios::binary) << text;
  return copy;
}

// The general text of a time with up to 15 significant digits.
std::string TimeText(long double t) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.15Lg", t);
  return buffer;
}

// Generator -> message block + file output: the run goes to its end, the signal file is
// complete, and the log named in the system file holds one line per message, in the time
// format of the settings store; with online saving switched off there no log is written.
TEST_F(ProgramTest, MessageBlockRunWritesTheLogNamedInTheSystemFile) {
  const fs::path log = dir / "meldung.log";
  const fs::path system = WithMessageLog(Fixture("MESSAGE.BSY"), dir, log.string());
  MessageSettings("MsgTimeFormat=0\nMsgOnlineSave=1\n");
  std::string err;
  ASSERT_EQ(Run("'" + system.string() + "' /S /C", err), 0) << err;
  const auto sim = SimLines(dir / "work" / "MESSAGE.SIM");
  ASSERT_EQ(sim.size(), 101u);
  EXPECT_NEAR(static_cast<double>(sim.back().Time), 10.0, 1e-9);

  // The entries the signal calls for: each crossing of the switching threshold 2.5.
  std::vector<std::string> expected;
  for (size_t i = 1; i < sim.size(); ++i) {
    const bool high = sim[i].Value > 2.5L, wasHigh = sim[i - 1].Value > 2.5L;
    if (high == wasHigh) continue;
    std::string text = high ? "Druck hoch" : "Druck normal", time = "T = " + TimeText(sim[i].Time);
    text.resize(30, ' ');
    time.resize(25, ' ');
    expected.push_back(text + time + "Alarm");
  }
  EXPECT_EQ(expected.size(), 6u) << "a sine of period 4 crosses 2.5 twice per period";
  std::vector<std::string> logged = Lines(log);
  EXPECT_EQ(logged, expected);

  fs::remove(log);
  MessageSettings("MsgOnlineSave=0\n");
  ASSERT_EQ(Run("'" + system.string() + "' /S /C", err), 0) << err;
  EXPECT_FALSE(fs::exists(log));
  EXPECT_EQ(SimLines(dir / "work" / "MESSAGE.SIM").size(), 101u);
}

TEST_F(ProgramTest, NamedLinksRunWithPassiveSourcesAndDrainsDifferingInCase) {
  std::string err;
  // A passive source is placed from the start: no algebraic loop.
  ASSERT_EQ(Run("'" + Fixture("PASSIVE.BSY") + "' /S /C", err), 0) << err;
  const auto passive = SimLines(dir / "work" / "PASSIVE.SIM");
  ASSERT_EQ(passive.size(), 101u);
  EXPECT_EQ(passive.back().Value, 2.0L);

  // Drains "A" and "a" are two drains; each source binds the later one, "a" (constant 2).
  ASSERT_EQ(Run("'" + Fixture("LINKCASE.BSY") + "' /S /C", err), 0) << err;
  for (const char* file : {"LINK_UPPER.SIM", "LINK_LOWER.SIM"}) {
    SCOPED_TRACE(file);
    const auto sim = SimLines(dir / "work" / file);
    ASSERT_EQ(sim.size(), 101u);
    for (const TSimLine& l : sim) ASSERT_EQ(l.Value, 2.0L) << "t = " << static_cast<double>(l.Time);
  }
}

TEST_F(ProgramTest, UnnamedFileOutputRefusesTheRun) {
  std::string err;
  EXPECT_EQ(Run("'" + Fixture("UNNAMED.BSY") + "' /S /C", err), 1);
  EXPECT_NE(err.find("Ohne Namen: "), std::string::npos) << err;
  EXPECT_TRUE(fs::is_empty(dir / "work")) << "no file, least of all one named *.SIM";
}

// A data file named without a folder is looked for in the current folder (the start-up folder
// here), although the system file and the program lie elsewhere.
TEST_F(ProgramTest, FileInputFindsItsDataFileInTheCurrentFolder) {
  const TExampleSystem system{"FILEIN.BSY", "FILEIN.SIM", [](TMainForm& f) {
                                f.EndTime = 1;
                                f.StepSize = 0.1L;
                                auto* in = AddBlock<blocks::TFileInput>(f, blocks::TFileInput::kTypeId, "Messung", 50);
                                in->FileName = "data.sim";
                                in->Interpolation = blocks::TFileInput::kHold;
                                AddFileOutput(f, in, "FILEIN.SIM");
                              }};
  fs::create_directories(dir / "systems");
  ASSERT_TRUE(WriteExample(system, (dir / "systems" / system.FileName).string()));
  std::ofstream(dir / "work" / "data.sim", std::ios::binary) << "0 7.5\r\n100 7.5\r\n";
  std::string err;
  EXPECT_EQ(Run("systems/FILEIN.BSY /S /C", err), 0) << err;
  const std::string written = ReadAll(dir / "work" / "FILEIN.SIM");
  EXPECT_NE(written.find("7.50000000000000E+0000"), std::string::npos) << written;
  EXPECT_EQ(written.find(" 0.00000000000000E+0000\r\n"), std::string::npos) << "a value of 0 was written";
}

// A block whose type this version has no class for is kept in the file; a run with it active
// is refused and names it, a run with it passive goes on without it.
TEST_F(ProgramTest, ActiveBlockWithoutClassRefusesTheRunPassiveOneDoesNot) {
  const shell::TBlockClassInfo* missing = nullptr;
  for (const shell::TBlockClassInfo& info : shell::BlockClassTable())
    if (info.Create == nullptr && std::ranges::all_of(std::string_view(info.TypeName),
                                                      [](char ch) { return static_cast<unsigned char>(ch) < 0x80; })) {
      missing = &info;
      break;
    }
  if (missing == nullptr) GTEST_SKIP() << "every block type has its class";
  fs::create_directories(dir / "systems");
  for (const bool passive : {false, true}) {
    const TExampleSystem system{"FREMD.BSY", "FREMD.SIM", [passive](TMainForm& f) {
                                  f.EndTime = 1;
                                  f.StepSize = 0.1L;
                                  auto* c = AddBlock<blocks::TConst>(f, blocks::TConst::kTypeId, "Quelle", 50);
                                  AddFileOutput(f, c, "FREMD.SIM");
                                  // Written as a constant, its type line is changed below.
                                  AddBlock<blocks::TConst>(f, blocks::TConst::kTypeId, "Fremd", 500)->Passive = passive;
                                }};
    const fs::path file = dir / "systems" / system.FileName;
    ASSERT_TRUE(WriteExample(system, file.string()));
    std::string text = ReadAll(file);
    const std::string constLine = "[Block #2]\r\n" + std::to_string(blocks::TConst::kTypeId) + "   CONST";
    const size_t at = text.find(constLine);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, constLine.size(),
                 "[Block #2]\r\n" + std::to_string(missing->TypeId) + "   " + missing->TypeName);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    fs::remove(dir / "work" / "FREMD.SIM");

    std::string err;
    const int status = Run("systems/FREMD.BSY /S /C", err);
    const std::string named = "\"Fremd\" (Typ " + std::to_string(missing->TypeId) + " " + missing->TypeName + ")";
    if (passive) {
      EXPECT_EQ(status, 0) << err;
      EXPECT_TRUE(fs::exists(dir / "work" / "FREMD.SIM"));
    } else {
      EXPECT_EQ(status, 1);
      EXPECT_NE(err.find(named), std::string::npos) << err;
      EXPECT_FALSE(fs::exists(dir / "work" / "FREMD.SIM"));
    }
  }
}

// A formula with a typing mistake is reported at the run's start, the run starts, and the first
// evaluation of that formula asks whether to end the run; unattended its default "Ja" ends the
// job as an error, also where other formulas evaluated well before it. Mended, the same system
// runs without a word.
TEST_F(ProgramTest, FormulaThatDoesNotCompileEndsAnUnattendedRunAsAnError) {
  fs::create_directories(dir / "systems");
  using TBuild = std::function<model::TBlock*(TMainForm&, model::TBlock* one)>;
  const auto ode = [](const char* equation) -> TBuild {
    return [equation](TMainForm& f, model::TBlock* one) -> model::TBlock* {
      auto* b = AddBlock<blocks::TDglSys>(f, blocks::TDglSys::kTypeId, "Strecke", 150);
      b->Equations[1] = equation;
      Wire(f, one, b);
      return b;
    };
  };
  const auto goodFunction = [](TMainForm& f, model::TBlock* one) {
    auto* b = AddBlock<blocks::TFct1>(f, blocks::TFct1::kTypeId, "Gut", 150);
    b->FunctionType = blocks::TFct1::kFormulaType;
    b->Formula = "x*3";
    Wire(f, one, b);
  };
  const auto generator = [](TMainForm& f, const char* name, const char* formula) {
    auto* g = AddBlock<blocks::TGenerator>(f, blocks::TGenerator::kTypeId, name, 50);
    g->SignalType = blocks::TGenerator::kFormula;
    g->Formula = formula;
    return g;
  };
  struct TCase {
    const char* Name;
    TBuild Build;
    int Status;
    const char* Question;  // the stop question's text on stderr, or null for none
  };
  const TCase cases[] = {
      {"ODE block alone", ode("-x1+u1)"), 2, "Strecke: Die Klammern passen nicht zusammen."},
      {"ODE block mended", ode("-x1+u1"), 0, nullptr},
      {"ODE block after a good function block",
       [&](TMainForm& f, model::TBlock* one) {
         goodFunction(f, one);
         return ode("-x1+u1)")(f, one);
       },
       2, "Strecke: Die Klammern passen nicht zusammen."},
      {"function block after a good one",
       [&](TMainForm& f, model::TBlock* one) -> model::TBlock* {
         goodFunction(f, one);
         auto* b = AddBlock<blocks::TFct2>(f, blocks::TFct2::kTypeId, "Falsch", 250);
         b->FunctionType = blocks::TFct2::kFormulaType;
         b->Formula = "x+(y";
         Wire(f, one, b);
         return b;
       },
       2, "Falsch: Die Klammern passen nicht zusammen."},
      {"generator after a good one",
       [&](TMainForm& f, model::TBlock*) -> model::TBlock* {
         generator(f, "GutGen", "t*2");
         return generator(f, "BadGen", "(t+1");
       },
       2, "BadGen: Die Klammern passen nicht zusammen."},
  };
  for (const TCase& c : cases) {
    const TExampleSystem system{"FORMEL.BSY", "FORMEL.SIM", [&c](TMainForm& f) {
                                  f.EndTime = 1;
                                  f.StepSize = 0.1L;
                                  auto* one = AddBlock<blocks::TConst>(f, blocks::TConst::kTypeId, "Eins", 50);
                                  AddFileOutput(f, c.Build(f, one), "FORMEL.SIM");
                                }};
    ASSERT_TRUE(WriteExample(system, (dir / "systems" / system.FileName).string())) << c.Name;
    std::string err;
    EXPECT_EQ(Run("systems/FORMEL.BSY /S /C", err), c.Status) << c.Name << ": " << err;
    if (c.Question) {
      EXPECT_NE(err.find("Formelfehler: Die Klammern passen nicht zusammen. [-> OK]"), std::string::npos)
          << c.Name << ": " << err;
      const auto asked = err.find(c.Question);
      EXPECT_NE(asked, std::string::npos) << c.Name << ": " << err;
      if (asked != std::string::npos) {
        EXPECT_NE(err.find("[-> Ja]", asked), std::string::npos) << c.Name << ": " << err;
      }
    } else {
      EXPECT_EQ(err.find("Formelfehler"), std::string::npos) << c.Name << ": " << err;
      EXPECT_TRUE(fs::exists(dir / "work" / "FORMEL.SIM")) << c.Name;
    }
  }
}

}  // namespace
}  // namespace velix::frontend::test

namespace velix::frontend::test {
namespace {

// With a display (a virtual X server) and /C, a program that has nothing to run ends on its
// own with status 1 and its message on stderr: nobody has to answer a box. A "/x" that names no
// switch is passed over.
TEST_F(ProgramTest, WithADisplayFailuresEndTheProgram) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  std::ofstream(dir / "kaputt.bsy") << "[Version]\r\n6.1.1.268\r\n[File Access]\r\n100   \r\n0\r\n[Block Count]\r\n1\r\n";
  const std::string loop = std::string(VELIX_TEST_DATA) + "/frontend/" + AlgebraicLoopSystem().FileName;
  struct TCase {
    std::string Args;
    int Status;
    const char* Stderr;  // a part of what stderr must hold
  };
  const TCase cases[] = {
      {"'" + (dir / "NOPE.BSY").string() + "' /X /S /C", 1, "NOPE.BSY"},
      {"'" + loop + "' /S /C", 1, "RT-VELIX"},
      {"'" + (dir / "kaputt.bsy").string() + "' /S /C", 1, "kaputt.bsy"},
  };
  // One virtual display for all cases, the programs side by side (each shows its splash first).
  std::string script;
  for (size_t i = 0; i < std::size(cases); ++i)
    script += (std::string("(timeout 20 '") + VELIX_BINARY_DIR + "/RTVelix' ") + cases[i].Args + " 2>err" + std::to_string(i) +
              ".txt >/dev/null; echo $? > status" + std::to_string(i) + ".txt) &\n";
  script += "wait\n";
  std::ofstream(dir / "cases.sh") << script;
  const std::string command = "cd '" + dir.string() + "' && env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_CONFIG_HOME='" +
                              (dir / "config").string() + "' VELIX_CONTROL_SOCKET='" + ControlSocket() +
                              "' TMPDIR=/tmp xvfb-run -a sh cases.sh >/dev/null 2>&1";  // xvfb-run takes no blank in its folder
  ASSERT_EQ(std::system(command.c_str()), 0);
  auto read = [&](const std::string& name) {
    std::ifstream f(dir / name);
    return std::string(std::istreambuf_iterator<char>(f), {});
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string err = read("err" + std::to_string(i) + ".txt");
    EXPECT_EQ(std::atoi(read("status" + std::to_string(i) + ".txt").c_str()), cases[i].Status)
        << cases[i].Args << "\n" << err;  // 124 would be the time limit: the program hung
    EXPECT_NE(err.find(cases[i].Stderr), std::string::npos) << cases[i].Args << "\n" << err;
  }
  // "/X" names no switch: passed over, neither reported nor taken as the file.
  const std::string unknown = read("err0.txt");
  EXPECT_EQ(unknown.find("/X"), std::string::npos) << unknown;
}

}  // namespace
}  // namespace velix::frontend::test
