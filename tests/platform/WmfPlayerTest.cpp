// The metafile player: fixtures written from the record layout by tools/anx_wmf_fixtures.py
// (cross-checked there with wmf2svg) give exactly the drawing calls the script expects; the
// metafile writer's files play back to the same pixels as drawing directly; every cut-short
// file and randomly damaged files are refused or played without reading beyond their end.
#include "platform/RasterCanvas.h"
#include "platform/RecordingCanvas.h"
#include "platform/WmfPlayer.h"
#include "platform/WmfWriter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace velix {
namespace {

std::vector<uint8_t> Fixture(const std::string& name) {
  std::ifstream in(std::string(VELIX_TEST_DATA) + "/animation/" + name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST(WmfPlayer, FixturesGiveTheCallsTheRecordLayoutDemands) {
  for (const char* name : {"wmf_shapes", "wmf_plain"}) {
    const std::vector<uint8_t> file = Fixture(std::string(name) + ".wmf");
    ASSERT_FALSE(file.empty()) << name;
    std::ifstream in(std::string(VELIX_TEST_DATA) + "/animation/" + name + ".expected");
    std::string word;
    TRect target;
    in >> word >> target.Left >> target.Top >> target.Right >> target.Bottom;
    std::vector<std::string> expected;
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) expected.push_back(line);
    TRecordingCanvas canvas;
    canvas.Pen.Color = clFuchsia;
    std::string error;
    ASSERT_TRUE(PlayWmf(file, canvas, target, &error)) << name << ": " << error;
    EXPECT_EQ(canvas.Lines(), expected) << name;
    EXPECT_EQ(canvas.Pen.Color, clFuchsia);  // the caller's tools come back
  }
}

TEST(WmfPlayer, WrittenMetafilesPlayBackToTheSamePixels) {
  const std::function<void(TCanvas&)> draw = [](TCanvas& c) {
    c.Pen.Color = clRed;
    c.Brush.Color = clBlue;
    c.Rectangle(5, 5, 40, 30);
    c.Brush.Style = bsCross;
    c.Brush.Color = clGreen;
    c.Ellipse(45, 5, 95, 55);
    c.Pen.Style = psDot;
    c.MoveTo(2, 58);
    c.LineTo(98, 40);
    const TPoint tri[3] = {{10, 40}, {30, 40}, {20, 55}};
    c.Pen.Style = psSolid;
    c.Brush.Style = bsSolid;
    c.Polygon(tri);
    c.SetPixel(99, 0, clYellow);
    TBitmap b(4, 3, clAqua);
    b.SetPixel(0, 0, clBlack);
    c.StretchDraw({60, 50, 68, 56}, b);
  };
  TBitmap direct(100, 60, clWhite), played(100, 60, clWhite);
  TRasterCanvas a(direct), b(played);
  draw(a);
  TWmfCanvas writer(100, 60);
  draw(writer);
  const std::string bytes = writer.Bytes();
  std::string error;
  ASSERT_TRUE(PlayWmf(std::vector<uint8_t>(bytes.begin(), bytes.end()), b, {0, 0, 100, 60}, &error))
      << error;
  int differ = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 100; ++x) differ += direct.Pixel(x, y) != played.Pixel(x, y);
  EXPECT_EQ(differ, 0);
}

// Places and measures at the ends of the int range: a bitmap whose far edge lies beyond it is
// not recorded at all, a stretch over the whole range is recorded within the file's 16-bit
// coordinates, and the text position and the measures of a huge font are held at the largest int.
TEST(WmfPlayer, PlacesAndMeasuresAtTheIntEdgeStayWithinInt) {
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  TWmfCanvas writer(100, 60);
  const TBitmap tile(20, 10, clRed);
  writer.Draw(kMax - 5, 3, tile);
  writer.Draw(3, kMax - 9, tile);
  writer.Draw(kMax - 20, kMax - 10, tile);  // ends at the last int: a valid place, far off
  writer.StretchDraw({kMin, kMin, kMax, kMax}, tile);
  writer.TextOut(kMax - 2, 5, "abc");
  EXPECT_EQ(writer.PenPos.X, kMax);
  writer.Font.Size = kMax;
  EXPECT_EQ(writer.TextWidth("ab"), kMax);
  EXPECT_EQ(writer.TextHeight("ab"), kMax);
  const std::string bytes = writer.Bytes();
  TRecordingCanvas played;
  std::string error;
  ASSERT_TRUE(PlayWmf(std::vector<uint8_t>(bytes.begin(), bytes.end()), played, {0, 0, 100, 60}, &error)) << error;
  std::vector<std::string> stretches;
  for (const std::string& line : played.Lines())
    if (line.rfind("StretchDraw", 0) == 0) stretches.push_back(line);
  ASSERT_EQ(stretches.size(), 2u) << ::testing::PrintToString(played.Lines());
  EXPECT_NE(stretches[0].find("bitmap 20x10"), std::string::npos) << stretches[0];
}

// A metafile file with 65 MB after its records (most of it a hole the file system does not
// store) plays as the metafile alone; the file is read only up to the size its header names.
TEST(WmfPlayer, AFileLargerThanItsMetafilePlaysItsRecords) {
  const std::vector<uint8_t> file = Fixture("wmf_shapes.wmf");
  ASSERT_FALSE(file.empty());
  TRecordingCanvas direct;
  ASSERT_TRUE(PlayWmf(file, direct, {0, 0, 50, 50}));
  const std::string path = ::testing::TempDir() + "velix_large_" + std::to_string(::getpid()) + ".wmf";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  }
  std::filesystem::resize_file(path, 65ull << 20);
  TRecordingCanvas canvas;
  std::string error;
  EXPECT_TRUE(PlayWmfFile(path, canvas, {0, 0, 50, 50}, &error)) << error;
  EXPECT_EQ(canvas.Lines(), direct.Lines());
  std::filesystem::remove(path);
}

TEST(WmfPlayer, CutShortAndDamagedFilesAreRefusedSafely) {
  const std::vector<uint8_t> file = Fixture("wmf_shapes.wmf");
  ASSERT_FALSE(file.empty());
  for (std::size_t n = 0; n < file.size(); ++n) {
    TRecordingCanvas canvas;
    std::string error;
    const std::vector<uint8_t> prefix(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_FALSE(PlayWmf(prefix, canvas, {0, 0, 50, 50}, &error)) << n;
    EXPECT_TRUE(canvas.Lines().empty()) << n;  // checked whole before anything is drawn
    EXPECT_FALSE(error.empty()) << n;
  }
  // Random damage: a few bytes changed anywhere; the player must neither crash nor read beyond
  // the file (run under the address sanitizer in the sanitizer build).
  std::mt19937 random(20261213);
  int refused = 0;
  for (int k = 0; k < 10000; ++k) {
    std::vector<uint8_t> damaged = file;
    const int changes = 1 + static_cast<int>(random() % 4);
    for (int c = 0; c < changes; ++c) damaged[random() % damaged.size()] = static_cast<uint8_t>(random());
    TBitmap picture(40, 40);
    TRasterCanvas canvas(picture);
    refused += PlayWmf(damaged, canvas, {0, 0, 40, 40}) ? 0 : 1;
  }
  EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace velix
