// The palette configuration's rows of user-defined palettes and what its OK does to the palette.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/FavouritePalette.h"
#include "shell/MainForm.h"

namespace velix::shell::test {
namespace {

class TRecordingPalette : public TPaletteEditor {
 public:
  // Every page starts with one button of id 1, so a test can tell a cleared page from one left
  // alone. at() throws on a bad page index, which fails the test instead of writing out of bounds.
  std::vector<std::vector<int32_t>> Pages = std::vector<std::vector<int32_t>>(kPalettePages, {1});
  std::vector<bool> Visible = std::vector<bool>(kPalettePages, true);
  void ClearPage(int page) override { Pages.at(static_cast<size_t>(page)).clear(); }
  void AddBlockButton(int32_t typeId, int page) override { Pages.at(static_cast<size_t>(page)).push_back(typeId); }
  void SetPageVisible(int page, bool visible) override { Visible.at(static_cast<size_t>(page)) = visible; }
};

// The grid holds one row per entry, no more.
TEST(FavouritePalette, GridRowsSplitAtTheFirstBarOneRowPerEntry) {
  // Each entry is split at its first bar only: "Pfad|a|b" gives path "a|b", and an entry without a
  // bar gets an empty path.
  const auto rows = PaletteGridRows({"Regler|/daten/regler", "Pfad|a|b", "ohne Strich"});
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], (TPaletteRow{"Regler", "/daten/regler"}));
  EXPECT_EQ(rows[1], (TPaletteRow{"Pfad", "a|b"}));
  EXPECT_EQ(rows[2], (TPaletteRow{"ohne Strich", ""}));
  // Twelve entries give twelve rows, with neither a cap nor padding.
  EXPECT_EQ(PaletteGridRows(std::vector<std::string>(12, "a|b")).size(), 12u);
  EXPECT_TRUE(PaletteGridRows({}).empty());
}

TEST(FavouritePalette, TheListEndsAtTheFirstRowWithoutTitleOrPath) {
  struct Case {
    const char* name;
    std::vector<TPaletteRow> rows;
    std::vector<std::string> entries;
  };
  const Case cases[] = {
      {"all filled", {{"A", "/a"}, {"B", "/b"}}, {"A|/a", "B|/b"}},
      {"a row without path", {{"A", "/a"}, {"B", ""}, {"C", "/c"}}, {"A|/a"}},
      {"a row without title", {{"", "/a"}, {"B", "/b"}}, {}},
      {"empty grid", {}, {}},
  };
  // The list stops at the first row missing a title or a path, and filled rows after it are
  // dropped too. A title-less first row therefore yields an empty list.
  for (const Case& c : cases) EXPECT_EQ(FavouriteBlocksOf(c.rows), c.entries) << c.name;
}

TEST(FavouritePalette, DeletingARowMovesTheFollowingOnesUp) {
  std::vector<TPaletteRow> rows{{"A", "/a"}, {"B", "/b"}, {"C", "/c"}};
  DeletePaletteRow(rows, 0);
  // Later rows move up and an empty row fills the end, so the grid keeps its three rows.
  EXPECT_EQ(rows, (std::vector<TPaletteRow>{{"B", "/b"}, {"C", "/c"}, {}}));
  DeletePaletteRow(rows, 7);  // outside the grid: nothing
  EXPECT_EQ(rows.size(), 3u);
}

TEST(FavouritePalette, OkRebuildsTheFavouritesAndShowsOnlyTheCheckedGroups) {
  TMainForm form;
  TRecordingPalette palette;
  TFavouriteChoice choice;
  choice.Favourites = {315, 321, 315};  // the same block dragged in twice
  choice.Visible.fill(false);
  // ShowAll sets FavouritesOption, while the per-group Visible flags alone decide which tabs show.
  choice.ShowAll = true;
  // Only "Regler" is stored, because the path-less "Ohne" row ends the list before "Später".
  choice.Rows = {{"Regler", "/r"}, {"Ohne", ""}, {"Später", "/s"}};
  ApplyFavouriteChoice(form, palette, choice);
  // The favourites page is rebuilt from Favourites in order, with duplicates kept.
  EXPECT_EQ(palette.Pages[kFavouritesPage], (std::vector<int32_t>{315, 321, 315}));
  EXPECT_EQ(palette.Pages[0], std::vector<int32_t>{1}) << "other pages keep their buttons";
  EXPECT_EQ(palette.Visible, std::vector<bool>(kPalettePages, false)) << "every tab hidden";
  EXPECT_TRUE(form.FavouritesOption);
  EXPECT_EQ(form.FavouriteBlocks, std::vector<std::string>{"Regler|/r"});

  choice.Favourites.clear();
  choice.Visible.fill(true);
  choice.ShowAll = false;
  ApplyFavouriteChoice(form, palette, choice);
  // An empty choice clears the favourites page, shows every tab and turns the option off.
  EXPECT_TRUE(palette.Pages[kFavouritesPage].empty());
  EXPECT_EQ(palette.Visible, std::vector<bool>(kPalettePages, true));
  EXPECT_FALSE(form.FavouritesOption);
}

}  // namespace
}  // namespace velix::shell::test
