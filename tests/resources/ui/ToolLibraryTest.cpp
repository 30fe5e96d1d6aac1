// The tool resource library KXTOOL6 as the program loads it: every picture the palette and the
// tool bars ask for, in its size and in the 16 colours, and every text as the system names it.
#include "platform/ui/ResourceLibrary.h"
#include "tests/resources/ui/ToolLibraryTexts.h"

#include <gtest/gtest.h>

#include <QSet>

using velix::ui::TResourceLibrary;

namespace {

const QString kFolder = QString::fromUtf8(VELIX_BINARY_DIR);

// The classic 16-colour palette: the only colours a picture of the libraries may hold.
bool InPalette(QRgb c) {
  static const QSet<QRgb> colours = {
      qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
      qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
      qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
      qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
  return colours.contains(c | 0xFF000000u);
}

struct Census {
  int foreign = 0;  // pixels outside the palette
  int silver = 0;   // the transparent colour of palettes and tool bars
  int dark = 0;     // R + G + B < 390: what stays visible, in grey, on a disabled tool button
};

Census Count(const QImage& image) {
  Census n;
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < rgb.height(); ++y)
    for (int x = 0; x < rgb.width(); ++x) {
      const QRgb c = rgb.pixel(x, y);
      if (!InPalette(c)) ++n.foreign;
      if ((c & 0xFFFFFF) == 0xC0C0C0) ++n.silver;
      if (qRed(c) + qGreen(c) + qBlue(c) < 390) ++n.dark;
    }
  return n;
}

class ToolLibrary : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(lib.Load("KXTOOL6.DLL", kFolder)) << "KXTOOL6.rcc not built in " << VELIX_BINARY_DIR; }
  TResourceLibrary lib;
};

TEST_F(ToolLibrary, EveryPictureHasItsSizeAndThe16Colours) {
  struct Range { int first, last, size; };
  const Range ranges[] = {{301, 400, 24}, {401, 401, 26}, {402, 424, 24}, {451, 451, 24}, {1001, 1141, 18}};
  int count = 0;
  for (const Range& r : ranges)
    for (int id = r.first; id <= r.last; ++id) {
      const QImage image = lib.Bitmap(id);
      ASSERT_FALSE(image.isNull()) << id;
      EXPECT_EQ(image.size(), QSize(r.size, r.size)) << id;
      const Census n = Count(image);
      EXPECT_EQ(n.foreign, 0) << id;
      EXPECT_GT(n.silver, 0) << id << ": no transparent ground";
      EXPECT_GT(n.dark, r.size) << id << ": too little dark drawing to survive the grey copy";
      ++count;
    }
  EXPECT_EQ(count, 266);
  EXPECT_EQ(lib.BitmapNames().size(), 266);  // nothing else among the pictures
}

TEST_F(ToolLibrary, NamesAndHintsAsTheSystemGivesThem) {
  for (const auto& [id, text] : velix::test::kToolTexts) EXPECT_EQ(lib.String(id), QString::fromUtf8(text)) << id;
  // The DSP board blocks have a picture and a name of their own; glyph 1031 has no hint.
  EXPECT_FALSE(lib.String(389).isEmpty());
  EXPECT_FALSE(lib.String(390).isEmpty());
  EXPECT_NE(lib.String(389), lib.String(390));
  EXPECT_TRUE(lib.String(1031).isEmpty());
  EXPECT_FALSE(lib.Bitmap(1031).isNull());
}

TEST_F(ToolLibrary, MissingIdsGiveEmptyResults) {
  for (int id : {0, 300, 425, 450, 452, 1000, 1142, -1}) {
    EXPECT_TRUE(lib.Bitmap(id).isNull()) << id;
    EXPECT_TRUE(lib.String(id).isEmpty()) << id;
  }
  // 451 has a picture but no name; the texts are kept by number only.
  EXPECT_TRUE(lib.String(451).isEmpty());
}

TEST(ResourceLibraryLoading, MissingLibraryOrFreedLibraryGivesNothing) {
  TResourceLibrary lib;
  EXPECT_FALSE(lib.Load("NOSUCHLIB.DLL", kFolder));
  EXPECT_FALSE(lib.IsLoaded());
  EXPECT_TRUE(lib.Bitmap(301).isNull());
  EXPECT_TRUE(lib.String(301).isEmpty());
  ASSERT_TRUE(lib.Load("kxtool6", kFolder));  // file names are matched without regard to case
  EXPECT_FALSE(lib.Bitmap(301).isNull());
  lib.Free();
  EXPECT_TRUE(lib.Bitmap(301).isNull());
  EXPECT_TRUE(lib.String(301).isEmpty());
}

TEST(ResourceLibraryLoading, RepeatedAndOverlappingLoadsLeaveNoState) {
  // Each block dialog loads the library and frees it again; the palette keeps its own copy open.
  TResourceLibrary palette;
  ASSERT_TRUE(palette.Load("KXTOOL6", kFolder));
  for (int i = 0; i < 200; ++i) {
    TResourceLibrary dialog;
    ASSERT_TRUE(dialog.Load("KXTOOL6.DLL", kFolder)) << i;
    ASSERT_EQ(dialog.Bitmap(314).size(), QSize(24, 24)) << i;
  }
  EXPECT_EQ(palette.String(314), QString("PT1-Glied"));
  EXPECT_EQ(palette.Bitmap(1141).size(), QSize(18, 18));
  // Loading again into the same object frees the first load.
  ASSERT_TRUE(palette.Load("KXTOOL6", kFolder));
  EXPECT_EQ(palette.String(1057), QString("Simulation starten"));
}

}  // namespace
