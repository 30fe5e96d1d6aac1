// The superblock's face pictures: "<file>.BMP" for the screen and "<file>_P.BMP" for the
// printer, found beside the superblock file whatever the case of the names; without them (or
// with a damaged one) the face keeps the type's symbol. The tool picture "<file>_T.BMP" that
// the superblock dialog shows.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/BmpFile.h"
#include "platform/RasterCanvas.h"
#include "tests/superblocks/SuperblockFixture.h"

namespace velix::superblocks::test {
namespace {

// The type's symbols, distinguishable from any loaded picture.
class TTypeSymbols : public TBitmapLibrary {
 public:
  explicit TTypeSymbols(TColor colour) : colour_(colour) {}
  TBitmap Find(std::string_view name) const override {
    return name == "SUPERBLOCK_BITMAP" ? TBitmap(5, 4, colour_) : TBitmap();
  }

 private:
  TColor colour_;
};

TBitmap Pattern(int w, int h) {
  TBitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, RGB(5 * x, 7 * y, 100 + x + y));
  return b;
}

// True when `picture` sits in `face` with its top-left corner at (left, top).
::testing::AssertionResult Holds(const TBitmap& face, int left, int top, const TBitmap& picture) {
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x)
      if (face.Pixel(left + x, top + y) != picture.Pixel(x, y))
        return ::testing::AssertionFailure() << "differs at picture pixel " << x << "," << y;
  return ::testing::AssertionSuccess();
}

}  // namespace

class SuperblockPictureTest : public SuperblockTest {
 protected:
  void SetUp() override {
    SuperblockTest::SetUp();
    form.ScreenBitmapLib = &screen;
    form.PrintBitmapLib = &print;
    std::filesystem::copy_file(Data("inner.sbl"), Temp("tank.sbl"));
  }
  TTypeSymbols screen{clPurple}, print{clTeal};
};

TEST_F(SuperblockPictureTest, ScreenPictureBesideTheFileIsDrawnOnTheFace) {
  const TBitmap picture = Pattern(48, 32);
  ASSERT_TRUE(WriteBmp(Temp("Tank.bmp"), picture));
  studies::TSuperblock s(&form, -1, false);
  s.FileName = Temp("TANK.SBL");

  const TBitmap symbol = s.GetSymbolBitmap();
  ASSERT_EQ(symbol.Width(), 72);
  ASSERT_EQ(symbol.Height(), 52);
  EXPECT_TRUE(Holds(symbol, 12, 10, picture));
  for (const auto& [x, y] : {std::pair{11, 10}, std::pair{12, 9}, std::pair{60, 42}, std::pair{71, 51}})
    EXPECT_EQ(symbol.Pixel(x, y), clSilver) << x << "," << y;

  // On the painted face the picture shows below the header, inside the frame.
  TBitmap face(s.Width, s.Height, clWhite);
  TRasterCanvas canvas(face);
  s.Paint(canvas, false);
  for (int y = 16; y < 42; ++y)
    for (int x = 14; x < 58; ++x) ASSERT_EQ(face.Pixel(x, y), picture.Pixel(x - 12, y - 10)) << x << "," << y;
}

TEST_F(SuperblockPictureTest, PrintPictureGetsTheSizeOfItsHeight) {
  studies::TSuperblock s(&form, -1, false);
  s.FileName = Temp("tank.sbl");
  struct TCase {
    int PictureHeight, FaceWidth, FaceHeight;
  };
  for (const TCase& c : {TCase{20, 70, 37}, TCase{41, 70, 37}, TCase{42, 72, 42}, TCase{50, 72, 42}}) {
    SCOPED_TRACE(c.PictureHeight);
    const TBitmap picture = Pattern(48, c.PictureHeight);
    ASSERT_TRUE(WriteBmp(Temp("TANK_P.BMP"), picture));
    const TBitmap symbol = s.GetPrintSymbolBitmap();
    ASSERT_EQ(symbol.Width(), c.FaceWidth);
    ASSERT_EQ(symbol.Height(), c.FaceHeight);
    EXPECT_EQ(symbol.Pixel(11, 0), clWhite);
    EXPECT_EQ(symbol.Pixel(12, 0), picture.Pixel(0, 0));
    const int shown = std::min(c.PictureHeight, c.FaceHeight);
    EXPECT_TRUE(Holds(symbol, 12, 0, Pattern(48, shown)));
    if (shown < c.FaceHeight) {
      EXPECT_EQ(symbol.Pixel(12, shown), clWhite);
    }
  }
  // The screen picture is a file of its own.
  EXPECT_EQ(s.GetSymbolBitmap(), TBitmap(5, 4, clPurple));
}

TEST_F(SuperblockPictureTest, WithoutAReadablePictureTheTypeSymbolStays) {
  studies::TSuperblock s(&form, -1, false);
  EXPECT_EQ(s.FileName, "*.SBL");
  EXPECT_EQ(s.GetSymbolBitmap(), TBitmap(5, 4, clPurple));
  EXPECT_EQ(s.GetPrintSymbolBitmap(), TBitmap(5, 4, clTeal));

  s.FileName = Temp("tank.sbl");
  EXPECT_EQ(s.GetSymbolBitmap(), TBitmap(5, 4, clPurple));
  EXPECT_EQ(s.GetPrintSymbolBitmap(), TBitmap(5, 4, clTeal));

  // Damaged pictures are ignored, not half drawn.
  std::ofstream(Temp("tank.bmp"), std::ios::binary) << "BM\x10";
  std::ofstream(Temp("tank_p.bmp"), std::ios::binary) << "no picture";
  EXPECT_EQ(s.GetSymbolBitmap(), TBitmap(5, 4, clPurple));
  EXPECT_EQ(s.GetPrintSymbolBitmap(), TBitmap(5, 4, clTeal));
}

TEST(FileToolBitmapName, CutsTheFileNameAtItsFirstDot) {
  const std::pair<const char*, const char*> cases[] = {
      {"TANK.SBL", "TANK_T.BMP"},
      {"abc.dll", "abc_T.BMP"},
      {"Tank.V2.sbl", "Tank_T.BMP"},
      {"/home/anlage.neu/tank.sbl", "/home/anlage.neu/tank_T.BMP"},  // not at the folder's dot
      {"c:\\Anlage.1\\TANK.SBL", "c:\\Anlage.1\\TANK_T.BMP"},
      {"tank", "tank_T.BMP"},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(FileToolBitmapName(name), expected) << name;
}

TEST_F(SuperblockPictureTest, ToolPictureIsDrawnOnATwentyFourPixelSquare) {
  TBitmap bitmap;
  EXPECT_FALSE(form.LoadFileToolBitmap(Temp("tank.sbl"), bitmap));
  EXPECT_TRUE(bitmap.Empty());

  const TBitmap small = Pattern(16, 20);
  ASSERT_TRUE(WriteBmp(Temp("TANK_T.BMP"), small));
  // Found through the search folders under any case of its name.
  form.SearchPaths = {dir.string()};
  ASSERT_TRUE(form.LoadFileToolBitmap("Tank.sbl", bitmap));
  ASSERT_EQ(bitmap.Width(), 24);
  ASSERT_EQ(bitmap.Height(), 24);
  EXPECT_TRUE(Holds(bitmap, 0, 0, small));
  EXPECT_EQ(bitmap.Pixel(16, 0), clWhite);
  EXPECT_EQ(bitmap.Pixel(0, 20), clWhite);

  // A larger picture is cut at the square's edge.
  ASSERT_TRUE(WriteBmp(Temp("TANK_T.BMP"), Pattern(40, 30)));
  ASSERT_TRUE(form.LoadFileToolBitmap(Temp("tank.sbl"), bitmap));
  EXPECT_TRUE(Holds(bitmap, 0, 0, Pattern(24, 24)));

  std::ofstream(Temp("TANK_T.BMP"), std::ios::binary | std::ios::trunc) << "BM";
  EXPECT_FALSE(form.LoadFileToolBitmap(Temp("tank.sbl"), bitmap));
}

}  // namespace velix::superblocks::test
