// The bitmap and metafile elements: unscaled and stretched drawing, transparency by the
// bottom-left pixel, library bitmaps by number (first, then second library), reloading only
// when the name changes during a run, the placeholder, and the open-failure messages.
#include "animation/ElementFactory.h"
#include "animation/Picture.h"
#include "animation/PictureText.h"
#include "animation/PlugInData.h"
#include "animation/elements/display/ImageGraph.h"
#include "animation/elements/display/MediaFiles.h"
#include "platform/BmpFile.h"
#include "platform/RasterCanvas.h"
#include "platform/RecordingCanvas.h"
#include "platform/WmfWriter.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace velix::anx {
namespace {

namespace fs = std::filesystem;

class TFakeLibraries : public TBitmapLibraries {
 public:
  std::map<std::pair<int, int>, TBitmap> Bitmaps;
  bool HasBitmap(int library, int id) const override { return Bitmaps.count({library, id}) > 0; }
  bool LoadBitmap(int library, int id, TBitmap& out) const override {
    const auto it = Bitmaps.find({library, id});
    if (it == Bitmaps.end()) return false;
    out = it->second;
    return true;
  }
};

// A 50 x 30 picture: white, a red 10 x 10 square at (5, 5), bottom-left pixel white.
TBitmap Picture50x30() {
  TBitmap b(50, 30, clWhite);
  for (int y = 5; y < 15; ++y)
    for (int x = 5; x < 15; ++x) b.SetPixel(x, y, clRed);
  return b;
}

class ImageElements : public ::testing::Test {
 protected:
  void SetUp() override {
    Dir = fs::temp_directory_path() / ("anx_images_" + std::to_string(::getpid()));
    fs::create_directories(Dir);
    SetPlugInMessageSink([this](const std::string& m) { Messages.push_back(m); });
    P.Libraries = &Libraries;
    SavedFormat = PictureFormatNumber();
    PictureFormatNumber() = 439;
  }
  void TearDown() override {
    PictureFormatNumber() = SavedFormat;
    SetPlugInMessageSink(nullptr);
    fs::remove_all(Dir);
  }
  std::string WriteFile(const std::string& name, const TBitmap& b) {
    const std::string path = (Dir / name).string();
    EXPECT_TRUE(WriteBmp(path, b));
    return path;
  }
  fs::path Dir;
  int SavedFormat = 0;
  std::vector<std::string> Messages;
  TFakeLibraries Libraries;
  TPicture P;
};

TEST_F(ImageElements, UnscaledStretchedAndTransparent) {
  const std::string file = WriteFile("pic.bmp", Picture50x30());
  struct TCase {
    const char* W;
    const char* H;
    int16_t Transp;
    TPoint RedAt;       // a pixel of the red square in the picture
    TPoint WhiteAt;     // a white pixel of the image
    TColor WhiteShows;  // what shows there
  };
  const TCase cases[] = {
      {"50", "30", 0, {45, 75}, {80, 80}, clWhite},
      {"100", "60", 0, {51, 51}, {120, 80}, clWhite},  // doubled: the square spans 50..69
      {"50", "30", 1, {45, 75}, {80, 80}, clGreen},    // white lets the background through
  };
  for (const TCase& c : cases) {
    TBitmapGraph g(P, P.Values);
    g.X = "40";
    g.Y = "100";
    g.W = c.W;
    g.H = c.H;
    g.LType = c.Transp;
    g.File = file;
    TBitmap picture(200, 120, clGreen);
    TRasterCanvas canvas(picture);
    TRecordingCanvas log(&canvas);
    g.Paint(log);
    const std::string expected = std::string(c.W) == "50"
                                     ? "Draw(40,70,bitmap 50x30"
                                     : "StretchDraw(40,40,140,100,bitmap 50x30";
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines().back().substr(0, expected.size()), expected);
    EXPECT_EQ(picture.Pixel(c.RedAt.X, c.RedAt.Y), clRed) << c.W << " " << c.Transp;
    EXPECT_EQ(picture.Pixel(c.WhiteAt.X, c.WhiteAt.Y), c.WhiteShows) << c.W << " " << c.Transp;
    EXPECT_EQ(g.LoadedName, file);
  }
}

TEST_F(ImageElements, LibraryNumbersFirstThenSecondLibrary) {
  Libraries.Bitmaps[{1, 12}] = TBitmap(8, 8, clBlue);
  Libraries.Bitmaps[{0, 7}] = TBitmap(4, 4, clRed);
  Libraries.Bitmaps[{1, 7}] = TBitmap(4, 4, clBlue);
  struct TCase {
    const char* File;
    TColor Shows;
  };
  for (const TCase& c : {TCase{"12", clBlue}, TCase{"C:\\Bilder\\7", clRed}}) {
    TBitmapGraph g(P, P.Values);
    std::string line = "0\t16777215\t0\t-1\t0\t0\t\t40\t60\t50\t30\t0\t" + std::string(c.File);
    Messages.clear();
    g.ReadLine(line);
    EXPECT_TRUE(Messages.empty()) << c.File;
    TBitmap picture(120, 80, clWhite);
    TRasterCanvas canvas(picture);
    g.Paint(canvas);
    EXPECT_EQ(picture.Pixel(60, 45), c.Shows) << c.File;
  }
}

TEST_F(ImageElements, RunTimeReloadsOnlyForAnotherName) {
  const std::string file = WriteFile("a.bmp", Picture50x30());
  TBitmapGraph g(P, P.Values);
  g.File = file;
  TRecordingCanvas canvas;
  g.Paint(canvas);
  fs::remove(file);
  P.Running = true;
  canvas.Clear();
  g.Paint(canvas);  // the held image, not read again
  EXPECT_EQ(canvas.Lines().back().substr(0, 4), "Draw");
  P.DesignMode = true;  // design mode reads again: the file is gone
  canvas.Clear();
  g.Paint(canvas);
  EXPECT_EQ(canvas.Lines().back(),
            "Rectangle(40,30,90,60) pen=#000000/1/clear/copy brush=#000000/diagcross");
}

TEST_F(ImageElements, PlaceholderAndMessagesForMissingFiles) {
  struct TCase {
    const char* Keyword;
    const char* File;
    const char* Message;
    const char* Placeholder;
  };
  const TCase cases[] = {
      {"BITMAP", "*.BMP", "Datei bzw. Bitmap *.BMP kann nicht geöffnet werden!",
       "Rectangle(40,30,90,60) pen=#000000/1/clear/copy brush=#000000/diagcross"},
      {"BITMAP", "fehlt.bmp", "Datei bzw. Bitmap fehlt.bmp kann nicht geöffnet werden!",
       "Rectangle(40,30,90,60) pen=#000000/1/clear/copy brush=#000000/diagcross"},
      {"WMF", "*.WMF", "Datei *.WMF kann nicht geöffnet werden!",
       "Rectangle(40,30,90,60) pen=#000000/1/solid/copy brush=#000000/diagcross"},
  };
  for (const TCase& c : cases) {
    auto e = CreateElement(P, c.Keyword);
    std::string line = "0\t16777215\t" + std::string(c.Keyword == std::string("WMF") ? "1" : "0") +
                       "\t-1\t0\t0\t\t40\t60\t50\t30\t0\t" + c.File;
    Messages.clear();
    e->ReadLine(line);
    EXPECT_EQ(Messages, std::vector<std::string>{c.Message});
    TRecordingCanvas canvas;
    e->Paint(canvas);
    ASSERT_FALSE(canvas.Lines().empty());
    EXPECT_EQ(canvas.Lines().back(), c.Placeholder) << c.Keyword;
    EXPECT_EQ(canvas.Brush.Style, bsSolid);
  }
}

TEST_F(ImageElements, MetafileIsReadAtEveryRepaintAndStretched) {
  TWmfCanvas w(100, 50);
  w.Brush.Color = clRed;
  w.Pen.Color = clRed;
  w.Rectangle(0, 0, 50, 50);
  const std::string file = (Dir / "bild.wmf").string();
  ASSERT_TRUE(w.SaveToFile(file, nullptr));
  TWMFGraph g(P, P.Values);
  g.File = file;
  g.W = "200";
  g.H = "100";
  g.Y = "110";
  TBitmap picture(260, 130, clWhite);
  TRasterCanvas canvas(picture);
  g.Paint(canvas);
  EXPECT_EQ(picture.Pixel(45, 15), clRed);    // inside the left half, doubled
  EXPECT_EQ(picture.Pixel(138, 15), clRed);
  EXPECT_EQ(picture.Pixel(142, 60), clWhite);  // the right half stays empty
  fs::remove(file);
  TRecordingCanvas log;
  g.Paint(log);
  EXPECT_EQ(log.Lines().back(), "Rectangle(40,10,240,110) pen=#000000/1/solid/copy brush=#000000/diagcross");
}

// A picture made on another system names its images with backslashes and in another case: the
// file is found as every other file of the picture is, drawn, and held for the run under the
// name the read opens.
TEST_F(ImageElements, ANameInAnotherSystemsFormIsDrawn) {
  fs::create_directories(Dir / "Bilder");
  WriteFile("Bilder/pic.bmp", Picture50x30());
  TWmfCanvas w(100, 50);
  w.Brush.Color = clRed;
  w.Pen.Color = clRed;
  w.Rectangle(0, 0, 100, 50);
  ASSERT_TRUE(w.SaveToFile((Dir / "Bilder" / "bild.wmf").string(), nullptr));
  for (const char* stored : {"\\BILDER\\PIC.BMP", "\\bilder\\Bild.WMF"}) {
    SCOPED_TRACE(stored);
    const bool bitmap = std::string(stored).ends_with(".BMP");
    std::unique_ptr<TImageGraphBase> g;
    if (bitmap)
      g = std::make_unique<TBitmapGraph>(P, P.Values);
    else
      g = std::make_unique<TWMFGraph>(P, P.Values);
    g->File = Dir.string() + stored;
    g->X = "40", g->Y = "100", g->W = "50", g->H = "30";
    TBitmap picture(200, 120, clGreen);
    TRasterCanvas canvas(picture);
    g->Paint(canvas);
    EXPECT_EQ(picture.Pixel(45, 75), clRed) << "not drawn";
  }
}

// A file that is missing when the picture is read keeps the name the picture gives: saving the
// picture again must not swap its folder for the plug-in's. A file found next to the plug-in
// replaces the name, so that the next save points to it.
TEST_F(ImageElements, AMissingFileKeepsItsFolderThroughReadAndSave) {
  const std::string savedFolder = PlugInModuleFolder();
  SetPlugInModuleFolder((Dir / "plugin").string() + "/");
  fs::create_directories(Dir / "plugin");
  WriteFile("plugin/da.bmp", TBitmap(4, 4, clRed));
  const std::string missing = (Dir / "Laufwerk fehlt äöü €").string() + "/";
  struct TCase {
    const char* Keyword;
    const char* Fields;  // the element's fields before its file name
    const char* After;   // and after it
    const char* Message;
  };
  const TCase cases[] = {
      {"AVI", "0\t16777215\t1\t-1\t0\t0\t\t50\t120\t1\t0\t", "\t-1", "Datei "},
      {"BITMAP", "0\t16777215\t0\t-1\t0\t0\t\t40\t60\t50\t30\t0\t", "", "Datei bzw. Bitmap "},
      {"WMF", "0\t16777215\t1\t-1\t0\t0\t\t40\t60\t50\t30\t0\t", "", "Datei "},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Keyword);
    const std::string file = missing + "Bild Größe.dat";
    auto e = CreateElement(P, c.Keyword);
    std::string line = c.Fields + file + c.After;
    Messages.clear();
    e->ReadLine(line);
    EXPECT_EQ(Messages, std::vector<std::string>{c.Message + file + " kann nicht geöffnet werden!"});
    std::string out;
    e->WriteLine(out);
    EXPECT_EQ(out, std::string(c.Keyword) + "\t" + c.Fields + file + c.After);

    // found beside the plug-in: the name found is kept
    line = c.Fields + missing + "da.bmp" + c.After;
    e->ReadLine(line);
    out.clear();
    e->WriteLine(out);
    EXPECT_EQ(out, std::string(c.Keyword) + "\t" + c.Fields + (Dir / "plugin" / "da.bmp").string() + c.After);
  }
  SetPlugInModuleFolder(savedFolder);
}

}  // namespace
}  // namespace velix::anx
