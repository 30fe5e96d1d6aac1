// The file input against numpy.interp and a held-value reference on a fixture with head lines,
// German and record number forms and malformed lines (tools/make_fileinput_table.py), and the
// edge cases of short or odd files.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <regex>

#include "SourcesFixture.h"
#include "blocks/sources_dynamic/FileInput.h"
#include "foundation/DataFiles.h"
#include "foundation/NumberLists.h"

using namespace velix;
using namespace velix::blocks;
using namespace velix::blocks::test;

namespace {

const std::string kFixture = std::string(VELIX_TEST_DATA) + "/sources/fileinput_fixture.sim";

// A data file in a folder of its own, removed with the object.
class TTempFile {
 public:
  explicit TTempFile(const std::string& bytes) {
    dir_ = std::filesystem::temp_directory_path() /
           ("velix_fileinput_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
    std::filesystem::create_directories(dir_);
    path_ = (dir_ / "data.sim").string();
    std::ofstream(path_, std::ios::binary) << bytes;
  }
  ~TTempFile() { std::filesystem::remove_all(dir_); }
  const std::string& Path() const { return path_; }

 private:
  static inline int counter_ = 0;
  std::filesystem::path dir_;
  std::string path_;
};

// The outputs of a block reading `file` at the given times (the first after InitSimulation).
std::vector<long double> Play(TSourceForm& f, TFileInput* b, const std::vector<long double>& times) {
  std::vector<long double> out;
  if (!b->CanSimulate()) return out;
  b->InitSimulation();
  for (long double t : times) {
    b->Simulate(t, 0);
    out.push_back(b->Outputs[1]);
  }
  b->AfterSimulation();
  (void)f;
  return out;
}

std::string Head() {
  std::string h;
  for (int i = 0; i < 8; ++i) h += "! \r\n";
  return h;
}

}  // namespace

TEST(FileInput, HoldAndLinearMatchTheReferenceOnFineAndCoarseSteps) {
  const auto rows = ReadTable("fileinput_expected.csv");
  ASSERT_FALSE(rows.empty());
  for (uint8_t mode : {TFileInput::kHold, TFileInput::kLinear}) {
    for (const char* grid : {"fine", "coarse"}) {
      TSourceForm f;
      auto* b = f.Add<TFileInput>();
      b->FileName = kFixture;
      b->Interpolation = mode;
      std::vector<long double> times, expected;
      for (const auto& r : rows) {
        if (r[0] != grid) continue;
        times.push_back(Num(r[1]));
        expected.push_back(Num(r[mode == TFileInput::kHold ? 2 : 3]));
      }
      const auto out = Play(f, b, times);
      ASSERT_EQ(out.size(), times.size()) << grid;
      for (size_t i = 0; i < out.size(); ++i)
        EXPECT_NEAR(out[i], expected[i], 1e-13L) << grid << " mode " << int(mode) << " t = " << times[i];
    }
  }
}

// Lines without a time and a value read as (0, 0) without a message, during the run and at its
// end: the fixture's empty and malformed lines, a line of text, one with "nan" in it, and
// several empty lines at the file's end.
TEST(FileInput, EmptyAndMalformedLinesReadAsZeroWithoutAMessage) {
  std::ifstream in(std::string(VELIX_TEST_DATA) + "/sources/fileinput_expected.csv");
  std::string header;
  std::getline(in, header);  // "# skipped 11 13 16 18"
  std::vector<int> expected;
  std::stringstream ss(header.substr(std::string("# skipped ").size()));
  for (int n; ss >> n;) expected.push_back(n);
  ASSERT_FALSE(expected.empty());

  TSourceForm f;
  auto* b = f.Add<TFileInput>();
  b->FileName = kFixture;
  ASSERT_TRUE(b->CanSimulate());
  b->InitSimulation();
  b->Simulate(1e9L, 0);  // past the last line: every line has been read
  EXPECT_EQ(b->DataFile.SkippedLines(), expected);
  b->AfterSimulation();
  EXPECT_TRUE(f.Ui.Boxes().empty());

  struct Case {
    std::string body;
    size_t skipped;  // lines read as (0, 0)
  };
  const Case cases[] = {
      {"0 0\r\n1 10\r\n2 20\r\nfalsch\r\n", 1},
      {"0 1\r\n1 2\r\n\r\n\r\n", 2},
      {"0 1\r\n1 2x\r\n2 nan\r\n3 4\r\n", 2},
  };
  for (const Case& c : cases) {
    TTempFile file(Head() + c.body);
    TSourceForm g;
    auto* in2 = g.Add<TFileInput>();
    in2->BlockName = "Quelle";
    in2->FileName = file.Path();
    in2->Interpolation = TFileInput::kHold;
    ASSERT_TRUE(in2->CanSimulate()) << c.body;
    in2->InitSimulation();
    for (long double t : {1.0L, 2.0L, 1e9L}) in2->Simulate(t, 0);
    EXPECT_EQ(in2->DataFile.SkippedCount(), c.skipped) << c.body;
    in2->AfterSimulation();
    EXPECT_TRUE(g.Ui.Boxes().empty()) << c.body;
  }
}

// The file is read as the run advances: lines another program appends while the run has not
// reached the file's end are played; once the end has been met, the run holds the last line.
TEST(FileInput, ReadsTheFileAsTheRunAdvances) {
  TTempFile file(Head() + "0 0\r\n1 10\r\n");
  auto append = [&](const char* lines) { std::ofstream(file.Path(), std::ios::binary | std::ios::app) << lines; };
  TSourceForm f;
  auto* b = f.Add<TFileInput>();
  b->FileName = file.Path();
  b->Interpolation = TFileInput::kHold;
  ASSERT_TRUE(b->CanSimulate());
  b->InitSimulation();
  struct Step {
    long double t;
    const char* appended;  // before the step
    long double expected;
  };
  const Step steps[] = {
      {0.5L, "", 0},
      {1.5L, "2 20\r\n", 10},  // the new line is the next pair
      {3.5L, "3 30\r\n", 30},  // read on to the end
      {4.5L, "4 40\r\n", 30},  // the end stays the end
  };
  for (const Step& s : steps) {
    append(s.appended);
    b->Simulate(s.t, 1);
    EXPECT_EQ(b->Outputs[1], s.expected) << "t = " << s.t;
  }
  b->AfterSimulation();
  EXPECT_FALSE(b->DataFile.IsOpen());
}

TEST(FileInput, LinesInEveryNumberFormReadAlike) {
  struct Case {
    const char* line;
    bool ok;
    long double t, y;
  };
  const Case cases[] = {
      {"0.5 1.25", true, 0.5L, 1.25L},
      {"0,5;1,25", true, 0.5L, 1.25L},
      {"0.5\t1.25", true, 0.5L, 1.25L},
      {"  0.5     1.25  ", true, 0.5L, 1.25L},
      {" 5.00000000000000E-0001  1.25000000000000E+0000", true, 0.5L, 1.25L},
      {"-1e3 -2", true, -1000, -2},
      {"", false, 0, 0},
      {"   ", false, 0, 0},
      {"0.5", false, 0, 0},
      {"0.5 x", false, 0, 0},
      {"t 1", false, 0, 0},
      {"1 2 3", false, 0, 0},
  };
  for (const Case& c : cases) {
    TDataSample s{7, 7};
    EXPECT_EQ(ParseDataLine(c.line, s), c.ok) << c.line;
    if (c.ok) {
      EXPECT_EQ(s.Time, c.t) << c.line;
      EXPECT_EQ(s.Value, c.y) << c.line;
    } else {
      EXPECT_EQ(s.Time, 7) << c.line;  // untouched
    }
  }
}

TEST(FileInput, ReadsBackEveryValueTheTimeSeriesWriterWrites) {
  // Overflowed and undefined samples are written as "INF", "-INF" and "NAN"; reading them as
  // (0, 0) would change the recording each time it is played and saved again.
  constexpr float kInf = std::numeric_limits<float>::infinity();
  constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<std::pair<float, float>> written = {
      {0.5f, -12.25f}, {kInf, 1}, {2, -kInf}, {kNan, 3}, {4, kNan}, {-kInf, kInf}};
  TSingleList times, values;
  for (const auto& [t, y] : written) {
    times.AddValue(t);
    values.AddValue(y);
  }
  TTempFile file("");
  WriteSimFile(file.Path(), times, values, TProjectInfo());
  TDataFileStream stream;
  ASSERT_TRUE(stream.Open(file.Path()));
  auto same = [](long double read, float expected) {
    return std::isnan(expected) ? std::isnan(read) : read == static_cast<long double>(expected);
  };
  for (const auto& [t, y] : written) {
    TDataSample s;
    ASSERT_TRUE(stream.Next(s));
    EXPECT_TRUE(same(s.Time, t) && same(s.Value, y)) << t << " " << y << " read as " << s.Time << " " << s.Value;
  }
  EXPECT_EQ(stream.SkippedCount(), 0u);
  TDataSample s;
  EXPECT_FALSE(stream.Next(s));
}

TEST(FileInput, ThreeLineFileWithEveryHeadFormAndLineEnd) {
  // 0 0 / 1 10 / 2 20: linear 5, 15, 30 at 0.5, 1.5, 3; hold 0, 10, 20; hold at t = 1 gives 10.
  const std::string heads[] = {
      Head(),
      "[Version]\r\n268\r\n" + Head(),
      "[Version]\r\n268\r\n[File Access]\r\n1\r\nabc\r\n" + Head(),
      "",  // no head at all
  };
  const std::string bodies[] = {"0 0\r\n1 10\r\n2 20\r\n", "0 0\n1 10\n2 20", "0 0\r1 10\r2 20\r"};
  for (const std::string& body : bodies) {
    for (std::string head : heads) {
      if (body.find('\n') == std::string::npos) head = std::regex_replace(head, std::regex("\r\n"), "\r");
      TTempFile file(head + body);
      for (uint8_t mode : {TFileInput::kLinear, TFileInput::kHold}) {
        TSourceForm f;
        auto* b = f.Add<TFileInput>();
        b->FileName = file.Path();
        b->Interpolation = mode;
        const auto out = Play(f, b, {0.5L, 1, 1.5L, 3});
        const std::vector<long double> expected =
            mode == TFileInput::kLinear ? std::vector<long double>{5, 10, 15, 30}
                                        : std::vector<long double>{0, 10, 10, 20};
        EXPECT_EQ(out, expected) << head << body;
        EXPECT_TRUE(f.Ui.Boxes().empty()) << head << body;
      }
    }
  }
}

TEST(FileInput, ShortAndOddFilesGiveFiniteOutputs) {
  struct Case {
    const char* body;
    std::vector<long double> hold, linear;  // at t = 0, 1, 2, 3
  };
  const Case cases[] = {
      // One line: the second pair reads as (0, 0) and the end is reached at once.
      {"1 5\r\n", {0, 0, 0, 0}, {0, 0, 0, 0}},
      // No data line at all.
      {"", {0, 0, 0, 0}, {0, 0, 0, 0}},
      // Equal times: the later line's value instead of a division by zero.
      {"0 1\r\n1 2\r\n1 4\r\n2 6\r\n", {1, 4, 6, 6}, {1, 4, 6, 8}},
      // A trailing empty line is a (0, 0) pair: after it the output is 0.
      {"0 1\r\n2 3\r\n\r\n", {1, 1, 0, 0}, {1, 2, 0, 0}},
      // A line that is no pair reads as (0, 0) where it stands.
      {"0 1\r\nfalsch\r\n2 3\r\n", {0, 0, 3, 3}, {0, 1.5L, 3, 4.5L}},
  };
  for (const Case& c : cases) {
    TTempFile file(Head() + c.body);
    for (uint8_t mode : {TFileInput::kHold, TFileInput::kLinear}) {
      TSourceForm f;
      auto* b = f.Add<TFileInput>();
      b->FileName = file.Path();
      b->Interpolation = mode;
      const auto out = Play(f, b, {0, 1, 2, 3});
      EXPECT_EQ(out, mode == TFileInput::kHold ? c.hold : c.linear) << c.body << " mode " << int(mode);
    }
  }
}

TEST(FileInput, MissingFileOrWildcardIsRefusedWithMessage1224) {
  for (const char* name : {"*.SIM", "/nonexistent/velix/none.sim"}) {
    TSourceForm f;
    auto* b = f.Add<TFileInput>();
    b->BlockName = "Messung";
    b->FileName = name;
    EXPECT_FALSE(b->CanSimulate()) << name;
    ASSERT_EQ(f.Ui.Boxes().size(), 1u);
    EXPECT_EQ(f.Ui.Boxes()[0].Text, Txt(1224) + "Messung");
    EXPECT_EQ(f.Ui.Boxes()[0].Caption, Txt(1116));
    EXPECT_EQ(f.Ui.Boxes()[0].Flags, MB_OK | MB_ICONERROR);
  }
}

TEST(FileInput, StoredNamesResolveWithoutRegardToCaseAndStayAsWritten) {
  TTempFile file(Head() + "0 3\r\n1 4\r\n");
  std::string upper = file.Path();
  upper.replace(upper.size() - 8, 8, "DATA.SIM");
  TSourceForm f;
  auto* b = f.Add<TFileInput>();
  b->FileName = upper;
  EXPECT_TRUE(b->CanSimulate());
  EXPECT_EQ(b->FileName, upper);
  EXPECT_EQ(b->ResolvedFileName(), file.Path());
}

// The block looks for its file as every stored name is looked for: the name as written
// (relative names from the current folder, "\" read as a separator, a drive letter dropped,
// case ignored where the exact name is missing), then by its file part in each search folder;
// a file found there makes the block's name that folder with the name's own file part.
TEST(FileInput, StoredNamesAreFoundFromTheCurrentFolderAndTheSearchFolders) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("velix_fileinput_paths_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "work" / "Messungen");
  fs::create_directories(root / "lib");
  const std::string body = Head() + "0 1\r\n1 3\r\n";
  std::ofstream(root / "work" / "data.sim", std::ios::binary) << body;
  std::ofstream(root / "work" / "Messungen" / "Lauf.sim", std::ios::binary) << body;
  std::ofstream(root / "lib" / "Kennlinie.SIM", std::ios::binary) << body;
  std::string windowsRoot = "C:" + root.string();
  for (char& c : windowsRoot)
    if (c == '/') c = '\\';

  struct Case {
    std::string stored;
    fs::path expected;  // empty: refused
    std::string kept;  // the block's name afterwards when the file lies in a search folder:
                       // the folder and the name's own file part; empty: the name as stored
  };
  const Case cases[] = {
      {"data.sim", root / "work" / "data.sim", ""},
      {"DATA.SIM", root / "work" / "data.sim", ""},
      {".\\Messungen\\lauf.SIM", root / "work" / "Messungen" / "Lauf.sim", ""},
      {(root / "work" / "data.sim").string(), root / "work" / "data.sim", ""},
      {windowsRoot + "\\WORK\\Data.Sim", root / "work" / "data.sim", ""},
      {"D:\\Anlage\\Kennlinie.sim", root / "lib" / "Kennlinie.SIM",  // only its file part exists
       (root / "lib" / "Kennlinie.sim").string()},
      {"kennlinie.sim", root / "lib" / "Kennlinie.SIM", (root / "lib" / "kennlinie.sim").string()},
      {"fehlt.sim", {}, ""},
      {"*.SIM", {}, ""},
  };
  const fs::path before = fs::current_path();
  fs::current_path(root / "work");
  for (const Case& c : cases) {
    TSourceForm f;
    f.Form.SearchPaths = {(root / "leer").string(), (root / "lib").string() + "/"};
    auto* b = f.Add<TFileInput>();
    b->BlockName = "Messung";
    b->FileName = c.stored;
    const auto out = Play(f, b, {0.5L});
    if (!c.kept.empty()) {
      EXPECT_EQ(b->FileName, c.kept) << c.stored;
    } else {
      EXPECT_EQ(b->FileName, c.stored);  // a name that stands for its file stays as written
    }
    if (c.expected.empty()) {
      EXPECT_TRUE(out.empty()) << c.stored;
      ASSERT_EQ(f.Ui.Boxes().size(), 1u) << c.stored;
      EXPECT_EQ(f.Ui.Boxes()[0].Text, Txt(1224) + "Messung");
      continue;
    }
    EXPECT_EQ(out, std::vector<long double>{2}) << c.stored;
    std::error_code ec;
    EXPECT_TRUE(fs::equivalent(b->ResolvedFileName(), c.expected, ec)) << c.stored << " -> " << b->ResolvedFileName();
    EXPECT_TRUE(f.Ui.Boxes().empty()) << c.stored;
  }
  fs::current_path(before);
  fs::remove_all(root);
}
