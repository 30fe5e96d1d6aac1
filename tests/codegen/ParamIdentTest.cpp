// Parameter identifiers: the identifier file the user writes, effective identifiers through superblocks,
// the parameter file and the report.
#include "codegen/TextFiles.h"
#include "tests/codegen/CodegenFixture.h"
#include "tests/shell/RunFixture.h"

namespace velix::codegen::test {
namespace {

TEST(ParamIdents, SpecificationFileLines) {
  TTempDir dir;
  // Only the range, tab-separated and space-separated lines give entries; the comment, the empty
  // line, the non-number, the backwards range 40-39 and the leading dash give none.
  WriteTextLines(dir / "ids.lst", {"// comment", "10-12;Kp;Regler", "", "x;not a number", "20..21\tA\tB",
                                   "30 single", "40-39;backwards", "-5;leading dash", "50-51-60;two dashes"});
  TCCodeConfigObject c;
  ASSERT_TRUE(c.LoadParamIdentFile(dir / "ids.lst"));
  const std::vector<std::string> kp = {"Kp", "Regler"}, ab = {"A", "B"}, single = {"single"};
  const std::vector<std::string> twoDashes = {"two dashes"};
  // Each number of a range gets the whole name list: 10-12 gives three entries with Kp and Regler.
  // 50-51-60 reads as 50 to 51, and "two dashes" stays one name.
  const std::vector<TParamIdent> expected = {{10, kp}, {11, kp}, {12, kp}, {20, ab},
                                             {21, ab}, {30, single}, {50, twoDashes}, {51, twoDashes}};
  EXPECT_EQ(c.ParamIdents, expected);
  std::vector<std::string> boxes;  // "caption|flags|text"
  // Message boxes are captured as strings, so the error path can be checked without a window.
  c.ShowMessage = [&](const std::string& text, const std::string& caption, unsigned flags) {
    boxes.push_back(caption + "|" + std::to_string(flags) + "|" + text);
  };
  // Message ids come back as "#id", so the texts below do not depend on the real message table.
  c.MessageText = [](int id) { return "#" + std::to_string(id); };
  // A missing file gives one error box (caption 1002, text 1241 followed by the path) and empties
  // the list. The file name is still kept.
  EXPECT_FALSE(c.LoadParamIdentFile(dir / "absent.lst"));
  EXPECT_EQ(boxes, (std::vector<std::string>{"#1002|" + std::to_string(MB_OK | MB_ICONERROR) + "|#1241\r\n" +
                                             (dir / "absent.lst")}));
  EXPECT_TRUE(c.ParamIdents.empty());
  EXPECT_EQ(c.ParameterIdentifierFileName, dir / "absent.lst");
}

TEST(ParamIdents, ParameterFileAndReport) {
  TChain chain(1.0L);
  // Identifier 7 has no names, and 55 is absent on purpose, so the report shows both kinds of
  // line.
  chain.Config.ParamIdents = {{3, {"x"}}, {103, {"Kp", "Regler"}}, {7, {}}};
  chain.Config.ParameterIdentifierFileName = "ids.lst";
  // A superblock "Outer" (PID 100) around the unit delay (PID 3): effective identifier 103.
  auto* outer = Add(chain.Form, new shell::test::TTestBlock(&chain.Form, "Outer", 383, 0, 0));
  outer->ParamIdent = 100;
  // Moving the delay under Outer makes its effective identifier 100 + 3 = 103.
  chain.Delay->ParentIndex = outer->GetIndex();
  chain.Delay->ParamIdent = 3;
  // P's own 103 equals the delay's effective 103. The parameter file therefore opens with a
  // warning and lists both blocks with the names of 103.
  chain.P->ParamIdent = 103;  // the same effective identifier
  chain.ProbeP->ParamIdent = 7;  // not marked: in the report only
  chain.ProbeDelay->ParamIdent = 55;
  ASSERT_EQ(chain.Generate(), 0);
  std::vector<std::string> par;
  ASSERT_TRUE(ReadTextLines(chain.Dir / "ctrl.par", par));
  EXPECT_EQ(par, (std::vector<std::string>{"/* WARNING: PID 103 is used 2 times! */",
                                           "103;Verstaerker_1_V1;Verstärker 1;1;" + chain.P->TypeName + ";Kp;Regler",
                                           "103;Speicher_V2;Speicher;2;" + chain.Delay->TypeName + ";Kp;Regler"}));

  const std::vector<int32_t> order = chain.Order();
  const TEmitterTable table = TestEmitters();
  TCodeGenerator g(chain.Form, chain.Config, order, table, FixedStamp());
  std::vector<std::string> report;
  // The report holds the error for 55, which is not in the file, then the warning with both uses
  // of 103, then the unmarked probe's line for 7.
  g.CheckParamIdentAssignment(true, report);
  EXPECT_EQ(report, (std::vector<std::string>{
                        "Fehler: Block 'PROBE (kein C-Code-Block) Index:4' PID 55 ist nicht in 'ids.lst'!",
                        "Warnung: PID 103 wird 2 mal verwendet:", "\tPID 103: Verstärker 1 Index:1",
                        "\tPID 103: Outer[PID:100] Index:5->Speicher", "PID 7: PROBE (kein C-Code-Block) Index:3"}));
  // Only a marked block gets a parameter struct, even though the probe has an identifier.
  EXPECT_TRUE(g.HasParameterStruct(*chain.P));
  EXPECT_FALSE(g.HasParameterStruct(*chain.ProbeP));
}

// A range gives an entry for every number however long it is; only a line whose entries the
// memory cannot hold is passed over (a memory of 1 MiB here, so the test allocates little).
TEST(ParamIdents, RangesAreBoundOnlyByTheMemory) {
  struct TCase {
    unsigned long long Memory;
    std::vector<std::string> Lines;
    size_t Entries;
    int32_t First, Last;
  };
  // The second case stops at INT32_MAX without overflowing (48 entries). In the third, a million
  // entries exceed 1 MiB, so only 7 survives. In the fourth, 1000 + 1000 entries fit despite the
  // 40-character name.
  const TCase cases[] = {
      {~0ull, {"1-150000;a"}, 150000, 1, 150000},
      {~0ull, {"2147483600..2147483647;top"}, 48, 2147483600, INT32_MAX},
      {1ull << 20, {"1-1000000;a", "7;b"}, 1, 7, 7},
      {1ull << 20, {"1-1000;a", "2000-2999;" + std::string(40, 'x')}, 2000, 1, 2999},
  };
  for (const TCase& k : cases) {
    const auto machine = ParamIdentMemory();
    ParamIdentMemory() = [&k] { return k.Memory; };
    TTempDir dir;
    WriteTextLines(dir / "ids.lst", k.Lines);
    TCCodeConfigObject c;
    const bool read = c.LoadParamIdentFile(dir / "ids.lst");
    // The memory hook is restored before any ASSERT can return early, so later cases and tests see
    // the machine's value.
    ParamIdentMemory() = machine;
    EXPECT_TRUE(read);
    ASSERT_EQ(c.ParamIdents.size(), k.Entries) << k.Lines[0];
    EXPECT_EQ(c.ParamIdents.front().Number, k.First) << k.Lines[0];
    EXPECT_EQ(c.ParamIdents.back().Number, k.Last) << k.Lines[0];
  }
}

// The effective identifier adds the superblocks' numbers as 32-bit signed numbers: a sum beyond
// the range wraps instead of being undefined.
TEST(ParamIdents, EffectiveIdentifierWrapsAtThirtyTwoBits) {
  struct TCase {
    int32_t Outer, Inner, Total;
  };
  // 32-bit wrapping: INT32_MAX + 1 gives INT32_MIN, and INT32_MAX + INT32_MAX gives -2. The case
  // 100 + 3 = 103 checks the plain sum.
  const TCase cases[] = {{INT32_MAX, 1, INT32_MIN}, {INT32_MIN, -1, INT32_MAX}, {INT32_MAX, INT32_MAX, -2}, {100, 3, 103}};
  for (const TCase& k : cases) {
    TChain chain(1.0L);
    auto* outer = Add(chain.Form, new shell::test::TTestBlock(&chain.Form, "Outer", 383, 0, 0));
    outer->ParamIdent = k.Outer;
    chain.Delay->ParentIndex = outer->GetIndex();
    chain.Delay->ParamIdent = k.Inner;
    // Only the expected total is listed. A wrong sum would therefore show as an error line instead
    // of the single expected report line.
    chain.Config.ParamIdents = {{k.Total, {"w"}}};
    const std::vector<int32_t> order = chain.Order();
    const TEmitterTable table = TestEmitters();
    TCodeGenerator g(chain.Form, chain.Config, order, table, FixedStamp());
    std::vector<std::string> report;
    g.CheckParamIdentAssignment(true, report);
    EXPECT_EQ(report, (std::vector<std::string>{"PID " + std::to_string(k.Total) + ": Outer[PID:" +
                                                std::to_string(k.Outer) + "] Index:5->Speicher"}));
  }
}

}  // namespace
}  // namespace velix::codegen::test
