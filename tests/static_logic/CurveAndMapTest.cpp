// The user curve and the characteristic map against scipy's interpolators, their edge cases,
// and the map file: round trip, cell texts kept, optional range lines and refused files.
#include <cmath>
#include <filesystem>
#include <fstream>

#include "blocks/static_logic/Kennfeld.h"
#include "blocks/static_logic/KennfeldFile.h"
#include "blocks/static_logic/UserCurve.h"
#include "tests/static_logic/StaticFixture.h"

namespace velix::blocks::test {
namespace {

void ExpectClose(long double got, long double want, const std::string& what) {
  // The tolerance is relative above |want| = 1 and absolute below it. For example, want = 1000
  // allows 1e-9.
  const double tol = 1e-12 * std::max(1.0, std::fabs(static_cast<double>(want)));
  EXPECT_NEAR(static_cast<double>(got), static_cast<double>(want), tol) << what;
}

TEST(UserCurveTable, ValueHeldValueAndSlopeMatchScipy) {
  // The file holds records, each with a header "C n q", then n lines of points "x y", then q lines
  // of "x linear held slope". The same curve is reused, so only the first PointCount of the
  // 1-based entries count.
  const auto lines = TableLines("user_curve.txt");
  ASSERT_FALSE(lines.empty());
  TMainForm form;
  TUserCurve curve(&form);
  size_t at = 0;
  int curves = 0;
  while (at < lines.size()) {
    const auto head = Words(lines[at++]);
    ASSERT_EQ(head[0], "C");
    curve.PointCount = std::stoi(head[1]);
    const int queries = std::stoi(head[2]);
    for (int i = 1; i <= curve.PointCount; ++i) {
      const auto w = Words(lines[at++]);
      curve.XValues[i] = Real(w[0]);
      curve.YValues[i] = Real(w[1]);
    }
    for (int q = 0; q < queries; ++q) {
      const auto w = Words(lines[at++]);
      const long double x = Real(w[0]);
      long double y = 0;
      // OutputKind 1 with Interpolation 1 gives the linear value, and Interpolation 0 gives the
      // held value, which must match exactly. OutputKind 0 gives the slope.
      curve.OutputKind = 1;
      curve.Interpolation = 1;
      ASSERT_TRUE(curve.Evaluate(x, y));
      ExpectClose(y, Real(w[1]), "linear at " + w[0]);
      curve.Interpolation = 0;
      curve.Evaluate(x, y);
      EXPECT_EQ(y, Real(w[2])) << "held at " << w[0];
      curve.OutputKind = 0;
      curve.Evaluate(x, y);
      ExpectClose(y, Real(w[3]), "slope at " + w[0]);
    }
    ++curves;
  }
  EXPECT_EQ(curves, 5);
}

TEST_F(StaticTest, UserCurveWorkedCases) {
  TUserCurve c(&form_);
  c.PointCount = 3;
  c.XValues[1] = 0, c.XValues[2] = 1, c.XValues[3] = 3;
  c.YValues[1] = 0, c.YValues[2] = 2, c.YValues[3] = 4;
  // The points are (0,0), (1,2) and (3,4). Linear extrapolation uses the outer segments: -1 gives
  // -2, and 5 gives 4 + 2·1 = 6. The held value takes the y of the point at or below x, and the
  // first y below the range. The slope at 1 when held is 1, which is the segment from 1 to 3.
  struct { uint8_t kind, interp; long double x, y; } cases[] = {
      {1, 1, -1, -2}, {1, 1, 0.5L, 1}, {1, 1, 1, 2}, {1, 1, 2, 3}, {1, 1, 5, 6},
      {1, 0, 0.5L, 0}, {1, 0, 1, 2}, {1, 0, 2.9L, 2}, {1, 0, 3, 4}, {1, 0, -1, 0},
      {0, 1, 0.5L, 2}, {0, 0, 1, 1}, {0, 1, -1, 2}, {0, 1, 5, 1}};
  for (auto k : cases) {
    c.OutputKind = k.kind;
    c.Interpolation = k.interp;
    long double y = 0;
    ASSERT_TRUE(c.Evaluate(k.x, y));
    EXPECT_EQ(y, k.y) << int(k.kind) << int(k.interp) << " x=" << static_cast<double>(k.x);
  }
  // Interpolation 2 is refused. A curve with untouched defaults gives 1 at 0.3.
  c.Interpolation = 2;
  c.OutputKind = 1;
  long double y = 42;
  EXPECT_FALSE(c.Evaluate(1, y));
  TUserCurve fresh(&form_);
  fresh.Evaluate(0.3L, y);
  EXPECT_EQ(y, 1.0L);
}

TEST_F(StaticTest, UserCurveWithoutAscendingXRefusesTheRun) {
  TUserCurve c(&form_);
  c.BlockName = "KL";
  c.PointCount = 3;
  c.XValues[3] = 1;  // equal to its neighbour
  // X values that do not strictly ascend refuse the run with one box starting "KL: ". Making them
  // ascend with XValues[3] = 2 lets the run go ahead.
  EXPECT_FALSE(c.CanSimulate());
  ASSERT_EQ(ui_.Boxes().size(), 1u);
  EXPECT_EQ(ui_.Boxes()[0].Text.rfind("KL: ", 0), 0u);
  c.XValues[3] = 2;
  EXPECT_TRUE(c.CanSimulate());
}

TEST(MapTable, BilinearAndStaircaseMatchScipy) {
  // Each record has a header "M nx ny xMin xMax yMin yMax points", then nx·ny cells with x varying
  // fastest in each row j, then point lines "x y bilinear staircase". There are seven maps.
  const auto lines = TableLines("map.txt");
  ASSERT_FALSE(lines.empty());
  TMainForm form;
  auto map = std::make_unique<TKennfeld>(&form);
  size_t at = 0;
  int maps = 0;
  while (at < lines.size()) {
    const auto h = Words(lines[at++]);
    ASSERT_EQ(h[0], "M");
    map->nx = std::stoi(h[1]);
    map->ny = std::stoi(h[2]);
    map->xMin = Real(h[3]), map->xMax = Real(h[4]), map->yMin = Real(h[5]), map->yMax = Real(h[6]);
    const int points = std::stoi(h[7]);
    for (int j = 1; j <= map->ny; ++j)
      for (int i = 1; i <= map->nx; ++i) map->Z(i, j) = Real(lines[at++]);
    // Value is called only after InitSimulation, which runs once the grid and ranges are filled.
    map->InitSimulation();
    for (int p = 0; p < points; ++p) {
      const auto w = Words(lines[at++]);
      const long double x = Real(w[0]), y = Real(w[1]);
      map->interpolate = 1;
      const long double lin = map->Value(x, y);
      const long double want = Real(w[2]);
      // The bilinear value allows a relative 1e-9, looser than the curve's 1e-12. The staircase
      // value must match exactly.
      EXPECT_NEAR(static_cast<double>(lin), static_cast<double>(want),
                  1e-9 * std::max(1.0, std::fabs(static_cast<double>(want))))
          << maps << ": " << w[0] << " " << w[1];
      map->interpolate = 0;
      EXPECT_EQ(map->Value(x, y), Real(w[3])) << maps << ": " << w[0] << " " << w[1];
    }
    ++maps;
  }
  EXPECT_EQ(maps, 7);
}

TEST_F(StaticTest, MapEdgesOutsideFlagAndSaturatedIndexes) {
  auto* m = new TKennfeld(&form_);
  m->nx = 3, m->ny = 2;
  m->Z(1, 1) = 1, m->Z(2, 1) = 2, m->Z(3, 1) = 4;
  m->Z(1, 2) = 10, m->Z(2, 2) = 20, m->Z(3, 2) = 40;
  auto* sx = Feed(m, 1, {1});
  auto* sy = Feed(m, 2, {-1});
  (void)sx, (void)sy;
  Add(form_, m);
  form_.LogicHigh = 24;
  auto z = Outputs(m, 0);
  EXPECT_EQ(z[0], 4.0L);  // exactly on xMax: the last grid values, inside
  // A point on the edge is not outside, so output 2 reads 0.
  EXPECT_EQ(Outputs(m, 0, 2)[0], 0.0L);
  m->InitSimulation();
  EXPECT_EQ(m->Value(-2, -1), 0.0L);  // extrapolated from the first cell: 1 - (2 - 1)
  EXPECT_EQ(m->Outside(-2, -1), true);
  m->interpolate = 0;
  // The staircase clamps to the grid. (-2,-1) gives Z(1,1) = 1. Large values of x and y give the
  // corners 40 and 10. A NaN x with y = -1 lands on the last column, giving 4.
  EXPECT_EQ(m->Value(-2, -1), 1.0L);
  EXPECT_EQ(m->Value(1e30L, 1e30L), 40.0L);
  EXPECT_EQ(m->Value(-1e30L, 1e30L), 10.0L);
  EXPECT_EQ(m->Value(std::nanl(""), -1), 4.0L);
  // The examples show the index staying within 1 to n: -0.5 gives 1, 2.9999 gives 3, and 1e300
  // gives 5.
  EXPECT_EQ(MapIndex(-0.5L, 5), 1);
  EXPECT_EQ(MapIndex(2.9999L, 5), 3);
  EXPECT_EQ(MapIndex(1e300L, 5), 5);
}

TEST_F(StaticTest, MapWithAnEmptyRangeRefusesTheRunAndAReversedOneRuns) {
  TKennfeld m(&form_);
  m.BlockName = "KF";
  m.xMax = m.xMin;
  // An empty x range refuses the run with one box starting "KF: ". Reversed ranges run and give
  // finite values without adding a box.
  EXPECT_FALSE(m.CanSimulate());
  ASSERT_EQ(ui_.Boxes().size(), 1u);
  EXPECT_EQ(ui_.Boxes()[0].Text.rfind("KF: ", 0), 0u);
  for (const bool reverseX : {true, false}) {
    TKennfeld r(&form_);
    if (reverseX) r.xMin = 1, r.xMax = -1;
    else r.yMin = 1, r.yMax = -1;
    EXPECT_TRUE(r.CanSimulate());
    r.InitSimulation();
    EXPECT_TRUE(std::isfinite(r.Value(0.5L, 0.5L)));
  }
  EXPECT_EQ(ui_.Boxes().size(), 1u);
}

class MapFileTest : public StaticTest {
 protected:
  void TearDown() override {
    std::filesystem::remove_all(Dir());
    StaticTest::TearDown();
  }
  static std::filesystem::path Dir() {
    // The directory is named after the process id, so test processes running at once do not share
    // files. TearDown removes it before the base teardown.
    return std::filesystem::temp_directory_path() / ("velix_fwm_" + std::to_string(::getpid()));
  }
  std::string Path(const std::string& name) {
    std::filesystem::create_directories(Dir());
    return (Dir() / name).string();
  }
  // The file is read in binary so that the CRLF line ends stay as written.
  static std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

TEST_F(MapFileTest, WrittenCellTextsReadBackAsTheGrid) {
  TProjectInfo info;
  info.SetLine(1, "Kennfeld Prüfung");
  std::string error;
  const std::string path = Path("grid.fwm");
  // The callback supplies each cell's text. Cell (2,1) is "2.50", kept exactly as written, and the
  // others are i·10 + j.
  ASSERT_TRUE(WriteKennfeldFile(path, info, 3, 2,
                                [](int i, int j) { return i == 2 && j == 1 ? std::string("2.50") : std::to_string(i * 10 + j); },
                                -1, 1, 0, 4, error))
      << error;
  const std::string bytes = Bytes(path);
  // The info line is written after "! " with ü as the single byte 0xFC. The literal is split after
  // \xFC because otherwise the hex escape would swallow the hex digit 'f'.
  EXPECT_EQ(bytes.rfind("! Kennfeld Pr\xFC" "fung\r\n", 0), 0u);
  // The counts are followed by the cells, with i running fastest in each row j. The range lines
  // use 15 decimal places and a four-digit exponent.
  EXPECT_NE(bytes.find("3 2\r\n11\r\n2.50\r\n31\r\n12\r\n22\r\n32\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("-1.00000000000000E+0000  1.00000000000000E+0000\r\n"), std::string::npos);
  TKennfeldFileContents c;
  ASSERT_TRUE(ReadKennfeldFile(path, c, error)) << error;
  EXPECT_EQ(c.nx, 3);
  EXPECT_EQ(c.ny, 2);
  EXPECT_EQ(c.At(2, 1), 2.5L);
  EXPECT_EQ(c.At(3, 2), 32.0L);
  EXPECT_TRUE(c.HasXRange && c.HasYRange);
  EXPECT_EQ(c.yMax, 4.0L);
  EXPECT_EQ(c.Info.Line(1), "Kennfeld Prüfung");
}

TEST_F(MapFileTest, RangeLinesAreOptionalAndBadFilesAreRefused) {
  // Every text starts with eight "!" lines before the count line.
  const std::string head = "! a\r\n! b\r\n! c\r\n! d\r\n! e\r\n! f\r\n! g\r\n! h\r\n";
  TKennfeldFileContents c;
  std::string error;
  ASSERT_TRUE(ReadKennfeldBytes(head + "2 2\r\n1\r\n2\r\n3\r\n4\r\n", c, error)) << error;
  EXPECT_FALSE(c.HasXRange);
  // A numeric range line followed by the non-numeric "x y" gives an x range only, here with xMax
  // 5.
  ASSERT_TRUE(ReadKennfeldBytes(head + "2 2\r\n1\r\n2\r\n3\r\n4\r\n0 5\r\nx y\r\n", c, error));
  EXPECT_TRUE(c.HasXRange);
  EXPECT_FALSE(c.HasYRange);
  EXPECT_EQ(c.xMax, 5.0L);
  // Each of these is refused and sets error. The cases are: nx below 2, ny above 100, a
  // non-numeric cell, a missing cell, empty text, a count line with one number, a negative count
  // and a count that overflows.
  const char* bad[] = {"1 2\r\n1\r\n2\r\n", "2 101\r\n", "2 2\r\n1\r\n2\r\nx\r\n4\r\n",
                       "2 2\r\n1\r\n2\r\n3\r\n", "", "2\r\n", "-5 3\r\n", "99999999999 2\r\n"};
  for (const char* b : bad) {
    error.clear();
    EXPECT_FALSE(ReadKennfeldBytes(head + b, c, error)) << b;
    EXPECT_FALSE(error.empty());
  }
}

TEST_F(MapFileTest, CutAndCorruptedFilesAreRefusedOrReadWithinTheirBounds) {
  TProjectInfo info;
  std::string error;
  const std::string path = Path("whole.fwm");
  ASSERT_TRUE(WriteKennfeldFile(path, info, 3, 4, [](int i, int j) { return std::to_string(i - j); }, -1, 1, -2, 2,
                                error));
  const std::string bytes = Bytes(path);
  auto check = [&](const std::string& text) {
    TKennfeldFileContents c;
    std::string why;
    if (!ReadKennfeldBytes(text, c, why)) {
      EXPECT_FALSE(why.empty());
      return;
    }
    ASSERT_TRUE(c.nx >= 2 && c.nx <= 100 && c.ny >= 2 && c.ny <= 100);
    ASSERT_EQ(c.Values.size(), static_cast<size_t>(c.nx * c.ny));
  };
  // Every prefix of the file, and every single byte replaced by each of six characters, must be
  // either refused with a reason or read with both sizes in 2 to 100 and exactly nx·ny values.
  for (size_t n = 0; n <= bytes.size(); ++n) check(bytes.substr(0, n));
  for (size_t i = 0; i < bytes.size(); ++i)
    for (char ch : {'9', '-', 'x', '\n', ' ', '!'}) {
      std::string s = bytes;
      s[i] = ch;
      check(s);
    }
}

}  // namespace
}  // namespace velix::blocks::test
