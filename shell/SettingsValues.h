#pragma once
// The user settings the settings dialog ("Anpassen") edits, as one record: taken from the main
// form and the number fields' unit table, checked as a whole, and only then written back, so a
// bad entry leaves every setting as it was. Also the editing of the search-folder list.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Canvas.h"

namespace velix {
class TMainForm;
struct TConversionTable;
}  // namespace velix

namespace velix::shell {

// A row of the unit page: the name and the factor as the list shows it (a text, since a row
// may be added with any text).
struct TUnitRow {
  std::string Name;
  std::string FactorText;
};

struct TSettingsValues {
  std::vector<std::string> SearchPaths;
  uint8_t StartDirMode = 0;  // 0 last folder used, 1 always DefStartDir
  std::string DefStartDir;
  int32_t ConnectionStyle = 6;  // 1..6; another value stays as it is
  bool GreyPassiveConnections = false, ShowKnots = false, ShowBlockIndex = false;
  TColor NewConnectionColour = 0, BackgroundColour = 0;
  int32_t DefaultBlockSize = 100;    // 50..100 %
  int32_t DefaultTextFontSize = 10;  // 4..100
  bool ShowGrid = false, SnapToGrid = false;
  int32_t GridPitchX = 25, GridPitchY = 25;  // 5..100
  uint8_t MiddleButtonFunction = 1;          // 1..5
  int32_t ScrollSpeed = 1;                   // at least 1
  std::string BlockFontName;
  uint8_t NewBlockMode = 0;  // 0 click, 1 drag and drop, 2 both
  std::vector<TUnitRow> Units;
};

TSettingsValues SettingsOf(const TMainForm& form, const TConversionTable& units);

// The first entry that cannot be taken: which field ("UnitFactor" with the row, or the name of
// a number setting) and the message to show.
struct TSettingsFault {
  std::string Field;
  int Row = -1;
  std::string Message;
};
std::optional<TSettingsFault> CheckSettings(const TSettingsValues& values);

// Writes every setting back after CheckSettings found nothing (checked again here: nothing is
// written when it finds a fault, which is returned).
std::optional<TSettingsFault> ApplySettings(TMainForm& form, TConversionTable& units, const TSettingsValues& values);

// A unit factor as the list shows it, and its value (the whole text, blanks around it allowed).
std::string UnitFactorText(long double factor);
bool ParseUnitFactor(const std::string& text, long double& factor);

// The search-folder list with its selected entry, as the dialog's list edits it: a folder
// dropped in is appended and the selection moves one down; deleting the selected entry selects
// the first; clearing empties the list. No length limit, duplicates allowed.
struct TFolderList {
  std::vector<std::string> Items;
  int Selected = -1;
  void Append(const std::string& folder);
  void DeleteSelected();
  void Clear();
  // The two delete buttons are enabled exactly when the list has entries.
  bool CanDelete() const { return !Items.empty(); }
};

// A line of the shortcut list: the item's caption, " (", its shortcut text, ")".
std::string ShortcutLine(const std::string& caption, const std::string& shortcut);

}  // namespace velix::shell
