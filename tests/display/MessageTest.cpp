// Message block edges, message lines, the log of a run and the *.msg file.
#include "blocks/display/MessageBlock.h"
#include "blocks/display/MessageList.h"
#include "foundation/RunTimeErrors.h"
#include "tests/display/DisplayFixture.h"

namespace velix::display::test {
namespace {

TEST(MessageBlock, EdgesMakeEntriesInEvaluationOrder) {
  TDisplayForm f;
  TMessageList list;
  f.Env.Messages = &list;
  list.Options.OnlineSave = false;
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
  list.Options.TimeFormat = 2;
  EXPECT_EQ(a->TimeStampText(), rtl::DateToStr(f.Env.Now()) + " " + rtl::TimeToStr(f.Env.Now()));
}

TEST(MessageList, LinesLogAndFile) {
  TDisplayForm f;
  EXPECT_EQ(MessageLine({"ON", 0, "T = 1.5", "Block"}),
            "ON" + std::string(28, ' ') + "T = 1.5" + std::string(18, ' ') + "Block");
  // Long texts shift the rest; nothing is cut. Characters, not bytes, are counted.
  const std::string longText(34, 'x');
  EXPECT_EQ(MessageLine({longText, 0, "t", "B"}), longText + "t" + std::string(24, ' ') + "B");
  EXPECT_EQ(MessageLine({"Übertemperatur", 0, "", "B"}).size(), std::string("Übertemperatur").size() + 16 + 25 + 1);

  TMessageList list;
  list.Options.FileName = f.File("run.log");
  {
    std::ofstream old(list.Options.FileName);
    old << "alte Meldung\n";
  }
  ASSERT_TRUE(list.OpenOutputs(true));  // created anew: the old content goes
  list.Add({"ON", 1, "T = 0.1", "M"}, false, "");
  list.CloseOutputs();
  const std::string expected = MessageLine({"ON", 1, "T = 0.1", "M"}) + "\r\n";
  EXPECT_EQ(ReadBytes(list.Options.FileName), expected);

  ASSERT_TRUE(list.SaveToFile(f.File("liste.msg")));
  EXPECT_EQ(ReadBytes(f.File("liste.msg")), expected);

  // A log that cannot be written ends the run with an input/output error.
  list.Options.FileName = f.File("kein/ordner/run.log");
  EXPECT_FALSE(list.OpenOutputs(true));
  EXPECT_THROW(list.Add({"ON", 0, "", "M"}, false, ""), EInOutError);
  list.CloseOutputs();
}

// The run environment of the program hands the message steps of a run to the message list.
struct TMessageEnvironment : shell::TRunEnvironment {
  TMainForm& Form;
  std::vector<std::string> Calls;
  explicit TMessageEnvironment(TMainForm& f) : Form(f) {}
  void ClearMessages() override { Calls.push_back("clear"), MessagesOf(&Form).Clear(); }
  void LockFileOptions() override { Calls.push_back("lock"), MessagesOf(&Form).LockFileOptions(); }
  void UnlockFileOptions() override { Calls.push_back("unlock"), MessagesOf(&Form).UnlockFileOptions(); }
  void OpenMessageLog() override { Calls.push_back("open"), MessagesOf(&Form).OpenOutputs(HasMessageBlock(Form)); }
  void CloseMessageLog() override { Calls.push_back("close"), MessagesOf(&Form).CloseOutputs(); }
};

TEST(MessageList, EachRunWritesItsOwnLog) {
  TDisplayForm f;
  TMessageList list;
  f.Env.Messages = &list;
  list.Options.FileName = f.File("meldungen.log");
  auto* src = Add(f.Form, new TSignal(&f.Form, [](long double t) { return t > 0.15L ? 5.0L : 0.0L; }));
  auto* m = Add(f.Form, new TVeMessage(&f.Form));
  Wire(f.Form, src, 1, m, 1);
  blocks::test::SetRun(f.Form, 0.1L, 3, 0);
  f.Form.MsgAutoClear = false;
  for (int run = 0; run < 2; ++run) {
    TMessageEnvironment env(f.Form);
    TScriptedUiServices ui;
    TFakeClock clock;
    shell::TSimulationRun r(f.Form, ui, clock, env);
    ASSERT_TRUE(r.RunToEnd());
    EXPECT_EQ(env.Calls, (std::vector<std::string>{"lock", "open", "close", "unlock"}));
  }
  EXPECT_EQ(list.Entries.size(), 2u);  // kept: no automatic clearing
  EXPECT_EQ(ReadBytes(list.Options.FileName), MessageLine(list.Entries[1]) + "\r\n");  // created anew per run
  EXPECT_FALSE(list.FileOptionsLocked());
}

}  // namespace
}  // namespace velix::display::test
