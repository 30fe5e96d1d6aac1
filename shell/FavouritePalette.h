#pragma once
// The palette configuration ("Systemblock-Toolbars konfigurieren") without a screen: the rows of
// the user-defined palettes as the grid shows them, and what OK does to the palette and the
// main-window settings.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/Palette.h"

namespace velix {
class TMainForm;
}

namespace velix::shell {

// The favourites page of the palette.
constexpr int kFavouritesPage = kPalettePages - 1;

// One grid row: title and search folder.
struct TPaletteRow {
  std::string Title, Path;
  bool operator==(const TPaletteRow&) const = default;
};

// Each "title|path" entry split at its first "|" (an entry without one is all title): one grid
// row per entry, below the title row.
std::vector<TPaletteRow> PaletteGridRows(const std::vector<std::string>& favouriteBlocks);
// The entries of the grid: rows in order up to the first one whose title or path is empty.
std::vector<std::string> FavouriteBlocksOf(const std::vector<TPaletteRow>& rows);
// "Eintrag &löschen": the row emptied and every following row moved one up; the last row empty.
void DeletePaletteRow(std::vector<TPaletteRow>& rows, int row);

// The palette as the dialog changes it.
class TPaletteEditor {
 public:
  virtual ~TPaletteEditor() = default;
  virtual void ClearPage(int page) = 0;
  virtual void AddBlockButton(int32_t typeId, int page) = 0;
  virtual void SetPageVisible(int page, bool visible) = 0;
};

// What the dialog holds when OK is pressed.
struct TFavouriteChoice {
  std::vector<int32_t> Favourites;          // the tags of the favourites bar, in order
  std::array<bool, kPalettePages> Visible{};  // the checked block groups
  bool ShowAll = false;                      // "&alle anzeigen"
  std::vector<TPaletteRow> Rows;
};

// OK: the favourites page rebuilt from the bar (a block may appear more than once), each page
// shown exactly when its group is checked, and the two settings stored in the form.
void ApplyFavouriteChoice(TMainForm& form, TPaletteEditor& palette, const TFavouriteChoice& choice);

}  // namespace velix::shell
