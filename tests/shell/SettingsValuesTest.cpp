// The settings record: what OK writes back, the check of every field before anything is
// written (a unit factor that is no number, a number setting out of its range), the search
// folder list's editing, and a connection style outside 1..6.
#include <gtest/gtest.h>

#include "foundation/NumberEditRules.h"
#include "shell/MainForm.h"
#include "shell/SettingsValues.h"

namespace velix::shell::test {
namespace {

// Each test gets a fresh form with one search folder and a conversion table of two units: mm with
// factor 0.001 and km with factor 1000.
struct SettingsFixture : ::testing::Test {
  SettingsFixture() {
    form.SearchPaths = {"/opt/velix/"};
    units.Add("mm", 0.001L);
    units.Add("km", 1000.0L);
  }
  TMainForm form;
  TConversionTable units;
};

TEST_F(SettingsFixture, OkWritesEveryPageBackIncludingTheHiddenOnes) {
  TSettingsValues v = SettingsOf(form, units);
  ASSERT_EQ(v.Units.size(), 2u);
  // Factors come back as their shortest text, "0.001" and "1000", with no trailing ".0".
  EXPECT_EQ(v.Units[0].FactorText, "0.001");
  EXPECT_EQ(v.Units[1].FactorText, "1000");
  v.SearchPaths.push_back("/home/u/sbl");
  v.StartDirMode = 1;
  v.DefStartDir = "/home/u";
  v.GridPitchX = 10;
  v.MiddleButtonFunction = 5;
  // The factor text keeps its surrounding spaces here, and it still reads as 3600, as the checks
  // below show.
  v.Units.push_back({"h", " 3600 "});
  ASSERT_EQ(ApplySettings(form, units, v), std::nullopt);
  // The new folder is added after the existing one, so the list keeps its order.
  EXPECT_EQ(form.SearchPaths, (std::vector<std::string>{"/opt/velix/", "/home/u/sbl"}));
  EXPECT_EQ(form.StartDirMode, 1);
  EXPECT_EQ(form.DefStartDir, "/home/u");
  EXPECT_EQ(form.GridPitchX, 10);
  EXPECT_EQ(form.MiddleButtonFunction, 5);
  ASSERT_EQ(units.Count(), 3);
  EXPECT_EQ(units.ConversionUnitNames[2], "h");
  EXPECT_EQ(units.ConversionFactors[2], 3600.0L);
  // Loading and writing back unchanged changes nothing.
  const TSettingsValues again = SettingsOf(form, units);
  // Writing back a record loaded from the current state leaves three units, with no duplicate rows
  // and no other change.
  ASSERT_EQ(ApplySettings(form, units, again), std::nullopt);
  EXPECT_EQ(SettingsOf(form, units).Units.size(), 3u);
  EXPECT_EQ(form.GridPitchX, 10);
}

// Each case spoils one field on top of two valid edits, the cleared folder list and GridPitchX 50.
// The fault names the field, its row in Units (-1 for a plain setting) and the message. Neither
// valid edit may reach the form or the table.
TEST_F(SettingsFixture, AnyBadFieldLeavesEverySettingAsItWas) {
  struct Case {
    const char* name;
    std::function<void(TSettingsValues&)> spoil;
    const char* field;
    int row;
    std::string message;
  };
  const Case cases[] = {
      {"factor no number", [](TSettingsValues& v) { v.Units[1].FactorText = "1,5"; }, "UnitFactor", 1,
       "'1,5' ist kein gültiger Gleitkommawert"},
      {"factor empty", [](TSettingsValues& v) { v.Units.push_back({"x", ""}); }, "UnitFactor", 2,
       "'' ist kein gültiger Gleitkommawert"},
      {"block size small", [](TSettingsValues& v) { v.DefaultBlockSize = 49; }, "DefaultBlockSize", -1,
       "Zahlenwert zu klein"},
      {"grid too wide", [](TSettingsValues& v) { v.GridPitchY = 101; }, "GridPitchY", -1, "Zahlenwert zu groß"},
      {"scroll speed 0", [](TSettingsValues& v) { v.ScrollSpeed = 0; }, "ScrollSpeed", -1, "Zahlenwert zu klein"},
  };
  // With no loader set, the built-in German wording is used, so the messages can be compared word
  // for word; the end of the test puts the defaults back for other tests.
  NumberEditTexts().LoadText = nullptr;  // the built-in texts
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TSettingsValues v = SettingsOf(form, units);
    v.SearchPaths.clear();  // written first by the old order of things
    v.GridPitchX = 50;
    c.spoil(v);
    const auto fault = ApplySettings(form, units, v);
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->Field, c.field);
    EXPECT_EQ(fault->Row, c.row);
    EXPECT_EQ(fault->Message, c.message);
    EXPECT_EQ(form.SearchPaths, (std::vector<std::string>{"/opt/velix/"}));
    // 25 is the value the fixture's form starts with, so a refused apply left it untouched.
    EXPECT_EQ(form.GridPitchX, 25);
    EXPECT_EQ(units.Count(), 2);
  }
  NumberEditTexts() = DefaultNumberEditTexts();
}

// A style of 9 lies outside 1..6, so writing it back unchanged keeps 9 on the form instead of
// forcing it into range; a value inside the range, 3, is stored.
TEST_F(SettingsFixture, ConnectionStyleOutsideItsRangeStaysAsItWas) {
  form.ConnectionStyle = 9;
  TSettingsValues v = SettingsOf(form, units);
  ASSERT_EQ(ApplySettings(form, units, v), std::nullopt);
  EXPECT_EQ(form.ConnectionStyle, 9);
  v.ConnectionStyle = 3;
  ASSERT_EQ(ApplySettings(form, units, v), std::nullopt);
  EXPECT_EQ(form.ConnectionStyle, 3);
}

// Append selects the new last entry and keeps duplicates. Deleting entry 1 of three leaves the
// selection on entry 0. Deleting from an empty list changes nothing and leaves the selection at
// -1.
TEST(FolderList, DropsDeletionsAndTheDeleteButtons) {
  TFolderList list;
  EXPECT_FALSE(list.CanDelete());
  list.Append("/a");
  EXPECT_EQ(list.Selected, 0);
  list.Append("/b");
  list.Append("/a");  // duplicates are taken
  EXPECT_EQ(list.Items, (std::vector<std::string>{"/a", "/b", "/a"}));
  EXPECT_EQ(list.Selected, 2);
  list.Selected = 1;
  list.DeleteSelected();
  EXPECT_EQ(list.Items, (std::vector<std::string>{"/a", "/a"}));
  EXPECT_EQ(list.Selected, 0);
  EXPECT_TRUE(list.CanDelete());
  list.Clear();
  EXPECT_FALSE(list.CanDelete());
  list.DeleteSelected();  // nothing to delete: nothing happens
  EXPECT_EQ(list.Selected, -1);
  // The shortcut key follows the caption in parentheses, and the caption's "&" stays as it is.
  EXPECT_EQ(ShortcutLine("&Start", "F9"), "&Start (F9)");
}

}  // namespace
}  // namespace velix::shell::test
