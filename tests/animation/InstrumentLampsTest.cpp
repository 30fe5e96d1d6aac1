// The shared element resources (variable names, LED faces) and the lamp elements: faces and
// fills against python references (tools/anx/make_led_faces.py, make_led_pixels.py), drawing
// calls computed in tools/anx/make_instrument_geometry.py, lines at their format gate, the grid
// and the state after a run.
#include "GeometryCases.h"
#include "animation/ElementFactory.h"
#include "animation/Picture.h"
#include "animation/PictureText.h"
#include "animation/PropertyChecks.h"
#include "foundation/RunTimeErrors.h"
#include "animation/elements/instruments/InstrumentElements.h"
#include "platform/RasterCanvas.h"
#include "platform/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace velix::anx {
namespace {

TColor FromRgb(int r, int g, int b) { return RGB(r, g, b); }

// In led_faces.txt, a "colour c r g b" line binds a character to a colour and a "face NAME" line
// starts a face. Each following line is one pixel row of that face, one character per pixel. Other
// lines that come before the first face are skipped, because current is still empty.
TEST(ElementUnit, LedFacesEqualTheCharacterTables) {
  std::ifstream in(std::string(VELIX_TEST_DATA) + "/animation/led_faces.txt");
  std::map<char, TColor> colours;
  std::map<std::string, std::vector<std::string>> faces;
  std::string line, current;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::string word;
    s >> word;
    if (word == "colour") {
      char c;
      int r, g, b;
      s >> c >> r >> g >> b;
      colours[c] = FromRgb(r, g, b);
    } else if (word == "face") {
      s >> current;
    } else if (!current.empty()) {
      faces[current].push_back(line);
    }
  }
  ASSERT_EQ(colours.size(), 5u);
  // The faces are built here; LEDBitmap and RectLEDBitmap are read only after this call.
  InitElementUnit();
  for (const auto& [name, rows] : faces) {
    SCOPED_TRACE(name);
    // Only the face named "LED" is checked against LEDBitmap, and every other name against
    // RectLEDBitmap. The count check at the end makes sure there are exactly these two.
    const TBitmap& b = name == "LED" ? LEDBitmap() : RectLEDBitmap();
    ASSERT_EQ(rows.size(), 18u);
    ASSERT_EQ(b.Width(), 18);
    ASSERT_EQ(b.Height(), 18);
    for (int y = 0; y < 18; ++y)
      for (int x = 0; x < 18; ++x)
        EXPECT_EQ(b.Pixel(x, y), colours.at(rows[y][x])) << x << "," << y;
    EXPECT_TRUE(b.Transparent);
    // The transparent key is the colour of the bottom-left pixel, and it must be (255,160,255).
    EXPECT_EQ(b.TransparentColor, b.Pixel(0, 17));
    EXPECT_EQ(b.TransparentColor, FromRgb(255, 160, 255));
  }
  EXPECT_EQ(faces.size(), 2u);
}

TEST(ElementUnit, NamesOfTheTableAndNamesOutsideIt) {
  InitElementUnit();
  TVariableValues vars;
  // Each variable holds its own table index, so evaluating a name returns the entry it maps to.
  for (int k = 1; k <= kVariableCount; ++k) vars[k] = k;
  const struct {
    const char* text;
    int entry;  // 0: does not compile
  } cases[] = {
      {"cw", 55}, {"Cw", 55}, {"CW", 55}, {"ch", 56}, {"I1", 1}, {"i54", 54}, {"o1", 57},
      {"O50", 106}, {"c1", 107}, {"c20", 126}, {"e1", 127}, {"e130", 256}, {"E200", 326},
      {"e201", 0}, {"i55", 0}, {"o51", 0}, {"c21", 0}, {"e1000", 0}, {"i0", 0}, {"x1", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CompilesAsExpression(c.text), c.entry != 0);
    if (c.entry != 0) {
      // Checked inside a sum: the result equals the entry because every variable holds its own
      // index.
      EXPECT_EQ(EvaluateExpression(std::string(c.text) + "+0", vars), c.entry);
    }
  }
}

TEST(ElementUnit, DoneReleasesTheFacesAndTheLastCheckMessage) {
  InitElementUnit();
  // A message left by a property check; DoneElementUnit must clear it along with the faces.
  PropertyErrors().PropertyErrorText = "'x' ist kein gültiger Wert";
  DoneElementUnit();
  EXPECT_FALSE(ElementUnitReady());
  EXPECT_TRUE(PropertyErrors().PropertyErrorText.empty());
  // After Done, a second Init rebuilds the faces at their full 18-pixel width.
  InitElementUnit();
  EXPECT_TRUE(ElementUnitReady());
  EXPECT_EQ(LEDBitmap().Width(), 18);
}

TEST(InstrumentGeometry, ElementsDrawTheComputedCallsAndKeepTheirLines) {
  InitElementUnit();
  // Each case pairs one element line with the drawing calls it must produce; the line must also be
  // written back unchanged.
  const auto cases = LoadGeometryCases("instrument_geometry.txt");
  ASSERT_GE(cases.size(), 54u);
  PictureFormatNumber() = 439;
  TPicture p;
  // The case expressions may read I1 = 5 and I2 = -3.
  p.Values[1] = 5;
  p.Values[2] = -3;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Line);
    auto element = ReadElementLine(p, c.Line);
    ASSERT_NE(element, nullptr);
    std::string written;
    element->WriteLine(written);
    EXPECT_EQ(written, c.Line);
    TRecordingCanvas canvas;
    element->Paint(canvas);
    EXPECT_EQ(canvas.Lines(), c.Calls);
  }
}

TEST(LampElements, LedFillOnThePictureEqualsTheReferenceFloodFill) {
  InitElementUnit();
  std::ifstream in(std::string(VELIX_TEST_DATA) + "/animation/led_pixels.txt");
  std::string word;
  int size = 0;
  in >> word >> size;
  ASSERT_EQ(size, 40);
  int count = 0;
  while (in >> word) {
    ASSERT_EQ(word, "case");
    std::string name, keyword;
    int X, Y, r, g, b, on;
    in >> name >> keyword >> X >> Y >> r >> g >> b >> on;
    SCOPED_TRACE(name);
    TBitmap image(size, size);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        image.SetPixel(x, y, FromRgb((x * 6) % 256, (y * 6) % 256, 100 + (x + y) % 2));
    TPicture p;
    // Ten switches the lamp on through its default input, and zero leaves it off.
    p.Values[1] = on ? 10 : 0;
    auto led = CreateElement(p, keyword);
    auto& l = dynamic_cast<TLEDGraph&>(*led);
    l.x = std::to_string(X);
    l.y = std::to_string(Y);
    // RGBFill holds the colour as decimal text.
    l.RGBFill = std::to_string(FromRgb(r, g, b));
    TRasterCanvas canvas(image);
    l.Paint(canvas);
    int wrong = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        std::string hex;
        in >> hex;
        const unsigned v = std::stoul(hex, nullptr, 16);
        // Each hex word is 0xRRGGBB, split here into its three components.
        const TColor expected = FromRgb(v >> 16, (v >> 8) & 255, v & 255);
        wrong += image.Pixel(x, y) != expected;
      }
    }
    // Every pixel must match the reference; exactly five cases are expected.
    EXPECT_EQ(wrong, 0);
    ++count;
  }
  EXPECT_EQ(count, 5);
}

TEST(InstrumentLines, GatedFieldsAreReadOnlyAboveTheirFormat) {
  TPicture p;
  const struct {
    int format;
    const char* fields;
    int32_t expected;
  } cases[] = {{421, "\t40\t40\t5.0\t1", 0}, {421, "\t40\t40\t5.0\t1\t1", 0}, {422, "\t40\t40\t5.0\t1\t1", 1}};
  for (const auto& c : cases) {
    PictureFormatNumber() = c.format;
    TLEDGraph led(p, p.Values);
    led.OffAtSimEnd = 7;
    std::string line = std::string("0\t65280\t1\t-1\t0\t0\tc") + c.fields;
    led.ReadLine(line);
    // At format 421, the trailing field is ignored and OffAtSimEnd is reset from 7 to 0. Only at
    // 422 is the field read, giving 1.
    EXPECT_EQ(led.OffAtSimEnd, c.expected) << c.format << c.fields;
    EXPECT_EQ(led.Input, "1");
  }
  const std::string bars = "0\t65280\t1\t-1\t0\t0\tc\t40\t140\t16\t100\t-1\t1\t2\t1\t65535\t255\t0.5\t0.75\t6\t8\t1\tCaption";
  for (int format : {380, 381}) {
    PictureFormatNumber() = format;
    TVExtBarGraphGraph graph(p, p.Values);
    std::string line = bars + "\t1";
    graph.ReadLine(line);
    // ShowZeroLine is read only above format 380. SymmMode and Caption come from the same line in
    // both formats.
    EXPECT_EQ(graph.ShowZeroLine, format > 380 ? 1 : 0) << format;
    EXPECT_EQ(graph.SymmMode, 2);
    EXPECT_EQ(graph.Caption, "Caption");
  }
  PictureFormatNumber() = 439;
  TPhotoSensorGraph photo(p, p.Values);
  std::string broken = "0\t65280\t1\t-1\t0\t0\tc\t40\t40\t100\t16\t5\t1\tzwei";
  // "zwei" stands where an integer is required, so the read throws.
  EXPECT_ANY_THROW(photo.ReadLine(broken));
}

TEST(LampElements, OffAtSimEndOneShowsGreyUntilTheNextRun) {
  InitElementUnit();
  TPicture p;
  // Nine keeps the lamp on during the run.
  p.Values[1] = 9;
  for (int32_t mode : {0, 1, 2}) {
    TLEDGraph led(p, p.Values);
    led.OffAtSimEnd = mode;
    led.InitSimulation();
    EXPECT_TRUE(led.IsOn());
    led.EndSimulation();
    // Only mode 1 turns the lamp off at the end of the run.
    EXPECT_EQ(led.IsOn(), mode != 1) << mode;
    TRecordingCanvas canvas;
    led.Paint(canvas);
    // When off, the lamp paints a grey brush; modes 0 and 2 keep the green of the default fill
    // 65280.
    EXPECT_NE(canvas.Text().find(mode == 1 ? "brush=#808080" : "brush=#00FF00"), std::string::npos);
    led.InitSimulation();
    // The next InitSimulation turns the lamp on again in every mode.
    EXPECT_TRUE(led.IsOn());
  }
}

TEST(LampElements, GridDefaultsRowsAndTakeOver) {
  TPicture p;
  TStringGrid el, pr;
  el.RowCount = 2;
  TLEDGraph led(p, p.Values);
  led.InitPropertyGrid(el, pr, 1, true);
  // An LED grid has 11 rows: the fill in row 2, Input in row 3 and OffAtSimEnd in row 10.
  EXPECT_EQ(pr.RowCount, 11);
  EXPECT_EQ(pr.Cell(0, 3), "Input");
  EXPECT_EQ(pr.Cell(1, 2), "65280");
  EXPECT_EQ(pr.Cell(0, 10), "OffAtSimEnd (0/1)");
  TPhotoSensorGraph photo(p, p.Values);
  EXPECT_EQ(photo.RGBFill, "52479");
  photo.InitPropertyGrid(el, pr, 1, true);
  EXPECT_EQ(pr.RowCount, 13);
  EXPECT_EQ(pr.Cell(1, 2), "16777215");  // the grid offers white, not the amber
  EXPECT_EQ(pr.Cell(0, 12), "Direction (0-3)");
  pr.SetCell(1, 3, "i1*2");
  pr.SetCell(1, 7, "cw-50");
  pr.SetCell(1, 12, "2");
  photo.TakeProperties(el, pr, 1);
  // Expressions are taken in upper case: "i1*2" becomes "I1*2" and "cw-50" becomes "CW-50".
  EXPECT_EQ(photo.Input, "I1*2");
  EXPECT_EQ(photo.x, "CW-50");
  EXPECT_EQ(photo.Direction, 2);
  EXPECT_EQ(photo.LType, 1);  // not offered, kept
  // A refused cell ends the take-over; rows before it stay taken.
  pr.SetCell(1, 8, "77");
  // E201 lies past the E range, so this cell is refused and the take-over stops at row 9.
  pr.SetCell(1, 9, "e201");
  EXPECT_ANY_THROW(photo.TakeProperties(el, pr, 1));
  EXPECT_EQ(photo.y, "77");
  EXPECT_EQ(PropertyErrors().ErrorPropertyRow, 9);
  EXPECT_EQ(photo.h, "16");  // rows after the refused one are not taken
  // The refused row is global state, reset here.
  PropertyErrors() = {};  // no refused value left pending for later tests
}

// OffAtSimEnd and Direction are converted as plain integers, without a property check: a
// non-integer raises the conversion error and records no refused row, so the designer shows the
// message the last check (the OnValue row) left and selects no cell. The rows before stay taken.
TEST(LampElements, IntegerRowsAreConvertedWithoutAPropertyCheck) {
  TPicture p;
  TStringGrid el, pr;
  el.RowCount = 2;
  const struct {
    const char* Keyword;
    int Row;  // the integer row
  } cases[] = {{"LED", 10}, {"RECTLED", 10}, {"PHOTOSENSOR", 12}};
  for (const auto& c : cases) {
    for (const char* typed : {"abc", "1.5", "I1"}) {
      SCOPED_TRACE(std::string(c.Keyword) + " " + typed);
      auto e = CreateElement(p, c.Keyword);
      e->InitPropertyGrid(el, pr, 1, true);
      // Row 7 is x; it is taken before the integer row is reached.
      pr.SetCell(1, 7, "12");
      // The row before the integer row holds a valid value, so its check is the last one to run.
      pr.SetCell(1, c.Row - 1, "3.5");
      pr.SetCell(1, c.Row, typed);
      try {
        e->TakeProperties(el, pr, 1);
        ADD_FAILURE() << "taken";
      } catch (const EConvertError& error) {
        // The conversion message quotes the typed text.
        EXPECT_EQ(std::string(error.what()), std::string("'") + typed + "' ist kein gültiger Integerwert");
      }
      EXPECT_EQ(PropertyErrors().ErrorElementRow, -1);
      EXPECT_NE(PropertyErrors().PropertyErrorText.find(pr.Cell(0, c.Row - 1)), std::string::npos);
      std::string line;
      e->WriteLine(line);
      const std::vector<std::string> fields = SplitTabs(line);
      // Field 8 of the written line is x.
      EXPECT_EQ(fields.at(8), "12");  // x taken before the refused row
    }
  }
  PropertyErrors() = {};
}

// The state colour is RGBFill only while the lamp is on: an off lamp is grey whatever RGBFill
// holds, also when it cannot be evaluated; an on lamp with such a fill is not drawn.
TEST(LampElements, AnOffLampNeedsNoFillColour) {
  InitElementUnit();
  for (const char* keyword : {"LED", "RECTLED", "PHOTOSENSOR"}) {
    for (const long double input : {0.0L, 9.0L}) {
      SCOPED_TRACE(std::string(keyword) + " input " + std::to_string(static_cast<double>(input)));
      TPicture p;
      p.Values[1] = input;
      auto e = CreateElement(p, keyword);
      // A fill text that cannot be evaluated.
      e->RGBFill = "ZZZZ";
      TRecordingCanvas canvas;
      e->Paint(canvas);
      // With input 0, the off lamp is painted grey despite the fill; with input 9, nothing is
      // drawn at all.
      if (input == 0)
        EXPECT_NE(canvas.Text().find("brush=#808080"), std::string::npos);
      else
        EXPECT_EQ(canvas.Lines(), std::vector<std::string>{});
    }
  }
}

TEST(LampElements, BoundsAndMoving) {
  TPicture p;
  p.Values[1] = 5;
  TPhotoSensorGraph photo(p, p.Values);
  const struct {
    int32_t direction;
    TRect box;
  } cases[] = {{0, {40, 24, 140, 40}}, {1, {40, 24, 140, 40}}, {2, {40, -60, 56, 40}},
               {3, {40, -60, 56, 40}}, {7, {40, -60, 56, 40}}, {-1, {40, -60, 56, 40}}};
  for (const auto& c : cases) {
    photo.Direction = c.direction;
    EXPECT_EQ(photo.GetBounds(), c.box) << c.direction;
  }
  TRectLEDGraph led(p, p.Values);
  EXPECT_EQ(led.GetBounds(), (TRect{40, 24, 56, 40}));
  // SetBounds stores the left edge as x and the bottom edge as y, giving 45 and 36.
  led.SetBounds({45, 20, 61, 36});
  EXPECT_EQ(led.x, "45");
  EXPECT_EQ(led.y, "36");
  led.x = "CW";
  EXPECT_FALSE(led.PositionIsConstant());
  led.x = "1e30";  // does not fit an integer
  // When x cannot be converted to an integer, the bounds become the empty box (-1,-1)-(0,0).
  EXPECT_EQ(led.GetBounds(), (TRect{-1, -1, 0, 0}));
}

}  // namespace
}  // namespace velix::anx
