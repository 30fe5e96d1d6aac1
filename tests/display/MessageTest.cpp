// Message block edges, message lines, the log of a run (opened and closed by the shell's own
// run environment, with the main form's message options) and the *.msg file.
#include "blocks/display/MessageBlock.h"
#include "blocks/display/MessageList.h"
#include "foundation/RunTimeErrors.h"
#include "platform/LostLetters.h"
#include "shell/MessageLog.h"
#include "tests/display/DisplayFixture.h"

namespace velix::display::test {
namespace {

TEST(MessageBlock, EdgesMakeEntriesInEvaluationOrder) {
  TDisplayForm f;
  TMessageList list;
  f.Env.Messages = &list;
  f.Form.MsgOnlineSave = false;
  TScriptedUiServices ui;
  list.Ui = &ui;
  // Input: 5 from the start (no entry), 2.5 at t = 0.2 (exactly the threshold: LOW), 3 at 0.4.
  auto* src = Add(f.Form, new TSignal(&f.Form, [](long double t) {
    return t < 0.15L ? 5.0L : t < 0.35L ? 2.5L : 3.0L;
  }));
  auto* a = Add(f.Form, new TVeMessage(&f.Form));
  auto* b = Add(f.Form, new TVeMessage(&f.Form));
  a->BlockName = "M1", b->BlockName = "M2";
  a->OnMessage = "Druck hoch", a->OnPriority = 2, b->OffActive = false;
  Wire(f.Form, src, 1, a, 1);
  Wire(f.Form, src, 1, b, 1);
  blocks::test::SetRun(f.Form, 0.1L, 5, 0);
  ASSERT_TRUE(RunSystem(f.Form, ui));
  ASSERT_EQ(list.Entries.size(), 3u);
  EXPECT_EQ(list.Entries[0].Text, "OFF");
  EXPECT_EQ(list.Entries[0].Block, "M1");
  EXPECT_EQ(list.Entries[0].Time, "T = 0.2");
  EXPECT_EQ(list.Entries[1].Text, "Druck hoch");
  EXPECT_EQ(list.Entries[1].Priority, 2);
  EXPECT_EQ(list.Entries[2].Text, "ON");
  EXPECT_EQ(list.Entries[2].Block, "M2");
  EXPECT_EQ(ui.Beeps(), 3);
  f.Form.MsgTimeFormat = 2;  // the form's option is the one the list reads
  EXPECT_EQ(a->TimeStampText(), rtl::DateToStr(f.Env.Now()) + " " + rtl::TimeToStr(f.Env.Now()));
}

// The printout of a run goes out when the run ends; a printout that failed ends the run on an
// input/output error naming the failure.
TEST(MessageList, FailedPrintoutEndsTheRunOnAnError) {
  for (const bool fails : {false, true}) {
    TDisplayForm f;
    TMessageList list;
    f.Env.Messages = &list;
    f.Form.MsgOnlineSave = false;
    f.Form.MsgOnlinePrint = true;
    std::vector<std::string> printed;
    list.PrintLines = [&](const std::vector<std::string>& lines) {
      printed = lines;
      return fails ? std::string("Die Druckausgabe kann nicht in die Datei x.pdf geschrieben werden.") : std::string();
    };
    auto* src = Add(f.Form, new TSignal(&f.Form, [](long double t) { return t < 0.15L ? 0.0L : 5.0L; }));
    auto* m = Add(f.Form, new TVeMessage(&f.Form));
    m->BlockName = "M";
    Wire(f.Form, src, 1, m, 1);
    blocks::test::SetRun(f.Form, 0.1L, 3, 0);
    TScriptedUiServices ui;
    if (fails) {
      try {
        RunSystem(f.Form, ui);
        ADD_FAILURE() << "the failed printout passed as success";
      } catch (const EInOutError& e) {
        EXPECT_NE(std::string(e.what()).find("x.pdf"), std::string::npos) << e.what();
      }
    } else {
      EXPECT_TRUE(RunSystem(f.Form, ui));
    }
    ASSERT_EQ(printed.size(), 1u) << fails;
    EXPECT_EQ(printed[0], MessageLine(list.Entries[0]));
  }
}

TEST(MessageList, LinesLogAndFile) {
  TDisplayForm f;
  EXPECT_EQ(MessageLine({"ON", 0, "T = 1.5", "Block"}),
            "ON" + std::string(28, ' ') + "T = 1.5" + std::string(18, ' ') + "Block");
  // Long texts shift the rest; nothing is cut. Characters, not bytes, are counted.
  const std::string longText(34, 'x');
  EXPECT_EQ(MessageLine({longText, 0, "t", "B"}), longText + "t" + std::string(24, ' ') + "B");
  EXPECT_EQ(MessageLine({"Übertemperatur", 0, "", "B"}).size(), std::string("Übertemperatur").size() + 16 + 25 + 1);

  TMessageList list;  // a list of no form: its own options
  TLostLetters lost;   // what its runs' files could not hold: nothing here
  list.Options().MessageLogFileName = f.File("run.log");
  {
    std::ofstream old(list.Options().MessageLogFileName);
    old << "alte Meldung\n";
  }
  ASSERT_TRUE(list.OpenOutputs(true));  // created anew: the old content goes
  list.Add({"ON", 1, "T = 0.1", "M"}, false, "");
  list.CloseOutputs(lost);
  const std::string expected = MessageLine({"ON", 1, "T = 0.1", "M"}) + "\r\n";
  EXPECT_EQ(ReadBytes(list.Options().MessageLogFileName), expected);

  ASSERT_TRUE(list.SaveToFile(f.File("liste.msg")));
  EXPECT_EQ(ReadBytes(f.File("liste.msg")), expected);

  // A log that cannot be created is reported; a write to the log that fails ends the run with
  // an input/output error.
  list.Options().MessageLogFileName = f.File("kein/ordner/run.log");
  EXPECT_FALSE(list.OpenOutputs(true));
  list.CloseOutputs(lost);
  if (std::filesystem::exists("/dev/full")) {
    list.Options().MessageLogFileName = "/dev/full";
    ASSERT_TRUE(list.OpenOutputs(true));
    EXPECT_THROW(list.Add({"ON", 0, "", "M"}, false, ""), EInOutError);
    list.CloseOutputs(lost);
  }
  // Without a name there is no log, and entries are still listed.
  list.Options().MessageLogFileName.clear();
  EXPECT_TRUE(list.OpenOutputs(true));
  EXPECT_NO_THROW(list.Add({"ON", 0, "", "M"}, false, ""));
  list.CloseOutputs(lost);
  EXPECT_TRUE(lost.Empty());
}

// The shell's run environment (the one of the program) hands the message steps of a run to the
// message list; the spy only records the order of the calls.
struct TMessageEnvironment : shell::TRunEnvironment {
  std::vector<std::string> Calls;
  void ClearMessages() override { Calls.push_back("clear"); }
  void LockFileOptions() override { Calls.push_back("lock"); }
  void UnlockFileOptions() override { Calls.push_back("unlock"); }
  bool OpenMessageLog(TMainForm& form) override {
    Calls.push_back("open");
    return shell::TRunEnvironment::OpenMessageLog(form);
  }
  void CloseMessageLog(TMainForm& form) override {
    Calls.push_back("close");
    shell::TRunEnvironment::CloseMessageLog(form);
  }
};

// Signal 0, then 5 from t = 0.2 on, then 0 from t = 0.4 on: one ON and one OFF entry.
struct TMessageRun {
  TDisplayForm F;
  TMessageList List;
  TVeMessage* Block;
  TMessageRun() {
    F.Env.Messages = &List;
    auto* src = Add(F.Form, new TSignal(&F.Form, [](long double t) { return t > 0.15L && t < 0.35L ? 5.0L : 0.0L; }));
    Block = Add(F.Form, new TVeMessage(&F.Form));
    Wire(F.Form, src, 1, Block, 1);
    blocks::test::SetRun(F.Form, 0.1L, 5, 0);
  }
  bool Run(TMessageEnvironment& env, TScriptedUiServices& ui) {
    TFakeClock clock;
    shell::TSimulationRun r(F.Form, ui, clock, env);
    return r.RunToEnd();
  }
};

TEST(MessageList, EachRunWritesItsOwnLog) {
  TMessageRun m;
  m.F.Form.MessageLogFileName = m.F.File("meldungen.log");
  m.F.Form.MsgAutoClear = false;
  for (int run = 0; run < 2; ++run) {
    TMessageEnvironment env;
    TScriptedUiServices ui;
    ASSERT_TRUE(m.Run(env, ui));
    EXPECT_EQ(env.Calls, (std::vector<std::string>{"lock", "open", "close", "unlock"}));
  }
  ASSERT_EQ(m.List.Entries.size(), 4u);  // kept: no automatic clearing
  // Created anew per run: the second run's two lines only.
  EXPECT_EQ(ReadBytes(m.F.Form.MessageLogFileName),
            MessageLine(m.List.Entries[2]) + "\r\n" + MessageLine(m.List.Entries[3]) + "\r\n");
  EXPECT_EQ(m.List.Entries[3].Time, "T = 0.4");
  EXPECT_FALSE(m.List.FileOptionsLocked());
}

// A relative log name is created in the working directory: the program folder, or the folder the
// first line of its "KX6INI.CFG" names; the current folder is the same before and after, and keeps
// nothing. A working directory that cannot be entered refuses the run as a log that cannot be
// created does.
TEST(MessageList, RelativeLogNameLandsInTheWorkingDirectory) {
  namespace fs = std::filesystem;
  struct TCase {
    const char* Config;  // first line of KX6INI.CFG ("%D" the test's folder); nullptr: no file
    const char* Folder;  // where the log lands, below the test's folder; nullptr: refused
  };
  const TCase cases[] = {
      {nullptr, "programm"},
      {"%D/arbeit", "arbeit"},
      {"%D/fehlt", nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Config ? c.Config : "no KX6INI.CFG");
    TMessageRun m;
    const fs::path program = m.F.Dir / "programm", start = m.F.Dir / "start";
    fs::create_directories(program);
    fs::create_directories(start);
    fs::create_directories(m.F.Dir / "arbeit");
    if (c.Config) {
      std::string line = c.Config;
      line.replace(line.find("%D"), 2, m.F.Dir.string());
      std::ofstream(program / "KX6INI.CFG", std::ios::binary) << line << "\r\n";
    }
    m.F.Form.ProgramDir = program.string() + "/";
    m.F.Form.MessageLogFileName = "lauf.log";
    struct TInFolder {
      fs::path Before = fs::current_path();
      explicit TInFolder(const fs::path& p) { fs::current_path(p); }
      ~TInFolder() { fs::current_path(Before); }
    } inStart(start);
    TMessageEnvironment env;
    TScriptedUiServices ui;
    EXPECT_EQ(m.Run(env, ui), c.Folder != nullptr);
    EXPECT_EQ(fs::current_path(), start);
    EXPECT_FALSE(fs::exists(start / "lauf.log"));
    EXPECT_FALSE(m.F.Form.Running);
    if (c.Folder == nullptr) {
      ASSERT_EQ(ui.Boxes().size(), 1u);
      EXPECT_EQ(ui.Boxes()[0].Text, shell::MessageLogRefusalText(m.F.Form));
      continue;
    }
    EXPECT_TRUE(ui.Boxes().empty());
    EXPECT_EQ(ReadBytes((m.F.Dir / c.Folder / "lauf.log").string()),
              MessageLine(m.List.Entries[0]) + "\r\n" + MessageLine(m.List.Entries[1]) + "\r\n");
  }
}

TEST(MessageList, OptionsOfTheFormDecideTheLogOfTheNextRun) {
  TMessageRun m;
  namespace fs = std::filesystem;
  m.F.Form.ProgramDir = m.F.Dir.string() + "/";
  m.F.Form.MessageLogFileName = "lauf.log";
  TMessageEnvironment env;
  TScriptedUiServices ui;
  ASSERT_TRUE(m.Run(env, ui));
  ASSERT_TRUE(fs::exists(m.F.Dir / "lauf.log"));

  // Online saving switched off: the log is neither opened nor touched.
  fs::remove(m.F.Dir / "lauf.log");
  m.F.Form.MsgOnlineSave = false;
  TMessageEnvironment quiet;
  ASSERT_TRUE(m.Run(quiet, ui));
  EXPECT_EQ(quiet.Calls, (std::vector<std::string>{"clear", "lock", "unlock"}));
  EXPECT_FALSE(fs::exists(m.F.Dir / "lauf.log"));
  EXPECT_TRUE(ui.Boxes().empty());
}

TEST(MessageList, ALogThatCannotBeCreatedRefusesTheRun) {
  TMessageRun m;
  m.F.Form.MessageLogFileName = m.F.File("kein/ordner/run.log");
  TMessageEnvironment env;
  TScriptedUiServices ui;
  EXPECT_FALSE(m.Run(env, ui));
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].Text, shell::MessageLogRefusalText(m.F.Form));
  EXPECT_EQ(ui.Boxes()[0].Flags & MB_ICONMASK, MB_ICONERROR);
  EXPECT_FALSE(m.F.Form.Running);
  EXPECT_FALSE(m.List.FileOptionsLocked());
  EXPECT_TRUE(m.List.Entries.empty());
  EXPECT_EQ(m.F.Form.StepCount, -1);  // no step ran
}

}  // namespace
}  // namespace velix::display::test
