/*
 * Moves the user settings between the main form and a TSettingsValues record for the settings
 * dialog. SettingsOf copies the form fields and renders each unit-table factor as text.
 * CheckSettings tests the number fields against kRanges in table order and then parses every
 * factor text, returning the first fault. ApplySettings repeats that check and writes back only
 * when nothing failed, rebuilding the unit table from the parsed texts. TFolderList keeps the
 * folder list with its selected index, and ShortcutLine formats a line of the shortcut list.
 */
#include "shell/SettingsValues.h"

#include "foundation/NumberEditRules.h"
#include "platform/rtl/RealText.h"
#include "shell/MainForm.h"

namespace velix::shell {

namespace {

// Only spaces are removed, so " 1.5 " gives "1.5". A string of blanks only gives an empty string.
std::string Trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// The number settings with their ranges, in page order.
struct TRangeRule {
  const char* Field;
  // A pointer to member, so one loop can read each checked field of a record.
  int32_t TSettingsValues::*Value;
  int32_t Min, Max;
};
constexpr TRangeRule kRanges[] = {
    {"DefaultBlockSize", &TSettingsValues::DefaultBlockSize, 50, 100},
    {"DefaultTextFontSize", &TSettingsValues::DefaultTextFontSize, 4, 100},
    {"GridPitchX", &TSettingsValues::GridPitchX, 5, 100},
    {"GridPitchY", &TSettingsValues::GridPitchY, 5, 100},
    {"ScrollSpeed", &TSettingsValues::ScrollSpeed, 1, 1 << 30},
};

std::string NumberFault(int code) {
  TNumberEditBox box;
  // The message is the one the foundation's integer edit field shows for the same error code.
  NumberEditErrorBox(TNumberField::IntegerEdit, code, box);
  return box.Text;
}

}  // namespace

TSettingsValues SettingsOf(const TMainForm& f, const TConversionTable& units) {
  TSettingsValues v;
  v.SearchPaths = f.SearchPaths;
  v.StartDirMode = f.StartDirMode;
  v.DefStartDir = f.DefStartDir;
  v.ConnectionStyle = f.ConnectionStyle;
  v.GreyPassiveConnections = f.GreyPassiveConnections;
  v.NewConnectionColour = f.NewConnectionColour;
  v.ShowKnots = f.ShowKnots;
  v.DefaultBlockSize = f.DefaultBlockSize;
  v.ShowBlockIndex = f.ShowBlockIndex;
  v.DefaultTextFontSize = f.DefaultTextFontSize;
  v.BackgroundColour = f.BackgroundColour;
  v.ShowGrid = f.ShowGrid;
  v.SnapToGrid = f.SnapToGrid;
  v.GridPitchX = f.GridPitchX;
  v.GridPitchY = f.GridPitchY;
  v.MiddleButtonFunction = f.MiddleButtonFunction;
  v.ScrollSpeed = f.ScrollSpeed;
  v.BlockFontName = f.BlockFontName;
  v.NewBlockMode = f.NewBlockMode;
  for (int k = 0; k < units.Count(); ++k)
    v.Units.push_back({units.ConversionUnitNames[k], UnitFactorText(units.ConversionFactors[k])});
  return v;
}

std::optional<TSettingsFault> CheckSettings(const TSettingsValues& v) {
  for (const TRangeRule& r : kRanges) {
    const int32_t x = v.*r.Value;
    // GridPitchX 3 gives Field "GridPitchX", Row -1 and the too-small text; the rules later in the
    // table are not checked then.
    if (x < r.Min) return TSettingsFault{r.Field, -1, NumberFault(NE_TOO_SMALL)};
    if (x > r.Max) return TSettingsFault{r.Field, -1, NumberFault(NE_TOO_LARGE)};
  }
  for (size_t i = 0; i < v.Units.size(); ++i) {
    long double factor = 0;
    // A row 2 factor of "abc" gives Field "UnitFactor" with Row 2, and the rows after it are not
    // checked.
    if (!ParseUnitFactor(v.Units[i].FactorText, factor))
      return TSettingsFault{"UnitFactor", static_cast<int>(i),
                            "'" + v.Units[i].FactorText + "' ist kein gültiger Gleitkommawert"};
  }
  return std::nullopt;
}

std::optional<TSettingsFault> ApplySettings(TMainForm& f, TConversionTable& units, const TSettingsValues& v) {
  if (auto fault = CheckSettings(v)) return fault;
  f.SearchPaths = v.SearchPaths;
  f.StartDirMode = v.StartDirMode;
  f.DefStartDir = v.DefStartDir;
  // A style outside 1..6 leaves the form's style as it was.
  if (v.ConnectionStyle >= 1 && v.ConnectionStyle <= 6) f.ConnectionStyle = v.ConnectionStyle;
  f.GreyPassiveConnections = v.GreyPassiveConnections;
  f.NewConnectionColour = v.NewConnectionColour;
  f.ShowKnots = v.ShowKnots;
  f.DefaultBlockSize = v.DefaultBlockSize;
  f.ShowBlockIndex = v.ShowBlockIndex;
  f.DefaultTextFontSize = v.DefaultTextFontSize;
  f.BackgroundColour = v.BackgroundColour;
  f.ShowGrid = v.ShowGrid;
  f.SnapToGrid = v.SnapToGrid;
  f.GridPitchX = v.GridPitchX;
  f.GridPitchY = v.GridPitchY;
  f.MiddleButtonFunction = v.MiddleButtonFunction;
  f.ScrollSpeed = v.ScrollSpeed;
  f.BlockFontName = v.BlockFontName;
  f.NewBlockMode = v.NewBlockMode;
  // The table is emptied and refilled in the record's row order. The parse result is not checked
  // again, since CheckSettings above passed every factor.
  units.Clear();
  for (const TUnitRow& row : v.Units) {
    long double factor = 0;
    ParseUnitFactor(row.FactorText, factor);
    units.Add(row.Name, factor);
  }
  return std::nullopt;
}

std::string UnitFactorText(long double factor) { return rtl::GeneralRealText(factor); }

bool ParseUnitFactor(const std::string& text, long double& factor) {
  const std::string t = Trimmed(text);
  // A text that is empty or blank is refused before ParseReal sees it.
  return !t.empty() && rtl::ParseReal(t, factor);
}

void TFolderList::Append(const std::string& folder) {
  Items.push_back(folder);
  // From an empty list with Selected -1, appending gives Selected 0. With Selected 0 and four
  // items after the append it gives 1. A selection on the last entry moves to the new last entry.
  Selected = std::min(Selected + 1, static_cast<int>(Items.size()) - 1);
}

void TFolderList::DeleteSelected() {
  // An out-of-range selection deletes nothing, but the selection is still reset.
  if (Selected >= 0 && Selected < static_cast<int>(Items.size())) Items.erase(Items.begin() + Selected);
  Selected = Items.empty() ? -1 : 0;
}

void TFolderList::Clear() {
  Items.clear();
  Selected = -1;
}

std::string ShortcutLine(const std::string& caption, const std::string& shortcut) {
  return caption + " (" + shortcut + ")";
}

}  // namespace velix::shell
