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
  for (const std::vector<int> order : {std::vector<int>{0, 0}, std::vector<int>{1, 0}}) {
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
