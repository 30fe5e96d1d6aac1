// Grouping a selection into a superblock file and dissolving a superblock again.
#include <algorithm>
#include <climits>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <tuple>

#include "blocks/sources_dynamic/Junction.h"
#include "model/ExportPar.h"
#include "model/RecordBounds.h"
#include "shell/EditCommands.h"
#include "shell/SuperblockExpansion.h"
#include "shell/SuperblockGroup.h"
#include "tests/superblocks/SuperblockFixture.h"

namespace velix::superblocks::test {

namespace {

using TWire = std::tuple<std::string, int, std::string, int>;  // source, output, dest, input

std::set<TWire> Wires(const TMainForm& form) {
  std::set<TWire> wires;
  for (int32_t c = 0; c < form.ConnList.Count(); ++c) {
    const model::TConnection* k = form.ConnList.Get(c);
    wires.insert(
        {k->SourceBlock->BlockName, k->SourceOutput, k->DestBlock->BlockName, k->DestInput});
    // The value path agrees with the drawn wire.
    EXPECT_EQ(k->DestBlock->Inputs[k->DestInput].Source, k->SourceBlock);
    EXPECT_EQ(k->DestBlock->Inputs[k->DestInput].Output, k->SourceOutput);
  }
  return wires;
}

std::set<std::string> Names(const TMainForm& form) {
  std::set<std::string> names;
  for (int32_t i = 0; i < form.BlockList.Count(); ++i)
    names.insert(form.BlockList.Get(i)->BlockName);
  return names;
}

}  // namespace

class GroupDissolveTest : public SuperblockTest {
 protected:
  // Sollwert -> Regler -> Strecke -> Messung -> Ende, and Strecke -> Anzeige as well.
  void Build() {
    auto* c = Add(new blocks::TConst(&form, 0, 0, false, -1), "Sollwert", 50, 200);
    auto* regler = Add(new blocks::TP(&form, false, -1), "Regler", 200, 200);
    regler->KR = 2;
    auto* strecke = Add(new blocks::TPT1(&form, false, -1), "Strecke", 350, 175);
    strecke->T = 0.4L;
    strecke->Exported = true;
    auto* messung = Add(new blocks::TPT1(&form, false, -1), "Messung", 500, 250);
    messung->T = 0.2L;
    auto* anzeige = Add(new blocks::TP(&form, false, -1), "Anzeige", 650, 100);
    auto* ende = Add(new blocks::TP(&form, false, -1), "Ende", 650, 250);
    for (model::TBlock* b :
         {static_cast<model::TBlock*>(c), static_cast<model::TBlock*>(regler),
          static_cast<model::TBlock*>(strecke), static_cast<model::TBlock*>(messung),
          static_cast<model::TBlock*>(anzeige), static_cast<model::TBlock*>(ende)})
      b->SetSizePercent(100, false);
    Wire(c, 1, regler, 1);
    Wire(regler, 1, strecke, 1);
    Wire(strecke, 1, messung, 1);
    Wire(strecke, 1, anzeige, 1);
    Wire(messung, 1, ende, 1);
    form.EndTime = 1.0L;
    form.StepSize = 0.01L;
  }
  void Select(std::initializer_list<const char*> names) {
    for (int32_t i = 0; i < form.BlockList.Count(); ++i) form.BlockList.Get(i)->Selected = false;
    for (const char* n : names) Find(n)->Selected = true;
  }
  std::map<std::string, std::vector<long double>> Outputs() {
    TRecordingEnvironment env;
    EXPECT_TRUE(Run(env)) << ::testing::PrintToString(Messages());
    return {{"Anzeige", env.Series["Anzeige"]}, {"Ende", env.Series["Ende"]}};
  }
  studies::TSuperblock* Superblock() {
    for (int32_t i = 0; i < form.BlockList.Count(); ++i)
      if (auto* s = dynamic_cast<studies::TSuperblock*>(form.BlockList.Get(i))) return s;
    return nullptr;
  }
};

TEST_F(GroupDissolveTest, GroupThenDissolveGivesBackTheDiagram) {
  Build();
  const auto names = Names(form);
  const auto wires = Wires(form);
  const auto outputs = Outputs();
  const TPoint offset{Find("Messung")->xPos - Find("Regler")->xPos,
                      Find("Messung")->yPos - Find("Regler")->yPos};

  // Strecke feeds both a selected and an unselected block: its output becomes a superblock
  // output, the inner wire goes into the file.
  Select({"Regler", "Strecke", "Messung"});
  ASSERT_TRUE(shell::GroupToSuperblock(form, Temp("gruppe.sbl")))
      << ::testing::PrintToString(Messages());
  studies::TSuperblock* s = Superblock();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(Names(form), (std::set<std::string>{"Sollwert", "Anzeige", "Ende", "SUPERBLOCK"}));
  EXPECT_EQ(s->NumInputs, 1);
  EXPECT_EQ(s->NumOutputs, 2);
  EXPECT_EQ(s->FileName, Temp("gruppe.sbl"));
  EXPECT_TRUE(form.Modified);
  s->BlockName = "Gruppe";
  EXPECT_EQ(Wires(form), (std::set<TWire>{{"Sollwert", 1, "Gruppe", 1},
                                          {"Gruppe", 1, "Anzeige", 1},
                                          {"Gruppe", 2, "Ende", 1}}));
  // The superblock sits where the group was.
  EXPECT_GT(s->xPos, 200);
  EXPECT_LT(s->xPos, 500);
  EXPECT_EQ(Outputs(), outputs);  // through the expansion of the new file
  EXPECT_EQ(form.BlockList.Count(), 4);

  Select({"Gruppe"});
  form.Modified = false;
  ASSERT_TRUE(shell::Superblockauflsen1Click(form)) << ::testing::PrintToString(Messages());
  EXPECT_EQ(Names(form), names);
  EXPECT_EQ(Wires(form), wires);
  EXPECT_TRUE(form.Modified);
  EXPECT_EQ(static_cast<blocks::TP*>(Find("Regler"))->KR, 2.0L);
  EXPECT_EQ(static_cast<blocks::TPT1*>(Find("Strecke"))->T, 0.4L);
  EXPECT_EQ(static_cast<blocks::TPT1*>(Find("Messung"))->T, 0.2L);
  EXPECT_TRUE(Find("Messung")->Selected);
  EXPECT_EQ(Find("Messung")->xPos - Find("Regler")->xPos, offset.X);
  EXPECT_EQ(Find("Messung")->yPos - Find("Regler")->yPos, offset.Y);
  EXPECT_EQ(Outputs(), outputs);
}

TEST_F(GroupDissolveTest, GroupFileCarriesInterfaceAndAccessModeAndRunsAsItsOwnSystem) {
  Build();
  form.FileAccessMode = 101;
  form.FilePassword = "geheim";
  Select({"Regler", "Strecke"});
  ASSERT_TRUE(shell::GroupToSuperblock(form, Temp("teil.sbl")));
  std::ifstream in(Temp("teil.sbl"), std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_GT(lines.size(), 20u);
  EXPECT_EQ(lines[3].rfind("101   ", 0), 0u);
  EXPECT_EQ(lines[3].size(), std::string("101   geheim\r").size());
  // Interface: Regler's input; Strecke's output (it feeds unselected blocks).
  EXPECT_EQ(lines[13], "1   1\r");
  EXPECT_EQ(lines[14], "Regler\r");
  EXPECT_EQ(lines[15], "0   1\r");
  EXPECT_EQ(lines[16], "Strecke\r");
  EXPECT_EQ(lines[17], "1   1\r");
  EXPECT_EQ(lines[18], "[Export Parameter Count]\r");
  EXPECT_EQ(lines[19], "2\r");  // K and T of the exported Strecke
  // The group starts at the grid pitch in its file.
  TMainForm other;
  other.MessageText = form.MessageText;
  ASSERT_TRUE(other.OpenSystemFile(Temp("teil.sbl"), false, true));
  ASSERT_EQ(other.BlockList.Count(), 2);
  EXPECT_EQ(other.BlockList.Get(0)->xPos, form.GridPitchX);
  EXPECT_EQ(other.BlockList.Get(1)->yPos, form.GridPitchY);
  ASSERT_EQ(other.ConnList.Count(), 1);
}

// A wire's colour goes into the group file as the signed 32-bit integer a record holds (a
// system colour is negative) and comes back unchanged when the file is opened.
TEST_F(GroupDissolveTest, GroupFileWritesColoursAsSignedIntegers) {
  Build();
  model::TConnection* inner = nullptr;
  for (int32_t c = 0; c < form.ConnList.Count(); ++c)
    if (form.ConnList.Get(c)->SourceBlock == Find("Regler")) inner = form.ConnList.Get(c);
  ASSERT_NE(inner, nullptr);
  inner->Colour = 0xFF00000Fu;
  Select({"Regler", "Strecke"});
  ASSERT_TRUE(shell::GroupToSuperblock(form, Temp("teil.sbl")));
  std::ifstream in(Temp("teil.sbl"), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(bytes.find("   1   -16777201   "), std::string::npos) << bytes;
  TMainForm other;
  other.MessageText = form.MessageText;
  ASSERT_TRUE(other.OpenSystemFile(Temp("teil.sbl"), false, true));
  ASSERT_EQ(other.ConnList.Count(), 1);
  EXPECT_EQ(other.ConnList.Get(0)->Colour, 0xFF00000Fu);
}

// An automatic inner wire goes into the group file with the mode a saved system holds (-1),
// a manual one with its point count.
TEST_F(GroupDissolveTest, GroupFileWritesTheRoutingModeAsTheRecordDoes) {
  struct Case {
    const char* name;
    int8_t mode;
    const char* written;
  } cases[] = {{"automatic", model::kAutomaticRoute, "-1"}, {"one manual point", 1, "1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form.ConnList.Clear();
    form.BlockList.Clear();
    Build();
    for (int32_t k = 0; k < form.ConnList.Count(); ++k)
      if (form.ConnList.Get(k)->SourceBlock == Find("Regler")) {
        form.ConnList.Get(k)->RoutingMode = c.mode;
        form.ConnList.Get(k)->Points[1] = {300, 220};
      }
    Select({"Regler", "Strecke"});
    const std::string file = Temp(std::string("modus") + c.written + ".sbl");
    ASSERT_TRUE(shell::GroupToSuperblock(form, file));
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    size_t at = 0;
    while (at < lines.size() && lines[at].rfind("[Connection #", 0) != 0) ++at;
    ASSERT_LT(at + 1, lines.size());
    std::istringstream fields(lines[at + 1]);
    std::string source, output, dest, input, colour, mode;
    fields >> source >> output >> dest >> input >> colour >> mode;
    EXPECT_EQ(mode, c.written) << lines[at + 1];
    TMainForm other;
    other.MessageText = form.MessageText;
    ASSERT_TRUE(other.OpenSystemFile(file, false, true));
    ASSERT_EQ(other.ConnList.Count(), 1);
    EXPECT_EQ(other.ConnList.Get(0)->RoutingMode, c.mode);
  }
}

// The new superblock is centred on the selection rectangle whose right and bottom edges lie one
// past the blocks: without snapping, a block grouped alone is replaced by a superblock of its
// size at its very place, and a larger group's superblock sits at the group's centre.
TEST_F(GroupDissolveTest, TheNewSuperblockIsCentredOnTheSelectionRectangle) {
  struct Case {
    const char* name;
    std::vector<const char*> blocks;
  } cases[] = {{"one block", {"Strecke"}}, {"one block at odd places", {"Regler"}},
               {"three blocks", {"Regler", "Strecke", "Messung"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form.ConnList.Clear();
    form.BlockList.Clear();
    Build();
    form.SnapToGrid = false;
    form.DefaultBlockSize = 100;
    Find("Regler")->xPos = 201;
    Find("Regler")->yPos = 203;
    for (int32_t i = 0; i < form.BlockList.Count(); ++i) form.BlockList.Get(i)->Selected = false;
    int left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    for (const char* n : c.blocks) {
      model::TBlock* b = Find(n);
      b->Selected = true;
      left = std::min(left, b->xPos);
      top = std::min(top, b->yPos);
      right = std::max(right, b->xPos + b->Width);
      bottom = std::max(bottom, b->yPos + b->Height);
    }
    const model::TBlock* alone = c.blocks.size() == 1 ? Find(c.blocks[0]) : nullptr;
    const TPoint place = alone != nullptr ? TPoint{alone->xPos, alone->yPos} : TPoint{0, 0};
    ASSERT_TRUE(shell::GroupToSuperblock(form, Temp("platz.sbl")))
        << ::testing::PrintToString(Messages());
    studies::TSuperblock* s = Superblock();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->xPos, (left + right - s->Width) / 2);
    EXPECT_EQ(s->yPos, (top + bottom - s->Height) / 2);
    if (alone != nullptr) {
      ASSERT_EQ(s->Width, right - left);
      ASSERT_EQ(s->Height, bottom - top);
      EXPECT_EQ((TPoint{s->xPos, s->yPos}), place);
    }
  }
}

TEST_F(GroupDissolveTest, FailedWriteLeavesTheDiagramAsItWas) {
  Build();
  const auto wires = Wires(form);
  Select({"Regler", "Strecke"});
  EXPECT_FALSE(shell::GroupToSuperblock(form, Temp("kein/Ordner/teil.sbl")));
  EXPECT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(form.BlockList.Count(), 6);
  EXPECT_EQ(Superblock(), nullptr);
  EXPECT_EQ(Wires(form), wires);
  EXPECT_EQ(Find("Regler")->xPos, 200);
  EXPECT_FALSE(std::filesystem::exists(Temp("kein")));
}

// A block whose record cannot be written, as a plug-in block whose data has nowhere to go.
class TUnwritableP : public blocks::TP {
 public:
  using blocks::TP::TP;
  void WriteToFile(rtl::TTextWriter& file) override {
    blocks::TP::WriteToFile(file);
    throw std::runtime_error("Daten können nicht geschrieben werden");
  }
};

// A grouping whose file cannot be written because of one block's record changes nothing: every
// block keeps its place (those written before it and the failing one too), and it is reported.
TEST_F(GroupDissolveTest, ARecordThatCannotBeWrittenLeavesTheDiagramAsItWas) {
  Build();
  auto* unwritable = Add(new TUnwritableP(&form, false, -1), "Fehler", 400, 400);
  Wire(Find("Strecke"), 1, unwritable, 1);
  const auto wires = Wires(form);
  std::map<std::string, TPoint> places;
  for (int32_t i = 0; i < form.BlockList.Count(); ++i)
    places[form.BlockList.Get(i)->BlockName] = {form.BlockList.Get(i)->xPos, form.BlockList.Get(i)->yPos};
  Select({"Regler", "Strecke", "Fehler"});
  EXPECT_FALSE(shell::GroupToSuperblock(form, Temp("teil.sbl")));
  EXPECT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(Superblock(), nullptr);
  EXPECT_EQ(Wires(form), wires);
  for (int32_t i = 0; i < form.BlockList.Count(); ++i) {
    const model::TBlock* b = form.BlockList.Get(i);
    EXPECT_EQ((TPoint{b->xPos, b->yPos}), places[b->BlockName]) << b->BlockName;
  }
  EXPECT_FALSE(std::filesystem::exists(Temp("teil.sbl")));
}

// The new superblock holds no export descriptors until an expansion reads them from its file,
// and dissolving takes the blocks as the file holds them, not the values set on the superblock.
TEST_F(GroupDissolveTest, ExportValuesComeFromTheFileNotFromTheSuperblock) {
  Build();
  Select({"Regler", "Strecke"});
  ASSERT_TRUE(shell::GroupToSuperblock(form, Temp("teil.sbl")));
  studies::TSuperblock* s = Superblock();
  EXPECT_EQ(s->ExportPars.Count(), 0);
  ASSERT_TRUE(shell::ExpandSuperblocks(form));
  shell::RemoveExpandedBlocks(form);
  ASSERT_EQ(s->ExportPars.Count(), 2);
  s->ExportPars.Get(1)->FloatValue = 0.8L;  // T of Strecke, set on the superblock
  Select({});
  s->Selected = true;
  ASSERT_TRUE(shell::Superblockauflsen1Click(form));
  EXPECT_EQ(static_cast<blocks::TPT1*>(Find("Strecke"))->T, 0.4L);
}

// A P block that counts how often it was told it has been loaded.
class TLoadCountingP : public blocks::TP {
 public:
  using TP::TP;
  int Loads = 0;
  void AfterLoad() override { ++Loads; }
};

TEST_F(GroupDissolveTest, DissolvedBlocksAreLoadedAsFromAFile) {
  Build();
  Select({"Regler", "Strecke"});
  ASSERT_TRUE(shell::GroupToSuperblock(form, Temp("teil.sbl")));
  // The factory makes counting P blocks while the superblock is dissolved.
  struct TCreatorScope {
    shell::TBlockCreator Real = shell::FindBlockClass(313)->Create;
    TCreatorScope() {
      shell::SetBlockCreator(313, [](TMainForm* f, int32_t parent, bool passive) -> model::TBlock* {
        return new TLoadCountingP(f, passive, parent);
      });
    }
    ~TCreatorScope() { shell::SetBlockCreator(313, Real); }
  };
  Select({});
  Superblock()->Selected = true;
  {
    TCreatorScope counting;
    ASSERT_TRUE(shell::Superblockauflsen1Click(form));
  }
  auto* regler = dynamic_cast<TLoadCountingP*>(Find("Regler"));
  ASSERT_NE(regler, nullptr);
  EXPECT_EQ(regler->Loads, 1);
}

// A superblock whose output is wired back to its own input: after dissolving, the wire drawn
// between the two blocks behind those pins also feeds the input, and the diagram runs as the
// same loop drawn by hand.
TEST_F(GroupDissolveTest, DissolvingASelfWiredSuperblockKeepsItsLoopWired) {
  // Sollwert -> Fehler 1, Fehler (+, -) -> Strecke -> Ende, and Strecke -> Fehler 2.
  auto* sollwert = Add(new blocks::TConst(&form, 0, 0, false, -1), "Sollwert", 50, 200);
  sollwert->C = 1;
  auto* fehler = Add(new blocks::TJunction(&form, 0, 0, false, -1), "Fehler", 200, 200);
  fehler->Negate[2] = 1;
  auto* strecke = Add(new blocks::TPT1(&form, false, -1), "Strecke", 350, 200);
  strecke->T = 0.1L;
  auto* ende = Add(new blocks::TP(&form, false, -1), "Ende", 500, 200);
  for (model::TBlock* b : {static_cast<model::TBlock*>(sollwert), static_cast<model::TBlock*>(fehler),
                           static_cast<model::TBlock*>(strecke), static_cast<model::TBlock*>(ende)})
    b->SetSizePercent(100, false);
  Wire(sollwert, 1, fehler, 1);
  Wire(fehler, 1, strecke, 1);
  Wire(strecke, 1, ende, 1);
  form.EndTime = 0.5L;
  form.StepSize = 0.01L;
  model::TConnection* feedback = Wire(strecke, 1, fehler, 2);
  const auto flat = Outputs()["Ende"];
  ASSERT_EQ(flat.size(), 50u);

  // Without the feedback wire, Fehler's second input is open: it becomes the superblock's
  // input 2, Strecke's output its output 1. The loop is then drawn from pin to pin.
  form.ConnList.DeleteAndFree(form.ConnList.IndexOf(feedback));
  fehler->Inputs[2] = {};
  Select({"Fehler", "Strecke"});
  ASSERT_TRUE(shell::GroupToSuperblock(form, Temp("regelkreis.sbl")))
      << ::testing::PrintToString(Messages());
  studies::TSuperblock* s = Superblock();
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->NumInputs, 2);
  ASSERT_EQ(s->NumOutputs, 1);
  Wire(s, 1, s, 2);

  Select({});
  s->Selected = true;
  ASSERT_TRUE(shell::Superblockauflsen1Click(form)) << ::testing::PrintToString(Messages());
  EXPECT_EQ(Wires(form), (std::set<TWire>{{"Sollwert", 1, "Fehler", 1},
                                          {"Fehler", 1, "Strecke", 1},
                                          {"Strecke", 1, "Fehler", 2},
                                          {"Strecke", 1, "Ende", 1}}));
  EXPECT_EQ(Outputs()["Ende"], flat);
}

TEST_F(GroupDissolveTest, DissolvedContentsStayInsideTheDiagram) {
  Build();
  Select({"Regler", "Strecke", "Messung"});
  ASSERT_TRUE(shell::GroupToSuperblock(form, Temp("teil.sbl")));
  studies::TSuperblock* s = Superblock();
  s->xPos = 0;
  s->yPos = 9990;
  ASSERT_TRUE(shell::Superblockauflsen1Click(form));
  for (const char* name : {"Regler", "Strecke", "Messung"}) {
    EXPECT_GE(Find(name)->xPos, 0) << name;
    EXPECT_LE(Find(name)->Bottom(), 10000) << name;
  }
}

// The group file starts the group at the grid pitch, its manual route points moved along. A
// grouping that would put a moved place beyond the record range (a file no expansion can read)
// is refused before anything is written or changed; one that ends on the range's last
// coordinate is grouped and its file expands.
TEST_F(GroupDissolveTest, GroupingIsRefusedWhereAMovedPlaceWouldLeaveTheRecordRange) {
  constexpr int kMax = model::kMaxRecordCoordinate;
  struct Case {
    const char* name;
    int reglerX;                   // the group moves by 25 - reglerX (Strecke lies higher)
    std::optional<int> streckeRight;  // Strecke's right edge after that move
    TPoint point;                  // the manual point of the wire from Regler to Strecke
    bool groups;
  } cases[] = {
      {"block edge on the range's end", -1000, kMax, {300, 226}, true},
      {"block edge one beyond", -1000, kMax + 1, {300, 226}, false},
      {"route point on the range's end", 200, std::nullopt, {-kMax + 175, 226}, true},
      {"route point one beyond", 200, std::nullopt, {-kMax + 174, 226}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form.ConnList.Clear();
    form.BlockList.Clear();
    Build();
    model::TBlock* regler = Find("Regler");
    model::TBlock* strecke = Find("Strecke");
    regler->xPos = c.reglerX;
    const int move = 25 - c.reglerX;
    if (c.streckeRight) strecke->xPos = *c.streckeRight - move - (strecke->Width - 1);
    for (int32_t k = 0; k < form.ConnList.Count(); ++k) {
      model::TConnection* w = form.ConnList.Get(k);
      if (w->SourceBlock != regler || w->DestBlock != strecke) continue;
      w->RoutingMode = 1;
      w->Points[1] = c.point;
    }
    const auto wires = Wires(form);
    std::map<std::string, TPoint> places;
    for (int32_t i = 0; i < form.BlockList.Count(); ++i)
      places[form.BlockList.Get(i)->BlockName] = {form.BlockList.Get(i)->xPos, form.BlockList.Get(i)->yPos};
    Select({"Regler", "Strecke"});
    form.Modified = false;
    const size_t boxes = ui.Boxes().size();
    const std::string file = Temp("gruppe" + std::to_string(&c - cases) + ".sbl");
    EXPECT_EQ(shell::GroupToSuperblock(form, file), c.groups) << ::testing::PrintToString(Messages());
    if (c.groups) {
      ASSERT_NE(Superblock(), nullptr);
      EXPECT_TRUE(shell::ExpandSuperblocks(form)) << ::testing::PrintToString(Messages());
      shell::RemoveExpandedBlocks(form);
      continue;
    }
    EXPECT_EQ(ui.Boxes().size(), boxes + 1);
    const std::string shown = ui.Boxes().size() > boxes ? ui.Boxes().back().Text : "";
    EXPECT_NE(shown.find("außerhalb von -536870911..536870911"), std::string::npos) << shown;
    EXPECT_EQ(Superblock(), nullptr);
    EXPECT_EQ(Wires(form), wires);
    for (int32_t i = 0; i < form.BlockList.Count(); ++i) {
      const model::TBlock* b = form.BlockList.Get(i);
      EXPECT_EQ((TPoint{b->xPos, b->yPos}), places[b->BlockName]) << b->BlockName;
    }
    EXPECT_FALSE(form.Modified);
    EXPECT_FALSE(std::filesystem::exists(file));
  }
}

// The new superblock is centred on the group; where its face is larger than the group at the
// end of the record range, it is kept inside the range, so the system still opens once saved.
TEST_F(GroupDissolveTest, ASuperblockLargerThanItsGroupStaysInsideTheRecordRange) {
  constexpr int kMax = model::kMaxRecordCoordinate;
  struct Case {
    const char* name;
    bool down;  // the row of blocks ends at the bottom end (else a column at the right end)
  } cases[] = {{"a row at the bottom end", true}, {"a column at the right end", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form.ConnList.Clear();
    form.BlockList.Clear();
    form.SnapToGrid = false;
    form.DefaultBlockSize = 150;
    // Five unwired P blocks at 100 %: the superblock, at 150 % with five inputs and five
    // outputs, is taller and wider than one of them.
    for (int i = 0; i < 5; ++i) {
      auto* p = Add(new blocks::TP(&form, false, -1), "P" + std::to_string(i), 0, 0);
      p->SetSizePercent(100, false);
      p->xPos = c.down ? 100 * i : kMax - (p->Width - 1);
      p->yPos = c.down ? kMax - (p->Height - 1) : 100 * i;
      p->Selected = true;
    }
    ASSERT_TRUE(shell::GroupToSuperblock(form, Temp("reihe" + std::to_string(c.down) + ".sbl")))
        << ::testing::PrintToString(Messages());
    studies::TSuperblock* s = Superblock();
    ASSERT_NE(s, nullptr);
    EXPECT_GT(s->Height, 52);
    EXPECT_GT(s->Width, 72);
    EXPECT_TRUE(model::InRecordRange(s->Right()) && model::InRecordRange(s->Bottom()))
        << s->xPos << "," << s->yPos << " " << s->Width << "x" << s->Height;
    EXPECT_TRUE(model::InRecordRange(s->xPos) && model::InRecordRange(s->yPos));
  }
}

// Dissolving centres the file's blocks on the superblock and moves the manual route points
// along: a dissolve that would put one beyond the record range is refused, the superblock and
// the changed flag stay as they were.
TEST_F(GroupDissolveTest, DissolvingIsRefusedWhereAMovedPlaceWouldLeaveTheRecordRange) {
  constexpr int kMax = model::kMaxRecordCoordinate;
  struct Case {
    const char* name;
    int lower;  // how far the superblock is moved down before it is dissolved
    bool dissolves;
  } cases[] = {{"at its place", 0, true}, {"lowered by 1000", 1000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form.ConnList.Clear();
    form.BlockList.Clear();
    Build();
    for (int32_t k = 0; k < form.ConnList.Count(); ++k) {
      model::TConnection* w = form.ConnList.Get(k);
      if (w->SourceBlock != Find("Regler") || w->DestBlock != Find("Strecke")) continue;
      w->RoutingMode = 1;
      w->Points[1] = {300, kMax - 100};
    }
    Select({"Regler", "Strecke"});
    const std::string file = Temp("teil" + std::to_string(c.lower) + ".sbl");
    ASSERT_TRUE(shell::GroupToSuperblock(form, file)) << ::testing::PrintToString(Messages());
    studies::TSuperblock* s = Superblock();
    ASSERT_NE(s, nullptr);
    s->yPos += c.lower;
    Select({});
    s->Selected = true;
    form.Modified = false;
    const auto wires = Wires(form);
    const int32_t blocks = form.BlockList.Count();
    const size_t boxes = ui.Boxes().size();
    EXPECT_EQ(shell::Superblockauflsen1Click(form), c.dissolves) << ::testing::PrintToString(Messages());
    if (c.dissolves) {
      EXPECT_EQ(form.BlockList.Count(), blocks + 1);
      for (int32_t k = 0; k < form.ConnList.Count(); ++k) {
        const model::TConnection* w = form.ConnList.Get(k);
        for (int n = 1; n <= w->ManualPointCount(); ++n)
          EXPECT_TRUE(model::InRecordRange(w->Points[n].X) && model::InRecordRange(w->Points[n].Y));
      }
      continue;
    }
    EXPECT_EQ(ui.Boxes().size(), boxes + 1);
    const std::string shown = ui.Boxes().size() > boxes ? ui.Boxes().back().Text : "";
    EXPECT_NE(shown.find("außerhalb von -536870911..536870911"), std::string::npos) << shown;
    EXPECT_EQ(Superblock(), s);
    EXPECT_EQ(form.BlockList.Count(), blocks);
    EXPECT_EQ(Wires(form), wires);
    EXPECT_FALSE(form.Modified);
  }
}

TEST_F(GroupDissolveTest, RefusalsChangeNothing) {
  Build();
  Select({"Regler", "Strecke"});
  ASSERT_TRUE(shell::GroupToSuperblock(form, Temp("teil.sbl")));
  Select({});
  Superblock()->Selected = true;
  // Commands while running.
  form.Running = true;
  EXPECT_FALSE(shell::Superblockauflsen1Click(form));
  EXPECT_FALSE(shell::GruppierenzuSuperblock1Click(form, [](std::string&) { return true; }));
  form.Running = false;
  // A mode-0 file whose date no longer matches its stored day is refused by its header.
  std::filesystem::last_write_time(
      Temp("teil.sbl"), std::filesystem::file_time_type::clock::now() - std::chrono::hours(72));
  EXPECT_FALSE(shell::Superblockauflsen1Click(form));
  // A file that is gone: the superblock's own check refuses.
  std::filesystem::rename(Temp("teil.sbl"), Temp("weg.sbl"));
  EXPECT_FALSE(shell::Superblockauflsen1Click(form));
  const std::vector<std::string> shown = Messages();
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 3),
            (std::vector<std::string>{"M1125", "M1125", "M1588"}));
  EXPECT_EQ(shown[3].rfind("M1667", 0), 0u);
  EXPECT_EQ(form.BlockList.Count(), 5);
  EXPECT_NE(Superblock(), nullptr);
  EXPECT_EQ(form.ConnList.Count(), 4);
}

TEST_F(GroupDissolveTest, MoreThanFiftyOuterInputsAreRefusedBeforeTheDialog) {
  for (int i = 0; i < 51; ++i)
    Add(new blocks::TP(&form, false, -1), "P" + std::to_string(i), 0, 60 * i)->Selected = true;
  bool asked = false;
  EXPECT_FALSE(
      shell::GruppierenzuSuperblock1Click(form, [&](std::string&) { return asked = true; }));
  EXPECT_FALSE(asked);
  EXPECT_EQ(Messages(), std::vector<std::string>{"M1422"});
}

TEST_F(GroupDissolveTest, AutoInfoSaveAsksForTheNewFilesProjectInformationOnce) {
  for (const bool autoInfoSave : {true, false}) {
    SCOPED_TRACE(autoInfoSave ? "Auto Info Save on" : "Auto Info Save off");
    form.ClearModel();
    Build();
    Select({"Regler", "Strecke"});
    form.General.AutoInfoSave = autoInfoSave;
    form.General.DefaultUser = "Standardbearbeiter";
    std::vector<std::string> steps;
    form.EditProjectInfo = [&](TProjectInfo& info) {
      steps.push_back("info");
      // A new, empty head with the settings' editor.
      EXPECT_EQ(info.Line(1), "");
      EXPECT_EQ(info.Line(7), "Standardbearbeiter");
      info.SetLine(1, "Füllstandsregelung");
      info.SetLine(7, "Meier");
      return true;
    };
    const std::string name = Temp(autoInfoSave ? "mit.sbl" : "ohne.sbl");
    ASSERT_TRUE(shell::GruppierenzuSuperblock1Click(form, [&](std::string& chosen) {
      steps.push_back("name");
      chosen = name;
      return true;
    }));
    const auto head = ReadProjectInfoPreview(name);
    ASSERT_TRUE(head.has_value());
    if (autoInfoSave) {
      EXPECT_EQ(steps, (std::vector<std::string>{"name", "info"}));
      EXPECT_EQ(head->Info.Line(1), "Füllstandsregelung");
      EXPECT_EQ(head->Info.Line(7), "Meier");
    } else {
      EXPECT_EQ(steps, std::vector<std::string>{"name"});
      EXPECT_EQ(head->Info.Line(1), "");
      EXPECT_EQ(head->Info.Line(7), "Standardbearbeiter");
    }
    // The head is followed by the interface as before.
    TMainForm other;
    other.MessageText = form.MessageText;
    ASSERT_TRUE(other.OpenSystemFile(name, false, true));
    EXPECT_EQ(other.BlockList.Count(), 2);
  }
}

// A system file may hold a wire on a pin beyond a block's pin count (its reader checks 1..50
// only). Whatever frees the block - dissolving it, grouping it into a superblock, deleting it -
// takes such wires with it: none may be left naming a freed block.
TEST_F(GroupDissolveTest, WiresOnPinsBeyondThePinCountGoWithTheFreedBlock) {
  struct TCase {
    const char* Name;
    // Builds the diagram around the block with the extra wires, runs the command and gives the
    // wires that must remain.
    std::function<std::set<TWire>()> Run;
  };
  // Quelle -> block:1, Quelle -> block:3, block:1 -> Ende:1, block:2 -> Ende:2 on a block with one
  // input and one output.
  auto around = [this](model::TBlock* block) {
    auto* quelle = Add(new blocks::TConst(&form, 0, 0, false, -1), "Quelle", 50, 200);
    auto* ende = Add(new blocks::TP(&form, false, -1), "Ende", 650, 200);
    Add(block, "Mitte", 350, 200);
    for (model::TBlock* b : {static_cast<model::TBlock*>(quelle), block, static_cast<model::TBlock*>(ende)})
      b->SetSizePercent(100, false);
    Wire(quelle, 1, block, 1);
    Wire(quelle, 1, block, 3);
    Wire(block, 1, ende, 1);
    Wire(block, 2, ende, 2);
    Select({"Mitte"});
  };
  const TCase cases[] = {
      {"dissolving",
       [&] {
         auto* s = new studies::TSuperblock(&form, -1, false);
         s->FileName = Data("inner.sbl");
         s->NumInputs = s->NumOutputs = 1;
         around(s);
         EXPECT_TRUE(shell::Superblockauflsen1Click(form)) << ::testing::PrintToString(Messages());
         return std::set<TWire>{{"Quelle", 1, "Glied", 1}, {"Glied", 1, "Halbe", 1}, {"Halbe", 1, "Ende", 1}};
       }},
      {"grouping",
       [&] {
         around(new blocks::TP(&form, false, -1));
         EXPECT_TRUE(shell::GroupToSuperblock(form, Temp("mitte.sbl"))) << ::testing::PrintToString(Messages());
         const std::string s = Superblock() ? Superblock()->BlockName : "";
         return std::set<TWire>{{"Quelle", 1, s, 1}, {s, 1, "Ende", 1}};
       }},
      {"deleting",
       [&] {
         around(new blocks::TP(&form, false, -1));
         shell::DeleteSelectedBlocks(form);
         return std::set<TWire>{};
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    form.ConnList.Clear();
    form.BlockList.Clear();
    const std::set<TWire> expected = c.Run();
    std::set<const model::TBlock*> listed;
    for (int32_t i = 0; i < form.BlockList.Count(); ++i) listed.insert(form.BlockList.Get(i));
    bool named = true;
    for (int32_t k = 0; k < form.ConnList.Count(); ++k) {
      const model::TConnection* conn = form.ConnList.Get(k);
      named = named && listed.count(conn->SourceBlock) != 0 && listed.count(conn->DestBlock) != 0;
    }
    if (!named) {
      ADD_FAILURE() << "a wire names a freed block";
      continue;  // the wires cannot be read
    }
    for (const model::TBlock* b : listed)
      for (const model::TInputSlot& in : b->Inputs)
        EXPECT_TRUE(in.Source == nullptr || listed.count(in.Source) != 0) << b->BlockName;
    EXPECT_EQ(Wires(form), expected);
  }
}

}  // namespace velix::superblocks::test
