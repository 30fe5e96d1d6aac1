// Real fields of the elements keep their values through the picture file and through the
// designer's grid when the general settings round reals to a few digits: a saved picture must
// not change its values on every save.
#include "animation/ElementFactory.h"
#include "animation/Picture.h"
#include "animation/PictureText.h"
#include "animation/StringGrid.h"
#include "foundation/Settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velix::anx {
namespace {

// One line of every element kind with real fields; those fields hold values that the default
// form (12 significant digits) writes as they stand and a 4-digit form rounds.
const std::vector<std::string>& Lines() {
  static const std::vector<std::string> lines = {
      "VALVE\t0\t12632256\t1\t-1\t0\t0\t\t310\t220\t50\t25\t1\t1234.5678\t65280\t255\t8\t0",
      "VALVE3\t0\t12632256\t1\t-1\t0\t0\t\t310\t300\t48\t40\t1\t0.00025\t65280\t255\t0\t0\t1",
      "PUMP\t0\t12632256\t2\t-1\t0\t0\t\t500\t260\t50\t1\t-1234.5678\t65280\t255\t0",
      "ANADISP\t5242880\t12648447\t2\t-1\t0\t0\t\t20\t260\t130\t80\tI1*0.15\t-1234.5678\t0.00025"
      "\t98765.4321\tDruck\tbar\t2\t1\t60\t1",
      "HEATING\t200\t5263440\t4\t-1\t0\t0\t\t380\t90\t30\t70\t1\t0.00025\t0",
      "DYNLINE\t10485760\t8421504\t10\t-1\t0\t0\t\t20\t110\t150\t110\t1\t1234.5678\t4\t1",
      "VBARGRAPH\t16777215\t65280\t1\t-1\t0\t0\t\t260\t250\t16\t100\t0\t1\t0\tI1*0.18\t65535\t255"
      "\t0.12345\t1234.5678\t6\t8\t1\t%5.2f bar\t0",
      "FILLCOLOR\t255\t128\t1\t-1\t0\t0\tTank\t12\tI1*2\t3\t1234.5678\t-0.00025\t1",
      "MESSAGE\t0\t16777215\t1\t-1\t0\t0\t\t40\t40\t1\t10\tARIAL\tzu kalt\tok\tzu heiß\t-0.12345"
      "\t1234.5678\t65535\t32768\t255\t3\t1\t0",
      "BMPSEQGENERATOR\t0\t16777215\t1\t-1\t0\t0\t\t40\t40\t0.00025\tC:\\Film\\Bild.bmp",
      "TABLE\t0\t65535\t1\t-1\t0\t0\tTabelle\t20\t150+I3\t200\t120\tI1*2\t2\tDruck äö\t70\t16"
      "\t%8.2f\tARIAL\t9\t2\t0.12345\t50\t%5.1f",
      "MSGLIST\t0\t16777215\t1\t-1\t0\t0\t\t20\t150\t200\t120\tI1\t4\tCOURIER NEW\t10\t3"
      "\tÜberdruck %5.1f\t1234.5678\t1\t255\t1\tI2\tonline.txt",
      "ROTKNOB\t16711680\t16777215\t5\t-1\t0\t0\tKnopf\t40\t350\t100\t80\t5\t-1234.5678\t0.00025"
      "\t135.0625\t1",
      "SPINEDIT\t0\t16777215\t4\t-1\t0\t0\t\t2.5\t40\t40\t60\t27\t4\t0.5\t%5.1f °C\t-1234.5678"
      "\t0.00025\t0\tArial\t9\t0",
      "EDIT\t255\t65535\t3\tI2\t1\t2\tBox\t1,5\tI1+5\t60\t70\t21\t3\tCourier New\t12\t98765.4321"
      "\t1234.5678\t101\t0",
  };
  return lines;
}

// The general settings and the picture format number for the time of a test.
class RealFields : public ::testing::Test {
 protected:
  void SetUp() override {
    Saved = GeneralSettings();
    SavedFormat = PictureFormatNumber();
    PictureFormatNumber() = 439;
  }
  void TearDown() override {
    SetGeneralSettings(Saved);
    PictureFormatNumber() = SavedFormat;
  }
  static void Round(int notation, int digits) {
    TKXOptions options = GeneralSettings();
    options.DefaultFloatNotation = notation;
    options.DefaultFloatPrecision = digits;
    SetGeneralSettings(options);
  }
  static void Fill(TPicture& p) {
    for (const std::string& line : Lines()) {
      const std::size_t tab = line.find('\t');
      auto e = CreateElement(p, line.substr(0, tab));
      std::string fields = line.substr(tab + 1);
      e->ReadLine(fields);
      p.Add(std::move(e));
    }
  }
  // The element lines as the default settings write them.
  static std::vector<std::string> DefaultLines(TPicture& p) {
    const TKXOptions rounded = GeneralSettings();
    SetGeneralSettings(DefaultKXOptions("/tmp"));
    std::vector<std::string> lines;
    for (const auto& e : p.Elements) {
      std::string line;
      e->WriteLine(line);
      lines.push_back(line);
    }
    SetGeneralSettings(rounded);
    return lines;
  }
  static void ExpectOriginalLines(TPicture& p) {
    const std::vector<std::string> lines = DefaultLines(p);
    ASSERT_EQ(lines.size(), Lines().size());
    for (std::size_t k = 0; k < lines.size(); ++k) EXPECT_EQ(lines[k], Lines()[k]);
  }
  TKXOptions Saved;
  int SavedFormat = 0;
};

TEST_F(RealFields, SavedWithFewDigitsReadBackUnchanged) {
  const struct {
    int Notation, Digits;
  } forms[] = {{0, 4}, {2, 4}, {1, 3}};
  for (const auto& form : forms) {
    SCOPED_TRACE(std::to_string(form.Notation) + "/" + std::to_string(form.Digits));
    TPicture p;
    Fill(p);
    ASSERT_EQ(DefaultLines(p), Lines());
    Round(form.Notation, form.Digits);
    const std::string file = WritePictureFile(p);
    TPicture q;
    ASSERT_TRUE(ReadPictureFile(q, file));
    ExpectOriginalLines(q);
    // An ordinary value stays in the settings' form.
    if (form.Notation == 0) {
      EXPECT_NE(file.find("VALVE3\t0\t12632256\t1\t-1\t0\t0\t\t310\t300\t48\t40\t1\t0.00025\t"), std::string::npos);
    }
  }
}

TEST_F(RealFields, CellsLeftAsShownKeepTheValues) {
  Round(0, 4);
  TPicture p;
  Fill(p);
  for (const auto& e : p.Elements) {
    SCOPED_TRACE(e->Keyword);
    TStringGrid elements, properties;
    elements.RowCount = 2;
    e->InitPropertyGrid(elements, properties, 1, false);
    e->ShowProperties(elements, properties, 1);
    e->TakeProperties(elements, properties, 1);
  }
  ExpectOriginalLines(p);

  // A cell typed anew is taken as typed, also when its text is a rounded one.
  TStringGrid elements, properties;
  elements.RowCount = 2;
  TGraph& valve = *p.Elements[0];
  valve.InitPropertyGrid(elements, properties, 1, false);
  valve.ShowProperties(elements, properties, 1);
  ASSERT_EQ(properties.Cell(1, 12), "1235");
  properties.SetCell(1, 12, "1234");
  valve.TakeProperties(elements, properties, 1);
  EXPECT_EQ(DefaultLines(p)[0], "VALVE\t0\t12632256\t1\t-1\t0\t0\t\t310\t220\t50\t25\t1\t1234\t65280\t255\t8\t0");
}

}  // namespace
}  // namespace velix::anx
