// The property grids of the image, LCD text, table, message list and video elements: row
// count, labels and grid defaults as specified, the grid taken over and shown back, a refused
// cell ending the take-over at its row; and the fill pattern read only above format 308.
#include "animation/ElementFactory.h"
#include "animation/Picture.h"
#include "animation/PictureText.h"
#include "animation/PropertyChecks.h"
#include "animation/elements/display/ImageGraph.h"
#include "animation/elements/display/MsgListGraph.h"
#include "animation/elements/display/TableGraph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velix::anx {
namespace {

struct TRowsCase {
  const char* Keyword;
  int RowCount;
  std::vector<std::pair<const char*, const char*>> Rows;  // label and default, from row 7 on
};

const std::vector<TRowsCase>& Cases() {
  static const std::vector<TRowsCase> cases = {
      {"BITMAP", 13, {{"x", "40"}, {"y", "60"}, {"w", "50"}, {"h", "30"},
                      {"FillPattern (0=none)", "0"}, {"File or Id", "*.BMP"}}},
      {"WMF", 13, {{"x", "40"}, {"y", "60"}, {"w", "50"}, {"h", "30"},
                   {"FillPattern (0=none)", "0"}, {"File", "*.WMF"}}},
      {"LCDTEXT", 14, {{"x", "40"}, {"y", "40"}, {"Format", "%4.1f"}, {"Input", "1"},
                       {"BorderType", "0"}, {"BorderWidth", "1"}, {"Size (0-10)", "1"}}},
      {"TABLE", 23, {{"x", "20"}, {"y", "100"}, {"w", "100"}, {"h", "80"}, {"Input", "1"},
                     {"Group", "-1"}, {"Caption", "Caption"}, {"ColumnWidth", "60"},
                     {"RowHeight", "15"}, {"Format", "%8.3f"}, {"Font", "COURIER NEW"},
                     {"FontSize", "8"}, {"TimeMode", "1"}, {"OutputInterval", "0"},
                     {"TimeColumnWidth", "60"}, {"TimeFormat", "%6.2f"}}},
      {"MSGLIST", 23, {{"x", "20"}, {"y", "100"}, {"w", "100"}, {"h", "80"}, {"Input", "1"},
                       {"Group", "-1"}, {"Font", "COURIER NEW"}, {"FontSize", "8"},
                       {"TimeMode", "1"}, {"MsgText", "Message"}, {"Threshold", "0.0"},
                       {"MsgMode (0/1)", "0"}, {"MsgColor", "0"}, {"MsgBeep (0/1)", "0"},
                       {"PrintOnline (0/1)", "0"}, {"SaveOnlineFile", ""}}},
      {"AVI", 13, {{"x", "50"}, {"y", "120"}, {"Act", "1"}, {"Rep", "0"}, {"File", "*.AVI"},
                   {"FrIn", "-1"}}},
  };
  return cases;
}

TEST(ChildElementRows, GridRowsLabelsAndDefaults) {
  for (const TRowsCase& c : Cases()) {
    TPicture p;
    auto e = CreateElement(p, c.Keyword);
    ASSERT_NE(e, nullptr);
    TStringGrid elements, properties;
    elements.RowCount = 2;
    e->InitPropertyGrid(elements, properties, 1, true);
    EXPECT_EQ(properties.RowCount, c.RowCount) << c.Keyword;
    for (std::size_t k = 0; k < c.Rows.size(); ++k) {
      const int row = 7 + static_cast<int>(k);
      EXPECT_EQ(properties.Cell(0, row), c.Rows[k].first) << c.Keyword << " row " << row;
      EXPECT_EQ(properties.Cell(1, row), c.Rows[k].second) << c.Keyword << " row " << row;
    }
    // The defaults taken over and shown again give the same grid.
    e->TakeProperties(elements, properties, 1);
    TStringGrid shown = properties;
    e->ShowProperties(elements, shown, 1);
    for (int row = 7; row < c.RowCount; ++row) {
      long double a = 0, b = 0;  // a real default ("0.0") comes back in the real format ("0")
      const bool sameNumber = TryParseFloat(shown.Cell(1, row), a) &&
                              TryParseFloat(properties.Cell(1, row), b) && a == b;
      if (!sameNumber) {
        EXPECT_EQ(shown.Cell(1, row), properties.Cell(1, row)) << c.Keyword << " row " << row;
      }
    }
  }
  // The stroke default of the LCD text, and the bitmap's "Transp" in place of the line type.
  TPicture p;
  TStringGrid elements, properties;
  CreateElement(p, "LCDTEXT")->InitPropertyGrid(elements, properties, 1, true);
  EXPECT_EQ(properties.Cell(1, 1), "16776960");
  CreateElement(p, "BITMAP")->InitPropertyGrid(elements, properties, 1, true);
  EXPECT_EQ(properties.Cell(0, 3), "Transp");
  EXPECT_EQ(properties.Cell(1, 3), "0");
}

TEST(ChildElementRows, RefusedCellsEndTheTakeOver) {
  struct TCase {
    const char* Keyword;
    int Row;
    const char* Cell;
  };
  const TCase cases[] = {
      {"TABLE", 12, "I1"},       // Group: a plain integer
      {"TABLE", 20, "I1*2"},     // OutputInterval: a plain real, no expression
      {"MSGLIST", 17, "hoch"},   // Threshold
      {"MSGLIST", 21, "I1+"},    // PrintOnline: no expression that compiles
      {"AVI", 12, "I1+"},        // FrIn: integer or an expression that compiles
      {"LCDTEXT", 13, "x"},      // Size
  };
  for (const TCase& c : cases) {
    TPicture p;
    auto e = CreateElement(p, c.Keyword);
    TStringGrid elements, properties;
    elements.RowCount = 2;
    e->InitPropertyGrid(elements, properties, 1, true);
    properties.SetCell(1, c.Row, c.Cell);
    properties.SetCell(1, c.Row - 1, "7");  // the row before is taken
    EXPECT_ANY_THROW(e->TakeProperties(elements, properties, 1)) << c.Keyword << " " << c.Row;
    PropertyErrors() = {};
    TStringGrid shown = properties;
    e->ShowProperties(elements, shown, 1);
    if (std::string(c.Keyword) != "MSGLIST" || c.Row != 17) {  // the row before 17 is a text
      EXPECT_EQ(shown.Cell(1, c.Row - 1), "7") << c.Keyword;
    }
  }
}

TEST(ChildElementRows, FillPatternOfImagesReadOnlyAbove308) {
  const int saved = PictureFormatNumber();
  for (int format : {308, 309}) {
    PictureFormatNumber() = format;
    TPicture p;
    TBitmapGraph g(p, p.Values);
    std::string line = std::string("0\t16777215\t0\t-1\t0\t0\t\t40\t60\t50\t30\t") +
                       (format > 308 ? "5\t" : "") + "*.BMP";
    g.ReadLine(line);
    EXPECT_EQ(g.FillPattern, format > 308 ? "5" : "0") << format;
    EXPECT_EQ(g.File, "*.BMP") << format;
  }
  PictureFormatNumber() = saved;
}

}  // namespace
}  // namespace velix::anx
