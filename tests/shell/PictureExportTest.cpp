// Picture exports drawn headless on a raster canvas: the black-and-white bitmap at the options'
// size with black frames on the scaled faces, the colour bitmap with each face at its place,
// the flags cleared afterwards, the metafile read by an outside converter (wmf2svg), the file
// name rule and the refusal of pictures too large to allocate.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <cmath>
#include <regex>
#include <set>

#include <unistd.h>

#include "model/Block.h"
#include "model/Connection.h"
#include "platform/BmpFile.h"
#include "platform/RasterCanvas.h"
#include "shell/MainForm.h"
#include "shell/PictureExport.h"

using namespace velix;
namespace fs = std::filesystem;

namespace {

struct Diagram {
  TMainForm form;
  model::TBlock* a;
  model::TBlock* b;
  Diagram() {
    form.ShowGrid = true;
    a = Add(100, 50);
    b = Add(300, 150);
    auto* c = new model::TConnection(&form, a, 1, RGB(255, 0, 0));
    c->DestBlock = b, c->DestInput = 1;
    b->Inputs[1] = {a, 1};
    form.ConnList.Add(c);
    form.ConnDrawOrder = {1};
  }
  model::TBlock* Add(int x, int y) {
    auto* blk = new model::TBlock(&form, "PT1", 314, 1, 1, x, y, 72, 52, false, -1);
    blk->BlockName = "B" + std::to_string(x);
    form.BlockList.Add(blk);
    return blk;
  }
};

// The face painter of the tests: the block's own painting on a raster canvas.
TBitmap PaintFace(model::TBlock& block) {
  TBitmap bmp(block.Width, block.Height, clSilver);
  TRasterCanvas canvas(bmp);
  block.Paint(canvas, false);
  return bmp;
}

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    pclose(p);
  }
  return out;
}

struct TempDir {
  fs::path path = fs::temp_directory_path() / ("velix_pic_" + std::to_string(::getpid()));
  TempDir() { fs::create_directories(path); }
  ~TempDir() { fs::remove_all(path); }
};

}  // namespace

TEST(PictureExport, MonochromeBitmapAtTheOptionsSizeWithBlackFrames) {
  Diagram d;
  // The options' size equals the extent with margin (b's corner + 25): scale 1.
  d.form.BMPExportOptions = {1, 1, 1, d.b->Right() + 25, d.b->Bottom() + 25, true};
  const TPoint size = shell::MonochromeBitmapSize(d.form, false);
  ASSERT_EQ(size, (TPoint{396, 226}));
  TBitmap bmp(size.X, size.Y, clRed);
  TRasterCanvas canvas(bmp);
  shell::DrawMonochromeBitmap(d.form, canvas, false);
  EXPECT_FALSE(d.form.Overview.BitmapExport);
  EXPECT_EQ(bmp.Pixel(5, 5), clWhite);
  EXPECT_EQ(bmp.Pixel(395, 225), clWhite);
  for (const model::TBlock* b : {d.a, d.b}) {  // frame corners of each face
    EXPECT_EQ(bmp.Pixel(b->xPos, b->yPos), clBlack);
    EXPECT_EQ(bmp.Pixel(b->Right(), b->Bottom()), clBlack);
    EXPECT_EQ(bmp.Pixel(b->xPos + 36, b->Bottom()), clBlack);
  }
  // Written and read back byte-exact through our BMP reader.
  TempDir dir;
  const std::string file = (dir.path / "bild.bmp").string();
  std::string error;
  ASSERT_TRUE(shell::SaveBitmapFile(file, bmp, error)) << error;
  TBitmap back;
  ASSERT_TRUE(ReadBmp(file, back));
  EXPECT_EQ(back, bmp);
  EXPECT_FALSE(fs::exists(file + ".~tmp"));
}

TEST(PictureExport, ClipboardSizeIsTheExtentAndTheOptionsStay) {
  Diagram d;
  d.form.BMPExportOptions = {1, 1, 1, 800, 600, true};
  const TPoint size = shell::MonochromeBitmapSize(d.form, true);
  EXPECT_EQ(size, (TPoint{d.b->Right() + 25, d.b->Bottom() + 25}));
  TBitmap bmp(size.X, size.Y);
  TRasterCanvas canvas(bmp);
  shell::DrawMonochromeBitmap(d.form, canvas, true);
  EXPECT_EQ(d.form.BMPExportOptions.Width, 800);
  EXPECT_EQ(d.form.BMPExportOptions.Height, 600);
  EXPECT_EQ(bmp.Pixel(d.a->xPos, d.a->yPos), clBlack);  // scale 1
}

TEST(PictureExport, ColourBitmapPutsEachFaceAtItsPlace) {
  Diagram d;
  TBitmap bmp(420, 250);
  TRasterCanvas canvas(bmp);
  shell::DrawColourBitmap(d.form, canvas, PaintFace);
  EXPECT_FALSE(d.form.Overview.SlowBitmapExport);
  for (model::TBlock* b : {d.a, d.b}) {
    const TBitmap face = PaintFace(*b);
    for (auto [x, y] : {std::pair{5, 5}, std::pair{36, 30}, std::pair{70, 50}})
      EXPECT_EQ(bmp.Pixel(b->xPos + x, b->yPos + y), face.Pixel(x, y)) << x << "," << y;
  }
  // The red wire (3 wide, silver centre line) leaves a's output at y + 26.
  EXPECT_EQ(bmp.Pixel(d.a->Right() + 5, d.a->yPos + 25), clRed);
  EXPECT_EQ(bmp.Pixel(d.a->Right() + 5, d.a->yPos + 26), clSilver);
}

TEST(PictureExport, FileNameDecidesBetweenBitmapAndMetafile) {
  struct Case {
    const char* name;
    bool bitmap;
  } cases[] = {{"a.bmp", true}, {"A.BMP", true}, {"a.wmf", false}, {"a.WMF", false}, {"a.gif", false}, {"bmp", false},
               // The extension runs from the last dot of the file part, also when the dot starts it.
               {"/tmp/.bmp", true}, {"/tmp/.BMP", true}, {"x.bmp/y", false}, {"C:\\x.bmp\\y", false},
               {"a.bmp.", false}, {"a.bmp.wmf", false}, {"/tmp/a.b/.bmp", true}};
  for (const Case& c : cases) EXPECT_EQ(shell::IsBitmapFileName(c.name), c.bitmap) << c.name;
}

// Only a picture whose two copies exceed the machine's memory is refused; the sizes the options
// allow (up to 32000 x 32000) are made where the memory holds them.
TEST(PictureExport, PicturesBeyondTheMemoryAreRefused) {
  constexpr unsigned long long kGiB = 1ull << 30;
  EXPECT_TRUE(shell::PictureSizeAllowed(4000, 4000));
  EXPECT_TRUE(shell::PictureSizeAllowed(15000, 12000, 2 * kGiB));  // 1.34 GiB
  EXPECT_FALSE(shell::PictureSizeAllowed(15000, 12000, kGiB));
  EXPECT_TRUE(shell::PictureSizeAllowed(32000, 32000, 8 * kGiB));
  EXPECT_FALSE(shell::PictureSizeAllowed(32000, 32000, 7 * kGiB));
  EXPECT_FALSE(shell::PictureSizeAllowed(0, 10));
}

TEST(PictureExport, MetafileConvertedByWmf2svg) {
  if (Shell("command -v wmf2svg").empty()) GTEST_SKIP() << "wmf2svg (libwmf-bin) not installed";
  struct Case {
    uint8_t width;
    bool colouredBlocks;
    const char* wireWidth;
  } cases[] = {{1, false, "2"}, {2, true, "4"}};
  for (const Case& c : cases) {
    Diagram d;
    d.form.WMFExportOptions.ColouredConnections = true;
    d.form.WMFExportOptions.ConnectionWidth = c.width;
    d.form.WMFExportOptions.ColouredBlocks = c.colouredBlocks;
    TempDir dir;
    const std::string file = (dir.path / "bild.WMF").string();
    std::string error;
    ASSERT_TRUE(shell::ExportMetafile(d.form, file, PaintFace, error)) << error;
    EXPECT_FALSE(d.form.Overview.MetafileExport);
    EXPECT_EQ(d.form.ConnectionStyle, 6);  // restored
    const std::string svg = Shell("cd '" + dir.path.string() + "' && wmf2svg bild.WMF 2>&1");
    SCOPED_TRACE(svg.substr(0, 2000));
    const int w = d.b->Right() + 25, h = d.b->Bottom() + 25;
    EXPECT_NE(svg.find("width=\"" + std::to_string(w)), std::string::npos);
    EXPECT_NE(svg.find("height=\"" + std::to_string(h)), std::string::npos);
    // The red wire as a polyline of the coloured width, the frame round the picture 3 wide (the
    // converter scales by (size - 1) / size, so widths are compared rounded).
    const std::regex line("stroke-width:([0-9.]+);[^\"]*stroke:(red|black)\"");
    std::set<std::string> widths;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), line); it != std::sregex_iterator(); ++it)
      widths.insert((*it)[2].str() + std::to_string(std::lround(std::stod((*it)[1].str()))));
    EXPECT_TRUE(widths.count(std::string("red") + c.wireWidth));
    EXPECT_TRUE(widths.count("black3"));
    EXPECT_EQ(widths.count("black1"), c.colouredBlocks ? 0u : 1u);  // the faces' own lines
    size_t images = 0;
    for (size_t p = svg.find("<image"); p != std::string::npos; p = svg.find("<image", p + 1)) ++images;
    EXPECT_EQ(images, c.colouredBlocks ? 2u : 0u);
    // Each block's picture is its own painting: size and pixels read back by python3-pil.
    for (size_t i = 1; i <= images; ++i) {
      const fs::path png = dir.path / ("bild.WMF-" + std::to_string(i) + ".png");
      const TBitmap face = PaintFace(i == 1 ? *d.a : *d.b);
      const std::string read = Shell("/usr/bin/python3 -c \"from PIL import Image; i = Image.open('" + png.string() +
                                     "').convert('RGB'); print(i.size, i.getpixel((5, 5)), i.getpixel((36, 30)))\" 2>&1");
      if (read.find("No module") != std::string::npos) continue;
      auto rgb = [](TColor c) {
        return "(" + std::to_string(GetRValue(c)) + ", " + std::to_string(GetGValue(c)) + ", " +
               std::to_string(GetBValue(c)) + ")";
      };
      EXPECT_EQ(read, "(72, 52) " + rgb(face.Pixel(5, 5)) + " " + rgb(face.Pixel(36, 30)) + "\n");
    }
  }
}
