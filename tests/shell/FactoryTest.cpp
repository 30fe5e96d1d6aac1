// The block factory: type table, version-0 keywords, refusals, placeholders.
#include <algorithm>

#include "model/PlaceholderBlock.h"
#include "model/TextBlock.h"
#include "tests/shell/ShellFixture.h"

namespace velix::shell::test {
namespace {

class FactoryTest : public ShellTest {
  // For as long as the fixture lives, type 402 has no creator, so its blocks arrive as
  // placeholders or are refused depending on the path that makes them.
  TWithoutCreator ccode_{402};
};

TEST_F(FactoryTest, KeywordsOfVersion0Files) {
  // The lookup ignores ASCII case ("PT1" and "pt1" both give 314), but "ÜFKT" matches while "üfkt"
  // does not, so the non-ASCII letter is not folded. A trailing blank, the empty keyword and a
  // keyword without a type all give -1.
  const std::pair<const char*, int32_t> cases[] = {
      {"PT1", 314},   {"pt1", 314},         {"Text", 0},           {"ÜFKT", 328},
      {"zÜfkt", 331}, {"ufkt", -1},          {"üfkt", -1},          {"ccodeinput", 402},
      {"CCODEOUTPUT", 402}, {"NeuroModel", 393}, {"TCPINCLIENT", -1}, {"PT1 ", -1},
      {"verknuepfer", 343}, {"", -1}};
  for (const auto& [keyword, id] : cases) EXPECT_EQ(KeywordToTypeId(keyword), id) << keyword;
  int keywords = 2;  // CCODEINPUT and CCODEOUTPUT share the CCODE row
  for (const TBlockClassInfo& info : BlockClassTable()) keywords += info.Keyword != nullptr;
  // With the 2 added above, 102 means 100 rows carry a keyword pointer, which leaves 18 of the 118
  // rows without one.
  EXPECT_EQ(keywords, 102);
  EXPECT_EQ(BlockClassTable().size(), 118u);
}

TEST_F(FactoryTest, PlaceholdersTakeTheTypesPinsAndFace) {
  // Asking for type 392 yields a block of type 402 named CCODE, even though this fixture has taken
  // 402's creator away.
  model::TBlock* ccode = form.CreateBlock(392, false, false, true, -1, false);
  ASSERT_NE(ccode, nullptr);
  EXPECT_EQ(ccode->TypeId, 402);
  EXPECT_EQ(ccode->TypeName, "CCODE");
  // A type without a class of its own (the one of the table with the most inputs, its
  // creator taken away for the test, since every type has its class now).
  const TBlockClassInfo* unbuilt = nullptr;
  // The search skips 402 (already without a creator here), 0 (the text block, checked below) and
  // 383. It keeps the row with the most inputs, and on a tie the strict ">" keeps the first such
  // row.
  for (const TBlockClassInfo& info : BlockClassTable())
    if (info.TypeId != 402 && info.TypeId != 0 && info.TypeId != 383 && (!unbuilt || info.Inputs > unbuilt->Inputs))
      unbuilt = &info;
  ASSERT_NE(unbuilt, nullptr);
  const TBlockCreator creator = unbuilt->Create;
  SetBlockCreator(unbuilt->TypeId, nullptr);
  model::TBlock* placeholder = form.CreateBlock(unbuilt->TypeId, false, false, false, -1, false);
  // The creator is put back before any ASSERT can return from the test, so a failure cannot leave
  // the shared table changed for later tests.
  SetBlockCreator(unbuilt->TypeId, creator);
  ASSERT_NE(dynamic_cast<model::TPlaceholderBlock*>(placeholder), nullptr);
  EXPECT_EQ(placeholder->NumInputs, unbuilt->Inputs);
  EXPECT_EQ(placeholder->NumOutputs, unbuilt->Outputs);
  EXPECT_EQ(placeholder->Height, unbuilt->Height);
  EXPECT_EQ(placeholder->Width, unbuilt->Width);
  model::TBlock* quelle = form.CreateBlock(310, false, false, false, -1, false);
  EXPECT_EQ(quelle->Width, 34);
  EXPECT_NE(dynamic_cast<model::TTextBlock*>(form.CreateBlock(0, false, false, false, -1, false)),
            nullptr);
  // Four blocks have been made: CCODE, the placeholder, type 310 and the text block. Indexes
  // follow creation order from 0, so the last one is 3.
  EXPECT_EQ(form.BlockList.Count(), 4);
  EXPECT_EQ(form.BlockList.Get(3)->GetIndex(), 3);
}

// Every class the factory knows gives the type id, type name, pins and face of its table row,
// and starts at the insertion point: one grid pitch in from each edge.
TEST_F(FactoryTest, ClassesAgreeWithTheTable) {
  // These distinct pitches let the position checks below tell x from y: every block should start
  // at (30, 20).
  form.GridPitchX = 30;
  form.GridPitchY = 20;
  int classes = 0;
  for (const TBlockClassInfo& info : BlockClassTable()) {
    if (info.Create == nullptr) continue;
    ++classes;
    SCOPED_TRACE(info.ClassName);
    model::TBlock* b = form.CreateBlock(info.TypeId, false, false, false, -1, false);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->TypeId, info.TypeId);
    EXPECT_EQ(b->TypeName, info.TypeName);
    EXPECT_EQ(b->NumInputs, info.Inputs);
    EXPECT_EQ(b->NumOutputs, info.Outputs);
    EXPECT_EQ(b->BaseWidth, info.Width);
    // The multiple switch fits its face to its pins as soon as it is made.
    EXPECT_EQ(b->BaseHeight, info.TypeId == 405 ? std::max(52, 18 * info.Inputs + 13) : info.Height);
    if (info.TypeId != 405) {  // the multiple switch places itself when it fits its face
      EXPECT_EQ(b->xPos, 30);
      EXPECT_EQ(b->yPos, 20);
    }
  }
  EXPECT_GE(classes, 32);
  // Making one block of every class shows no message box.
  EXPECT_TRUE(ui.Boxes().empty());
}

TEST_F(FactoryTest, RefusalsWhileRunningReadOnlyAndForUnknownTypes) {
  // Unknown type 302 gives no block and one warning box.
  EXPECT_EQ(form.CreateBlock(302, false, false, false, -1, false), nullptr);
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].Text, "M1580");
  EXPECT_EQ(ui.Boxes()[0].Caption, "M1001");
  EXPECT_EQ(ui.Boxes()[0].Flags, MB_ICONWARNING);

  form.ReadOnly = true;
  // While read-only, the call with its fourth argument set is refused with a beep and no box. The
  // file reader's call (third argument set) still succeeds.
  EXPECT_EQ(form.CreateBlock(314, false, false, true, -1, false), nullptr);
  EXPECT_EQ(ui.Beeps(), 1);
  EXPECT_NE(form.CreateBlock(314, false, true, false, -1, false), nullptr);  // the file reader
  form.ReadOnly = false;
  form.Running = true;
  // While running, even the file reader's call is refused, again with only a beep.
  EXPECT_EQ(form.CreateBlock(314, false, true, false, -1, false), nullptr);
  EXPECT_EQ(ui.Beeps(), 2);
  // Only the block the file reader made while read-only exists, and the beeps added no box.
  EXPECT_EQ(form.BlockList.Count(), 1);
  EXPECT_EQ(ui.Boxes().size(), 1u);
}

// This version-0 parameter line ends after eight fields, and the logical-levels line follows it.
// The test below expects the thread priority to come out as 4 from this shorter line.
const char* const kParams =
    " 1.00000000000000E+0001    1.00000000000000E-0001   0   2   1  1   0   1\r\n"
    " 0.00000000000000E+0000    5.00000000000000E+0000    2.50000000000000E+0000\r\n";

TEST_F(FactoryTest, Version0FileWithKeywordRecords) {
  WriteBytes(Path("alt.bsy"), std::string("! Alte Datei\r\n1\r\ntext\r\nNotiz\r\n10 10 50 30 1\r\n"
                                          "0\r\n0\r\n0 0\r\nHallo\r\n20 0\r\n0\r\n") +
                                  kParams + "0\r\n");
  ASSERT_TRUE(form.OpenSystemFile(Path("alt.bsy"), false, true));
  EXPECT_EQ(form.FileVersion, 0);
  EXPECT_EQ(form.ProjectInfo.Line(1), "Alte Datei");
  ASSERT_EQ(form.BlockList.Count(), 1);
  auto* text = dynamic_cast<model::TTextBlock*>(form.BlockList.Get(0));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->BlockName, "Notiz");
  EXPECT_EQ(text->Text, "Hallo");
  EXPECT_EQ(text->FontSize, 12);
  EXPECT_EQ(text->Width, 40);
  EXPECT_EQ(form.ThreadPriority, 4);
}

TEST_F(FactoryTest, Version0KeywordOfNoTypeIsReported) {
  WriteBytes(Path("alt.bsy"), std::string("1\r\nufkt\r\nStrecke\r\n10 10 82 62 1\r\n1\r\n1\r\n"
                                          "0 0\r\n0\r\n") +
                                  kParams + "0\r\n");
  // "ufkt" names no type, so the file is refused with M1580. With nothing open before, the file
  // name stays at the untitled "*.BSY".
  EXPECT_FALSE(form.OpenSystemFile(Path("alt.bsy"), false, true));
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"M1580"});
  EXPECT_EQ(form.SystemFileName, "*.BSY");
}

TEST_F(FactoryTest, Version0RecordOfATypeWithoutClassIsRefused) {
  // The golden system is opened first, so the refusal can be seen to leave the model already
  // loaded in place.
  ASSERT_TRUE(form.OpenSystemFile(GoldenPath(), false, true));
  WriteBytes(Path("alt.bsy"), std::string("1\r\nccode\r\nStrecke\r\n10 10 82 62 1\r\n1\r\n1\r\n"
                                          "0 0\r\n 1.0\r\n0\r\n") +
                                  kParams + "0\r\n");
  EXPECT_FALSE(form.OpenSystemFile(Path("alt.bsy"), false, true));
  ASSERT_EQ(ui.Boxes().size(), 1u);
  // "ccode" maps to type 402, which has no creator here. The version-0 reader refuses the record
  // with a box naming the type instead of making a placeholder, and the golden model's 15 blocks
  // remain.
  EXPECT_NE(ui.Boxes()[0].Text.find("402"), std::string::npos);
  EXPECT_EQ(form.BlockList.Count(), 15);
}

}  // namespace
}  // namespace velix::shell::test
