/*
 * Converts between the stored "title|path" favourite entries and the configuration grid's rows,
 * and applies the dialog's OK choice to the palette and to the form's settings.
 */
#include "shell/FavouritePalette.h"

#include "shell/MainForm.h"

namespace velix::shell {

std::vector<TPaletteRow> PaletteGridRows(const std::vector<std::string>& favouriteBlocks) {
  std::vector<TPaletteRow> rows;
  for (const std::string& entry : favouriteBlocks) {
    // Split at the first bar only: "A|b|c" gives title "A" and path "b|c".
    const size_t bar = entry.find('|');
    if (bar == std::string::npos) rows.push_back({entry, ""});
    else rows.push_back({entry.substr(0, bar), entry.substr(bar + 1)});
  }
  return rows;
}

std::vector<std::string> FavouriteBlocksOf(const std::vector<TPaletteRow>& rows) {
  std::vector<std::string> entries;
  for (const TPaletteRow& row : rows) {
    // Stops rather than skips, so filled rows after the first incomplete one are not stored.
    if (row.Title.empty() || row.Path.empty()) break;
    entries.push_back(row.Title + "|" + row.Path);
  }
  return entries;
}

void DeletePaletteRow(std::vector<TPaletteRow>& rows, int row) {
  if (row < 0 || row >= static_cast<int>(rows.size())) return;
  rows.erase(rows.begin() + row);
  // The appended empty row keeps the row count unchanged.
  rows.emplace_back();
}

void ApplyFavouriteChoice(TMainForm& form, TPaletteEditor& palette, const TFavouriteChoice& choice) {
  palette.ClearPage(kFavouritesPage);
  for (int32_t tag : choice.Favourites) palette.AddBlockButton(tag, kFavouritesPage);
  // Each page index reads its own entry of Visible, whose size is kPalettePages.
  for (int page = 0; page < kPalettePages; ++page) palette.SetPageVisible(page, choice.Visible[static_cast<size_t>(page)]);
  form.FavouritesOption = choice.ShowAll;
  form.FavouriteBlocks = FavouriteBlocksOf(choice.Rows);
}

}  // namespace velix::shell
