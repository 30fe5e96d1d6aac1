// The table-file input against tables made by tools/make_table_input_fixtures.py and what
// Python's csv module and scipy's linear interpolation make of them; the head and wiring
// checks; the search and random bytes.
#include <random>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "DataBlockFixture.h"
#include "blocks/static_logic/TabFileInput.h"
#include "platform/rtl/Cp1252.h"
#include "tests/support/SocketFolder.h"

using namespace velix;
using namespace velix::blocks;
using namespace velix::blocks::test;

namespace {

// One fixture table: its name (files table_input/<Name>.txt and .ref) and the head settings to
// read it; FirstLine and TimeColumn count from 1.
struct TableCase {
  const char* Name;
  int32_t SepMode;
  char SepChar;
  int32_t FirstLine, TimeColumn;
};

const TableCase kTables[] = {
    {"semicolon_commas", TTabFileInput::kSemicolon, ':', 2, 1},
    {"tab_points", TTabFileInput::kTab, ':', 1, 1},
    {"colon_runs", TTabFileInput::kOwnChar, ':', 3, 2},
    {"times_of_day", TTabFileInput::kSemicolon, ':', 1, 1},
    {"dated_midnight", TTabFileInput::kTab, ':', 1, 1},
    {"backwards", TTabFileInput::kSemicolon, ':', 1, 1},
    {"short_row", TTabFileInput::kSemicolon, ':', 1, 1},
    {"one_row", TTabFileInput::kSemicolon, ':', 1, 1},
    {"wide", TTabFileInput::kSemicolon, ':', 1, 1},
};

class TableFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    UseNumberedDataTexts();
    form.Ui = &ui;
    // A fixed day number makes times of day in the tables map to the same moments as in the
    // reference files.
    form.CurrentDayNumber = [] { return 46021; };  // 30 December 2025, as the fixtures assume
  }
  // Only sets up the block's head; the table is read later by ReadTable or CanSimulate.
  TTabFileInput* Block(const std::string& file, int32_t mode, char sep, int32_t first, int32_t column) {
    auto* b = Add(form, new TTabFileInput(&form));
    b->BlockName = "Tabelle";
    b->FileName = file;
    b->SepMode = mode;
    b->SepChar = sep;
    b->FirstLine = first;
    b->TimeColumn = column;
    return b;
  }
  TMainForm form;
  TScriptedUiServices ui;
};

}  // namespace

// The first reference line holds the row count of the time column in word 1 and the output count
// in word 3; each later line holds a time and the expected outputs 1, 2, ... at that time.
TEST_F(TableFixture, OutputsFollowTheReferenceInterpolation) {
  for (const TableCase& c : kTables) {
    SCOPED_TRACE(c.Name);
    const std::string file = DataPath(std::string("table_input/") + c.Name + ".txt");
    TTabFileInput* b = Block(file, c.SepMode, c.SepChar, c.FirstLine, c.TimeColumn);
    ASSERT_TRUE(b->CanSimulate());
    ASSERT_TRUE(b->ReadTable());
    const auto ref = RefLines(std::string("table_input/") + c.Name + ".ref");
    ASSERT_GE(ref.size(), 2u);
    // GetColumn counts from 0, TimeColumn from 1.
    EXPECT_EQ(b->Columns.GetColumn(c.TimeColumn - 1).Count(), std::stoi(ref[0][1]));
    EXPECT_EQ(b->NumOutputs, std::stoi(ref[0][3]));
    for (size_t l = 1; l < ref.size(); ++l) {
      const long double t = Real(ref[l][0]);
      b->Simulate(t, 0.1L);
      for (size_t k = 1; k < ref[l].size(); ++k) {
        const long double expected = Real(ref[l][k]);
        // Relative tolerance with a floor of 1: an expected 200 allows 2e-13, an expected 0.5
        // allows 1e-15.
        EXPECT_NEAR(b->Outputs[k], expected, 1e-15L * std::max(1.0L, std::fabs(expected)))
            << "T = " << ref[l][0] << ", output " << k;
      }
    }
    EXPECT_TRUE(ui.Boxes().empty());
    EXPECT_EQ(b->FileName, file) << "the stored name is never rewritten";
  }
}

// Rows (1, 10) and (1, 20) share time 1 and the later row wins: 0.5 lies on 0 to 10 and gives 5,
// 1.5 lies on 20 to 40 and gives 30, and -1 extends the first segment's slope of 10 to -10.
TEST_F(TableFixture, EqualTimesTakeTheLaterRowAndAZeroSegmentHoldsItsFirstRow) {
  velix::test::TempDir dir;
  const std::string file = dir.Write("gleich.txt", "0;0\r\n1;10\r\n1;20\r\n2;40\r\n2;60\r\n");
  TTabFileInput* b = Block(file, TTabFileInput::kSemicolon, ':', 1, 1);
  ASSERT_TRUE(b->ReadTable());
  const struct {
    long double T, y;
  } cases[] = {{0.5L, 5}, {1, 20}, {1.5L, 30}, {2, 60}, {-1, -10},
               // Beyond the end the last segment has no length: its first row's value.
               {2.5L, 40}};
  for (const auto& c : cases) {
    b->Simulate(c.T, 0.1L);
    EXPECT_EQ(b->Outputs[1], c.y) << "T = " << static_cast<double>(c.T);
  }
}

// A single row: at and before its time it is the output; after it the step would take the
// segment ending at that row, which has no first row, and leaves the outputs as they were.
TEST_F(TableFixture, SingleRowHoldsUpToItsTimeAndLeavesTheOutputAfterIt) {
  velix::test::TempDir dir;
  TTabFileInput* b = Block(dir.Write("eine.txt", "0.5;7\r\n"), TTabFileInput::kSemicolon, ':', 1, 1);
  ASSERT_TRUE(b->ReadTable());
  const struct {
    long double T, y;
  } cases[] = {{0.2L, 7}, {0.5L, 7}, {1, -3}, {40, -3}};
  for (const auto& c : cases) {
    b->Outputs[1] = -3;
    b->Simulate(c.T, 0.1L);
    EXPECT_EQ(b->Outputs[1], c.y) << "T = " << static_cast<double>(c.T);
  }
}

// The expected row is the last index whose time is at or below x, found by a plain scan: 7.0 gives
// row 7, the last of the three 7s, and 6.99 gives row 4.
TEST_F(TableFixture, FindRowGivesTheLastRowAtOrBelow) {
  TDoubleList column;
  const double times[] = {0, 1, 1, 2, 3.5, 7, 7, 7, 9, 12};
  for (int i = 0; i < 10; ++i) column.SetValue(i, times[i]);
  for (double x : {0.5, 1.0, 1.5, 2.0, 3.0, 3.5, 6.99, 7.0, 8.0, 9.0, 11.0, 12.0}) {
    int32_t expected = 0;
    for (int i = 0; i < 10; ++i)
      if (times[i] <= x) expected = i;
    EXPECT_EQ(column.FindRow(x), expected) << x;
  }
  TDoubleList gaps;
  gaps.SetValue(3, 5.0);  // rows 0..2 appended as zeros
  EXPECT_EQ(gaps.Count(), 4);
  EXPECT_EQ(gaps.GetValue(1), 0.0);
}

// The file has two fields and two lines, so time columns outside 1 to 2 (the 32-bit extremes
// included) and a first data line of 5 are refused; each case uses a fresh form so exactly one box
// is counted.
TEST_F(TableFixture, HeadAndWiringFailuresShowTheirMessages) {
  velix::test::TempDir dir;
  const std::string two = dir.Write("zwei.txt", "0;1\r\n1;2\r\n");
  struct {
    const char* What;
    int32_t First, Column;
    int WiredOutput;
    const char* Box;
  } cases[] = {
      {"time column beyond the fields", 1, 3, 0, "#1007"},
      {"time column 0", 1, 0, 0, "#1007"},
      {"negative time column", 1, -1, 0, "#1007"},
      {"smallest 32-bit time column", 1, INT32_MIN, 0, "#1007"},
      {"largest 32-bit time column", 1, INT32_MAX, 0, "#1007"},
      {"fewer lines than the first data line", 5, 1, 0, "#1007"},
      {"output 2 wired, one data column", 1, 1, 2, "#1420"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TMainForm f;
    TScriptedUiServices u;
    f.Ui = &u;
    auto* b = Add(f, new TTabFileInput(&f));
    b->FileName = two, b->SepMode = TTabFileInput::kSemicolon, b->FirstLine = c.First, b->TimeColumn = c.Column;
    b->NumOutputs = 3;
    auto* probe = Add(f, new TProbe(&f));
    // Wiring output 2 while the file gives only one data column is refused with its own text.
    if (c.WiredOutput) Wire(f, b, c.WiredOutput, probe, 1);
    EXPECT_FALSE(b->ReadTable());
    ASSERT_EQ(u.Boxes().size(), 1u);
    EXPECT_EQ(u.Boxes()[0].Text, c.Box);
    EXPECT_EQ(b->NumOutputs, 3) << "the output count stays";
  }
}

// A name that is found but cannot be read (here a folder) is reported by the general error box
// at OK, the entered parameters staying, and refuses the run.
TEST_F(TableFixture, FoundButUnreadableFileIsReportedOnce) {
  // A socket is there and no folder, so it is found, but it cannot be opened for reading (a
  // folder of the name is no file at all: it counts as missing). A socket's path is short, so it
  // lies in a short folder of its own.
  velix::test::TSocketFolder dir;
  const std::string folder = dir / "socket.txt";
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  ASSERT_LT(folder.size(), sizeof addr.sun_path);
  std::strncpy(addr.sun_path, folder.c_str(), sizeof addr.sun_path - 1);
  // Binding creates the socket entry at the path, so the name is found but cannot be opened as a
  // file.
  ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
  // Closes the socket when the test leaves, also after a failed assertion below.
  struct TClose {
    int fd;
    ~TClose() { close(fd); }
  } closeSocket{fd};
  TTabFileInput* b = Block(folder, TTabFileInput::kSemicolon, ':', 1, 1);
  EXPECT_FALSE(b->ReadTable());
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].Text, "E/A-Fehler: Datei \"" + folder + "\" kann nicht gelesen werden");
  EXPECT_EQ(ui.Boxes()[0].Caption, "RT-VELIX");
  // Only the icon bits of the box flags are compared.
  EXPECT_EQ(ui.Boxes()[0].Flags & MB_ICONMASK, MB_ICONERROR);
  EXPECT_EQ(b->FileName, folder);
  // At run start the same name refuses the run.
  EXPECT_FALSE(b->CanSimulate());
  ASSERT_EQ(ui.Boxes().size(), 2u);
  // The run refusal puts the block name straight after the text, with no separator.
  EXPECT_EQ(ui.Boxes()[1].Text, "#1224Tabelle");
}

TEST_F(TableFixture, MissingFileRefusesTheRunWithTheBlockName) {
  // Wildcard names, a missing name and an empty name are all refused at run start with one box.
  for (const std::string name : {"*.txt", "gibt-es-nicht.txt", "", "a?.txt"}) {
    TMainForm f;
    TScriptedUiServices u;
    f.Ui = &u;
    auto* b = Add(f, new TTabFileInput(&f));
    b->BlockName = "Tab";
    b->FileName = name;
    EXPECT_FALSE(b->CanSimulate()) << name;
    ASSERT_EQ(u.Boxes().size(), 1u);
    EXPECT_EQ(u.Boxes()[0].Text, "#1224Tab");
    EXPECT_EQ(u.Boxes()[0].Caption, "#1116");
  }
}

TEST_F(TableFixture, NameIsFoundInTheSearchFoldersAndRunsThrough) {
  velix::test::TempDir dir;
  dir.Write("werte/Rampe.txt", "0\t0\r\n10\t5\r\n");
  form.SearchPaths = {dir / "werte"};
  // The stored name points to a folder that does not exist; only the search folder holds
  // Rampe.txt, and the resolved name points there.
  TTabFileInput* b = Block("C:\\Irgendwo\\Rampe.txt", TTabFileInput::kTab, ':', 1, 1);
  auto* probe = Add(form, new TProbe(&form));
  SetRun(form, 0.5L, 8, 0);
  ASSERT_TRUE(b->CanSimulate());
  EXPECT_EQ(b->ResolvedFileName(), dir / "werte/Rampe.txt");
  Wire(form, b, 1, probe, 1);
  ASSERT_TRUE(RunSystem(form, ui));
  ASSERT_EQ((*probe)[1].size(), 9u);
  // The ramp rises from 0 to 5 over 10 s, so at steps of 0.5 step k reads 0.5 * 0.5k = 0.25k; the
  // probe holds run start plus 8 steps.
  for (int k = 0; k <= 8; ++k) EXPECT_EQ((*probe)[1][k], 0.25L * k) << k;
  EXPECT_EQ(b->FileName, "C:\\Irgendwo\\Rampe.txt");
}

TEST_F(TableFixture, RandomBytesNeverBreakTheReader) {
  // A fixed seed makes every failing table come back the same on each run.
  std::mt19937 random(20251230);
  const char alphabet[] = "0123456789,.;:\t -+eE#\r\n1310aZ";
  for (int n = 0; n < 300; ++n) {
    std::vector<std::string> lines(1 + random() % 12);
    for (auto& line : lines)
      for (size_t k = random() % 40; k > 0; --k)
        line += (random() % 8 == 0) ? static_cast<char>(random() % 256) : alphabet[random() % (sizeof alphabet - 1)];
    TTableLayout layout;
    layout.Separator = std::string(1, ";\t:"[n % 3]);
    layout.FirstLine = 1 + static_cast<int32_t>(random() % 3);
    layout.TimeColumn = 1 + static_cast<int32_t>(random() % 3);
    TListDoubleList columns;
    // Tables the reader refuses are skipped; the string views stay valid because `lines` outlives
    // the call.
    if (!ReadTable(std::vector<std::string_view>(lines.begin(), lines.end()), layout, columns)) continue;
    const TDoubleList& t = columns.GetColumn(layout.TimeColumn - 1);
    // Any table that is read must have a non-decreasing time column.
    for (int32_t r = 1; r < t.Count(); ++r) EXPECT_GE(t.GetValue(r), t.GetValue(r - 1));
  }
}

// Times are counted in milliseconds from day 0: "08:00:30" on day 46021 gives 46021 * 86400000 + 8
// * 3600000 + 30 * 1000; dated forms bring their own day, undated ones take the given day.
TEST(TableMoments, FormsOfDatesAndTimes) {
  const struct {
    const char* Text;
    bool Ok;
    int64_t Ms;
  } cases[] = {
      {"00:00", true, 46021LL * 86400000},
      {"08:00:30", true, 46021LL * 86400000 + 28830000},
      {"08:00:30.5", true, 46021LL * 86400000 + 28830500},
      {"31.12.2025 23:59:59.123", true, 46022LL * 86400000 + 86399123},
      {"2026-01-01 00:01", true, 46023LL * 86400000 + 60000},
      {"24:00", false, 0},
      {"31.02.2025 10:00", false, 0},
      {"10", false, 0},
      {"10:5x", false, 0},
      {"", false, 0},
  };
  for (const auto& c : cases) {
    int64_t ms = -1;
    EXPECT_EQ(ParseTableMoment(c.Text, 46021, ms), c.Ok) << c.Text;
    if (c.Ok) {
      EXPECT_EQ(ms, c.Ms) << c.Text;
    }
  }
  double v = 0;
  // A comma is read as the decimal point, and the trailing text still gives 1.5.
  EXPECT_TRUE(ParseTableNumber("1,5#13#10", v));
  EXPECT_EQ(v, 1.5);
  EXPECT_FALSE(ParseTableNumber("x", v));
}

TEST_F(TableFixture, OwnSeparatorOutsideAsciiReadsAndStaysOneByteInTheRecord) {
  velix::test::TempDir dir;
  // The table writes the separator as the single byte 0xA7; rows (0, 1) and (2, 5) interpolate to
  // 3 at time 1.
  const std::string file = dir.Write("paragraf.txt", "0\xA7" "1\r\n2\xA7" "5\r\n");  // "§" in Windows-1252
  TTabFileInput* b = Block(file, TTabFileInput::kOwnChar, '\xA7', 1, 1);
  ASSERT_TRUE(b->ReadTable());
  b->Simulate(1, 0.1L);
  EXPECT_EQ(b->Outputs[1], 3);
  const std::string record = RecordOf(*b);
  EXPECT_NE(record.find("\r\n\xA7\r\n"), std::string::npos);
  TTabFileInput copy(&form);
  // A record read back and written again must match the original from the file name on.
  ReadRecord(copy, record);
  EXPECT_EQ(copy.SepChar, '\xA7');
  const std::string own = RecordOf(copy);
  // The file name stands in the record as Windows-1252 text.
  const std::string name = rtl::Utf8ToCp1252(file);
  ASSERT_NE(record.find(name), std::string::npos);
  EXPECT_EQ(own.substr(own.find(name)), record.substr(record.find(name))) << "the block's own lines";
}

TEST(TableText, LineEndsOfEveryKind) {
  velix::test::TempDir dir;
  TTableText table;
  // CR LF, a lone CR and a lone LF each end a line; "d\r\r\n" gives "d" and an empty line, the
  // last line needs no end, and the byte 0xE4 becomes its two-byte UTF-8 form.
  ASSERT_TRUE(LoadTableText(dir.Write("enden.txt", "a\r\nb\rc\nd\r\r\ne\xE4"), table));
  EXPECT_EQ(table.Lines, (std::vector<std::string_view>{"a", "b", "c", "d", "", "e\xC3\xA4"}));
  // Each of 3000 bare CRs ends one empty line.
  ASSERT_TRUE(LoadTableText(dir.Write("cr.txt", std::string(3000, '\r')), table));
  EXPECT_EQ(table.Lines.size(), 3000u);
  EXPECT_FALSE(LoadTableText(dir / "fehlt.txt", table));
}

// With the time column alone the output count drops from 2 to 0, the column still holds 3 rows,
// and simulating shows no box.
TEST_F(TableFixture, TableOfTimesAloneHasNoOutputs) {
  velix::test::TempDir dir;
  TTabFileInput* b = Block(dir.Write("zeiten.txt", "0\r\n1\r\n2\r\n"), TTabFileInput::kTab, ':', 1, 1);
  b->NumOutputs = 2;
  ASSERT_TRUE(b->ReadTable());
  EXPECT_EQ(b->NumOutputs, 0);
  EXPECT_EQ(b->Columns.GetColumn(0).Count(), 3);
  b->Simulate(1.5L, 0.1L);
  EXPECT_TRUE(ui.Boxes().empty());
}
