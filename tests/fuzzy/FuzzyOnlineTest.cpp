// The online fuzzy coupling against a stand-in design program (tests/peers/tolv.py, computing
// with the reference model) and the generic DDE test server: the run equals the fuzzy
// controller block's, answers are read as numbers or ignored, a served topic starts no second
// program, no server refuses the run.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "blocks/coupling/fuzzy/FuzzyController.h"
#include "blocks/coupling/fuzzy/FuzzyOnline.h"
#include "platform/ProcessStart.h"
#include "tests/coupling/Peer.h"
#include "tests/platform/PlatformTempDir.h"
#include "tests/sources_dynamic/RunFixture.h"
#include "tests/support/SocketFolder.h"

using namespace velix;
using namespace velix::fuzzy;
using namespace velix::blocks::test;
namespace fs = std::filesystem;

namespace {

std::string Data(const std::string& name) { return std::string(VELIX_TEST_DATA) + "/fuzzy/" + name; }

std::vector<std::string> LogLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// A private socket folder and a program folder holding the stand-in "TOLV" for each test.
class OnlineFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    UseNumberedTexts();
    form.Ui = &ui;
    if (const char* old = std::getenv("XDG_RUNTIME_DIR")) oldRuntime = old;
    setenv("XDG_RUNTIME_DIR", sockets.Path().c_str(), 1);
    setenv("TOLV_LOG", (dir / "tolv.log").c_str(), 1);
    fs::create_directories(dir / "prog");
    form.ProgramDir = dir / "prog";
  }
  void TearDown() override {
    if (oldRuntime.empty()) unsetenv("XDG_RUNTIME_DIR");
    else setenv("XDG_RUNTIME_DIR", oldRuntime.c_str(), 1);
    unsetenv("TOLV_LOG");
  }
  void InstallDesignProgram() {
    fs::create_symlink(std::string(VELIX_SOURCE_DIR) + "/tests/peers/tolv.py", dir / "prog/TOLV");
  }
  TFCOnline* Online(const std::string& file) {
    auto* b = Add(form, new TFCOnline(&form));
    b->BlockName = "Regler";
    b->FuzzyFileName = file;
    b->StartWaitMs = 60000;  // the started stand-in is waited for as an event; a minute only guards a hang
    return b;
  }

  TMainForm form;
  TScriptedUiServices ui;
  velix::test::TempDir dir;
  velix::test::TSocketFolder sockets;  // the stand-in's socket: a short folder whatever the temporary one
  std::string oldRuntime;
};

}  // namespace

TEST(FuzzyOnline, TopicAndAnswers) {
  TMainForm form;
  TFCOnline b(&form);
  b.FuzzyFileName = "/daten/regler/Heizung 1.FUZ";
  EXPECT_EQ(b.Topic(), "Heizung1");
  b.FuzzyFileName = "C:\\REGLER\\2_Kessel-neu.fuz";
  EXPECT_EQ(b.Topic(), "_Kesselneu");
  struct Case {
    const char* Text;
    bool Ok;
    long double Value;
  } cases[] = {{"0,75\r\n", true, 0.75L}, {"abc", false, 0}, {"", false, 0},       {"\r\n", false, 0},
               {"-1.5E3", true, -1500},   {"2,5,1", false, 0}, {"12\t", true, 12}};
  for (const Case& c : cases) {
    long double v = -7;
    EXPECT_EQ(TFCOnline::ParseAnswer(c.Text, v), c.Ok) << c.Text;
    if (c.Ok) {
      EXPECT_EQ(v, c.Value) << c.Text;
    }
  }
}

// The design program is started on a file whose name holds blanks, quotes and "$(...)", serves
// it, and the coupled run gives what the controller block computes from the same file.
TEST_F(OnlineFixture, RunEqualsTheControllerBlock) {
  InstallDesignProgram();
  const std::string file = dir / "Heizung 1 \"neu\" $(touch x).FUZ";
  fs::copy_file(Data("product_order.FUZ"), file);
  TFCOnline* online = Online(file);
  std::string edit = file;
  ASSERT_TRUE(online->ApplyFuzzyFileName(edit));
  online->ConfirmFuzzyDialog();
  ASSERT_EQ(online->NumInputs, 2);
  ASSERT_EQ(online->NumOutputs, 2);
  EXPECT_EQ(online->InputNames, (std::vector<std::string>{"x", "z"}));

  auto* fc = Add(form, new TFC(&form));
  fc->FuzzyFileName = file;
  fc->NumInputs = 2;
  fc->NumOutputs = 2;
  auto* a = Add(form, new TSignal(&form, [](long double t) { return 2.5L * t - 0.25L; }));
  auto* b = Add(form, new TSignal(&form, [](long double t) { return 1 - t; }));
  auto* probe = Add(form, new TProbe(&form, 4));
  for (model::TBlock* target : {static_cast<model::TBlock*>(online), static_cast<model::TBlock*>(fc)}) {
    Wire(form, a, 1, target, 1);
    Wire(form, b, 1, target, 2);
  }
  Wire(form, online, 1, probe, 1);
  Wire(form, online, 2, probe, 2);
  Wire(form, fc, 1, probe, 3);
  Wire(form, fc, 2, probe, 4);
  SetRun(form, 0.05L, 20, 0);
  ASSERT_TRUE(RunSystem(form, ui)) << (ui.Boxes().empty() ? "" : ui.Boxes().back().Text);
  for (size_t s = 0; s < (*probe)[1].size(); ++s) {
    EXPECT_NEAR((*probe)[1][s], (*probe)[3][s], 1e-9) << "step " << s;
    EXPECT_NEAR((*probe)[2][s], (*probe)[4][s], 1e-9) << "step " << s;
  }
  EXPECT_NE((*probe)[1].back(), 0) << "the controller computed something";
  EXPECT_EQ(LogLines(dir / "tolv.log"), std::vector<std::string>{"started " + file});
  EXPECT_FALSE(fs::exists(dir / "prog/x")) << "no shell saw the name";
}

// A name typed in other letters than the file's stands as typed; the design program is started on
// the file the search found and serves the topic of that file, so the coupled run goes ahead.
TEST_F(OnlineFixture, ANameTypedInAnotherCaseStartsTheProgramOnTheFileFound) {
  InstallDesignProgram();
  const std::string file = dir / "Kühler_Ä.FUZ";
  fs::copy_file(Data("product_order.FUZ"), file);
  TFCOnline* online = Online("*.FUZ");
  std::string edit = dir / "kÜHLER_ä";
  ASSERT_TRUE(online->ApplyFuzzyFileName(edit));
  online->ConfirmFuzzyDialog();
  EXPECT_EQ(online->FuzzyFileName, dir / "kÜHLER_ä.FUZ");
  ASSERT_EQ(online->NumInputs, 2);
  auto* a = Add(form, new TSignal(&form, [](long double t) { return t; }));
  Wire(form, a, 1, online, 1);
  Wire(form, a, 1, online, 2);
  SetRun(form, 0.05L, 2, 0);
  ASSERT_TRUE(RunSystem(form, ui)) << (ui.Boxes().empty() ? "" : ui.Boxes().back().Text);
  EXPECT_EQ(LogLines(dir / "tolv.log"), std::vector<std::string>{"started " + file});
  EXPECT_EQ(online->FuzzyFileName, dir / "kÜHLER_ä.FUZ") << "the run leaves the name as typed";
}

// A server that already holds the topic is used as it is; its answers are numbers with a
// comma, or text that leaves the output alone.
TEST_F(OnlineFixture, ServedTopicStartsNoProgramAndAnswersAreRead) {
  InstallDesignProgram();
  fs::copy_file(Data("negation_weight.FUZ"), dir / "Regel.FUZ");
  coupling::test::TPeer server("dde_server.py", {dde::ServiceSocketPath("TOLV"), dir / "server.log", "y=0,75\\r\\n"});
  ASSERT_EQ(server.WaitReady(), 0);
  TFCOnline* online = Online(dir / "Regel.FUZ");
  ASSERT_TRUE(online->CanSimulate());
  EXPECT_FALSE(fs::exists(dir / "tolv.log")) << "no second program";
  auto* probe = Add(form, new TProbe(&form));
  Wire(form, online, 1, probe, 1);
  SetRun(form, 0.1L, 2, 0);
  ASSERT_TRUE(RunSystem(form, ui));
  EXPECT_EQ((*probe)[1].back(), 0.75L);

  // An answer that is no number keeps the output.
  online->OutputNames = {"unbekannt"};
  online->Outputs[1] = 3;
  online->InitSimulation();
  EXPECT_EQ(online->Outputs[1], 0) << "outputs start at 0";
  online->Outputs[1] = 3;
  online->Simulate(0.1L, 0.1L);
  EXPECT_EQ(online->Outputs[1], 3);
  online->AfterSimulation();
}

// The run start looks for the design program in the program folder only: one in its FUZZY
// subfolder (where the controller's "Bearbeiten..." also looks) is not started.
TEST_F(OnlineFixture, NoServerAndNoProgramRefuseTheRun) {
  fs::copy_file(Data("negation_weight.FUZ"), dir / "Regel.FUZ");
  TFCOnline* online = Online(dir / "Regel.FUZ");
  for (const bool inSubfolder : {false, true}) {
    SCOPED_TRACE(inSubfolder ? "TOLV in FUZZY" : "no TOLV");
    if (inSubfolder) {
      fs::create_directories(dir / "prog/FUZZY");
      fs::create_symlink(std::string(VELIX_SOURCE_DIR) + "/tests/peers/tolv.py", dir / "prog/FUZZY/TOLV");
    }
    const size_t before = ui.Boxes().size();
    EXPECT_FALSE(online->CanSimulate());
    ASSERT_EQ(ui.Boxes().size(), before + 2);
    EXPECT_NE(ui.Boxes()[before].Text.find("TOLV"), std::string::npos) << "the missing program is named";
    EXPECT_EQ(ui.Boxes()[before + 1].Text, "#1462Regler");
    EXPECT_FALSE(fs::exists(dir / "tolv.log")) << "no program started";
  }

  online->NumInputs = 2;  // the file has one input
  EXPECT_FALSE(online->CanSimulate());
  EXPECT_EQ(ui.Boxes().back().Text, "#1421 Regler!");
}

// A design program that starts but does not (yet) offer its service: the run's start waits for
// it with the program's events served, and a stop ends that wait; during the run the step does
// not wait, and the program is not started again while the one started lives, only once it has
// ended (as a program whose window is there is not started again).
TEST_F(OnlineFixture, AStartedProgramThatDoesNotServeIsStartedOnceAndItsWaitEndsOnAStop) {
  const fs::path program = dir / "prog/TOLV";
  std::ofstream(program) << "#!/bin/sh\necho \"started $$\" >> \"$TOLV_LOG\"\nexec sleep 120\n";
  fs::permissions(program, fs::perms::owner_all);
  fs::copy_file(Data("negation_weight.FUZ"), dir / "Regel.FUZ");
  TFCOnline* online = Online(dir / "Regel.FUZ");
  std::vector<int> started;
  // The starts the stand-in has logged, once it has logged `least` (a started program logs in its
  // own time; the limit only ends a wait that would never end).
  const auto starts = [&](size_t least) {
    for (int n = 0; n < 6000; ++n) {
      started.clear();
      for (const std::string& line : LogLines(dir / "tolv.log"))
        if (line.rfind("started ", 0) == 0) started.push_back(std::atoi(line.c_str() + 8));
      if (started.size() >= least) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return started.size();
  };
  // The wait at the start ends at the stop in its third look, long before its bound.
  int looks = 0;
  form.ServeWhileHolding = [&] { return ++looks < 3; };
  EXPECT_FALSE(online->CanSimulate());
  EXPECT_EQ(looks, 3);
  EXPECT_EQ(ui.Boxes().back().Text, "#1462Regler");
  ASSERT_EQ(starts(1), 1u);

  // Steps without a conversation start no second program while the first lives; once it has
  // ended, the next step starts it again. Counted once that start has logged, which comes after
  // those of any start of the five steps before it.
  form.ServeWhileHolding = nullptr;
  online->InitSimulation();
  for (int step = 1; step <= 5; ++step) online->Simulate(0.1L * step, 0.1L);
  ASSERT_EQ(kill(started[0], SIGKILL), 0);
  // The system takes the killed program away in its own time (limit as above).
  for (int n = 0; n < 6000 && ProgramAlive(started[0]); ++n) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_FALSE(ProgramAlive(started[0]));
  online->Simulate(0.6L, 0.1L);
  online->AfterSimulation();
  EXPECT_EQ(starts(2), 2u);
  for (const int pid : started) kill(pid, SIGKILL);
}

TEST_F(OnlineFixture, TheNamesReaderPassesOverAnyNumberOfTerms) {
  std::string text = "2\r\ne1\r\nE\r\n0 1\r\n21\r\n";
  for (int k = 1; k <= 21; ++k) text += "T" + std::to_string(k) + "\r\n\r\n1\r\n0 1 1 0.5 0\r\n";
  text += "a1\r\nA\r\n0 1\r\n-1\r\n0\r\n";
  std::ofstream(dir / "Viele.FUZ", std::ios::binary) << text;
  TFCOnline* online = Online(dir / "Viele.FUZ");
  ASSERT_TRUE(online->ReadFuzzyNames());
  EXPECT_EQ(online->InputNames, std::vector<std::string>{"e1"});
  EXPECT_EQ(online->OutputNames, std::vector<std::string>{"a1"});
  EXPECT_TRUE(ui.Boxes().empty());
}

TEST_F(OnlineFixture, RecordKeepsOneNameLinePerPin) {
  TFCOnline* fresh = Online("C:\\Regler\\Heizung 1.FUZ");
  fresh->NumInputs = 2;  // more pins than names: empty lines keep the record whole
  const std::string bytes = RecordOf(*fresh);
  EXPECT_NE(bytes.find("C:\\Regler\\Heizung 1.FUZ\r\n\r\n\r\n\r\n"), std::string::npos) << bytes;
  TFCOnline copy(&form);
  ReadRecord(copy, bytes + "[Block #1]\r\n");
  EXPECT_EQ(copy.FuzzyFileName, "C:\\Regler\\Heizung 1.FUZ");
  EXPECT_EQ(copy.InputNames, (std::vector<std::string>{"", ""}));
  EXPECT_EQ(copy.OutputNames, (std::vector<std::string>{""}));

  fresh->InputNames = {"e", "de"};
  fresh->OutputNames = {"u"};
  TFCOnline named(&form);
  ReadRecord(named, RecordOf(*fresh));
  EXPECT_EQ(named.InputNames, fresh->InputNames);
  EXPECT_EQ(named.OutputNames, fresh->OutputNames);
}
