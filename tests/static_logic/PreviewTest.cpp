// The map preview without a screen: projection, shading, the cells drawn back to front with
// grey undersides, the labelled box, and the red cross.
#include <algorithm>
#include <cstdio>
#include <optional>

#include "blocks/static_logic/KennfeldPreview.h"
#include "tests/platform/CommaLocale.h"
#include "platform/RecordingCanvas.h"
#include "tests/static_logic/StaticFixture.h"

namespace velix::blocks::test {
namespace {

int Count(const std::vector<std::string>& lines, const std::string& part) {
  return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                        [&](const std::string& l) { return l.find(part) != std::string::npos; }));
}

TEST(MapPreview, ProjectionLooksDownOnTheSurfaceFromAFixedCorner) {
  const TProjected top = ProjectNormalised(0, 0, 0.5, 400, 300);
  const TProjected bottom = ProjectNormalised(0, 0, -0.5, 400, 300);
  EXPECT_LT(top.Y, bottom.Y);  // higher values higher on the screen
  EXPECT_NEAR(top.X, 200, 1e-9);
  // Turned by -135 degrees: the corner of the smallest x and y is nearest to the eye.
  const TProjected nearest = ProjectNormalised(-0.5, -0.5, 0, 400, 300);
  for (auto [x, y] : {std::pair{0.5, -0.5}, {-0.5, 0.5}, {0.5, 0.5}})
    EXPECT_GT(nearest.Depth, ProjectNormalised(x, y, 0, 400, 300).Depth);
  // The middle of the box sits on the centre line, raised by 15 pixels from its projection.
  const TProjected middle = ProjectNormalised(0, 0, 0, 400, 300);
  EXPECT_NEAR(middle.Y, 150 + ((0 - 2) * 4.2 / (0 - 4.2) - 2) * 150 - 15, 1e-9);
}

TEST(MapPreview, ShadesRunFromLightLowToDarkHigh) {
  EXPECT_EQ(PreviewShade(-1, -1, 3), 255);
  EXPECT_EQ(PreviewShade(3, -1, 3), 0);
  EXPECT_EQ(PreviewShade(1, -1, 3), 127);  // 127.5 to even
  // Cells near the ends of the extended range, whose span does not fit in it.
  const struct {
    long double z, zMin, zMax;
    int shade;
  } extremes[] = {
      {1.1e4932L, -1.1e4932L, 1.1e4932L, 0},
      {-1.1e4932L, -1.1e4932L, 1.1e4932L, 255},
      {0, -1.1e4932L, 1.1e4932L, 127},
      {0.55e4932L, -1.1e4932L, 1.1e4932L, 64},  // 191.25
      {1.1e4932L, 1.0e4932L, 1.1e4932L, 0},
  };
  for (const auto& e : extremes)
    EXPECT_EQ(PreviewShade(e.z, e.zMin, e.zMax), e.shade) << static_cast<double>(e.z / 1e4900L);
  EXPECT_EQ(PreviewCellColor(0), RGB(0, 0, 128));
  EXPECT_EQ(PreviewCellColor(128), RGB(0, 0, 192));
  EXPECT_EQ(PreviewCellColor(255), RGB(0, 0, 255));
}

TEST(MapPreview, SaddleShowsEveryCellSomeFromBelowAndTheLabelledBox) {
  TKennfeldSurface s;
  s.nx = s.ny = 10;
  s.z = [](int i, int j) { return (-1 + (i - 1) * 2.0L / 9) * (-1 + (j - 1) * 2.0L / 9); };
  TRecordingCanvas canvas;
  PaintKennfeldPreview(canvas, 360, 300, s);
  const auto& lines = canvas.Lines();
  EXPECT_EQ(Count(lines, "Polygon("), 81);
  EXPECT_GT(Count(lines, "brush=#808080"), 0);  // the undersides near the high corners
  EXPECT_GT(Count(lines, "Polygon(") - Count(lines, "brush=#808080"), 40);
  EXPECT_EQ(Count(lines, "LineTo("), 12);  // the box
  EXPECT_EQ(Count(lines, "/dot/"), 3);     // its hidden edges
  for (const char* label : {"\"x\"", "\"y\"", "\"z\"", "\"-1\"", "\"1\""})
    EXPECT_GT(Count(lines, label), 0) << label;
}

TEST(MapPreview, FlatMapDrawsAFlatFrontSurface) {
  TKennfeldSurface s;
  s.z = [](int, int) { return 2.0L; };
  TRecordingCanvas canvas;
  PaintKennfeldPreview(canvas, 200, 200, s);
  EXPECT_EQ(Count(canvas.Lines(), "Polygon("), 1);
  EXPECT_EQ(Count(canvas.Lines(), "brush=#808080"), 0);
  EXPECT_GT(Count(canvas.Lines(), "\"2.1\""), 0);  // zMax = zMin + 0.1
}

// A map whose values span more than the extended range draws the same picture as the same map
// scaled down into it.
TEST(MapPreview, ValuesAtTheEndsOfTheRangeDrawLikeSmallerOnes) {
  auto paint = [](long double scale) {
    TKennfeldSurface s;
    s.nx = s.ny = 4;
    s.xMin = -scale, s.xMax = scale;
    s.z = [scale](int i, int j) { return scale * ((i - 1) * (j - 1) / 4.5L - 1); };
    TRecordingCanvas canvas;
    PaintKennfeldPreview(canvas, 300, 240, s);
    std::vector<std::string> cells;
    for (const std::string& l : canvas.Lines())
      if (l.find("Polygon(") != std::string::npos) cells.push_back(l);
    return cells;
  };
  const auto small = paint(1);
  ASSERT_EQ(small.size(), 9u);
  EXPECT_EQ(paint(1.1e4932L), small);
}

// The six range ends are written by the run-time library's "%6.5g" and trimmed: a decimal
// point whatever the process locale, the program's exponent form, five significant digits.
TEST(MapPreview, RangeLabelsUseTheProgramsNumberFormat) {
  TKennfeldSurface s;
  s.xMin = -1.5L, s.xMax = 2.25L, s.yMin = 0.000125L, s.yMax = 1.5e7L;
  s.z = [](int i, int j) { return i == 1 && j == 1 ? -123456.5L : 0.5L; };
  const char* const labels[] = {"\"-1.5\"", "\"2.25\"", "\"0.000125\"", "\"1.5E7\"", "\"-1.2346E5\"", "\"0.5\""};
  int skipped = 0;
  for (bool comma : {false, true}) {
    std::optional<velix::test::TCommaLocale> locale;
    if (comma && !locale.emplace().Active()) {
      std::printf("skipped row 'decimal comma locale': no locale with a decimal comma is installed\n");
      ++skipped;
      continue;
    }
    TRecordingCanvas canvas;
    PaintKennfeldPreview(canvas, 360, 300, s);
    for (const char* label : labels)
      EXPECT_EQ(Count(canvas.Lines(), label), 1) << label << (comma ? ", comma locale" : "");
  }
  std::printf("%d of 2 locale rows skipped\n", skipped);
}

TEST(MapPreview, InvalidGridIsARedCross) {
  TRecordingCanvas canvas;
  PaintInvalidPreview(canvas, 200, 100);
  EXPECT_EQ(Count(canvas.Lines(), "pen=#FF0000/2/solid"), 2);
  EXPECT_EQ(Count(canvas.Lines(), "LineTo(190,100)"), 1);
  EXPECT_EQ(Count(canvas.Lines(), "LineTo(190,0)"), 1);
}

}  // namespace
}  // namespace velix::blocks::test
