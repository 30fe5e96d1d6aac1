// The block search over superblock levels: its tree and list, searching and sorting them, and
// the command that expands the superblocks around the dialog and acts on the chosen block.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "model/PaintWindow.h"
#include "model/TextBlock.h"
#include "shell/BlockSearch.h"
#include "shell/EvalOrderRows.h"
#include "shell/FileReferenceList.h"
#include "shell/SuperblockExpansion.h"
#include "tests/superblocks/SuperblockFixture.h"

namespace velix::superblocks::test {

namespace {

const shell::TSearchNode* NodeOf(const shell::TSearchTree& tree, const TMainForm& form, const std::string& name) {
  for (const shell::TSearchNode& n : tree.Nodes)
    if (form.BlockList.Get(n.BlockIndex)->BlockName == name) return &n;
  return nullptr;
}

std::vector<std::string> Names(const std::vector<shell::TSearchRow>& rows) {
  std::vector<std::string> names;
  for (const auto& r : rows) names.push_back(r.Name);
  return names;
}

}  // namespace

TEST_F(SuperblockTest, SearchIconsFollowTheBlockTypeTable) {
  const struct {
    int32_t Type;
    int Icon;
  } cases[] = {{380, 0}, {419, 0}, {354, 1}, {363, 1}, {423, 1}, {376, 2}, {313, 3}, {320, 3}, {321, 16},
               {331, 3}, {409, 3}, {344, 5}, {403, 5}, {339, 6}, {301, 7}, {302, 8}, {310, 10}, {340, 11},
               {383, 12}, {385, 13}, {305, 14}, {422, 14}, {343, 15}, {341, 17}, {379, 18}, {306, 19},
               {311, 20}, {400, 20}, {401, 21}, {384, 22}, {402, 23}, {405, 24}, {349, 25}, {0, 8}, {999, 8}};
  for (const auto& c : cases) EXPECT_EQ(shell::GetTreeViewBitmapIndex(c.Type), c.Icon) << c.Type;
}

// Without superblocks every block hangs under the root and the level maximum is 0; a text
// annotation, even as the first block, is listed nowhere.
TEST_F(SuperblockTest, SearchTreeWithoutSuperblocksIsTheRootWithAllBlocks) {
  ASSERT_TRUE(Open(Data("flat.bsy")));
  form.BlockList.Insert(0, new model::TTextBlock(&form, -1, false));
  form.SystemFileName = "flat.bsy";
  const shell::TSearchTree tree = shell::BuildSearchTree(form);
  EXPECT_EQ(tree.RootText, "flat.bsy");
  EXPECT_EQ(tree.DeepestLevel, 0);
  ASSERT_EQ(tree.Nodes.size(), 6u);
  for (const auto& n : tree.Nodes) {
    EXPECT_EQ(n.ParentNode, -1);
    EXPECT_EQ(n.TreeLevel, 1);
    EXPECT_NE(n.BlockIndex, 0) << "the annotation";
  }
  const auto rows = shell::BuildSearchRows(form);
  ASSERT_EQ(rows.size(), 6u);
  for (const auto& r : rows) EXPECT_EQ(r.Level, "MAIN");
  EXPECT_EQ(rows[0].Name, "Sollwert");
  EXPECT_EQ(rows[0].Index, 1);
  EXPECT_EQ(rows[0].Type, "CONST");
}

// Two nested superblocks: every block hangs under its enclosing superblock, the list names the
// path of superblocks, the level maximum is the depth of the innermost file.
TEST_F(SuperblockTest, SearchTreeNestsTheExpandedSuperblocks) {
  ASSERT_TRUE(Open(Data("nested.bsy")));
  ASSERT_TRUE(shell::ExpandSuperblocks(form));
  const shell::TSearchTree tree = shell::BuildSearchTree(form);
  EXPECT_EQ(tree.DeepestLevel, 2);
  const auto* outer = NodeOf(tree, form, "Regelstrecke");
  const auto* inner = NodeOf(tree, form, "Kern");
  const auto* glied = NodeOf(tree, form, "Glied");
  ASSERT_TRUE(outer && inner && glied);
  EXPECT_EQ(outer->ParentNode, -1);
  EXPECT_EQ(outer->Icon, 12);
  EXPECT_EQ(&tree.Nodes[static_cast<size_t>(inner->ParentNode)], outer);
  EXPECT_EQ(&tree.Nodes[static_cast<size_t>(glied->ParentNode)], inner);
  EXPECT_EQ(glied->TreeLevel, 3);
  EXPECT_EQ(glied->Icon, 3);

  std::map<std::string, std::string> levels;
  for (const auto& r : shell::BuildSearchRows(form)) levels[r.Name] = r.Level;
  EXPECT_EQ(levels["Sollwert"], "MAIN");
  EXPECT_EQ(levels["Filter"], "MAIN.Regelstrecke");
  EXPECT_EQ(levels["Kern"], "MAIN.Regelstrecke");
  EXPECT_EQ(levels["Glied"], "MAIN.Regelstrecke.Kern");
  EXPECT_EQ(levels["Halbe"], "MAIN.Regelstrecke.Kern");
  shell::RemoveExpandedBlocks(form);
}

TEST_F(SuperblockTest, SearchListIsSearchedAndSortedByColumn) {
  std::vector<shell::TSearchRow> rows = {
      {"regler", "PID", 10, "MAIN.S1"}, {"Anzeige", "ANZEIGE", 9, "MAIN"}, {"Kessel", "PT1", 2, "MAIN.s1"}};
  EXPECT_EQ(shell::FindSearchRow(rows, ""), 0) << "an empty name finds the first row";
  EXPECT_EQ(shell::FindSearchRow(rows, "REG"), 0);
  EXPECT_EQ(shell::FindSearchRow(rows, "zei"), 1);
  EXPECT_EQ(shell::FindSearchRow(rows, "ss"), 2);
  EXPECT_EQ(shell::FindSearchRow(rows, "Pumpe"), -1);

  const struct {
    int Column;
    std::vector<std::string> Order;
  } sorts[] = {
      {0, {"Anzeige", "Kessel", "regler"}},  // letter case ignored
      {1, {"Anzeige", "regler", "Kessel"}},
      {2, {"Kessel", "Anzeige", "regler"}},  // by number: 2, 9, 10
      {3, {"Anzeige", "Kessel", "regler"}},  // equal texts keep their order (from the last sort)
  };
  for (const auto& s : sorts) {
    shell::SortSearchRows(rows, s.Column);
    EXPECT_EQ(Names(rows), s.Order) << "column " << s.Column;
  }
}

// The lists sorted by upper-cased text order their rows by the Windows-1252 letters the texts
// are made of: "€" (0x80) and "Š" (0x8A) before the umlauts (0xC4 ...), and a lower-case umlaut
// with its capital. Compared as UTF-8 the euro sign and "Š" would follow every umlaut.
TEST_F(SuperblockTest, ListsSortTheirTextsByTheirWindows1252Letters) {
  const std::vector<std::string> names = {"ärger", "€-Regler", "Zeta", "Šimon", "Öl", "Äxte"};
  const std::vector<std::string> order = {"Zeta", "€-Regler", "Šimon", "ärger", "Äxte", "Öl"};

  std::vector<shell::TSearchRow> search;
  for (const std::string& n : names) search.push_back({"x", n, 0, n});
  shell::SortSearchRows(search, 3);
  std::vector<std::string> got;
  for (const auto& r : search) got.push_back(r.Level);
  EXPECT_EQ(got, order) << "search list";

  std::vector<shell::TFileReference> refs;
  for (const std::string& n : names) refs.push_back({"F", n, "T"});
  shell::SortFileReferences(refs, 1);
  got.clear();
  for (const auto& r : refs) got.push_back(r.BlockName);
  EXPECT_EQ(got, order) << "file references";

  std::vector<shell::TEvalOrderRow> eval;
  for (const std::string& n : names) eval.push_back({0, "x", n, 0, "MAIN"});
  shell::SortEvalOrderRows(eval, shell::TEvalOrderColumn::Type);
  got.clear();
  for (const auto& r : eval) got.push_back(r.Type);
  EXPECT_EQ(got, order) << "evaluation order";
}

struct SearchCommandCase {
  const char* Name;
  const char* Chosen;  // nullptr: the dialog is cancelled
  const char* StartedFile;  // the file the second instance gets, or nullptr
  int ScrollX, ScrollY;
};

// The command leaves the system as it was; a block inside a superblock starts a second
// instance on the file of the superblock around it, a top-level block is scrolled into the
// middle of a 200 x 100 view: Round((left + right) / 2 - 100) and Round((top + bottom) / 2 - 50).
TEST_F(SuperblockTest, SearchCommandActsOnTheChosenBlock) {
  const SearchCommandCase cases[] = {
      {"inside the inner superblock", "Glied", "inner.sbl", 0, 0},
      {"inside the outer superblock", "Kern", "outer.sbl", 0, 0},
      {"top level: Messglied at 275..346 x 100..151", "Messglied", nullptr, 210, 76},
      {"top level near the corner stays on the canvas", "Sollwert", nullptr, 0, 76},
      {"cancelled", nullptr, nullptr, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_TRUE(Open(Data("nested.bsy")));
    model::TPaintWindow canvas(form);
    canvas.ViewWidth = 200, canvas.ViewHeight = 100;
    form.PaintWindow = &canvas;
    form.Modified = false;
    std::vector<std::string> started;
    int shown = 0;
    shell::TBlockSearchHooks hooks;
    hooks.ShowDialog = [&](int32_t& found) {
      ++shown;
      EXPECT_EQ(form.BlockList.Count(), 8) << "the dialog sees the expanded list";
      EXPECT_GT(ui.BusyDepth(), 0) << "the dialog shows under the wait cursor";
      if (c.Chosen == nullptr) return false;
      found = Find(c.Chosen)->GetIndex();
      shell::SelectFoundBlock(form, found);
      return true;
    };
    hooks.StartSecondInstance = [&](const std::string& file) {
      started.push_back(file);
      return true;
    };
    EXPECT_EQ(shell::Blocksuchen1Click(form, hooks), c.Chosen != nullptr);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(ui.BusyDepth(), 0);
    EXPECT_EQ(form.BlockList.Count(), 3);
    EXPECT_FALSE(form.Modified);
    if (c.StartedFile) {
      ASSERT_EQ(started.size(), 1u);
      EXPECT_EQ(started[0], Data(c.StartedFile)) << "found through the search folders";
    } else {
      EXPECT_TRUE(started.empty());
    }
    EXPECT_EQ(canvas.ScrollX, c.ScrollX);
    EXPECT_EQ(canvas.ScrollY, c.ScrollY);
    if (c.Chosen && !c.StartedFile) {
      EXPECT_TRUE(Find(c.Chosen)->Selected);
    }
    form.PaintWindow = nullptr;
  }
}

// A superblock whose stored name differs from its file in case: the second instance is started
// on the file the search finds, and the stored name stays as it was.
TEST_F(SuperblockTest, SearchCommandStartsTheSecondInstanceOnTheFileFound) {
  for (const char* name : {"outer.sbl", "inner.sbl"})
    std::filesystem::copy_file(Data(name), Temp(name));
  std::ifstream in(Data("nested.bsy"), std::ios::binary);
  std::string system((std::istreambuf_iterator<char>(in)), {});
  const size_t at = system.find("outer.sbl");
  ASSERT_NE(at, std::string::npos);
  system.replace(at, 9, "OUTER.SBL");
  std::ofstream(Temp("nested.bsy"), std::ios::binary) << system;
  form.SearchPaths = {Temp("")};
  ASSERT_TRUE(Open(Temp("nested.bsy")));
  std::vector<std::string> started;
  shell::TBlockSearchHooks hooks;
  hooks.ShowDialog = [&](int32_t& found) {
    found = Find("Kern")->GetIndex();
    return true;
  };
  hooks.StartSecondInstance = [&](const std::string& file) {
    started.push_back(file);
    return true;
  };
  EXPECT_TRUE(shell::Blocksuchen1Click(form, hooks));
  EXPECT_EQ(started, std::vector<std::string>{Temp("outer.sbl")});
  auto* outer = dynamic_cast<studies::TSuperblock*>(Find("Regelstrecke"));
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(outer->FileName.substr(outer->FileName.size() - 9), "OUTER.SBL");
  EXPECT_TRUE(ui.Boxes().empty());
}

TEST_F(SuperblockTest, SecondInstanceThatCannotStartIsReported) {
  ASSERT_TRUE(Open(Data("nested.bsy")));
  shell::TBlockSearchHooks hooks;
  hooks.ShowDialog = [&](int32_t& found) {
    found = Find("Glied")->GetIndex();
    return true;
  };
  hooks.ProgramPath = Temp("no such program");
  EXPECT_FALSE(shell::Blocksuchen1Click(form, hooks));
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].Text, form.MessageText(1244));
  EXPECT_EQ(ui.Boxes()[0].Caption, form.MessageText(1002));
  EXPECT_EQ(form.BlockList.Count(), 3);
}

TEST_F(SuperblockTest, SearchCommandShowsNoDialogWhenTheExpansionFails) {
  ASSERT_TRUE(Open(Data("nested.bsy")));
  static_cast<studies::TSuperblock*>(Find("Regelstrecke"))->FileName = "missing_inner.sbl";
  bool shown = false;
  shell::TBlockSearchHooks hooks;
  hooks.ShowDialog = [&](int32_t&) { return shown = true; };
  EXPECT_FALSE(shell::Blocksuchen1Click(form, hooks));
  EXPECT_FALSE(shown);
  EXPECT_FALSE(Messages().empty());
  EXPECT_EQ(form.BlockList.Count(), 3);
}

}  // namespace velix::superblocks::test
