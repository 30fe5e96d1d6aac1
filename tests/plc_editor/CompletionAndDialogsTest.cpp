// Completion from the messages of a compile near the caret, the search texts and histories,
// and the rules of the properties, search-folder, breakpoint and bracket-stack dialogs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plc/compiler/Compile.h"
#include "plc/editor/Completion.h"
#include "plc/editor/DialogRules.h"
#include "plc/editor/SearchState.h"
#include "plc/engine/RelvoClass.h"

namespace velix::plc::editor {
namespace {

const std::string kHead =
    "PROGRAM P\n"
    "VAR\n"
    "    A, B : INT;\n"
    "    F : BOOL;\n"
    "    T1 : TON;\n"
    "END_VAR\n";

// rfind with start position 0 can only match at the very beginning, so this is a prefix test; an
// empty prefix always matches.
bool StartsWith(const std::string& s, const std::string& p) { return s.rfind(p, 0) == 0; }

TEST(Completion, InstructionNamesForAPartialInstruction) {
  TRelvo_Class plc(20, 20, 20);
  const std::string text = kHead + "         LD    A\n         LD";
  const CompletionResult r = GuessCompletions(plc, text, 8, 12);
  EXPECT_EQ(r.findings.instructionPrefix, "LD");
  std::vector<std::string> expected;
  // The expectation comes from the same command table, and the assertion below keeps an empty
  // table from making the comparison pass vacuously.
  PlcCommandList().ListCommandsStartingWith("LD", expected);
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(r.candidates, expected);
  for (const std::string& c : r.candidates) EXPECT_TRUE(StartsWith(c, "LD")) << c;
}

TEST(Completion, OperandsLabelsAndTypes) {
  struct Case {
    const char* what;
    std::string text;
    int line, column;
    std::vector<std::string> candidates;
  };
  const std::vector<Case> cases = {
      {"an INT operand that is no symbol", kHead + "         LD    A\n         ADD   X\n", 8, 17, {"A", "B"}},
      {"symbols sorted without regard to case",
       "PROGRAM P\nVAR\n    Zeta, alpha, Beta : INT;\nEND_VAR\n         LD    alpha\n         ADD   X\n", 6, 17,
       {"alpha", "Beta", "Zeta"}},
      {"an undefined jump label", kHead + "marke:   LD    A\n         JMP   nix\n", 8, 18, {"marke"}},
      {"a type name in a declaration", "PROGRAM P\nVAR\n    X : BOO;\nEND_VAR\n         LD 1\n", 3, 12, {"BOOL"}},
      {"a caret elsewhere offers nothing", kHead + "         LD    A\n         ADD   X\n", 7, 3, {}},
  };
  for (const Case& c : cases) {
    TRelvo_Class plc(20, 20, 20);
    const CompletionResult r = GuessCompletions(plc, c.text, c.line, c.column);
    std::vector<std::string> got = r.candidates;
    // System symbols of the matching type may come along; the declared ones must be there.
    std::vector<std::string> declared;
    // Keeping only the expected names, in the order they came back, checks that they are present
    // and sorted while tolerating extra symbols.
    for (const std::string& s : got)
      if (std::find(c.candidates.begin(), c.candidates.end(), s) != c.candidates.end()) declared.push_back(s);
    EXPECT_EQ(declared, c.candidates) << c.what;
    // With an empty expectation the filtered list is empty anyway, so the unfiltered result is
    // checked to really be empty.
    if (c.candidates.empty()) {
      EXPECT_TRUE(got.empty()) << c.what;
    }
  }
}

// This is the same jump as in the label case above, but no label is defined.
TEST(Completion, WithoutLabelsAJumpOperandOffersNothing) {
  TRelvo_Class plc(20, 20, 20);
  const CompletionResult r = GuessCompletions(plc, kHead + "         LD    A\n         JMP   nix\n", 8, 18);
  EXPECT_TRUE(r.candidates.empty());
}

TEST(Completion, FilterKeepsCandidatesStartingWithTheWord) {
  const std::vector<std::string> all = {"LD", "LDN", "ST", "ld_x"};
  // Matching ignores case ("ld" keeps "LD" and "ld_x") and keeps the input order; an empty word
  // keeps everything.
  EXPECT_EQ(FilterGuesses(all, "ld"), (std::vector<std::string>{"LD", "LDN", "ld_x"}));
  EXPECT_EQ(FilterGuesses(all, ""), all);
  EXPECT_TRUE(FilterGuesses(all, "Q").empty());
}

TEST(SearchState, HistoryKeepsATextOnceOnTopAndTenAtMost) {
  std::vector<std::string> h;
  // After eleven pushes, newest first, t11 down to t2 remain.
  for (int i = 1; i <= 11; ++i) PushHistory(h, "t" + std::to_string(i));
  ASSERT_EQ(h.size(), 10u);
  EXPECT_EQ(h.front(), "t11");
  EXPECT_EQ(h.back(), "t2") << "the eleventh entry (the oldest) is dropped";
  // Pushing a text already present moves it to the top instead of adding a second copy, so the
  // size stays 10.
  PushHistory(h, "t5");
  EXPECT_EQ(h.front(), "t5");
  EXPECT_EQ(std::count(h.begin(), h.end(), "t5"), 1);
  EXPECT_EQ(SplitHistory(JoinHistory(h)), h);
  EXPECT_EQ(JoinHistory({"a", "b"}), "a\r\nb");
}

TEST(SearchState, ProposalAndConfirmationPlacement) {
  // With an empty selection the second argument is proposed, a one-line selection is taken as it
  // is, and a selection over several lines falls back to the second argument.
  EXPECT_EQ(ProposedSearchText("", "Timer1"), "Timer1");
  EXPECT_EQ(ProposedSearchText("LD  A", "LD"), "LD  A");
  EXPECT_EQ(ProposedSearchText("A\nB", "LD"), "LD");
  // The results fit a rectangle given as left 100, top 100, right 500, bottom 400. The caret is at
  // x, y with line height 14, and the box is 200 by 80 unless stated otherwise.
  const ScreenRect r{100, 100, 500, 400};
  int left = 0, top = 0;
  // 150 lies above the lower third, which starts at 300, so top = 150 + 14 + 4 = 168.
  PlaceConfirmation(r, 150, 150, 14, 200, 80, left, top);  // upper part: below the line
  EXPECT_EQ(left, 150);
  EXPECT_EQ(top, 150 + 14 + 4);
  // 450 + 200 would pass the right edge 500, so left = 500 - 200 = 300; 350 is below 300, so top =
  // 350 - 80 - 4 = 266.
  PlaceConfirmation(r, 450, 350, 14, 200, 80, left, top);  // lower third: above, kept inside
  EXPECT_EQ(left, 300);
  EXPECT_EQ(top, 350 - 80 - 4);
  // For a 500-wide box in a 400-wide control, left = 100 + (400 - 500) / 2 = 50.
  PlaceConfirmation(r, 450, 150, 14, 500, 80, left, top);  // wider than the control: centred
  EXPECT_EQ(left, 50);
}

TEST(DialogRules, PropertiesTakeOverAndRefuseAJumpWithoutLabel) {
  TRelvo_Class plc(20, 20, 20);
  CompileEditorText(plc, kHead + "         LD    A\n");
  // Mode 2 is set before reading, yet without labels the read policy comes back as 0.
  plc.SetRuntimeErrorMode(2);
  PropertiesSettings s = ReadProperties(plc);
  EXPECT_EQ(s.policy, 0) << "no labels: the jump policy falls back to stopping";
  EXPECT_FALSE(EnablesFor(s).jumpPolicy);
  s.cycleTimeSec = 0.5;
  s.equalToStep = false;
  EXPECT_TRUE(EnablesFor(s).cycleTime);
  s.policy = 2;
  // Policy 2 needs a jump label and there is none, so all settings are refused with this message.
  const auto refused = ApplyProperties(plc, s);
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(*refused, "Die Angabe eines Sprungziels ist für diese Einstellung erforderlich!");
  EXPECT_EQ(plc.Watchdog().CycleTime(), 1000) << "nothing taken over";
  s.policy = 1;
  // With policy 1 all settings are taken at once: 0.5 s becomes 500 ms, the step-width flag is
  // cleared and the mode becomes 1.
  EXPECT_FALSE(ApplyProperties(plc, s).has_value());
  EXPECT_EQ(plc.Watchdog().CycleTime(), 500);
  EXPECT_FALSE(plc.Watchdog().EqualToStepWidth());
  EXPECT_EQ(plc.RuntimeErrorMode(), 1);
  // Turning supervision off disables both the cycle-time field and the radios.
  s.supervision = false;
  EXPECT_FALSE(EnablesFor(s).cycleTime);
  EXPECT_FALSE(EnablesFor(s).radios);
}

// The field's seconds become whole milliseconds by the run-time library's rounding: a half goes
// to the even neighbour (the products below are exact halves in double arithmetic).
TEST(DialogRules, CycleTimeRoundsHalvesToTheEvenMillisecond) {
  const struct {
    double seconds;
    int32_t ms;
  } cases[] = {{0.0105, 10}, {0.0115, 12}, {0.0125, 12}, {0.0135, 14}, {1.0005, 1000}, {19.9995, 20000}, {0.5, 500}};
  for (const auto& c : cases) {
    // Each case gets a fresh machine, so it starts from the default settings that ReadProperties
    // reports.
    TRelvo_Class plc(20, 20, 20);
    PropertiesSettings s = ReadProperties(plc);
    s.cycleTimeSec = c.seconds;
    ASSERT_FALSE(ApplyProperties(plc, s).has_value());
    EXPECT_EQ(plc.Watchdog().CycleTime(), c.ms) << c.seconds << " s";
  }
}

// The labels are offered as they are written, in the label table's order, and the stored
// error label is chosen when it is written the same.
TEST(DialogRules, PropertiesWithLabelsOfferTheJump) {
  TRelvo_Class plc(20, 20, 20);
  CompileEditorText(plc, kHead + "Fehler:  LD    A\nablauf:  LD    A\n");
  plc.SetErrorJumpLabel("Fehler");
  PropertiesSettings s = ReadProperties(plc);
  // ablauf is listed before Fehler although it is written after it, so the order is not the source
  // order.
  EXPECT_EQ(s.labels, (std::vector<std::string>{"ablauf", "Fehler"}));
  EXPECT_EQ(s.jumpLabel, "Fehler");
  s.policy = 2;
  s.jumpLabel = "ablauf";
  EXPECT_TRUE(EnablesFor(s).jumpLabel);
  // With a label chosen, policy 2 is accepted and both the label and the mode are taken over.
  EXPECT_FALSE(ApplyProperties(plc, s).has_value());
  EXPECT_EQ(plc.ErrorJumpLabel(), "ablauf");
  EXPECT_EQ(plc.RuntimeErrorMode(), 2);
}

TEST(DialogRules, SearchFoldersAreListedOnceAndMove) {
  std::vector<std::string> f;
  // Adding returns false for a folder already listed and for an empty text, and the list is left
  // unchanged.
  EXPECT_TRUE(AddSearchFolder(f, "/a"));
  EXPECT_FALSE(AddSearchFolder(f, "/a"));
  EXPECT_FALSE(AddSearchFolder(f, ""));
  EXPECT_TRUE(AddSearchFolder(f, "/b"));
  // Moving returns the entry's new index: /b moves up from 1 to 0. Moving the first entry up or
  // the last one down leaves it where it is.
  EXPECT_EQ(MoveSearchFolder(f, 1, -1), 0);
  EXPECT_EQ(f, (std::vector<std::string>{"/b", "/a"}));
  EXPECT_EQ(MoveSearchFolder(f, 0, -1), 0);
  EXPECT_EQ(MoveSearchFolder(f, 1, 1), 1);
}

TEST(DialogRules, BreakpointRowsSortedWithTheirLines) {
  TRelvo_Class plc(20, 20, 20);
  const std::string text = kHead + "         LD    A\n\n         ST    B\n";
  CompileEditorText(plc, text);
  // Breakpoints are added out of order (9, 7, 8); the rows come back sorted by line.
  plc.AddBreakpoint(9);
  plc.AddBreakpoint(7);
  plc.AddBreakpoint(8);
  plc.Breakpoints().FindAtLine(9)->SetConditional(true);
  plc.RebindBreakpoints(10);
  const std::vector<std::string> lines = {"PROGRAM P", "VAR", "    A, B : INT;", "    F : BOOL;", "    T1 : TON;",
                                          "END_VAR", "         LD    A", "", "         ST    B"};
  const auto rows = BreakpointRows(plc.Breakpoints(), lines);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].line, 7);
  EXPECT_EQ(rows[0].instruction, "LD    A");
  EXPECT_TRUE(rows[0].valid);
  EXPECT_FALSE(rows[1].valid) << "an empty line holds no instruction";
  EXPECT_EQ(rows[2].condition, "Akku=true");
}

TEST(DialogRules, BracketStackRowsAndInfoTips) {
  TRelvo_Class plc(20, 20, 20);
  CompileEditorText(plc, kHead + "         LD    A\n         ADD(  B\n         MUL(  B\n         )\n         )\n");
  plc.InitSimulation(0.01);
  plc.StartCycle();
  // The three steps run LD, ADD( and MUL(, leaving two brackets open. The stack shows the base
  // level with no operation plus one row per open bracket, innermost last.
  plc.ExecuteInstruction(0, 0.01);
  plc.ExecuteInstruction(0, 0.01);
  plc.ExecuteInstruction(0, 0.01);
  const auto rows = BracketStackRows(plc.Alu(), 10);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].operation, "");
  EXPECT_EQ(rows[1].operation, "ADD");
  EXPECT_EQ(rows[2].operation, "MUL");
  EXPECT_EQ(rows[2].type, "INT");
  TSPSVar real(spsReal), integer(spsInt);
  integer.SetInt(10);
  // A REAL gets no tip. An integer lists its value in the radixes other than the one shown,
  // ascending and joined by line breaks.
  EXPECT_EQ(RadixInfoTip(real, 10), "");
  EXPECT_EQ(RadixInfoTip(integer, 10),
            integer.ValueToText(2) + "\n" + integer.ValueToText(8) + "\n" + integer.ValueToText(16));
  EXPECT_EQ(RadixInfoTip(integer, 16),
            integer.ValueToText(2) + "\n" + integer.ValueToText(8) + "\n" + integer.ValueToText(10));
}

}  // namespace
}  // namespace velix::plc::editor
