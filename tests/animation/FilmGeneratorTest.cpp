// The bitmap-sequence generator: which repaints save a picture (step widths summed per
// repaint), the first free number of the series, files read back equal to the picture, and
// its line and rows.
#include "animation/ElementFactory.h"
#include "animation/Picture.h"
#include "animation/elements/display/FilmGeneratorGraph.h"
#include "platform/BmpFile.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace velix::anx {
namespace {

// The window's save step after a repaint, writing the picture as a bitmap file.
std::string SaveStep(TPicture& p, const TBitmap& picture) {
  const auto names =
      ServeRecorders(p, [&](const std::string& file) { return WriteBmp(file, picture); });
  return names.empty() ? std::string() : names.front();
}

struct TFilmFolder {
  std::filesystem::path Dir = std::filesystem::temp_directory_path() /
                              ("anx_film_" + std::to_string(::getpid()));
  TFilmFolder() { std::filesystem::create_directories(Dir); }
  ~TFilmFolder() { std::filesystem::remove_all(Dir); }
  std::string operator/(const std::string& name) const { return (Dir / name).string(); }
};

TEST(FilmGenerator, EveryEleventhRepaintAtIntervalTenSteps) {
  TFilmFolder folder;
  TPicture p;
  p.Running = true;
  p.StepWidth = 0.01L;
  auto e = CreateElement(p, "BMPSEQGENERATOR");
  auto& g = dynamic_cast<TBMPSeqGeneratorGraph&>(p.Add(std::move(e)));
  g.FilenameBase = folder / "pic.bmp";
  TBitmap picture(30, 20, clWhite);
  std::vector<int> saved;
  for (int repaint = 1; repaint <= 33; ++repaint) {
    picture.SetPixel(repaint % 30, 3, RGB(repaint, 2 * repaint, 255 - repaint));
    const std::string name = SaveStep(p, picture);
    if (name.empty()) continue;
    saved.push_back(repaint);
    TBitmap back;
    ASSERT_TRUE(ReadBmp(name, back));
    EXPECT_TRUE(back == picture) << name;
  }
  EXPECT_EQ(saved, (std::vector<int>{11, 22, 33}));
  EXPECT_TRUE(std::filesystem::exists(folder / "pic_0003.bmp"));

  // A gap is filled first; then the series goes on after its highest number.
  std::filesystem::remove(folder / "pic_0002.bmp");
  g.OutputInterval = 0;
  EXPECT_EQ(SaveStep(p, picture), folder / "pic_0002.bmp");
  EXPECT_EQ(SaveStep(p, picture), folder / "pic_0004.bmp");
  g.FilenameBase = folder / "film";  // no extension
  EXPECT_EQ(SaveStep(p, picture), folder / "film_0001");

  // Not running: the window's save step leaves everything alone.
  p.Running = false;
  EXPECT_EQ(SaveStep(p, picture), "");
  p.Running = true;
  EXPECT_EQ(SaveStep(p, picture), folder / "film_0002");
}

TEST(FilmGenerator, StarNamesSaveNothingAndResetClearsTheInterval) {
  TFilmFolder folder;
  TPicture p;
  p.Running = true;
  p.StepWidth = 0.5L;
  auto& g = dynamic_cast<TBMPSeqGeneratorGraph&>(p.Add(CreateElement(p, "BMPSEQGENERATOR")));
  TBitmap picture(4, 4);
  EXPECT_EQ(SaveStep(p, picture), "");
  EXPECT_EQ(SaveStep(p, picture), "");
  EXPECT_EQ(g.Elapsed, 1.0L);  // keeps growing
  g.Reset();
  EXPECT_EQ(g.Elapsed, 0.0L);
  g.FilenameBase = folder / "missing/pic.bmp";  // a folder that does not exist
  EXPECT_EQ(SaveStep(p, picture), "");
  EXPECT_EQ(g.Elapsed, 0.0L);
}

TEST(FilmGenerator, GridAndLine) {
  TPicture p;
  auto e = CreateElement(p, "BMPSEQGENERATOR");
  TStringGrid elements, props;
  e->InitPropertyGrid(elements, props, 1, true);
  EXPECT_EQ(props.RowCount, 11);
  props.SetCell(1, 10, "C:\\Film\\Bild.bmp");
  props.SetCell(1, 9, "0.25");
  e->TakeProperties(elements, props, 1);
  std::string line;
  e->WriteLine(line);
  EXPECT_EQ(line, "BMPSEQGENERATOR\t0\t16777215\t1\t-1\t0\t0\t\t40\t40\t0.25\tC:\\Film\\Bild.bmp");
  TBMPSeqGeneratorGraph copy(p, p.Values);
  std::string fields = line.substr(16);
  copy.ReadLine(fields);
  std::string again;
  copy.WriteLine(again);
  EXPECT_EQ(again, line);
  EXPECT_EQ(copy.GetBounds(), (TRect{40, 16, 64, 40}));
  props.SetCell(1, 9, "C1/4");
  EXPECT_THROW(e->TakeProperties(elements, props, 1), std::exception);
}

}  // namespace
}  // namespace velix::anx
