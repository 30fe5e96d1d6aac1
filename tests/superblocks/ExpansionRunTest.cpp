// Runs of diagrams with superblocks: the nested fixture against the same diagram flattened by
// hand, the state of the diagram after the run, and the files that must be refused.
#include <fstream>
#include <functional>
#include <iterator>

#include "blocks/display/FileOutput.h"
#include "blocks/sources_dynamic/Junction.h"
#include "foundation/StringLibrary.h"
#include "model/ExportPar.h"
#include "platform/rtl/TextFile.h"
#include "shell/RunMessages.h"
#include "shell/SuperblockExpansion.h"
#include "shell/SuperblockFile.h"
#include "shell/SuperblockGroup.h"
#include "tests/superblocks/SuperblockFixture.h"

namespace velix::superblocks::test {

namespace {

struct TTopLevel {
  std::string Name;
  int32_t TypeId;
  std::string Source;  // block name feeding input 1, empty when none
};

std::vector<TTopLevel> TopLevel(const TMainForm& form) {
  std::vector<TTopLevel> rows;
  for (int32_t i = 0; i < form.BlockList.Count(); ++i) {
    const model::TBlock* b = form.BlockList.Get(i);
    const model::TBlock* src = b->Inputs[1].Source;
    rows.push_back({b->BlockName, b->TypeId, src != nullptr ? src->BlockName : ""});
  }
  return rows;
}

bool operator==(const TTopLevel& a, const TTopLevel& b) {
  return a.Name == b.Name && a.TypeId == b.TypeId && a.Source == b.Source;
}

}  // namespace

TEST_F(SuperblockTest, NestedSuperblocksRunStepForStepLikeTheHandFlattenedDiagram) {
  ASSERT_TRUE(Open(Data("flat.bsy"))) << ::testing::PrintToString(Messages());
  TRecordingEnvironment flat;
  ASSERT_TRUE(Run(flat)) << ::testing::PrintToString(Messages());

  ASSERT_TRUE(Open(Data("nested.bsy"))) << ::testing::PrintToString(Messages());
  const std::vector<TTopLevel> before = TopLevel(form);
  ASSERT_EQ(before.size(), 3u);
  TRecordingEnvironment nested;
  ASSERT_TRUE(Run(nested)) << ::testing::PrintToString(Messages());
  EXPECT_TRUE(ui.Boxes().empty());

  const auto& expected = flat.Series["Messglied"];
  const auto& got = nested.Series["Messglied"];
  ASSERT_EQ(expected.size(), 200u);  // 2 s in steps of 0.01 s
  ASSERT_EQ(got.size(), expected.size());
  for (size_t k = 0; k < expected.size(); ++k) ASSERT_EQ(got[k], expected[k]) << "step " << k + 1;
  // The superblock shows the output of the block behind its pin (the outer export value T = 0.3
  // and the inner one K = 3 have reached their blocks, or these would differ).
  const auto& filter = flat.Series["Filter"];
  const auto& shown = nested.Series["Regelstrecke"];
  ASSERT_EQ(shown.size(), filter.size());
  for (size_t k = 0; k < filter.size(); ++k) ASSERT_EQ(shown[k], filter[k]) << "step " << k + 1;
  EXPECT_GT(got.back(), 0.5L);  // the chain's gain is 2 * 3 * 0.5 = 3; the output is rising

  // Only the top level remains, wired as before, and a second run gives the same outputs.
  EXPECT_EQ(TopLevel(form), before);
  auto* outer = dynamic_cast<studies::TSuperblock*>(Find("Regelstrecke"));
  ASSERT_NE(outer, nullptr);
  for (const auto& source : outer->OutputSources) EXPECT_EQ(source.Block, nullptr);
  TRecordingEnvironment again;
  ASSERT_TRUE(Run(again));
  EXPECT_EQ(again.Series["Messglied"], got);
}

TEST_F(SuperblockTest, ExpansionAppendsBothLevelsBehindTheTopLevelAndRemovalTakesThemBack) {
  ASSERT_TRUE(Open(Data("nested.bsy")));
  ASSERT_TRUE(shell::ExpandSuperblocks(form)) << ::testing::PrintToString(Messages());
  // Top level 0..2, the outer file's blocks 3..5 (parent 1), the inner file's 6..7 (parent 4).
  ASSERT_EQ(form.BlockList.Count(), 8);
  const int32_t parents[] = {-1, -1, -1, 1, 1, 1, 4, 4};
  for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(form.BlockList.Get(i)->ParentIndex, parents[i]) << i;
  auto* outer = static_cast<studies::TSuperblock*>(Find("Regelstrecke"));
  auto* inner = static_cast<studies::TSuperblock*>(Find("Kern"));
  EXPECT_EQ(outer->FirstExpandedIndex, 3);
  EXPECT_EQ(inner->FirstExpandedIndex, 6);
  // Consumers are wired straight to the blocks behind the superblock pins, on both levels.
  EXPECT_EQ(Find("Messglied")->Inputs[1].Source, Find("Filter"));
  EXPECT_EQ(Find("Filter")->Inputs[1].Source, Find("Halbe"));
  EXPECT_EQ(Find("Glied")->Inputs[1].Source, Find("Verstärkung"));
  EXPECT_EQ(Find("Verstärkung")->Inputs[1].Source, Find("Sollwert"));
  EXPECT_EQ(static_cast<blocks::TPT1*>(Find("Filter"))->T, 0.3L);
  EXPECT_EQ(static_cast<blocks::TPT1*>(Find("Glied"))->K, 3.0L);

  shell::RemoveExpandedBlocks(form);
  ASSERT_EQ(form.BlockList.Count(), 3);
  EXPECT_EQ(Find("Messglied")->Inputs[1].Source, outer);
  EXPECT_EQ(outer->Inputs[1].Source, Find("Sollwert"));
}

// A connection drawn to or from a block the expansion brought in (the code generator wires its
// marked blocks so) leaves with that block: no connection is left on a freed block, and the
// diagram's own connections stay wired as they were.
TEST_F(SuperblockTest, RemovalTakesTheConnectionsOfTheExpandedBlocksWithThem) {
  ASSERT_TRUE(Open(Data("nested.bsy")));
  const int32_t drawn = form.ConnList.Count();
  ASSERT_TRUE(shell::ExpandSuperblocks(form)) << ::testing::PrintToString(Messages());
  model::TBlock* filter = Find("Filter");
  model::TBlock* messglied = Find("Messglied");
  ASSERT_GE(filter->ParentIndex, 0);
  auto* into = new model::TConnection(&form, Find("Sollwert"), 1, clBlue);
  into->DestBlock = filter, into->DestInput = 1;
  form.ConnList.Add(into);
  auto* outOf = new model::TConnection(&form, filter, 1, clBlue);
  outOf->DestBlock = messglied, outOf->DestInput = 1;
  form.ConnList.Add(outOf);

  shell::RemoveExpandedBlocks(form);
  ASSERT_EQ(form.BlockList.Count(), 3);
  EXPECT_EQ(form.ConnList.Count(), drawn);
  for (int32_t c = 0; c < form.ConnList.Count(); ++c) {
    const model::TConnection* conn = form.ConnList.Get(c);
    EXPECT_GE(form.BlockList.IndexOf(conn->SourceBlock), 0) << "connection " << c;
    EXPECT_GE(form.BlockList.IndexOf(conn->DestBlock), 0) << "connection " << c;
  }
  EXPECT_EQ(messglied->Inputs[1].Source, Find("Regelstrecke"));
}

struct TRefusalCase {
  const char* Name;
  const char* File;     // the file of a top-level superblock
  const char* Message;  // the start of the one message shown
};

class SuperblockRefusalTest : public SuperblockTest,
                              public ::testing::WithParamInterface<TRefusalCase> {};

TEST_P(SuperblockRefusalTest, RunIsRefusedWithOneMessageAndLeavesTheTopLevel) {
  const TRefusalCase& c = GetParam();
  auto* source = Add(new blocks::TConst(&form, 0, 0, false, -1), "Quelle", 25, 25);
  auto* s = Add(new studies::TSuperblock(&form, -1, false), "Teil", 150, 25);
  s->FileName = c.File;
  s->NumInputs = s->NumOutputs = 1;
  Wire(source, 1, s, 1);
  TRecordingEnvironment env;
  EXPECT_FALSE(Run(env));
  ASSERT_EQ(ui.Boxes().size(), 1u) << ::testing::PrintToString(Messages());
  EXPECT_EQ(ui.Boxes()[0].Text.rfind(c.Message, 0), 0u) << ui.Boxes()[0].Text;
  EXPECT_FALSE(form.Running);
  ASSERT_EQ(form.BlockList.Count(), 2);
  EXPECT_EQ(s->Inputs[1].Source, source);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SuperblockRefusalTest,
    ::testing::Values(
        // The run check finds the file missing before anything is expanded.
        TRefusalCase{"MissingFile", "fehlt.sbl", "M1667"},
        // A file inside a file is missing: the expansion's own message.
        TRefusalCase{"MissingInnerFile", "missing_inner.sbl", "M1224Fehlt!"},
        TRefusalCase{"FileContainsItself", "self.sbl", "Superblock Selbst: Die Datei "},
        TRefusalCase{"FilesContainEachOther", "loop_a.sbl", "Superblock Weiter: Die Datei "}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SuperblockTest, SelfContainingFileIsNamedInTheRefusal) {
  auto* s = Add(new studies::TSuperblock(&form, -1, false), "Teil", 150, 25);
  s->FileName = "self.sbl";
  s->NumInputs = s->NumOutputs = 1;
  EXPECT_FALSE(shell::ExpandSuperblocks(form));
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_NE(ui.Boxes()[0].Text.find("self.sbl enthält sich selbst!"), std::string::npos);
  // One level was read before the repetition was seen; removal takes it back.
  EXPECT_EQ(form.BlockList.Count(), 3);
  shell::RemoveExpandedBlocks(form);
  EXPECT_EQ(form.BlockList.Count(), 1);
}

// The superblock files a run reads are its readers until the run ends, the nested ones too: an
// output of the run naming one is refused naming the superblock that read it, and the file stays
// as it was. An expansion outside a run (the block order, the documentation) holds nothing.
TEST_F(SuperblockTest, AnOutputOfTheRunIsRefusedTheSuperblockFilesTheRunReads) {
  for (const char* name : {"nested.bsy", "outer.sbl", "inner.sbl"})
    std::filesystem::copy_file(Data(name), Temp(name));
  form.SearchPaths = {Temp("")};
  // The output's refusal is shown under the program's own caption.
  if (LoadResString(1116).empty()) LoadStringLibrary(std::string(VELIX_SOURCE_DIR) + "/resources/KXSTRING6.txt");
  ASSERT_FALSE(LoadResString(1116).empty());
  const struct {
    std::string File;
    std::string Says;  // empty: the run goes
  } rows[] = {
      {Temp("outer.sbl"), "liest schon der Block \"Regelstrecke\"."},
      {Temp("inner.sbl"), "liest schon der Block \"Kern\"."},
      {Temp("anders.sim"), ""},
  };
  auto bytes = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.File);
    const size_t shown = ui.Boxes().size();
    ASSERT_TRUE(Open(Temp("nested.bsy"))) << ::testing::PrintToString(Messages());
    ASSERT_TRUE(shell::ExpandSuperblocks(form)) << ::testing::PrintToString(Messages());
    EXPECT_EQ(form.FileClaims.Count(), 0u);
    shell::RemoveExpandedBlocks(form);
    auto* out = Add(new display::TFileOutput(&form), "Ausgang", 400, 25);
    out->FileName = row.File;
    Wire(Find("Sollwert"), 1, out, 1);
    const std::string outer = bytes(Temp("outer.sbl")), inner = bytes(Temp("inner.sbl"));
    TRecordingEnvironment env;
    EXPECT_EQ(Run(env), row.Says.empty()) << ::testing::PrintToString(Messages());
    if (!row.Says.empty()) {
      EXPECT_EQ(ui.Boxes().size(), shown + 1) << ::testing::PrintToString(Messages());
      if (ui.Boxes().size() > shown) {
        EXPECT_EQ(ui.Boxes().back().Text, "Ausgang: Die Ausgabedatei \"" + row.File + "\" " + row.Says);
      }
    } else {
      EXPECT_EQ(ui.Boxes().size(), shown) << ::testing::PrintToString(Messages());
    }
    EXPECT_EQ(bytes(Temp("outer.sbl")), outer);
    EXPECT_EQ(bytes(Temp("inner.sbl")), inner);
    EXPECT_EQ(form.FileClaims.Count(), 0u);
  }
  EXPECT_GT(std::filesystem::file_size(Temp("anders.sim")), 0u);
}

// The open system's own name on disk is no repetition by itself: its stored contents are read.
TEST_F(SuperblockTest, SuperblockNamingTheSystemsOwnFileIsExpanded) {
  auto* s = Add(new studies::TSuperblock(&form, -1, false), "Teil", 150, 25);
  s->FileName = Data("inner.sbl");
  s->NumInputs = s->NumOutputs = 1;
  form.SystemFileName = Data("inner.sbl");
  EXPECT_TRUE(shell::ExpandSuperblocks(form)) << ::testing::PrintToString(Messages());
  EXPECT_EQ(form.BlockList.Count(), 3);
  EXPECT_TRUE(ui.Boxes().empty());
}

TEST_F(SuperblockTest, RemovalClearsNamedLinkBindingsIntoExpandedBlocks) {
  // A drain inside the superblock feeds a source at the top level through a global named link.
  const std::string file = Temp("senke.sbl");
  {
    auto* drain = Add(new blocks::TSenke(&form, 0, 0, false, -1), "Messwert", 25, 25);
    auto* gain = Add(new blocks::TP(&form, false, -1), "Eingang", 25, 100);
    Wire(gain, 1, drain, 1);
    form.SystemFileName = file;
    ASSERT_TRUE(form.SaveSuperblockFile());
    form.ClearModel();
    form.SystemFileName = "*.BSY";
  }
  auto* c = Add(new blocks::TConst(&form, 0, 0, false, -1), "Wert", 25, 25);
  static_cast<blocks::TConst*>(c)->C = 4;
  auto* s = Add(new studies::TSuperblock(&form, -1, false), "Teil", 150, 25);
  s->FileName = file;
  s->NumInputs = 1;
  Wire(c, 1, s, 1);
  auto* link = Add(new blocks::TQuelle(&form, 0, 0, false, -1), "Messwert", 300, 25);
  auto* shown = Add(new blocks::TP(&form, false, -1), "Anzeige", 400, 25);
  Wire(link, 1, shown, 1);

  TRecordingEnvironment env;
  form.EndTime = 0.3L;
  ASSERT_TRUE(Run(env)) << ::testing::PrintToString(Messages());
  ASSERT_FALSE(env.Series["Anzeige"].empty());
  EXPECT_EQ(env.Series["Anzeige"].back(), 4.0L);  // the value crossed the link
  EXPECT_EQ(form.BlockList.Count(), 4);
  EXPECT_EQ(link->Inputs[1].Source, nullptr);  // no binding to the freed drain
  EXPECT_EQ(shown->Inputs[1].Source, link);
}

// A superblock whose output is wired back to one of its own inputs stands for the loop drawn
// flat: the block behind that input is fed by the block behind the output in the same step, not
// by the superblock's copy of the step before.
class SelfWiredSuperblockTest : public SuperblockTest {
 protected:
  // The blocks `build` adds, saved as a superblock file; the diagram is empty again afterwards.
  std::string SaveAsSuperblockFile(const std::string& name, const std::function<void()>& build) {
    build();
    form.SystemFileName = Temp(name);
    EXPECT_TRUE(form.SaveSuperblockFile()) << ::testing::PrintToString(Messages());
    form.ClearModel();
    form.SystemFileName = "*.BSY";
    return Temp(name);
  }
  // Fehler (+, -) -> Strecke (PT1, K 1, T 0.1); returns the two blocks.
  std::pair<blocks::TJunction*, blocks::TPT1*> AddControlLoop() {
    auto* junction = Add(new blocks::TJunction(&form, 0, 0, false, -1), "Fehler", 25, 25);
    junction->Negate[2] = 1;
    auto* plant = Add(new blocks::TPT1(&form, false, -1), "Strecke", 150, 25);
    plant->T = 0.1L;
    Wire(junction, 1, plant, 1);
    return {junction, plant};
  }
  blocks::TConst* AddSetpoint() {
    auto* c = Add(new blocks::TConst(&form, 0, 0, false, -1), "Sollwert", 25, 150);
    c->C = 1;
    return c;
  }
  studies::TSuperblock* AddSuperblock(const std::string& file, int inputs, int outputs) {
    auto* s = Add(new studies::TSuperblock(&form, -1, false), "Teil", 150, 150);
    s->FileName = file;
    s->NumInputs = inputs;
    s->NumOutputs = outputs;
    return s;
  }
  void Timing() {
    form.EndTime = 0.5L;
    form.StepSize = 0.01L;
    form.IntegrationMethod = 0;  // Euler
  }
};

TEST_F(SelfWiredSuperblockTest, LoopThroughTheSuperblocksOwnPinsRunsLikeTheFlatLoop) {
  // Drawn flat: Sollwert -> Fehler 1, Strecke -> Fehler 2, Strecke -> Messung.
  auto [junction, plant] = AddControlLoop();
  Wire(AddSetpoint(), 1, junction, 1);
  Wire(plant, 1, junction, 2);
  Wire(plant, 1, Add(new blocks::TP(&form, false, -1), "Messung", 300, 25), 1);
  Timing();
  TRecordingEnvironment flat;
  ASSERT_TRUE(Run(flat)) << ::testing::PrintToString(Messages());
  const std::vector<long double> expected = flat.Series["Messung"];
  ASSERT_EQ(expected.size(), 50u);
  // The closed loop's Euler recurrence x' = x + 0.1 (1 - 2x) shows in the flat diagram's rows.
  EXPECT_NEAR(static_cast<double>(expected[0]), 0.1, 1e-15);
  EXPECT_NEAR(static_cast<double>(expected[1]), 0.18, 1e-15);
  EXPECT_NEAR(static_cast<double>(expected[2]), 0.244, 1e-15);

  // The same junction and PT1 in a superblock file (inputs Fehler 1 and 2, output Strecke), the
  // superblock's output wired to its own input 2.
  form.ClearModel();
  const std::string file = SaveAsSuperblockFile("regelkreis.sbl", [&] { AddControlLoop(); });
  studies::TSuperblock* s = AddSuperblock(file, 2, 1);
  Wire(AddSetpoint(), 1, s, 1);
  Wire(s, 1, s, 2);
  Wire(s, 1, Add(new blocks::TP(&form, false, -1), "Messung", 300, 25), 1);
  Timing();
  TRecordingEnvironment looped;
  ASSERT_TRUE(Run(looped)) << ::testing::PrintToString(Messages());
  EXPECT_TRUE(ui.Boxes().empty()) << ::testing::PrintToString(Messages());
  const std::vector<long double>& got = looped.Series["Messung"];
  ASSERT_EQ(got.size(), expected.size());
  for (size_t k = 0; k < expected.size(); ++k) ASSERT_EQ(got[k], expected[k]) << "step " << k + 1;
  // After the run the superblock is wired to itself again, as drawn.
  EXPECT_EQ(form.BlockList.Count(), 3);
  EXPECT_EQ(s->Inputs[2].Source, s);
  EXPECT_EQ(s->Inputs[2].Output, 1);
}

// A gain wired to itself is an algebraic loop, drawn flat or through a superblock's pins: the
// run is refused with the one message and the top-level block that holds the loop is selected.
TEST_F(SelfWiredSuperblockTest, GainWiredToItselfIsRefusedAsAnAlgebraicLoopOnEitherLevel) {
  // The refusal names the loop in the program's own text.
  if (LoadResString(shell::kMsgAlgebraicLoop).empty())
    LoadStringLibrary(std::string(VELIX_SOURCE_DIR) + "/resources/KXSTRING6.txt");
  ASSERT_FALSE(LoadResString(shell::kMsgAlgebraicLoop).empty());
  const std::string file = SaveAsSuperblockFile("halbe.sbl", [&] {
    static_cast<blocks::TP*>(Add(new blocks::TP(&form, false, -1), "Halbe", 25, 25))->KR = 0.5L;
  });
  for (const bool inSuperblock : {false, true}) {
    SCOPED_TRACE(inSuperblock ? "through a superblock" : "drawn flat");
    form.ClearModel();
    const size_t shownBefore = ui.Boxes().size();
    model::TBlock* loop = inSuperblock ? static_cast<model::TBlock*>(AddSuperblock(file, 1, 1))
                                       : Add(new blocks::TP(&form, false, -1), "Halbe", 150, 150);
    Wire(loop, 1, loop, 1);
    auto* shown = Add(new blocks::TP(&form, false, -1), "Anzeige", 300, 150);
    Wire(loop, 1, shown, 1);
    Timing();
    TRecordingEnvironment env;
    EXPECT_FALSE(Run(env));
    ASSERT_EQ(ui.Boxes().size(), shownBefore + 1) << ::testing::PrintToString(Messages());
    EXPECT_EQ(ui.Boxes().back().Text, LoadResString(shell::kMsgAlgebraicLoop));
    EXPECT_TRUE(env.Series.empty());  // no step was run
    ASSERT_EQ(form.BlockList.Count(), 2);
    EXPECT_TRUE(loop->Selected);
    EXPECT_FALSE(shown->Selected);
    EXPECT_EQ(loop->Inputs[1].Source, loop);
  }
}

}  // namespace velix::superblocks::test

namespace velix::superblocks::test {

namespace {

struct TBrokenCase {
  const char* Name;
  const char* Find;     // a line of inner.sbl ...
  const char* Replace;  // ... and what it becomes
  const char* Reason;   // part of the message
};

std::string ReadFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

class SuperblockBrokenFileTest : public SuperblockTest,
                                 public ::testing::WithParamInterface<TBrokenCase> {};

// Every number the file gives is checked against the blocks it holds before anything is wired.
TEST_P(SuperblockBrokenFileTest, IsRefusedWithItsReasonAndNothingStaysBehind) {
  const TBrokenCase& c = GetParam();
  std::string text = ReadFileText(Data("inner.sbl"));
  const size_t at = text.find(c.Find);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, std::string(c.Find).size(), c.Replace);
  std::ofstream(Temp("kaputt.sbl"), std::ios::binary) << text;

  auto* s = Add(new studies::TSuperblock(&form, -1, false), "Teil", 150, 25);
  s->FileName = Temp("kaputt.sbl");
  s->NumInputs = s->NumOutputs = 1;
  EXPECT_FALSE(shell::ExpandSuperblocks(form));
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_NE(ui.Boxes()[0].Text.find(c.Reason), std::string::npos) << ui.Boxes()[0].Text;
  shell::RemoveExpandedBlocks(form);
  EXPECT_EQ(form.BlockList.Count(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SuperblockBrokenFileTest,
    ::testing::Values(
        TBrokenCase{"InputOfMissingBlock", "Glied\r\n0   1\r\n", "Glied\r\n7   1\r\n",
                    "Schnittstellen-Eingang 1"},
        TBrokenCase{"OutputPinZero", "Halbe\r\n1   1\r\n", "Halbe\r\n1   0\r\n",
                    "Schnittstellen-Ausgang 1"},
        TBrokenCase{"ConnectionToMissingBlock", "0   1   1   1   16711680",
                    "0   1   5   1   16711680", "Block 5"},
        TBrokenCase{"TooManyPins", "1   1\r\nGlied", "51   1\r\nGlied", "mehr als 50"},
        TBrokenCase{"NegativeTypeId", "314   PT1", "-5   PT1", "M1580"},
        TBrokenCase{"TruncatedBlocks", "[Block Count]\r\n2", "[Block Count]\r\n9", "Block"}),
    [](const auto& info) { return std::string(info.param.Name); });

// A wire's routing mode and route points matter only where the wire is drawn: a run takes a file
// whose inner wire holds more route points than a wire has or a point beyond what a system file
// holds, and runs as with the wire's usual numbers; dissolving, which would draw that wire,
// refuses the file and leaves the diagram as it was.
TEST_F(SuperblockTest, RouteNumbersOfAnInnerWireMatterOnlyWhenDissolving) {
  const std::string wire = "255   0 0 0 0";
  const struct {
    const char* Name;
    const char* Replace;  // the start of the routing part of inner.sbl's one wire
    const char* Reason;
  } cases[] = {{"ordinary", "255   0 0 0 0", ""},
               {"nine route points", "9   0 0 0 0", "Verbindung mit 9 Stützpunkten"},
               {"point beyond the record range", "1   536870912 0 0 0",
                "Verbindung mit Stützpunkt außerhalb des Diagramms"}};
  std::vector<long double> expected;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    std::string text = ReadFileText(Data("inner.sbl"));
    const size_t at = text.find(wire);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, wire.size(), c.Replace);
    const std::string file = Temp(std::string(c.Name) + ".sbl");
    std::ofstream(file, std::ios::binary) << text;

    form.ConnList.Clear();
    form.BlockList.Clear();
    auto* source = Add(new blocks::TConst(&form, 0, 0, false, -1), "Quelle", 25, 25);
    auto* s = Add(new studies::TSuperblock(&form, -1, false), "Teil", 150, 25);
    s->FileName = file;
    s->NumInputs = s->NumOutputs = 1;
    auto* shown = Add(new blocks::TP(&form, false, -1), "Anzeige", 300, 25);
    Wire(source, 1, s, 1);
    Wire(s, 1, shown, 1);
    form.EndTime = 0.5L;
    form.StepSize = 0.01L;
    const size_t boxes = ui.Boxes().size();
    TRecordingEnvironment env;
    ASSERT_TRUE(Run(env)) << ::testing::PrintToString(Messages());
    EXPECT_EQ(ui.Boxes().size(), boxes) << ::testing::PrintToString(Messages());
    if (expected.empty()) expected = env.Series["Anzeige"];
    ASSERT_EQ(expected.size(), 50u);
    EXPECT_EQ(env.Series["Anzeige"], expected);

    s->Selected = true;
    const bool dissolved = shell::Superblockauflsen1Click(form);
    if (*c.Reason == '\0') {
      EXPECT_TRUE(dissolved) << ::testing::PrintToString(Messages());
      continue;
    }
    EXPECT_FALSE(dissolved);
    ASSERT_EQ(ui.Boxes().size(), boxes + 1);
    EXPECT_NE(ui.Boxes().back().Text.find(c.Reason), std::string::npos) << ui.Boxes().back().Text;
    EXPECT_EQ(form.BlockList.Count(), 3);
    EXPECT_EQ(form.ConnList.Count(), 2);
    EXPECT_EQ(shown->Inputs[1].Source, s);
  }
}

// Wires inside the file are taken as a system file takes them: route points far beyond the
// drawing area, and a second wire into an input, which then feeds it.
TEST_F(SuperblockTest, WiresAreTakenAsASystemFileTakesThem) {
  std::string text = ReadFileText(Data("inner.sbl"));
  const std::string one = "[Connection Count]\r\n1\r\n[Connection #0]\r\n";
  const std::string wire = "0   1   1   1   16711680   255   0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 \r\n";
  const size_t at = text.find(one + wire);
  ASSERT_NE(at, std::string::npos);
  // The first wire comes from the second block itself and takes a far route point; the later
  // one, from the first block, must be the one that feeds the input.
  text.replace(at, one.size() + wire.size(),
               "[Connection Count]\r\n2\r\n[Connection #0]\r\n"
               "1   1   1   1   255   1   40000 -536870911 0 0 0 0 0 0 0 0 0 0 0 0 0 0 \r\n"
               "[Connection #1]\r\n" + wire);
  std::ofstream(Temp("zweifach.sbl"), std::ios::binary) << text;

  {
    rtl::TTextReader r;
    ASSERT_TRUE(r.Open(Temp("zweifach.sbl")));
    shell::TSuperblockFileContents contents;
    shell::ReadSuperblockHead(form, r, contents);
    shell::ReadSuperblockBody(form, r, -1, false, [](model::TBlock&) {}, contents);
    ASSERT_EQ(contents.Connections.size(), 2u);
    EXPECT_EQ(contents.Connections[0].Points[1], (TPoint{40000, -536870911}));
    while (form.BlockList.Count() > contents.FirstIndex)
      form.BlockList.DeleteAndFree(form.BlockList.Count() - 1);
  }

  auto* source = Add(new blocks::TConst(&form, 0, 0, false, -1), "Quelle", 25, 25);
  auto* s = Add(new studies::TSuperblock(&form, -1, false), "Teil", 150, 25);
  s->FileName = Temp("zweifach.sbl");
  s->NumInputs = s->NumOutputs = 1;
  Wire(source, 1, s, 1);
  ASSERT_TRUE(shell::ExpandSuperblocks(form)) << ::testing::PrintToString(Messages());
  EXPECT_TRUE(ui.Boxes().empty());
  ASSERT_EQ(form.BlockList.Count(), 4);
  EXPECT_EQ(form.BlockList.Get(3)->Inputs[1].Source, form.BlockList.Get(2));
  shell::RemoveExpandedBlocks(form);
}

// An interface input also wired inside the file: the expansion wires it and then gives it the
// superblock's outer link; dissolving, which would leave two wires at that input, refuses it.
TEST_F(SuperblockTest, InterfaceInputWiredInsideTakesTheOuterLinkWhenExpanded) {
  std::string text = ReadFileText(Data("inner.sbl"));
  const size_t at = text.find("0   1   1   1   16711680");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 24, "1   1   0   1   16711680");
  std::ofstream(Temp("innen.sbl"), std::ios::binary) << text;

  auto* source = Add(new blocks::TConst(&form, 0, 0, false, -1), "Quelle", 25, 25);
  auto* s = Add(new studies::TSuperblock(&form, -1, false), "Teil", 150, 25);
  s->FileName = Temp("innen.sbl");
  s->NumInputs = s->NumOutputs = 1;
  Wire(source, 1, s, 1);
  ASSERT_TRUE(shell::ExpandSuperblocks(form)) << ::testing::PrintToString(Messages());
  EXPECT_EQ(form.BlockList.Get(2)->Inputs[1].Source, source);
  shell::RemoveExpandedBlocks(form);

  s->Selected = true;
  EXPECT_FALSE(shell::Superblockauflsen1Click(form));
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_NE(ui.Boxes()[0].Text.find("im Superblock verbunden"), std::string::npos);
  EXPECT_EQ(form.BlockList.Count(), 2);
}

// Export values set on a superblock reach its blocks from a file of a version that has export
// parameters; a file of version 0 has none, and expanding it clears the superblock's list.
TEST_F(SuperblockTest, ExportValuesOfTheSuperblockAreClearedByAVersion0File) {
  // No "[Version]" line: the counts follow at once, the block and connection counts without
  // their section lines, the block record in the version-0 layout.
  std::ofstream(Temp("alt.sbl"), std::ios::binary)
      << "1   1\r\nHalbe\r\n0   1\r\nHalbe\r\n0   1\r\n1\r\nP\r\nHalbe\r\n10 10 81 61 1\r\n1\r\n1\r\n0 0\r\n"
         " 5.00000000000000E-0001  0\r\n0\r\n";
  struct TCase {
    const char* Name;
    std::string File;
    const char* Block;
    int32_t TypeId, Index;
    int32_t Version;  // 0, or any version with export parameters
    int32_t Blocks;   // the superblock and its expanded blocks
    int32_t Kept;     // entries on the superblock after the expansion
  };
  const TCase cases[] = {{"version 0", Temp("alt.sbl"), "Halbe", 313, 1, 0, 2, 0},
                         {"versioned", Data("inner.sbl"), "Glied", 314, 2, 1, 3, 1}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    form.ConnList.Clear();
    form.BlockList.Clear();
    auto* s = Add(new studies::TSuperblock(&form, -1, false), "Teil", 150, 25);
    s->FileName = c.File;
    s->NumInputs = s->NumOutputs = 1;
    auto* par = new model::TExportPar;
    par->BlockName = c.Block;
    par->TypeId = c.TypeId;
    par->ParamIndex = c.Index;
    par->FloatValue = 0.75L;
    s->ExportPars.Add(par);
    ASSERT_TRUE(shell::ExpandSuperblocks(form)) << ::testing::PrintToString(Messages());
    EXPECT_EQ(form.FileVersion > 0, c.Version > 0);
    EXPECT_EQ(form.BlockList.Count(), c.Blocks);
    shell::RemoveExpandedBlocks(form);
    ASSERT_EQ(s->ExportPars.Count(), c.Kept);
    if (c.Kept > 0) {
      EXPECT_EQ(s->ExportPars.Get(0)->FloatValue, 0.75L);
    }
  }
}

}  // namespace velix::superblocks::test
