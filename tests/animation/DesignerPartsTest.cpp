// The designer's smaller parts: the palette table, the move buttons' auto-repeat, the desktop
// settings, the I/O window's data and the library browser's thumbnails.
#include "DesignerFixture.h"

#include "animation/designer/DesktopSettings.h"
#include "animation/designer/HelpPages.h"
#include "animation/designer/IOTable.h"
#include "animation/designer/MoveRepeat.h"
#include "animation/designer/Thumbnail.h"

#include <filesystem>
#include <map>
#include <set>

namespace velix::anx::test {
namespace {

namespace fs = std::filesystem;

TEST(PaletteTableTest, HoldsEveryTagOnceOnItsPage) {
  const auto& entries = PaletteEntries();
  ASSERT_EQ(entries.size(), 104u);
  std::set<int> tags;
  std::map<int, int> perPage;
  for (const TPaletteEntry& e : entries) {
    tags.insert(e.Tag);
    ++perPage[e.Page];
    if (e.Tag < kFirstAnimationTag)
      EXPECT_TRUE(IsElementKeyword(e.Element)) << e.Element;
    else
      EXPECT_EQ(e.Page, 5);
  }
  EXPECT_EQ(tags.size(), 104u);
  EXPECT_EQ(*tags.begin(), 0);
  EXPECT_EQ(*tags.rbegin(), 120);
  for (int t = 0; t <= 82; ++t) EXPECT_TRUE(tags.count(t)) << t;
  // The per-page counts add up to 15 + 24 + 18 + 21 + 5 + 21 = 104, so every entry sits on one of
  // pages 0 to 5.
  EXPECT_EQ((std::map<int, int>{{0, 15}, {1, 24}, {2, 18}, {3, 21}, {4, 5}, {5, 21}}), perPage);
  // Every element keyword has exactly one button.
  std::set<std::string_view> keywords;
  for (const TPaletteEntry& e : entries)
    if (e.Tag < kFirstAnimationTag) keywords.insert(e.Element);
  // Each name collected here has already passed IsElementKeyword, so a set as large as
  // kElementKeywordCount means every element keyword has a button.
  EXPECT_EQ(keywords.size(), kElementKeywordCount);
}

// PaletteEntry looks a tag up in the table; tag 83, just past the dense range 0 to 82, has no
// entry and gives null. Tag order does not follow page order (tag 70 is on page 4), and page 5
// entries name animation classes rather than element keywords.
TEST(PaletteTableTest, EntriesAsTheButtonsShowThem) {
  struct Case {
    int Tag, Page;
    const char* Hint;
    const char* Element;
  };
  const Case cases[] = {
      {0, 0, "Linie (Länge, Winkel)", "LINE"},
      {9, 0, "Windows-Metafile", "WMF"},
      {38, 1, "Bitmap-Sequenz (Animiertes Bitmap)", "BMPSEQ"},
      {66, 1, "Skala (horizontal)", "HSCALE"},
      {68, 2, "YTPLOT-Auswertedialog", "YTANALYZE"},
      {71, 3, "Heizung", "HEATING"},
      {81, 3, "5/2-Wegeventil", "5/2-VALVE"},
      {70, 4, "Bitmap-Sequenz-Generierung", "BMPSEQGENERATOR"},
      {108, 5, "'Achtung!'-Symbol", "TAttentionAnimation"},
      {109, 5, "Blasen", "TBubblesAnimation"},
  };
  for (const Case& c : cases) {
    const TPaletteEntry* e = PaletteEntry(c.Tag);
    ASSERT_NE(e, nullptr) << c.Tag;
    EXPECT_EQ(e->Page, c.Page);
    EXPECT_EQ(e->Hint, c.Hint);
    EXPECT_EQ(e->Element, c.Element);
  }
  EXPECT_EQ(PaletteEntry(83), nullptr);
  EXPECT_EQ(PalettePageNames()[3], "Process");
}

// CreatePaletteElement gives an element exactly when PaletteEntryBuilt says the tag is built. A
// created element is never a placeholder, and for a non-animation tag it carries the entry's
// keyword; tag 99 creates nothing.
TEST(PaletteTableTest, ButtonsOfClassesNotBuiltCreateNothing) {
  TPicture picture;
  for (const TPaletteEntry& e : PaletteEntries()) {
    auto element = CreatePaletteElement(picture, e.Tag);
    EXPECT_EQ(element != nullptr, PaletteEntryBuilt(e.Tag)) << e.Tag;
    if (!element) continue;
    EXPECT_FALSE(IsPlaceholderElement(*element));
    if (e.Tag < kFirstAnimationTag) {
      EXPECT_EQ(element->Keyword, e.Element);
    }
  }
  EXPECT_TRUE(PaletteEntryBuilt(kRectTag));
  EXPECT_TRUE(PaletteEntryBuilt(kSeparatorTag));
  EXPECT_EQ(CreatePaletteElement(picture, 99), nullptr);
}

TEST(MoveRepeatTest, RepeatsAfter500Then400300200ThenEvery100) {
  TFakeClock clock(1000);  // milliseconds
  TMoveRepeat repeat(clock);
  repeat.Press(2);
  EXPECT_EQ(repeat.Tag(), 2);
  std::vector<int64_t> moves;
  // The clock is advanced and polled each millisecond. Poll returns how many moves fell due since
  // the last poll, so each move is recorded at the millisecond it became due.
  for (int64_t t = 1; t <= 1800; ++t) {
    clock.Advance(1);
    for (int n = repeat.Poll(); n > 0; --n) moves.push_back(t);
  }
  // Intervals after the press: 500, then +400 = 900, +300 = 1200, +200 = 1400, then steps of 100
  // up to 1800.
  EXPECT_EQ(moves, (std::vector<int64_t>{500, 900, 1200, 1400, 1500, 1600, 1700, 1800}));
  repeat.Release();
  clock.Advance(1000);
  EXPECT_EQ(repeat.Poll(), 0);
  repeat.Press(4);  // a new press starts again at 500
  clock.Advance(499);
  EXPECT_EQ(repeat.Poll(), 0);
  EXPECT_EQ(repeat.MsUntilDue(), 1);
  // After 499 ms the first move is 1 ms away. Another 401 ms reaches 900 ms after the press, so
  // both the 500 and 900 moves are due and one Poll reports 2.
  clock.Advance(401);  // a late poll catches up
  EXPECT_EQ(repeat.Poll(), 2);
}

class DesktopTest : public ::testing::Test {
 protected:
  // Each test uses a settings folder named by process id under the temp directory, and the
  // destructor removes it, so nothing stored carries over to the next test.
  DesktopTest() : Folder(fs::temp_directory_path() / ("anx-desk-" + std::to_string(::getpid()))) {}
  ~DesktopTest() override { fs::remove_all(Folder); }
  fs::path Folder;
};

TEST_F(DesktopTest, NothingStoredGivesTheDefaults) {
  TSettingsStore store(Folder.string());
  const TDesktopSettings d = LoadDesktop(store);
  EXPECT_EQ(d, TDesktopSettings{});
  // With an empty store, Stored reports that the dialog position was never set.
  EXPECT_FALSE(TDesktopSettings::Stored(d.LastLeftDlg));
  EXPECT_FALSE(d.IOWindowVisible());
  EXPECT_EQ(d.LastActiveElPage, 0);
  EXPECT_TRUE(d.Sound && d.Grid);
  EXPECT_FALSE(d.Locked);
}

TEST_F(DesktopTest, RoundTripThroughTheStore) {
  TDesktopSettings d;
  d.LastLeftDlg = 12;
  d.LastTopDlg = -3;
  d.LastWidthDlg = 640;
  d.LastHeightDlg = 480;
  d.LastLeftElForm = 700;
  d.LastTopElForm = 5;
  d.LastLeftIOForm = 900;
  d.LastTopIOForm = 6;
  d.LastHeightIOForm = 333;
  d.LastStateIOForm = 1;
  d.LastActiveElPage = 3;
  d.Locked = true;
  d.Sound = false;
  d.Grid = false;
  {
    TSettingsStore store(Folder.string());
    ASSERT_TRUE(SaveDesktop(store, d));
    EXPECT_EQ(store.ReadString("Software\\Tessor Engineering\\ANX\\Desktop", "LastActiveElPage"), "3");
  }
  // A fresh store on the same folder reads back what the first one wrote, not anything it still
  // held in memory.
  TSettingsStore again(Folder.string());
  const TDesktopSettings back = LoadDesktop(again);
  EXPECT_EQ(back, d);
  EXPECT_TRUE(back.IOWindowVisible());
}

TEST_F(DesignerFixture, IOWindowTakesTypedAndSteppedInputs) {
  AddProbes(1);  // o1 := 2 * i1
  TIOTable io(Picture, [this] {
    Core.Preview();
  });
  // Rows 1 to 50 list the inputs by number and rows from 51 list externals as E1 onwards, so row
  // 250 is E200. Column 1 holds values and column 2 holds outputs.
  EXPECT_EQ(io.Grid.Cell(0, 1), "1");
  EXPECT_EQ(io.Grid.Cell(0, 51), "E1");
  EXPECT_EQ(io.Grid.Cell(0, 250), "E200");
  EXPECT_EQ(io.Grid.Cell(2, 0), "Ausgang");
  io.Grid.SetCell(1, 1, "5");
  // KeyUp takes the typed text into Picture.Values, and ShowOutputs then shows 2 × 5 = 10.
  io.KeyUp();
  EXPECT_EQ(Picture.Values[kFirstInput], 5.0L);
  io.ShowOutputs();
  EXPECT_EQ(io.Grid.Cell(2, 1), "10");
  io.Grid.SetCell(1, 2, "2.5");
  ASSERT_TRUE(io.SelectCell(1, 2));
  // StepCurrent adds the step to the current cell's number: 2.5 + 10 = 12.5. The result goes both
  // to the cell and to the picture's value.
  io.StepCurrent(10);
  EXPECT_EQ(io.Grid.Cell(1, 2), "12.5");
  EXPECT_EQ(Picture.Values[kFirstInput + 1], 12.5L);
  io.Grid.SetCell(1, 51, "abc");  // no number: skipped, e1 kept
  Picture.Values[kFirstExternal] = 3;
  io.Grid.Row = 51;
  io.StepCurrent(1);
  EXPECT_EQ(io.Grid.Cell(1, 51), "abc");
  EXPECT_EQ(Picture.Values[kFirstExternal], 3.0L);
  EXPECT_FALSE(io.SelectCell(2, 1));  // the output column never becomes current
  EXPECT_FALSE(io.SelectCell(0, 1));
  EXPECT_EQ(io.Grid.Col, 1);
}

TEST(IOTableTest, SwitchWidensAndNarrowsBy320) {
  TPicture picture;
  TIOTable io(picture, nullptr);
  EXPECT_EQ(io.TrackingWidth(), 208);
  // Switch widens by 320: 208 + 320 = 528. Switching from 528 gives 208 again.
  const int wide = io.Switch(208);
  EXPECT_EQ(wide, 528);
  EXPECT_EQ(io.TrackingWidth(), 528);
  EXPECT_EQ(io.Switch(wide), 208);
  EXPECT_FALSE(io.Expanded());
}

// Values are shown in the run-time library's general real text.
TEST(IOTableTest, ValuesShowAsGeneralRealText) {
  TPicture picture;
  picture.Values[kFirstInput] = 0.1L + 0.2L;
  picture.Values[kFirstInput + 1] = 1e-5L;
  picture.Values[kFirstOutput] = 1e30L;
  TIOTable io(picture, nullptr);
  // 0.1 + 0.2 shows as "0.3". Exponents are written with a capital E and no plus sign or leading
  // zeros.
  EXPECT_EQ(io.Grid.Cell(1, 1), "0.3");
  EXPECT_EQ(io.Grid.Cell(1, 2), "1E-5");
  EXPECT_EQ(io.Grid.Cell(2, 1), "1E30");
}

TEST(ThumbnailTest, SmallBitmapsCentredLargeOnesStretched) {
  struct Case {
    int Size, W, H;
    TRect Place;
  };
  const Case cases[] = {
      {25, 10, 10, {7, 7, 17, 17}},  {25, 40, 20, {0, 0, 25, 25}}, {25, 25, 25, {0, 0, 25, 25}},
      {50, 10, 51, {0, 0, 50, 50}},  {100, 33, 8, {33, 46, 66, 54}},
  };
  for (const Case& c : cases) {
    const TRect r = ThumbnailPlace(c.Size, c.W, c.H);
    EXPECT_EQ(r.Left, c.Place.Left);
    EXPECT_EQ(r.Top, c.Place.Top);
    EXPECT_EQ(r.Right, c.Place.Right);
    EXPECT_EQ(r.Bottom, c.Place.Bottom);
  }
  // ThumbnailSize maps the size index 0, 1, 2 to 25, 50 and 100 pixels.
  EXPECT_EQ(ThumbnailSize(0), 25);
  EXPECT_EQ(ThumbnailSize(1), 50);
  EXPECT_EQ(ThumbnailSize(2), 100);
  EXPECT_EQ(ThumbnailCaption(12, 32, 32), "ID: 12 (32x32)");
}

}  // namespace
}  // namespace velix::anx::test

namespace velix::anx::test {
namespace {

TEST(HelpPagesTest, OnePagePerBuiltKeywordWithItsRowsAndDefaults) {
  const std::string rect = ElementHelpPage("RECT");
  EXPECT_NE(rect.find("<td>7</td><td>x</td><td>40</td>"), std::string::npos);
  EXPECT_NE(rect.find("<td>11</td><td>FillPattern (0=none)</td><td>0</td>"), std::string::npos);
  EXPECT_NE(rect.find("RECT - Rechteck"), std::string::npos);
  // The page file name is the keyword with '/' replaced by '_', so that a keyword like 3/2-VALVE
  // gives a plain file name.
  EXPECT_EQ(HelpPageFileName("3/2-VALVE"), "3_2-VALVE.html");
  const std::string contents = HelpContentsPage();
  EXPECT_NE(contents.find("<a href=\"RECT.html\">RECT</a> Rechteck"), std::string::npos);
  // For each element button, the page is empty exactly when the element is not built, and the
  // contents page links a file exactly when it is built.
  for (const TPaletteEntry& e : PaletteEntries()) {
    if (e.Tag >= kFirstAnimationTag) continue;
    const bool built = PaletteEntryBuilt(e.Tag);
    EXPECT_EQ(ElementHelpPage(e.Element).empty(), !built) << e.Element;
    EXPECT_EQ(contents.find("\"" + HelpPageFileName(e.Element) + "\"") != std::string::npos, built) << e.Element;
  }
}

}  // namespace
}  // namespace velix::anx::test
