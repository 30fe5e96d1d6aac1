// The watch list: stored section, rebinding after a compile, change notifications and the
// number bases of the value text.
#include <gtest/gtest.h>

#include "plc/compiler/Compile.h"
#include "plc/editor/AwlEditor.h"
#include "plc/engine/RelvoClass.h"
#include "plc/engine/SectionStream.h"
#include "tests/plc/PlcTestSupport.h"
#include "tests/plc_editor/HeadlessView.h"

namespace velix::plc::editor {
namespace {

const char kProgram[] =
    "PROGRAM P\nVAR_INPUT\n    E : BOOL;\nEND_VAR\nVAR_OUTPUT\n    A : INT;\nEND_VAR\nVAR\n    M : BYTE;\n    R : REAL;\nEND_VAR\n"
    "         LD    12\n         ST    A\n";

struct WatchFixture : ::testing::Test {
  void SetUp() override {
    view.text = kProgram;
    editor.Compile();
    ASSERT_TRUE(editor.IsCompiled());
  }
  test::HeadlessView view;
  TAWLEditor editor{view, "/opt/velix/RELVO.so", ::testing::TempDir(), plc::test::StandingWatchdog()};
  TWatchEntryList& list = editor.Watches();
  const TSPSNamedVars& symbols() { return editor.RunPlc().AllSymbols(); }
};

TEST_F(WatchFixture, StoredSectionKeepsDeclaredNamesOnlyAndRoundTrips) {
  std::vector<std::pair<int, int>> events;
  list.OnChange = [&](int kind, int index) { events.emplace_back(kind, index); };
  TExtStringStream in;
  in.SetDataString("[BRK-LIST]\r\n0\r\n[WATCHLIST]\r\n3\r\nA\r\n16\r\nZ\r\n10\r\na\r\n2\r\n");
  list.ReadFromStream(in, symbols());
  // Z is undeclared; "a" names the declared A too and is kept under its own spelling.
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Get(0).Name(), "A");
  EXPECT_EQ(list.Get(0).Radix(), 16);
  EXPECT_EQ(list.Get(1).Name(), "a");
  EXPECT_EQ(list.Get(1).Radix(), 2);
  EXPECT_EQ(&list.Get(1).Symbol()->Value(), &list.Get(0).Symbol()->Value());
  EXPECT_EQ(list.IndexOfName("a"), 1);
  EXPECT_EQ(list.IndexOfName("A"), 0);
  EXPECT_EQ(events.front(), std::make_pair(3, -1));
  EXPECT_EQ(events.back(), std::make_pair(0, 1));

  TExtStringStream out;
  list.WriteToStream(out);
  EXPECT_EQ(out.DataString(), "[WATCHLIST]\r\n2\r\nA\r\n16\r\na\r\n2\r\n");
  TExtStringStream none;
  none.SetDataString("[OTHER]\r\n");
  list.ReadFromStream(none, symbols());
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Unwatched(symbols()).size(), static_cast<size_t>(symbols().Count() - 1));
}

TEST_F(WatchFixture, RenameAndCompileDropsTheEntryAndValuesFollowTheRun) {
  ASSERT_EQ(list.AddEntry("A", symbols()), 0);
  ASSERT_EQ(list.AddEntry("M", symbols()), 1);
  EXPECT_EQ(list.AddEntry("m", symbols()), 2);  // the names compare with their case
  EXPECT_EQ(list.Get(2).Name(), "m");
  int changes = 0;
  list.Get(0).OnValueChanged = [&](TWatchEntry&) { ++changes; };
  TRelvo_Class& plc = editor.RunPlc();
  plc.InitSimulation(0.01);
  plc.ResumeViewUpdates();
  plc.StartCycle();
  plc.RunToProgramEnd(0, 0.01);
  EXPECT_GE(changes, 1);
  EXPECT_EQ(list.Get(0).ValueText(), "12");
  list.Get(0).SetRadix(16);
  EXPECT_EQ(list.Get(0).TypeText(), "INT");
  EXPECT_EQ(list.Get(0).InfoTip(), "2#00000000_00001100\n8#000014\n12");

  std::string renamed = kProgram;
  renamed.replace(renamed.find("M : BYTE"), 1, "N");
  view.text = renamed;
  editor.TextChanged();
  editor.Compile();
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Get(0).Name(), "A");
  changes = 0;
  plc.InitSimulation(0.01);
  plc.ResumeViewUpdates();
  plc.StartCycle();
  plc.RunToProgramEnd(0, 0.01);
  EXPECT_GE(changes, 1);  // bound to the new variable
}

TEST_F(WatchFixture, DeletingInAnyOrderRestoresTheVariablesOwnHandler) {
  TSPSVarPtr a = editor.RunPlc().AllSymbols().FindVar("A");
  int own = 0;
  a->SetChangeEvent([&](TSPSVar&) { ++own; });
  for (const std::vector<int>& order : {std::vector<int>{0, 0}, std::vector<int>{1, 0}}) {
    TWatchEntryList twice;
    ASSERT_EQ(twice.AddEntry("A", symbols()), 0);
    int seen = 0;
    twice.Get(0).OnValueChanged = [&](TWatchEntry&) { ++seen; };
    // A second list watching the same variable shares its observation.
    TWatchEntryList other;
    other.AddEntry("A", symbols());
    twice.AddEntry("E", symbols());
    for (int i : order) twice.DeleteEntry(i);
    a->SetInt(5);
    EXPECT_EQ(seen, 0);
    other.Clear();
    own = 0;
    a->SetInt(6);
    EXPECT_EQ(own, 1);
  }
}

// A stored radix is the entry's own before its row is made; one the program does not offer is
// kept as read (it shows decimal) and written back unchanged.
TEST_F(WatchFixture, StoredRadixHoldsFromTheAnnouncementAndIsWrittenBackAsRead) {
  std::vector<std::string> announced;
  list.OnChange = [&](int kind, int index) {
    if (kind == TWatchEntryList::kAdded) announced.push_back(list.Get(index).ValueText());
  };
  TExtStringStream in;
  in.SetDataString("[WATCHLIST]\r\n3\r\nM\r\n16\r\nA\r\n2\r\nM\r\n7\r\n");
  list.ReadFromStream(in, symbols());
  EXPECT_EQ(announced, (std::vector<std::string>{"16#00", "2#00000000_00000000", "0"}));
  EXPECT_EQ(list.Get(2).Radix(), 7);
  EXPECT_EQ(list.Get(2).InfoTip(), "2#00000000\n8#000\n0\n16#00");
  TExtStringStream out;
  list.WriteToStream(out);
  EXPECT_EQ(out.DataString(), "[WATCHLIST]\r\n3\r\nM\r\n16\r\nA\r\n2\r\nM\r\n7\r\n");
}

// While the run's view updates are suspended a new entry is parked like the others: quiet
// during the run, refreshed once at the pause, also when its variable was watched already.
TEST_F(WatchFixture, EntriesAddedDuringARunWaitForThePause) {
  TRelvo_Class& plc = editor.RunPlc();
  TSPSVarPtr m = plc.AllSymbols().FindVar("M");
  int before = 0, during = 0, second = 0;
  list.AddEntry("M", symbols());
  list.Get(0).OnValueChanged = [&](TWatchEntry&) { ++before; };
  plc.SuspendViewUpdates();
  list.AddEntry("M", symbols());
  list.Get(1).OnValueChanged = [&](TWatchEntry&) { ++during; };
  list.AddEntry("R", symbols());
  list.Get(2).OnValueChanged = [&](TWatchEntry&) { ++second; };
  for (int i = 1; i <= 5; ++i) {
    m->SetByte(static_cast<uint8_t>(i));
    plc.AllSymbols().FindVar("R")->SetReal(static_cast<float>(i));
  }
  EXPECT_EQ(before, 0);
  EXPECT_EQ(during, 0);
  EXPECT_EQ(second, 0);
  plc.ResumeViewUpdates();
  EXPECT_EQ(before, 1);
  EXPECT_EQ(during, 1);
  EXPECT_EQ(second, 1);
  m->SetByte(9);  // and after the pause both rows follow every change
  EXPECT_EQ(before, 2);
  EXPECT_EQ(during, 2);
}

TEST_F(WatchFixture, UnwatchedNamesAreSortedWithoutRegardToCase) {
  view.text = "VAR zeta, Alpha, beta, Gamma : INT; END_VAR\n         LD    zeta\n";
  editor.TextChanged();
  editor.Compile();
  ASSERT_TRUE(editor.IsCompiled());
  EXPECT_EQ(list.Unwatched(symbols()),
            (std::vector<std::string>{"Alpha", "beta", "Gamma", "zeta", "_CYCLE", "_PI", "_SIMTIME"}));
}

TEST(WatchRadix, FixedNotationTypesOfferNoBases) {
  TSPSNamedVars table;
  table.AddSymbol("B", spsBool, false);
  table.AddSymbol("I", spsInt, false);
  table.AddSymbol("T", spsTime, false);
  TWatchEntryList list;
  for (const char* n : {"B", "I", "T"}) list.AddEntry(n, table);
  EXPECT_TRUE(list.Get(0).HasFixedNotation());
  EXPECT_FALSE(list.Get(1).HasFixedNotation());
  EXPECT_TRUE(list.Get(2).HasFixedNotation());
  EXPECT_EQ(list.Get(0).InfoTip(), "");
}

}  // namespace
}  // namespace velix::plc::editor
