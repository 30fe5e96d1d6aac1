// The curve editor's paging and files, and the map dialog's grid, files and preview.
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "blocks/static_logic/Kennfeld.h"
#include "blocks/static_logic/UserCurve.h"
#include "blocks/static_logic/ui/KennfeldDialog.h"
#include "blocks/static_logic/ui/UserCurveDialog.h"
#include "foundation/DataFileDialogs.h"
#include "foundation/ui/NumberEdits.h"
#include "model/ui/DialogControls.h"
#include "tests/sources_dynamic/ui/DialogFixture.h"

namespace velix::ui::test {
namespace {

// File dialogs that answer with a fixed name.
class TFixedDialogs : public TDataFileDialogs {
 public:
  // Returned as the chosen file name from both the open and the save call.
  std::string Name;
  // When true, both calls report a cancel, although the name is still written into fileName.
  bool Cancel = false;
  bool ExecuteSave(std::string& fileName, const std::string&) override {
    fileName = Name;
    return !Cancel;
  }
  bool ExecuteOpen(std::string& fileName, const std::string&) override {
    fileName = Name;
    return !Cancel;
  }
  bool EditProjectInfo(TProjectInfo& info) override {
    info.SetLine(1, "Kennfeld aus dem Dialog");
    return true;
  }
};

// The process id keeps parallel test processes from writing into each other's directory.
std::filesystem::path TempDir() {
  return std::filesystem::temp_directory_path() / ("velix_editors_" + std::to_string(::getpid()));
}

// The directory is created on every call, so any test may ask for a path first.
std::string TempPath(const std::string& name) {
  std::filesystem::create_directories(TempDir());
  return (TempDir() / name).string();
}

// Removes the files the editors wrote when the program ends.
const struct TTempCleanup {
  // A static object's destructor runs at program exit, so the whole directory goes after the last
  // test.
  ~TTempCleanup() { std::filesystem::remove_all(TempDir()); }
} kTempCleanup;

// Trims the edit text because number edits may pad their text with spaces.
std::string Text(QLineEdit* e) { return e->text().trimmed().toStdString(); }

class CurveEditorTest : public DialogTest {
 protected:
  blocks::TUserCurve block_{&form_};
};

// With nine points and a page of eight rows, the scroll bar is enabled. Scrolling to 2 shows
// points 2..9, so row 7 holds point 9 with y 90.
TEST_F(CurveEditorTest, PagingShowsEightRowsFromTheScrollPosition) {
  block_.PointCount = 9;
  for (int k = 1; k <= 9; ++k) block_.XValues[k] = k, block_.YValues[k] = 10 * k;
  TUserCurveDialog d(nullptr, block_);
  EXPECT_TRUE(d.ScrollBar1->isEnabled());
  d.ScrollBar1->setValue(2);
  EXPECT_EQ(d.TopRow, 2);
  EXPECT_EQ(d.RowLabels[0]->text().toStdString(), "2:");
  EXPECT_EQ(Text(d.xEdits[0]), "2");
  EXPECT_EQ(Text(d.yEdits[7]), "90");
  EXPECT_TRUE(d.xEdits[7]->isEnabled());
  // An edit on the page is kept when the page moves on.
  d.yEdits[0]->setText("-4");
  // Leaving page 2 stores row 0's "-4" as point 2. Page 5 covers points 5..12, so row 5 is point
  // 10, which is disabled and shows 0.
  d.ScrollBar1->setValue(5);
  EXPECT_EQ(d.YValues[2], -4.0L);
  EXPECT_FALSE(d.xEdits[5]->isEnabled());  // point 10 does not exist
  EXPECT_EQ(Text(d.xEdits[5]), "0");
  // Page 1 puts point 2 in row 1, where the stored edit reappears.
  d.ScrollBar1->setValue(1);
  EXPECT_EQ(Text(d.yEdits[1]), "-4");
}

// The block starts with two points, so one page fits and the scroll bar and row 2 are disabled.
TEST_F(CurveEditorTest, RaisingTheCountGivesNewPointsZeroAndOkRefusesThemUntilEdited) {
  TUserCurveDialog d(nullptr, block_);
  EXPECT_FALSE(d.ScrollBar1->isEnabled());
  EXPECT_FALSE(d.xEdits[2]->isEnabled());
  // Raising the count to 4 enables row 3 and gives points 3 and 4 the x value 0.
  d.UpDown1->SetPosition(4);
  EXPECT_TRUE(d.xEdits[3]->isEnabled());
  EXPECT_EQ(d.XValues[3], 0.0L);
  EXPECT_EQ(d.XValues[4], 0.0L);
  // OK is refused with exactly one message box while the new points keep x 0, and the block still
  // has two points.
  d.OKBtn->click();
  ASSERT_EQ(ui_.Boxes().size(), 1u);
  EXPECT_EQ(ui_.Boxes()[0].Text, LoadResString(1111));
  EXPECT_EQ(ui_.Boxes()[0].Caption, LoadResString(1007));
  EXPECT_EQ(block_.PointCount, 2);
  // With x values 2 and 3 the same OK is accepted, and point 4 keeps its y of 0.
  d.xEdits[2]->setText("2");
  d.xEdits[3]->setText("3");
  d.OKBtn->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(block_.PointCount, 4);
  EXPECT_EQ(block_.XValues[4], 3.0L);
  EXPECT_EQ(block_.YValues[4], 0.0L);
}

TEST_F(CurveEditorTest, SlopeOutputDisablesTheInterpolationButtons) {
  TUserCurveDialog d(nullptr, block_);
  EXPECT_TRUE(d.RB1->isEnabled());
  // Choosing RB4 disables RB1 and RB2, and choosing RB3 enables them again.
  d.RB4->click();
  EXPECT_FALSE(d.RB1->isEnabled());
  EXPECT_FALSE(d.RB2->isEnabled());
  d.RB3->click();
  EXPECT_TRUE(d.RB2->isEnabled());
}

TEST_F(CurveEditorTest, SavedCurveLoadsBackInSinglePrecisionAndShortFilesAreRefused) {
  TFixedDialogs files;
  files.Name = TempPath("curve.xy");
  block_.PointCount = 12;
  for (int k = 1; k <= 12; ++k) block_.XValues[k] = k * 0.1L, block_.YValues[k] = 1.0L / k;
  {
    TUserCurveDialog d(nullptr, block_, &files);
    // Button2 saves to the name the file dialogs give, and no message box may appear.
    d.Button2->click();
    ASSERT_TRUE(ui_.Boxes().empty()) << LastBox();
  }
  blocks::TUserCurve other(&form_);
  TUserCurveDialog d(nullptr, other, &files);
  // Button1 loads the file into a dialog on a second, empty curve.
  d.Button1->click();
  ASSERT_TRUE(ui_.Boxes().empty()) << LastBox();
  EXPECT_EQ(d.PointCount, 12);
  EXPECT_TRUE(d.ScrollBar1->isEnabled());
  for (int k = 1; k <= 12; ++k) {
    // Each loaded x equals the original rounded to float. 0.1 * k cannot be stored exactly, so
    // this checks the single-precision path.
    EXPECT_EQ(d.XValues[k], static_cast<long double>(static_cast<float>(k * 0.1L)));
    // The relative error stays under 6e-8, just above float's half-ulp of 2^-24 ≈ 5.96e-8.
    EXPECT_NEAR(static_cast<double>(d.XValues[k] - k * 0.1L), 0, 6e-8 * k * 0.1);
  }
  // One pair only: refused, the working copy stays.
  {
    std::ofstream out(files.Name, std::ios::binary);
    // The file has eight "!" header lines and then a single pair. One point is too few, so the
    // load is refused.
    out << "! a\r\n! b\r\n! c\r\n! d\r\n! e\r\n! f\r\n! g\r\n! h\r\n1 2\r\n";
  }
  d.Button1->click();
  EXPECT_EQ(ui_.Boxes().size(), 1u);
  EXPECT_EQ(d.PointCount, 12);
}

// The file holds single-precision numbers: a point beyond their range ends the save with the
// overflow message before a name is asked for, and no file is written.
TEST_F(CurveEditorTest, PointBeyondTheSingleRangeIsNotSaved) {
  const struct {
    long double x2, y2;
    bool saved;
  } cases[] = {{1e40L, 1, false}, {1, -1e40L, false}, {3e38L, -3e38L, true}};
  int n = 0;
  for (const auto& c : cases) {
    TFixedDialogs files;
    files.Name = TempPath("range" + std::to_string(++n) + ".xy");
    // Only points 1 and 2 are set, matching the block's default of two points.
    block_.XValues[1] = 0, block_.YValues[1] = 0;
    block_.XValues[2] = c.x2, block_.YValues[2] = c.y2;
    // ui_ keeps boxes across cases, so each case compares against the count it started from.
    const size_t boxes = ui_.Boxes().size();
    TUserCurveDialog d(nullptr, block_, &files);
    d.Button2->click();
    EXPECT_EQ(std::filesystem::exists(files.Name), c.saved) << n;
    if (c.saved) {
      EXPECT_EQ(ui_.Boxes().size(), boxes) << LastBox();
    } else {
      EXPECT_EQ(ui_.Boxes().size(), boxes + 1) << n;
      EXPECT_EQ(LastBox(), "Gleitkommaüberlauf") << n;
    }
  }
}

// The reader holds a point in single precision: a file with a number beyond that range (or
// "INF", "NAN") is refused with the line of that number, and the working copy stays.
TEST_F(CurveEditorTest, PointBeyondTheSingleRangeIsNotLoaded) {
  // 1e39 and -3.5e38 lie outside ±3.40e38. INF and NAN are refused as well.
  const char* const points[] = {"2 1e39", "-3.5e38 0", "INF 0", "0 NAN"};
  int n = 0;
  for (const char* point : points) {
    TFixedDialogs files;
    files.Name = TempPath("beyond" + std::to_string(++n) + ".xy");
    {
      std::ofstream out(files.Name, std::ios::binary);
      out << "! a\r\n! b\r\n! c\r\n! d\r\n! e\r\n! f\r\n! g\r\n! h\r\n0 0\r\n1 1\r\n" << point << "\r\n";
    }
    block_.PointCount = 2;
    block_.XValues[1] = 5, block_.YValues[1] = 6;
    block_.XValues[2] = 7, block_.YValues[2] = 8;
    const size_t boxes = ui_.Boxes().size();
    TUserCurveDialog d(nullptr, block_, &files);
    d.Button1->click();
    ASSERT_EQ(ui_.Boxes().size(), boxes + 1) << point;
    EXPECT_EQ(LastBox(), "E/A-Fehler: ungültige Zahl in Zeile 11 der Datei \"" + files.Name + "\"") << point;
    EXPECT_EQ(d.PointCount, 2) << point;
    EXPECT_EQ(d.XValues[1], 5.0L) << point;
    // Row 1 shows point 2, whose y of 8 stays from the block, so the failed load wrote nothing
    // into the edits.
    EXPECT_EQ(Text(d.yEdits[1]), "8") << point;
  }
}

class MapDialogTest : public DialogTest {
 protected:
  blocks::TKennfeld block_{&form_};
};

// The grid has rows x = 1..nx and columns y = 1..ny, with row and column 0 as headers. There are
// 101 rows: one header plus up to 100 x values.
TEST_F(MapDialogTest, OnlyActiveCellsCanBeEdited) {
  block_.nx = 3;
  block_.ny = 2;
  TKennfeldDialog d(nullptr, block_);
  EXPECT_EQ(d.StringGrid->rowCount(), 101);
  EXPECT_EQ(d.StringGrid->item(0, 0)->text().toStdString(), "v x  y >");
  // Cell (3,2) lies inside nx = 3 and ny = 2, so it is editable. Row 4 lies past nx and row 0 is a
  // header, so both are read-only.
  d.StringGrid->setCurrentCell(3, 2);
  EXPECT_NE(d.StringGrid->editTriggers(), QAbstractItemView::NoEditTriggers);
  d.StringGrid->setCurrentCell(4, 2);
  EXPECT_EQ(d.StringGrid->editTriggers(), QAbstractItemView::NoEditTriggers);
  d.StringGrid->setCurrentCell(0, 1);
  EXPECT_EQ(d.StringGrid->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(MapDialogTest, BadCellBecomesCurrentAndThePreviewShowsACross) {
  TKennfeldDialog d(nullptr, block_);
  // "1,5" uses a comma, which the cell parser does not take as a number.
  d.StringGrid->item(2, 1)->setText("1,5");
  // CheckInput(false) reports the bad cell without any message box.
  EXPECT_FALSE(d.CheckInput(false));
  EXPECT_TRUE(ui_.Boxes().empty());
  const QImage img = d.PaintBox->Render();
  // The mask drops the alpha byte, and a red centre pixel is the cross drawn for invalid data.
  EXPECT_EQ(img.pixel(img.width() / 2, img.height() / 2) & 0xFFFFFF, 0xFF0000u);
  // On OK the same check shows message 1616 and makes the bad cell current.
  d.OKBtn->click();
  EXPECT_EQ(d.StringGrid->currentRow(), 2);
  EXPECT_EQ(d.StringGrid->currentColumn(), 1);
  EXPECT_EQ(LastBox(), LoadResString(1616));
}

TEST_F(MapDialogTest, SavedFileReadsWithNumpyAndLoadsIntoTheGrid) {
  block_.nx = 4;
  block_.ny = 3;
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 3; ++j) block_.Z(i, j) = i * 0.5L - j;
  TFixedDialogs files;
  files.Name = TempPath("map.fwm");
  {
    TKennfeldDialog d(nullptr, block_, &files);
    // Surrounding spaces are trimmed, so " 1e2 " is saved as 100.
    d.StringGrid->item(2, 3)->setText(" 1e2 ");
    d.Button2->click();
    ASSERT_TRUE(ui_.Boxes().empty()) << LastBox();
  }
  const std::string command = "/usr/bin/python3 " + std::string(VELIX_SOURCE_DIR) + "/tools/read_fwm.py '" +
                              files.Name + "' 2>/dev/null";
  // The check with Python runs only when the script can be started and exits with 0. Without
  // Python, only the reload below is tested.
  if (FILE* p = popen(command.c_str(), "r")) {
    std::string out;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    if (pclose(p) == 0) {
      EXPECT_EQ(out,
                "4 3\n-0.5 -1.5 -2.5\n0 -1 100\n0.5 -0.5 -1.5\n1 0 -1\n-1 1\n-1 1\n");
    }
  }
  blocks::TKennfeld other(&form_);
  TKennfeldDialog d(nullptr, other, &files);
  d.Button1->click();
  ASSERT_TRUE(ui_.Boxes().empty()) << LastBox();
  // Loading sets both counters from the file's counts 4 and 3.
  EXPECT_EQ(d.UpDown1->Position(), 4);
  EXPECT_EQ(d.UpDown2->Position(), 3);
  EXPECT_EQ(d.StringGrid->item(2, 3)->text().toStdString(), "100");
  // Only OK copies the grid into the second block.
  d.OKBtn->click();
  EXPECT_EQ(other.Z(2, 3), 100.0L);
  EXPECT_EQ(other.Z(4, 1), 1.0L);
}

// The grid is emptied once a file is chosen; a load that breaks off shows its message and keeps
// what it read before: the counts, once read, and the values up to the failing one.
TEST_F(MapDialogTest, LoadThatBreaksOffKeepsTheEmptiedGridWithWhatItReadBefore) {
  const std::string head = "! a\r\n! b\r\n! c\r\n! d\r\n! e\r\n! f\r\n! g\r\n! h\r\n";
  const struct {
    const char* name;
    // An empty text means no file is written, for the "no such file" case.
    std::string text;  // empty: no such file
    int nx, ny;        // the counters afterwards
    std::vector<std::pair<std::pair<int, int>, const char*>> cells;  // (row i, column j): text
  } cases[] = {
      {"value breaks off", head + "2 3\r\n1\r\n2.5\r\nx\r\n4\r\n5\r\n6\r\n", 2, 3,
       {{{1, 1}, "1"}, {{2, 1}, "2.5"}, {{1, 2}, ""}, {{2, 2}, ""}, {{3, 1}, ""}, {{3, 2}, ""}}},
      {"values end early", head + "3 2\r\n1\r\n2\r\n3\r\n4\r\n", 3, 2,
       {{{1, 1}, "1"}, {{3, 1}, "3"}, {{1, 2}, "4"}, {{2, 2}, ""}, {{3, 2}, ""}}},
      {"counts unreadable", head + "a b\r\n1\r\n", 3, 2, {{{1, 1}, ""}, {{3, 2}, ""}}},
      {"counts outside 2..100", head + "101 2\r\n", 3, 2, {{{1, 1}, ""}, {{2, 1}, ""}}},
      {"no such file", "", 3, 2, {{{1, 1}, ""}, {{3, 2}, ""}}},
  };
  block_.nx = 3;
  block_.ny = 2;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 2; ++j) block_.Z(i, j) = 10 * i + j;
  int n = 0;
  for (const auto& c : cases) {
    TFixedDialogs files;
    files.Name = TempPath("broken" + std::to_string(++n) + ".fwm");
    // The temporary stream is flushed and closed at the end of this statement, before the dialog
    // reads the file.
    if (!c.text.empty()) std::ofstream(files.Name, std::ios::binary) << c.text;
    const size_t boxes = ui_.Boxes().size();
    TKennfeldDialog d(nullptr, block_, &files);
    d.Button1->click();
    EXPECT_EQ(ui_.Boxes().size(), boxes + 1) << c.name;
    EXPECT_EQ(d.UpDown1->Position(), c.nx) << c.name;
    EXPECT_EQ(d.UpDown2->Position(), c.ny) << c.name;
    for (const auto& [at, text] : c.cells) {
      // An emptied cell may have no item, and a null item counts as empty text.
      const QTableWidgetItem* item = d.StringGrid->item(at.first, at.second);
      EXPECT_EQ(item ? item->text().toStdString() : std::string(), text)
          << c.name << " cell " << at.first << "," << at.second;
    }
    // The block itself changes only on OK.
    EXPECT_EQ(block_.Z(1, 1), 11.0L) << c.name;
  }
}

}  // namespace
}  // namespace velix::ui::test
