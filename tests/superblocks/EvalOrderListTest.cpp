// The evaluation-order list over nested superblocks: the level path of each block, the sorting
// by a column, the search by name; and a system whose superblocks lie only in a search folder
// added through the settings runs.
#include <algorithm>

#include "shell/EvalOrderCommand.h"
#include "shell/EvalOrderRows.h"
#include "shell/SettingsValues.h"
#include "foundation/NumberEditRules.h"
#include "platform/rtl/TextCase.h"
#include "tests/superblocks/SuperblockFixture.h"

namespace velix::superblocks::test {

namespace {

const shell::TEvalOrderRow* RowOf(const std::vector<shell::TEvalOrderRow>& rows, const std::string& name) {
  for (const auto& r : rows)
    if (r.Name == name) return &r;
  return nullptr;
}

template <class T>
T* AppendTo(TMainForm& f, T* block, const std::string& name) {
  block->BlockName = name;
  f.BlockList.Add(block);
  return block;
}

}  // namespace

TEST_F(SuperblockTest, EvaluationOrderRowsNameTheLevelOfEachBlock) {
  ASSERT_TRUE(Open(Data("nested.bsy")));
  TRecordingEnvironment env;
  std::vector<shell::TEvalOrderRow> rows;
  std::vector<int32_t> order;
  ASSERT_TRUE(shell::BlockReihenfolge1Click(form, ui, env, [&] {
    rows = shell::EvalOrderRows(form);
    order = form.EvalOrder;
  }));
  ASSERT_EQ(rows.size(), order.size());
  for (size_t p = 0; p < rows.size(); ++p) {
    EXPECT_EQ(rows[p].Pos, static_cast<int32_t>(p));
    EXPECT_EQ(rows[p].Index, order[p] - 1);
  }
  const struct {
    const char* name;
    const char* type;
    const char* level;
  } expected[] = {
      {"Sollwert", "CONST", "MAIN"},
      {"Regelstrecke", "SUPERBLOCK", "MAIN"},
      {"Filter", "PT1", "MAIN.Regelstrecke"},
      {"Kern", "SUPERBLOCK", "MAIN.Regelstrecke"},
      {"Glied", "PT1", "MAIN.Regelstrecke.Kern"},
      {"Halbe", "P", "MAIN.Regelstrecke.Kern"},
  };
  for (const auto& e : expected) {
    const shell::TEvalOrderRow* r = RowOf(rows, e.name);
    ASSERT_NE(r, nullptr) << e.name;
    EXPECT_EQ(r->Type, e.type);
    EXPECT_EQ(r->Level, e.level);
  }

  // Sorting by a column, and back by position.
  shell::SortEvalOrderRows(rows, shell::TEvalOrderColumn::Name);
  EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    return rtl::AnsiUpperCase(a.Name) < rtl::AnsiUpperCase(b.Name);
  }));
  shell::SortEvalOrderRows(rows, shell::TEvalOrderColumn::Index);
  EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.Index < b.Index; }));
  shell::SortEvalOrderRows(rows, shell::TEvalOrderColumn::Level);
  EXPECT_EQ(rows.front().Level, "MAIN");
  EXPECT_EQ(rows.back().Level, "MAIN.Regelstrecke.Kern");
  // Rows of one level keep their index order (equal keys stay as they were).
  EXPECT_LT(rows[0].Index, rows[1].Index);
  shell::SortEvalOrderRows(rows, shell::TEvalOrderColumn::Pos);
  EXPECT_EQ(rows.front().Pos, 0);

  // The search: part of the name, case ignored, the first match in the current order
  // ("Glied" and "Messglied" both hold it); empty text finds row 0.
  const int byPos = shell::FindEvalOrderRow(rows, "gLIe");
  ASSERT_GE(byPos, 0);
  EXPECT_EQ(rows[byPos].Pos, std::min(RowOf(rows, "Glied")->Pos, RowOf(rows, "Messglied")->Pos));
  shell::SortEvalOrderRows(rows, shell::TEvalOrderColumn::Name);
  EXPECT_EQ(rows[shell::FindEvalOrderRow(rows, "gLIe")].Name, "Glied");
  EXPECT_EQ(shell::FindEvalOrderRow(rows, ""), 0);
  EXPECT_EQ(shell::FindEvalOrderRow(rows, "Turbine"), -1);
}

TEST_F(SuperblockTest, LevelPathOfABlockTwoSuperblocksDeep) {
  // A in B, B at top level, the block inside A; a text annotation gets no row.
  auto* b = Add(new studies::TSuperblock(&form, -1, false), "B", 0, 0);
  auto* a = Add(new studies::TSuperblock(&form, -1, false), "A", 100, 0);
  auto* inner = Add(new blocks::TP(&form), "Verstärker", 200, 0);
  auto* text = Add(new model::TBlock(&form, "TEXT", 0, 0, 0, 300, 0, 50, 20, false, -1), "Notiz", 300, 0);
  a->ParentIndex = 0;
  inner->ParentIndex = 1;
  (void)b, (void)text;
  EXPECT_EQ(shell::BlockLevelPath(form, 2), "MAIN.B.A");
  EXPECT_EQ(shell::BlockLevelPath(form, 1), "MAIN.B");
  EXPECT_EQ(shell::BlockLevelPath(form, 0), "MAIN");
  form.EvalOrder = {4, 3, 1};
  const auto rows = shell::EvalOrderRows(form);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].Pos, 1);
  EXPECT_EQ(rows[0].Level, "MAIN.B.A");
  EXPECT_EQ(rows[1].Pos, 2);
}

// The order list of a diagram with named links that no run has checked yet: each source waits
// for the drain a run would bind it to (names without regard to case), a source no drain serves
// waits for nothing, and no loop is reported where there is none.
TEST_F(SuperblockTest, OrderListBindsNamedLinksAsARunWould) {
  struct TCase {
    const char* SourceName;
    bool Bound;  // a drain of that name exists
  };
  for (const TCase& c : {TCase{"Signal", true}, TCase{"SIGNAL", true}, TCase{"Anderes", false}}) {
    SCOPED_TRACE(c.SourceName);
    TMainForm f;
    f.Ui = &ui;
    f.MessageText = form.MessageText;
    // Listed reader first, so that a source that waited for nothing would come before its drain.
    auto* gain = AppendTo(f, new blocks::TP(&f), "Verstärker");
    auto* source = AppendTo(f, new blocks::TQuelle(&f, 25, 25, false, -1), c.SourceName);
    auto* drain = AppendTo(f, new blocks::TSenke(&f, 25, 25, false, -1), "Signal");
    auto* setpoint = AppendTo(f, new blocks::TConst(&f, 25, 25, false, -1), "Sollwert");
    gain->Inputs[1] = {source, 1};
    drain->Inputs[1] = {setpoint, 1};
    const size_t boxes = ui.Boxes().size();
    TRecordingEnvironment env;
    std::vector<int32_t> order;
    ASSERT_TRUE(shell::BlockReihenfolge1Click(f, ui, env, [&] { order = f.EvalOrder; }))
        << ::testing::PrintToString(Messages());
    EXPECT_EQ(ui.Boxes().size(), boxes);
    ASSERT_EQ(order.size(), 4u);
    auto position = [&](const model::TBlock* b) {
      return std::find(order.begin(), order.end(), b->GetIndex() + 1) - order.begin();
    };
    EXPECT_LT(position(source), position(gain));
    EXPECT_LT(position(setpoint), position(drain));
    EXPECT_EQ(position(drain) < position(source), c.Bound);
  }
}

// A new user's system names superblocks that lie only in a folder of their own: refused until
// that folder is added to the search folders through the settings, then it runs.
TEST_F(SuperblockTest, SuperblocksFoundThroughAnAddedSearchFolderRun) {
  namespace fs = std::filesystem;
  fs::create_directories(Temp("system"));
  fs::create_directories(Temp("bausteine"));
  fs::copy_file(Data("nested.bsy"), Temp("system/nested.bsy"));
  for (const char* sbl : {"outer.sbl", "inner.sbl"}) fs::copy_file(Data(sbl), Temp("bausteine/") + sbl);
  form.SearchPaths = {Temp("programm/")};
  ASSERT_TRUE(Open(Temp("system/nested.bsy"))) << ::testing::PrintToString(Messages());
  TRecordingEnvironment refused;
  EXPECT_FALSE(Run(refused));
  EXPECT_FALSE(ui.Boxes().empty()) << "the missing superblock file is reported";

  TConversionTable units;
  shell::TSettingsValues v = shell::SettingsOf(form, units);
  shell::TFolderList folders{v.SearchPaths, 0};
  folders.Append(Temp("bausteine"));
  v.SearchPaths = folders.Items;
  ASSERT_EQ(shell::ApplySettings(form, units, v), std::nullopt);
  EXPECT_EQ(form.SearchPaths.back(), Temp("bausteine"));
  TRecordingEnvironment env;
  ASSERT_TRUE(Run(env)) << ::testing::PrintToString(Messages());
  EXPECT_FALSE(env.Series["Messglied"].empty());
}

}  // namespace velix::superblocks::test
