// The block-symbol libraries KXBBIT (screen) and KXPBIT (print): the symbol of every block type
// by its type name, the pictures blocks choose by their mode, the pin boxes and the passive hatch.
#include "platform/ui/ResourceLibrary.h"

#include <gtest/gtest.h>

using velix::ui::TResourceLibrary;

namespace {

const QString kFolder = QString::fromUtf8(VELIX_BINARY_DIR);

struct FaceType {
  const char* typeName;
  int width, height;  // the block face at 100 percent
};

// Every block type the factory creates, with its face.
const FaceType kTypes[] = {
      {"GENERATOR", 72, 52}, {"FILEINPUT", 72, 52}, {"CONST", 72, 52}, {"FAHRKURVE", 72, 52},
      {"VCO", 72, 52}, {"SIMTIME", 72, 52}, {"QUELLE", 34, 34}, {"DDEIN", 72, 52},
      {"CLOCK", 72, 102}, {"P", 72, 52}, {"PT1", 72, 52}, {"PT2", 72, 52}, {"PT1T2", 72, 52},
      {"PTN", 72, 52}, {"I", 72, 52}, {"RESI", 72, 52}, {"D", 72, 52}, {"PID", 72, 52},
      {"ADAPID", 72, 86}, {"ALLPASS_1", 72, 52}, {"ALLPASS_2", 72, 52}, {"TOTZEIT", 72, 52},
      {"DT1", 72, 52}, {"LEADLAG", 72, 52}, {"ÜFKT", 72, 52}, {"DGLSYS", 72, 52},
      {"UNITDELAY", 72, 52}, {"ZÜFKT", 72, 52}, {"BEGRENZER", 72, 52}, {"VORLAST", 72, 52},
      {"UNEMPFINDLICH", 72, 52}, {"ZWEIPUNKT", 72, 52}, {"DREIPUNKT", 72, 52},
      {"HYSTERESE", 72, 52}, {"DPHYST", 72, 52}, {"FC", 72, 52}, {"KENNLINIE", 72, 52},
      {"STELLGLIED_1", 72, 52}, {"STELLGLIED_2", 72, 52}, {"VERKNUEPFER", 72, 52}, {"FKT1", 72, 52},
      {"FKT2", 72, 52}, {"FKTN", 72, 52}, {"EXTREMWERT", 72, 52}, {"MAXMIN", 72, 52},
      {"STATISTIK", 72, 52}, {"AH", 72, 52}, {"EXTERNAH", 72, 52}, {"ANASWITCH", 72, 52},
      {"ANASWITCH2", 72, 77}, {"LOGIK1", 72, 52}, {"LOGIK2", 72, 52}, {"RSFLIPFLOP", 72, 52},
      {"DFLIPFLOP", 72, 52}, {"JKFLIPFLOP", 72, 52}, {"MONOFLOP", 72, 52}, {"ZAEHLER", 72, 77},
      {"KOMPARATOR", 72, 52}, {"VERGLEICHER", 72, 52}, {"NULLDURCHGANG", 72, 52},
      {"ZEITVERLAUF", 72, 102}, {"RECORDER", 72, 77}, {"OSZILLOGRAPH", 72, 52},
      {"ANALOGANZEIGE", 72, 52}, {"DIGITALANZEIGE", 72, 52}, {"BARGRAPH", 72, 52},
      {"TRAJANZEIGE", 72, 52}, {"STATUSANZEIGE", 72, 52}, {"FILEOUTPUT", 72, 52},
      {"TABFILEOUTPUT", 72, 52}, {"FFT", 72, 52}, {"SENKE", 34, 34}, {"DDEOUT", 72, 52},
      {"SIMCANCEL", 72, 52}, {"SIMDELAY", 72, 52}, {"BUTTON", 72, 52}, {"POTI", 72, 52},
      {"INDUPID", 72, 52}, {"SUPERBLOCK", 72, 52}, {"LABEL", 72, 34}, {"USER1", 72, 52},
      {"MUX", 72, 52}, {"DEMUX", 72, 52}, {"MESSAGE", 34, 34}, {"CCODE", 72, 52},
      {"NeuroModel", 72, 52}, {"FTRUN", 72, 52}, {"DREHREGLER", 72, 52}, {"LOGIK", 72, 52},
      {"TCPINCLIENT", 72, 52}, {"TCPINSERVER", 72, 52}, {"TCPOUTCLIENT", 72, 52},
      {"TCPOUTSERVER", 72, 52}, {"HARDWARE", 72, 52}, {"LINSKAL", 72, 52}, {"LOGCHANGE", 72, 52},
      {"MULTISWITCH", 72, 77}, {"PARMOD", 72, 52}, {"ALASKA", 72, 52}, {"FCONLINE", 72, 52},
      {"VARDELAY", 72, 52}, {"FKGEN", 72, 52}, {"MULTIPLOT", 72, 52}, {"PARVAL", 72, 52},
      {"ONDELAY", 72, 52}, {"OFFDELAY", 72, 52}, {"ONOFFDELAY", 72, 52}, {"KENNFELD", 72, 52},
      {"QUANTIZER", 72, 52}, {"JOYSTICK", 72, 130}, {"SPINEDIT", 72, 52}, {"STATE2FILE", 72, 52},
      {"FILE2STATE", 72, 52}, {"TABFILEINPUT", 72, 52}, {"PWM", 72, 52}, {"BODEPLOT", 72, 52},
      {"QUALITY", 72, 52},
};

// Pictures blocks load in place of their type's symbol, by mode.
const char* const kModeSymbols[] = {
    "GENERATORSINUS_BITMAP", "GENERATORNOISE_BITMAP", "GENERATORJUMP_BITMAP", "GENERATORTRIANG_BITMAP",
    "GENERATORPULSE_BITMAP", "PI_BITMAP", "PD_BITMAP", "SUMM_BITMAP", "MULT_BITMAP", "DIVI_BITMAP",
    "INVERTER_BITMAP", "HIGH_BITMAP", "LOW_BITMAP", "AND_BITMAP", "OR_BITMAP", "NAND_BITMAP",
    "NOR_BITMAP", "EQUIVALENCE_BITMAP", "ANTIVALENCE_BITMAP", "LOGCHANGELH_BITMAP",
    "LOGCHANGEHL_BITMAP", "ANASWITCHHIGH_BITMAP", "ANASWITCHLOW_BITMAP", "ANASWITCH2HIGH_BITMAP",
    "ANASWITCH2LOW_BITMAP"};

// Pixels that differ from the ground colour: an empty picture is a fault.
int Drawn(const QImage& image, QRgb ground) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  int n = 0;
  for (int y = 0; y < rgb.height(); ++y)
    for (int x = 0; x < rgb.width(); ++x) n += (rgb.pixel(x, y) & 0xFFFFFF) != (ground & 0xFFFFFF);
  return n;
}

bool BlackAndWhite(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < rgb.height(); ++y)
    for (int x = 0; x < rgb.width(); ++x) {
      const QRgb c = rgb.pixel(x, y) & 0xFFFFFF;
      if (c != 0 && c != 0xFFFFFF) return false;
    }
  return true;
}

class SymbolLibraries : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(screen.Load("KXBBIT.DLL", kFolder));
    ASSERT_TRUE(print.Load("KXPBIT.DLL", kFolder));
  }
  TResourceLibrary screen, print;
};

TEST_F(SymbolLibraries, EveryBlockTypeHasAScreenAndAPrintSymbolThatFitItsFace) {
  for (const FaceType& t : kTypes) {
    const QString name = QString::fromUtf8(t.typeName) + "_BITMAP";
    const QImage s = screen.Bitmap(name), p = print.Bitmap(name);
    ASSERT_FALSE(s.isNull()) << t.typeName;
    ASSERT_FALSE(p.isNull()) << t.typeName;
    // Drawn unscaled on a face of its own width; the print picture lacks the header strip.
    EXPECT_EQ(s.width(), t.width) << t.typeName;
    EXPECT_LE(s.height(), t.height) << t.typeName;
    EXPECT_EQ(p.size(), QSize(s.width(), s.height() - 10)) << t.typeName;
    EXPECT_GT(Drawn(s, qRgb(192, 192, 192)), 20) << t.typeName;
    EXPECT_GT(Drawn(p, qRgb(255, 255, 255)), 20) << t.typeName;
    // The printer reduces the print picture to one bit per pixel.
    EXPECT_TRUE(BlackAndWhite(p)) << t.typeName;
    // The rows under the header strip and the pin columns stay face-coloured on the screen.
    const QImage top = s.copy(0, 0, s.width(), 10);
    EXPECT_EQ(Drawn(top, qRgb(192, 192, 192)), 0) << t.typeName;
  }
}

TEST_F(SymbolLibraries, ModeSymbolsExistInBothLibraries) {
  for (const char* name : kModeSymbols) {
    EXPECT_FALSE(screen.Bitmap(name).isNull()) << name;
    EXPECT_FALSE(print.Bitmap(name).isNull()) << name;
  }
  // A mode picture differs from the type's own one (the sum mode is not the junction symbol).
  EXPECT_NE(screen.Bitmap("SUMM_BITMAP"), screen.Bitmap("MULT_BITMAP"));
  EXPECT_NE(screen.Bitmap("AND_BITMAP"), screen.Bitmap("NAND_BITMAP"));
  EXPECT_NE(screen.Bitmap("LOGCHANGELH_BITMAP"), screen.Bitmap("LOGCHANGEHL_BITMAP"));
}

TEST_F(SymbolLibraries, NamesAreFoundWithoutRegardToCase) {
  // Resource names of the platform ignore case: the plug-in model block writes "NeuroModel".
  EXPECT_EQ(screen.Bitmap("NeuroModel_BITMAP"), screen.Bitmap("NEUROMODEL_BITMAP"));
  EXPECT_FALSE(screen.Bitmap("NeuroModel_BITMAP").isNull());
  EXPECT_EQ(screen.Bitmap(QString::fromUtf8("üfkt_bitmap")), screen.Bitmap(QString::fromUtf8("ÜFKT_BITMAP")));
  EXPECT_FALSE(screen.Bitmap(QString::fromUtf8("ZÜFKT_BITMAP")).isNull());
  EXPECT_TRUE(screen.Bitmap("NOSUCHTYPE_BITMAP").isNull());
  EXPECT_TRUE(screen.Bitmap("").isNull());
}

TEST_F(SymbolLibraries, PinBoxesAndPassiveHatch) {
  const struct { const char* up; const char* down; int size; } boxes[] = {
      {"BOX_UP", "BOX_DOWN", 12}, {"BOX_UP2", "BOX_DOWN2", 10}, {"BOX_UP3", "BOX_DOWN3", 8}};
  for (const auto& b : boxes) {
    const QImage up = screen.Bitmap(b.up), down = screen.Bitmap(b.down);
    EXPECT_EQ(up.size(), QSize(b.size, b.size)) << b.up;
    EXPECT_EQ(down.size(), QSize(b.size, b.size)) << b.down;
    EXPECT_NE(up, down) << b.up;  // connected pins look pressed in
  }
  // The hatch is an XOR pattern: some white pixels invert the face, the black ones keep it.
  const QImage hatch = screen.Bitmap("PASSIVEBLOCK_BITMAP");
  ASSERT_FALSE(hatch.isNull());
  EXPECT_TRUE(BlackAndWhite(hatch));
  const int white = Drawn(hatch, qRgb(0, 0, 0));
  EXPECT_GT(white, 0);
  EXPECT_LT(white, hatch.width() * hatch.height());
}

}  // namespace
