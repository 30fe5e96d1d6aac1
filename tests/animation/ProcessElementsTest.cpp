// The process elements' designer side and their lines: property rows and defaults, refusals,
// version gates, lines cut short, selection bounds and dragging.
#include "animation/ElementFactory.h"
#include "animation/Picture.h"
#include "animation/PictureText.h"
#include "animation/PropertyChecks.h"
#include "animation/elements/process/Cylinder.h"
#include "animation/elements/process/Lines.h"
#include "animation/elements/process/Meter.h"
#include "animation/elements/process/Tank.h"
#include "animation/elements/process/Valves.h"
#include "foundation/RunTimeErrors.h"
#include "platform/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace velix::anx {
namespace {

// Starts from an empty string, so the result holds only this element's line whether WriteLine
// appends to its argument or replaces it.
std::string Written(TGraph& e) {
  std::string line;
  e.WriteLine(line);
  return line;
}

// The rest of the line is the text after the keyword and its tab, and it is taken by value so
// ReadLine works on a copy, never on the caller's string.
std::unique_ptr<TGraph> Read(TPicture& p, const std::string& keyword, std::string rest) {
  auto e = CreateElement(p, keyword);
  e->ReadLine(rest);
  return e;
}

TEST(ProcessElements, PropertyRowsDefaultsAndConstructorValues) {
  // One case per keyword. The grid's RowCount is one more than the labels (LINE has 12 labels and
  // 13 rows), and the defaults start at the element's first own row, row 7, right after the six
  // base rows.
  struct {
    const char* keyword;
    int rows;
    std::vector<std::string> labels;    // rows 1.. (base rows included)
    std::vector<std::string> defaults;  // rows 7..
    const char* constructed;            // the line of a new element
  } cases[] = {
      {"LINE", 13, {"RGBStroke", "RGBFill", "LType", "CIn", "CInMin", "CInMax", "x", "y", "L", "Angle", "LeftArrow (0=none)", "RightArrow (0=none)"},
       {"30", "30", "50", "0", "0", "0"}, "LINE\t0\t0\t1\t-1\t0\t0\t\t30\t30\t50\t0\t0\t0"},
      {"LINE2", 13, {"RGBStroke", "RGBFill", "LType", "CIn", "CInMin", "CInMax", "x1", "y1", "x2", "y2", "LeftArrow (0=none)", "RightArrow (0=none)"},
       {"30", "30", "50", "30", "0", "0"}, "LINE2\t0\t0\t1\t-1\t0\t0\t\t30\t30\t50\t30\t0\t0"},
      {"DYNLINE", 15, {"RGBStrokeOn", "RGBStrokeOff", "LTypeOn", "CIn", "CInMin", "CInMax", "x1", "y1", "x2", "y2", "Input", "OnValue", "LTypeOff", "Style3D (0/1)"},
       {"100", "100", "100", "200", "-1", "5", "5", "1"},
       "DYNLINE\t10485760\t8421504\t5\t-1\t0\t0\t\t100\t100\t100\t200\t1\t5\t5\t1"},
      {"CIRCLE", 11, {"RGBStroke", "RGBFill", "LType", "CIn", "CInMin", "CInMax", "xM", "yM", "r", "FillPattern (0=none)"},
       {"50", "50", "20", "0"}, "CIRCLE\t0\t16777215\t1\t-1\t0\t0\t\t50\t50\t20\t0"},
      {"SPRING", 14, {"RGBStroke", "RGBFill", "LType", "CIn", "CInMin", "CInMax", "x", "y", "w", "h", "Orientation (0/1)", "Sections", "PinLength"},
       {"50", "100", "20", "50", "0", "7", "0"}, "SPRING\t0\t16777215\t1\t-1\t0\t0\t\t50\t100\t20\t50\t0\t7\t0"},
      {"HEATING", 14, {"RGBStrokeOn", "RGBStrokeOff", "LType", "CIn", "CInMin", "CInMax", "x", "y", "w", "h", "Input", "OnValue", "Orientation (0-3)"},
       {"100", "100", "30", "70", "-1", "5", "0"}, "HEATING\t200\t5263440\t4\t-1\t0\t0\t\t100\t100\t30\t70\t-1\t5\t0"},
      {"VMEASURE", 16, {"RGBStroke", "RGBFill", "LType", "CIn", "CInMin", "CInMax", "x", "y", "w", "h", "TopCaption", "BottomCaption", "FontSize", "LabelHeight", "Mode (0-7)"},
       {"50", "100", "25", "50", "xx", "0000", "6", "25", "0"}, "VMEASURE\t0\t16777215\t1\t-1\t0\t0\t\t50\t100\t25\t50\txx\t0000\t6\t25\t0"},
      {"HMEASURE", 16, {"RGBStroke", "RGBFill", "LType", "CIn", "CInMin", "CInMax", "x", "y", "w", "h", "TopCaption", "BottomCaption", "FontSize", "LabelWidth", "Mode (0-7)"},
       {"50", "100", "50", "25", "xx", "0000", "6", "25", "0"}, "HMEASURE\t0\t16777215\t1\t-1\t0\t0\t\t50\t100\t50\t25\txx\t0000\t6\t25\t0"},
      {"ARC", 14, {"RGBStroke", "RGBFill", "LType", "CIn", "CInMin", "CInMax", "x", "y", "r1", "r2", "Alpha", "Beta", "FillPattern (0=none)"},
       {"40", "60", "20", "30", "0.0", "1.57", "0"}, "ARC\t0\t16777215\t1\t-1\t0\t0\t\t40\t60\t20\t30\t0.0\t1.57\t0"},
      {"ANADISP", 21, {"RGBStroke", "RGBFill", "LType", "CIn", "CInMin", "CInMax", "x", "y", "w", "h", "Input", "MinValue", "MaxValue", "RedValue", "Caption", "Unit", "BorderType", "BorderWidth", "ScaleHeight [%]", "ShowScale (0/1)"},
       {"100", "150", "100", "60", "1", "-1.0", "1.0", "-10000", "Caption", "U", "2", "1", "60", "1"},
       "ANADISP\t5242880\t12648447\t2\t-1\t0\t0\t\t100\t150\t100\t60\t1\t-1\t1\t-10000\tCaption\tU\t2\t1\t60\t1"},
      {"VALVE", 17, {"RGBStroke", "RGBFill", "LType", "CIn", "CInMin", "CInMax", "x", "y", "w", "h", "Input", "OnValue", "RGBOpen", "RGBClosed", "Orientation", "DisplayMode"},
       {"40", "60", "50", "25", "-1", "5", "0", "16777215", "0", "0"},
       "VALVE\t0\t12632256\t1\t-1\t0\t0\t\t40\t60\t50\t25\t-1\t5\t0\t16777215\t0\t0"},
      {"VALVE3", 18, {"RGBStroke", "RGBFill", "LType", "CIn", "CInMin", "CInMax", "x", "y", "w", "h", "Input", "OnValue", "RGBOpen", "RGBClosed", "Orientation", "DisplayMode", "FixJunction"},
       {"40", "60", "48", "48", "-1", "5", "0", "16777215", "0", "0", "1"},
       "VALVE3\t0\t12632256\t1\t-1\t0\t0\t\t40\t60\t48\t48\t-1\t5\t0\t16777215\t0\t0\t1"},
      {"PUMP", 15, {"RGBStroke", "RGBFill", "LType", "CIn", "CInMin", "CInMax", "x", "y", "w", "Input", "OnValue", "RGBRunning", "RGBStopped", "Orientation"},
       {"40", "60", "50", "-1", "5", "12632256", "12632256", "0"},
       "PUMP\t0\t12632256\t1\t-1\t0\t0\t\t40\t60\t50\t-1\t5\t12632256\t12632256\t0"},
      {"MOTOR", 15, {"RGBStroke", "RGBFill", "LType", "CIn", "CInMin", "CInMax", "x", "y", "w", "Input", "RGBRunning", "RGBStopped", "Animated (0/1)", "Delay"},
       {"40", "60", "50", "-1", "12632256", "12632256", "0", "30"},
       "MOTOR\t0\t12632256\t2\t-1\t0\t0\t\t40\t60\t50\t-1\t12632256\t12632256\t0\t50"},
      {"BELT", 19, {"RGBStroke", "RGBFill", "LType", "CIn", "CInMin", "CInMax", "x", "y", "w", "h", "Input", "Animated (0/1)", "Angle", "Direction (0-3)", "Wheels", "Delay", "ColorRect (0/1)", "ColorMode (0/1)"},
       {"40", "60", "200", "20", "-1", "0", "0", "0", "2", "30", "0", "0"},
       "BELT\t0\t12632256\t1\t-1\t0\t0\t\t40\t60\t200\t20\t-1\t0\t0\t0\t2\t50\t0\t0"},
      {"BELT2", 14, {"RGBStroke", "RGBFill", "LType", "CIn", "CInMin", "CInMax", "x", "y", "w", "h", "Input", "Direction (0-3)", "Delay"},
       {"40", "60", "50", "30", "1", "0", "50"},
       "BELT2\t0\t12632256\t1\t-1\t0\t0\t\t40\t60\t50\t30\t1\t0\t50"},
      {"HYDCYL", 16, {"RGBStroke", "RGBFill", "LType", "CIn", "CInMin", "CInMax", "x", "y", "w", "h", "SliderPos [%]", "RGBBack", "Orientation (0-3)", "RGBSlider", "SliderSize"},
       {"100", "150", "30", "80", "50", "8421504", "0", "0", "11"},
       "HYDCYL\t0\t8421376\t1\t-1\t0\t0\t\t100\t150\t30\t80\t50\t8421504\t0\t0\t11"},
      {"TANK", 18, {"RGBStroke", "RGBFill", "LType", "CIn", "CInMin", "CInMax", "x", "y", "w", "h", "FillHeight [%]", "FillPattern", "Delay", "Shape", "RGBBack", "Move", "Agitator (0/1)"},
       {"100", "150", "50", "80", "50", "0", "30", "0", "16777215", "0", "0"},
       "TANK\t0\t16760445\t1\t-1\t0\t0\t\t100\t150\t50\t80\t50\t0\t50\t0\t16777215\t0\t0"},
      {"HPIPE", 18, {"RGBStroke", "RGBFill", "LType", "CIn", "CInMin", "CInMax", "x", "y", "w", "h", "Input", "Direction (0/1)", "FillPattern", "LeftEnd", "RightEnd", "Delay", "RGBFill-"},
       {"40", "60", "100", "7", "1", "0", "0", "0", "0", "30", "16777215"},
       "HPIPE\t0\t16760445\t1\t-1\t0\t0\t\t40\t60\t100\t7\t1\t0\t0\t0\t0\t50\t16760445"},
      {"VPIPE", 18, {"RGBStroke", "RGBFill", "LType", "CIn", "CInMin", "CInMax", "x", "y", "w", "h", "Input", "Direction (0/1)", "FillPattern", "TopEnd", "BottomEnd", "Delay", "RGBFill-"},
       {"40", "150", "7", "100", "1", "0", "0", "0", "0", "30", "16777215"},
       "VPIPE\t0\t16760445\t1\t-1\t0\t0\t\t40\t150\t7\t100\t1\t0\t0\t0\t0\t50\t16760445"},
  };
  // One picture serves every case; each element is created new from its keyword.
  TPicture p;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keyword);
    auto e = CreateElement(p, c.keyword);
    // A new element is written with an empty eighth field, the two tabs between CInMax and the
    // first position, as in "LINE\t0\t0\t1\t-1\t0\t0\t\t30".
    EXPECT_EQ(Written(*e), c.constructed);
    TStringGrid el, pr;
    // Element row 1 with the flag true: the grid this gives is the one checked here for the
    // designer's labels and defaults.
    e->InitPropertyGrid(el, pr, 1, true);
    EXPECT_EQ(pr.RowCount, c.rows);
    // Labels sit in column 0 from row 1 on, so label k is row k + 1; the header row 0 is not
    // checked.
    for (std::size_t k = 0; k < c.labels.size(); ++k) EXPECT_EQ(pr.Cell(0, int(k) + 1), c.labels[k]);
    // Defaults sit in column 1; the six base rows before row 7 are not compared. For LINE, rows 7
    // to 12 must read 30, 30, 50, 0, 0, 0, the same as the constructed x, y, L, Angle and arrows.
    for (std::size_t k = 0; k < c.defaults.size(); ++k) EXPECT_EQ(pr.Cell(1, int(k) + 7), c.defaults[k]);
    // The designer's defaults of the element's own rows, taken into a new element, give the
    // constructor's values, except the switched line's Input ("-1" against "1"); shown and
    // taken again they stay.
    auto ownFields = [](std::string line) {
      // NextTabField returns and strips the first field, so eight calls drop the keyword and the
      // seven base fields up to the empty one. For LINE the result starts at "30\t30\t50".
      for (int k = 0; k < 8; ++k) NextTabField(line);
      return line;
    };
    // Takes the default texts back into the element, so its written own fields now come from the
    // designer's defaults and not from the constructor.
    e->TakeProperties(el, pr, 1);
    std::string expected = ownFields(c.constructed);
    // DYNLINE's own fields "100\t100\t100\t200\t1\t5\t5\t1" become "...\t200\t-1\t5\t5\t1": only
    // the two characters "\t1" of Input are swapped for "\t-1".
    if (std::string(c.keyword) == "DYNLINE") expected.replace(expected.find("\t1\t5\t5"), 2, "\t-1");
    // MOTOR's line ends in its Delay, 50 when constructed and 30 as the designer's default, so the
    // last two characters change.
    if (std::string(c.keyword) == "MOTOR") expected.replace(expected.size() - 2, 2, "30");  // Delay
    // BELT's line ends "50\t0\t0" (Delay, ColorRect, ColorMode), so the six characters from the
    // end begin at Delay, which changes from 50 to 30.
    if (std::string(c.keyword) == "BELT") expected.replace(expected.size() - 6, 2, "30");
    // TANK's own fields hold "\t50" twice before "\t0\t"; only the second, the Delay in front of
    // "\t0\t16777215", is followed by "1677". That one becomes "\t30", and the FillHeight 50
    // stays.
    if (std::string(c.keyword) == "TANK") expected.replace(expected.find("\t50\t0\t1677"), 3, "\t30");
    if (std::string(c.keyword).find("PIPE") != std::string::npos)  // Delay 30, "RGBFill-" white
      expected.replace(expected.size() - 11, 11, "30\t16777215");
    EXPECT_EQ(ownFields(Written(*e)), expected);
    // A second grid, built with the flag false and then filled by ShowProperties from the
    // element's current values, must take back to the same line: show then take is a round trip.
    TStringGrid el2, pr2;
    e->InitPropertyGrid(el2, pr2, 1, false);
    e->ShowProperties(el2, pr2, 1);
    e->TakeProperties(el2, pr2, 1);
    EXPECT_EQ(ownFields(Written(*e)), expected);
  }
}

// Each case puts one bad text into a row. The take must throw EConvertError and store nothing from
// the rows after it. Only a refusal by the check records where the error sits.
TEST(ProcessElements, RefusedAndUnconvertibleProperties) {
  struct {
    const char* keyword;
    int row;
    const char* text;
    bool selectsCell;  // a refusal by the check selects the cell; a failed conversion does not
  } cases[] = {
      {"LINE", 7, "x+", true},       // no expression
      {"LINE", 11, "I1", true},      // arrows are plain integers
      {"DYNLINE", 12, "I1+1", false},  // OnValue: passes the check, fails the conversion
      {"DYNLINE", 13, "2.5", true},
      {"CIRCLE", 10, "1..2", true},
      {"SPRING", 12, "I1", false},   // Sections: an expression passes, then fails
      {"HEATING", 12, "I1", false},  // OnValue
      {"HEATING", 13, "I1", true},   // Orientation: no expression
      {"VMEASURE", 13, "I1", false},  // FontSize: an expression passes, then fails
      {"HMEASURE", 15, "2.5", false},  // Mode: a real is an expression, then no integer
      {"HMEASURE", 15, "(", true},
      {"ANADISP", 14, "I1", false},  // RedValue: an expression passes, then fails
      {"ANADISP", 17, "I1", true},   // BorderType: plain integers only
      {"VALVE", 12, "I1*2", false},  // OnValue
      {"VALVE3", 17, "x", true},     // FixJunction
      {"PUMP", 11, "I1", false},     // OnValue
      {"MOTOR", 13, "I1", true},     // Animated
      {"BELT", 15, "2.5", true},     // Wheels
      {"BELT2", 12, "x", true},      // Direction
      {"HYDCYL", 13, "1.5", true},   // Orientation
      {"TANK", 12, "I1", true},      // FillPattern
      {"HPIPE", 14, "x", true},      // LeftEnd
      {"VPIPE", 16, "(", true},      // Delay
  };
  TPicture p;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.keyword) + " row " + std::to_string(c.row));
    auto e = CreateElement(p, c.keyword);
    TStringGrid el, pr;
    // Element row 2 rather than 1, so a recorded ErrorElementRow of 2 shows that the row number
    // passed in is what gets stored.
    e->InitPropertyGrid(el, pr, 2, true);
    pr.SetCell(1, c.row, c.text);
    pr.SetCell(1, c.row + 1, "77");  // a later row is not taken
    // Both kinds of failure, the check's refusal and the failed conversion, surface as
    // EConvertError.
    EXPECT_THROW(e->TakeProperties(el, pr, 2), EConvertError);
    // PropertyErrors is shared state. A failed conversion must leave ErrorElementRow at -1, which
    // holds only because every case resets it before the next one.
    EXPECT_EQ(PropertyErrors().ErrorElementRow, c.selectsCell ? 2 : -1);
    if (c.selectsCell) {
      EXPECT_EQ(PropertyErrors().ErrorPropertyRow, c.row);
    }
    // No constructed value is 77, so "\t77" in the line would mean the row after the failing one
    // had been taken.
    EXPECT_EQ(Written(*e).find("\t77"), std::string::npos);
    // Resets the shared error row so the next case's expected -1 is not hidden by this case's 2.
    PropertyErrors().ErrorElementRow = -1;
  }
}

// Each line is read twice, with the picture format at the gate and one above it. At the gate,
// fields added later are not taken from the text.
TEST(ProcessElements, VersionGatesAtNAndNPlusOne) {
  struct {
    const char* keyword;
    int gate;
    const char* rest;
    const char* belowOrAt;  // written back after reading at the gate
    const char* above;      // written back after reading above it
  } cases[] = {
      {"LINE", 302, "0\t0\t1\t-1\t0\t0\tc\t1\t2\t3\t4\t5\t6",
       "LINE\t0\t0\t1\t-1\t0\t0\tc\t1\t2\t3\t4\t0\t0", "LINE\t0\t0\t1\t-1\t0\t0\tc\t1\t2\t3\t4\t5\t6"},
      {"CIRCLE", 308, "0\t0\t1\t-1\t0\t0\tc\t1\t2\t3\t4",
       "CIRCLE\t0\t0\t1\t-1\t0\t0\tc\t1\t2\t3\t0", "CIRCLE\t0\t0\t1\t-1\t0\t0\tc\t1\t2\t3\t4"},
      {"SPRING", 374, "0\t0\t1\t-1\t0\t0\tc\t1\t2\t3\t4\t1\t5\t6",
       "SPRING\t0\t0\t1\t-1\t0\t0\tc\t1\t2\t3\t4\t1\t5\t0", "SPRING\t0\t0\t1\t-1\t0\t0\tc\t1\t2\t3\t4\t1\t5\t6"},
      // an older two-way valve always had a stem: orientation 1 reads as 5, display mode 0
      {"VALVE", 350, "0\t0\t1\t-1\t0\t0\tc\t1\t2\t3\t4\t-1\t5\t0\t255\t1\t1",
       "VALVE\t0\t0\t1\t-1\t0\t0\tc\t1\t2\t3\t4\t-1\t5\t0\t255\t5\t0",
       "VALVE\t0\t0\t1\t-1\t0\t0\tc\t1\t2\t3\t4\t-1\t5\t0\t255\t1\t1"},
      {"VALVE3", 350, "0\t0\t1\t-1\t0\t0\tc\t1\t2\t3\t4\t-1\t5\t0\t255\t1\t1\t-2",
       "VALVE3\t0\t0\t1\t-1\t0\t0\tc\t1\t2\t3\t4\t-1\t5\t0\t255\t1\t0\t1",
       "VALVE3\t0\t0\t1\t-1\t0\t0\tc\t1\t2\t3\t4\t-1\t5\t0\t255\t1\t1\t1"},
      {"VALVE3", 353, "0\t0\t1\t-1\t0\t0\tc\t1\t2\t3\t4\t-1\t5\t0\t255\t1\t1\t-2",
       "VALVE3\t0\t0\t1\t-1\t0\t0\tc\t1\t2\t3\t4\t-1\t5\t0\t255\t1\t1\t1",
       "VALVE3\t0\t0\t1\t-1\t0\t0\tc\t1\t2\t3\t4\t-1\t5\t0\t255\t1\t1\t-2"},
      {"BELT", 355, "0\t0\t1\t-1\t0\t0\tc\t1\t2\t3\t4\t1\t1\t0.5\t1\t3\t30\t1\t1",
       "BELT\t0\t0\t1\t-1\t0\t0\tc\t1\t2\t3\t4\t1\t1\t0.5\t1\t3\t30\t0\t0",
       "BELT\t0\t0\t1\t-1\t0\t0\tc\t1\t2\t3\t4\t1\t1\t0.5\t1\t3\t30\t1\t0"},
      {"BELT", 405, "0\t0\t1\t-1\t0\t0\tc\t1\t2\t3\t4\t1\t1\t0.5\t1\t3\t30\t1\t1",
       "BELT\t0\t0\t1\t-1\t0\t0\tc\t1\t2\t3\t4\t1\t1\t0.5\t1\t3\t30\t1\t0",
       "BELT\t0\t0\t1\t-1\t0\t0\tc\t1\t2\t3\t4\t1\t1\t0.5\t1\t3\t30\t1\t1"},
      {"TANK", 363, "0\t0\t1\t-1\t0\t0\tc\t1\t2\t3\t4\t50\t1\t30\t3\t255\t1\t1",
       "TANK\t0\t0\t1\t-1\t0\t0\tc\t1\t2\t3\t4\t50\t1\t30\t3\t255\t1\t0",
       "TANK\t0\t0\t1\t-1\t0\t0\tc\t1\t2\t3\t4\t50\t1\t30\t3\t255\t1\t1"},
      // older pipes have no "RGBFill-": it copies the fill colour
      {"HPIPE", 349, "0\t99\t1\t-1\t0\t0\tc\t1\t2\t3\t4\t1\t0\t1\t2\t3\t30\t255",
       "HPIPE\t0\t99\t1\t-1\t0\t0\tc\t1\t2\t3\t4\t1\t0\t1\t2\t3\t30\t99",
       "HPIPE\t0\t99\t1\t-1\t0\t0\tc\t1\t2\t3\t4\t1\t0\t1\t2\t3\t30\t255"},
      {"VPIPE", 349, "0\t99\t1\t-1\t0\t0\tc\t1\t2\t3\t4\t1\t0\t1\t2\t3\t30\t255",
       "VPIPE\t0\t99\t1\t-1\t0\t0\tc\t1\t2\t3\t4\t1\t0\t1\t2\t3\t30\t99",
       "VPIPE\t0\t99\t1\t-1\t0\t0\tc\t1\t2\t3\t4\t1\t0\t1\t2\t3\t30\t255"},
  };
  TPicture p;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keyword);
    // PictureFormatNumber is global state read by ReadLine. For LINE at 302 the arrows 5 and 6
    // come back as 0 and 0; at 303 they are kept.
    PictureFormatNumber() = c.gate;
    EXPECT_EQ(Written(*Read(p, c.keyword, c.rest)), c.belowOrAt);
    PictureFormatNumber() = c.gate + 1;
    // VALVE3 shows two gates: at 350 DisplayMode is 0 and FixJunction -2 is written as 1, at 351
    // to 353 DisplayMode is kept but FixJunction is still 1, and only from 354 on is -2 kept.
    EXPECT_EQ(Written(*Read(p, c.keyword, c.rest)), c.above);
  }
  // Leaves the format at 439, the number the later tests also set, so no test depends on which
  // gate ran last.
  PictureFormatNumber() = 439;
}

TEST(ProcessElements, CutLinesAndNonNumbersReadOrAreRefusedNeverCrash) {
  const std::vector<std::string> lines = {
      "LINE\t0\t0\t1\t-1\t0\t0\tc\t1\t2\t3\t4\t5\t6",
      "LINE2\t0\t0\t1\t-1\t0\t0\tc\t1\t2\t3\t4\t5\t6",
      "DYNLINE\t0\t0\t1\t-1\t0\t0\tc\t1\t2\t3\t4\t1\t2.5\t3\t1",
      "CIRCLE\t0\t0\t1\t-1\t0\t0\tc\t1\t2\t3\t4",
      "SPRING\t0\t0\t1\t-1\t0\t0\tc\t1\t2\t3\t4\t1\t5\t6",
      "HEATING\t0\t0\t1\t-1\t0\t0\tc\t1\t2\t3\t4\t1\t2.5\t3",
      "VMEASURE\t0\t0\t1\t-1\t0\t0\tc\t1\t2\t3\t4\tT\tB\t6\t5\t1",
      "ANADISP\t0\t0\t1\t-1\t0\t0\tc\t1\t2\t3\t4\t1\t0\t1\t2\tC\tU\t2\t1\t60\t1",
      "VALVE\t0\t0\t1\t-1\t0\t0\tc\t1\t2\t3\t4\t1\t5\t0\t255\t1\t1",
      "VALVE3\t0\t0\t1\t-1\t0\t0\tc\t1\t2\t3\t4\t1\t5\t0\t255\t1\t1\t2",
      "PUMP\t0\t0\t1\t-1\t0\t0\tc\t1\t2\t3\t1\t5\t0\t255\t1",
      "MOTOR\t0\t0\t1\t-1\t0\t0\tc\t1\t2\t3\t1\t0\t255\t1\t30",
      "BELT\t0\t0\t1\t-1\t0\t0\tc\t1\t2\t3\t4\t1\t1\t0.5\t1\t3\t30\t1\t1",
      "BELT2\t0\t0\t1\t-1\t0\t0\tc\t1\t2\t3\t4\t1\t1\t30",
      "HYDCYL\t0\t0\t1\t-1\t0\t0\tc\t1\t2\t3\t4\t5\t6\t1\t0\t9",
      "TANK\t0\t0\t1\t-1\t0\t0\tc\t1\t2\t3\t4\t50\t1\t30\t3\t255\t1\t1",
      "HPIPE\t0\t0\t1\t-1\t0\t0\tc\t1\t2\t3\t4\t1\t0\t1\t2\t3\t30\t255",
      "VPIPE\t0\t0\t1\t-1\t0\t0\tc\t1\t2\t3\t4\t1\t0\t1\t2\t3\t30\t255",
  };
  // Format 439 is above every gate in the gate test, so all fields of these lines are read.
  PictureFormatNumber() = 439;
  TPicture p;
  for (const std::string& full : lines) {
    const std::size_t tab = full.find('\t');
    // The keyword picks the element type, and the remainder is what ReadLine receives.
    const std::string keyword = full.substr(0, tab), rest = full.substr(tab + 1);
    // Every cut: the last field then stands for every missing one (NextTabField), which an
    // integer field reads or refuses with the conversion's message.
    for (std::size_t cut = 0; cut <= rest.size(); ++cut) {
      // A fresh element for each prefix, so a failed read leaves nothing behind for the next one;
      // prefix lengths run from 0 up to the whole remainder.
      auto e = CreateElement(p, keyword);
      std::string part = rest.substr(0, cut);
      // Only EConvertError is caught; any other exception, or a crash on a short line, fails the
      // test.
      try {
        e->ReadLine(part);
      } catch (const EConvertError&) {
      }
    }
    // A non-number in each integer-only field position is refused with the reader's message.
    std::vector<std::string> fields;
    // Splits the remainder into its fields. The last field has no tab after it, so it is added
    // once the loop ends; the empty field stays as an empty string.
    std::string r = rest;
    while (r.find('\t') != std::string::npos) fields.push_back(NextTabField(r));
    fields.push_back(r);
    int refused = 0;
    for (std::size_t k = 0; k < fields.size(); ++k) {
      std::string changed;
      // Rebuilds the line with field k alone replaced by "x". For k = 2 in LINE, LType, that gives
      // "0\t0\tx\t-1...".
      for (std::size_t j = 0; j < fields.size(); ++j) changed += (j ? "\t" : "") + (j == k ? std::string("x") : fields[j]);
      auto e = CreateElement(p, keyword);
      try {
        e->ReadLine(changed);
      } catch (const EConvertError& err) {
        // A field that refuses the text must name it quoted as 'x' in the message. Text fields and
        // fields that take expressions may read "x" without a throw, and that is not counted.
        EXPECT_NE(std::string(err.what()).find("'x'"), std::string::npos);
        ++refused;
      }
    }
    EXPECT_GE(refused, 1) << keyword;  // LType at least
  }
}

// Each line is read, its selection rectangle compared, and when PositionIsConstant is true it is
// dragged by (+10, -5) through SetBounds. The written position texts must then move by exactly
// that amount.
TEST(ProcessElements, BoundsSelectionAndDragging) {
  TPicture p;
  // I1 reads as 5, so LINE2's x2 "I1" gives the left bound 2, which is 5 - 3.
  p.Values[1] = 5;
  struct {
    const char* line;
    TRect bounds;
    bool movable;
    const char* moved;  // written after a drag by (+10, -5), or "" when not movable
  } cases[] = {
      {"LINE\t0\t0\t1\t-1\t0\t0\t\t30\t30\t50\t0\t0\t0", {27, 27, 83, 33}, true,
       "LINE\t0\t0\t1\t-1\t0\t0\t\t40\t25\t50\t0\t0\t0"},
      {"LINE\t0\t0\t6\t-1\t0\t0\t\t30\t30\t-50\t0\t0\t0", {-26, 24, 36, 36}, true,
       "LINE\t0\t0\t6\t-1\t0\t0\t\t40\t25\t-50\t0\t0\t0"},
      // the far corner is x + L cos(Angle) rounded as a whole, not the start rounded plus the
      // rounded length: round(31.5) = 32 and round(31.0) = 31
      {"LINE\t0\t0\t1\t-1\t0\t0\t\t30.5\t30\t1\t0\t0\t0", {27, 27, 35, 33}, false, ""},
      {"LINE\t0\t0\t1\t-1\t0\t0\t\t29.5\t30\t1.5\t0\t0\t0", {27, 27, 34, 33}, false, ""},
      {"LINE\t0\t0\t1\t-1\t0\t0\t\t30\t30.5\t2.5\t1.5707963267948966\t0\t0", {27, 27, 33, 36}, false, ""},
      {"LINE2\t0\t0\t1\t-1\t0\t0\t\t30\t80\t60\t30\t0\t0", {27, 27, 63, 83}, true,
       "LINE2\t0\t0\t1\t-1\t0\t0\t\t40\t75\t70\t25\t0\t0"},
      {"LINE2\t0\t0\t1\t-1\t0\t0\t\t30\t80\tI1\t30\t0\t0", {2, 27, 33, 83}, false, ""},
      {"CIRCLE\t0\t0\t1\t-1\t0\t0\t\t50\t50\t20\t0", {30, 30, 70, 70}, true,
       "CIRCLE\t0\t0\t1\t-1\t0\t0\t\t60\t45\t20\t0"},
      {"CIRCLE\t0\t0\t1\t-1\t0\t0\t\t50\t50\t-20\t0", {70, 70, 30, 30}, true,
       "CIRCLE\t0\t0\t1\t-1\t0\t0\t\t60\t45\t-20\t0"},
      {"CIRCLE\t0\t0\t1\t-1\t0\t0\t\t50\t50\t1e12\t0", {-1, -1, 0, 0}, true,
       "CIRCLE\t0\t0\t1\t-1\t0\t0\t\t60\t45\t1e12\t0"},
      {"ARC\t0\t0\t1\t-1\t0\t0\t\t40\t60\t20\t30\t0\t1.57\t0", {10, 30, 70, 90}, true,
       "ARC\t0\t0\t1\t-1\t0\t0\t\t50\t55\t20\t30\t0\t1.57\t0"},
      {"ARC\t0\t0\t1\t-1\t0\t0\t\t40\t60\t20\t1e10\t0\t1.57\t0", {-1, -1, 0, 0}, true,
       "ARC\t0\t0\t1\t-1\t0\t0\t\t50\t55\t20\t1e10\t0\t1.57\t0"},
      {"BELT\t0\t0\t1\t-1\t0\t0\t\t40\t60\t200\t20\t1\t0\t1.5708\t0\t2\t50\t0\t0", {30, 50, 50, 270}, true,
       "BELT\t0\t0\t1\t-1\t0\t0\t\t50\t55\t200\t20\t1\t0\t1.5708\t0\t2\t50\t0\t0"},
      {"BELT2\t0\t0\t1\t-1\t0\t0\t\t40\t60\t50\t30\t1\t0\t50", {40, 30, 90, 60}, true,
       "BELT2\t0\t0\t1\t-1\t0\t0\t\t50\t55\t50\t30\t1\t0\t50"},
      {"HYDCYL\t0\t0\t1\t-1\t0\t0\t\t100\t150\t30\t80\t50\t0\t1\t0\t11", {100, 120, 180, 150}, true,
       "HYDCYL\t0\t0\t1\t-1\t0\t0\t\t110\t145\t30\t80\t50\t0\t1\t0\t11"},
      {"HYDCYL\t0\t0\t1\t-1\t0\t0\t\t100\t150\t30\t80\t50\t0\t2\t0\t11", {100, 70, 130, 150}, true,
       "HYDCYL\t0\t0\t1\t-1\t0\t0\t\t110\t145\t30\t80\t50\t0\t2\t0\t11"},
      {"SPRING\t0\t0\t1\t-1\t0\t0\t\t50\t100\t20\t50\t0\t7\t0", {50, 50, 70, 100}, true,
       "SPRING\t0\t0\t1\t-1\t0\t0\t\t60\t95\t20\t50\t0\t7\t0"},
      {"HEATING\t0\t0\t1\t-1\t0\t0\t\t100\t100.4\t30.3\t70.6\t-1\t5\t0", {100, 30, 130, 100}, false, ""},
      {"HEATING\t0\t0\t1\t-1\t0\t0\t\t100\t100\t30\t70\t-1\t5\t0", {100, 30, 130, 100}, true,
       "HEATING\t0\t0\t1\t-1\t0\t0\t\t110\t95\t30\t70\t-1\t5\t0"},
  };
  PictureFormatNumber() = 439;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::string full = c.line;
    // Strips the keyword from the copy and hands the remainder to Read, the same split the
    // cut-line test does with find.
    const std::string keyword = NextTabField(full);
    auto e = Read(p, keyword, full);
    EXPECT_EQ(e->GetBounds(), c.bounds);
    // In these cases PositionIsConstant is true only when every position text is a whole number. A
    // fraction such as 30.5 or 100.4, or an expression such as I1, makes it false and the drag is
    // skipped.
    EXPECT_EQ(e->PositionIsConstant(), c.movable);
    if (!c.movable) continue;
    const TRect b = e->GetBounds();
    // Only the offset between the old and new rectangles matters. A negative radius gives the
    // reversed rectangle {70, 70, 30, 30}, and a huge one gives {-1, -1, 0, 0}, yet both move the
    // centre from 50,50 to 60,45.
    e->SetBounds({b.Left + 10, b.Top - 5, b.Right + 10, b.Bottom - 5});
    EXPECT_EQ(Written(*e), c.moved);
  }
}

// IsOn with I1 = 5. The cases fit an Input that is on exactly when its value equals OnValue: "1"
// matches 5 but not 5.01, "1.0" matches 1, and "I1*2" matches 10.
TEST(ProcessElements, DynLineStateAndSelectionWidth) {
  TPicture p;
  p.Values[1] = 5;
  struct {
    const char* input;
    long double onValue;
    bool on;
  } cases[] = {{"-1", -100, false}, {"1", 5, true}, {"1", 5.01L, false}, {"I1*2", 10, true},
               {"1.0", 1, true}, {"2", 0.5L, false}};
  for (const auto& c : cases) {
    // A new element each time, so no state from a previous case's Input or OnValue carries over.
    TDynLineGraph d(p, p.Values);
    d.Input = c.input;
    d.OnValue = c.onValue;
    EXPECT_EQ(d.IsOn(), c.on) << c.input << " " << double(c.onValue);
  }
  // The selection grows by the width chosen at the last paint.
  TDynLineGraph d(p, p.Values);
  // Input "-1" is off in the cases above, so painting picks the off width, 11, and records it in
  // CurrentWidth.
  d.LTypeOff = 11;
  d.Input = "-1";
  TRecordingCanvas canvas;
  d.Paint(canvas);
  EXPECT_EQ(d.CurrentWidth, 11);
  // The constructed line runs from 100,100 to 100,200. With width 11 the selection grows by 11 / 2
  // + 3 = 8 on every side, giving 92..108 and 92..208.
  EXPECT_EQ(d.GetBounds(), (TRect{92, 92, 108, 208}));
}

// A valve opening, a tank level and a piston position driven far beyond their range draw as at
// the end of the range: full above, empty below, never nothing at all.
TEST(ProcessElements, ValuesFarBeyondTheRangeDrawFullOrEmpty) {
  TPicture p;
  auto valve = std::make_unique<TValveGraph>(p, p.Values);
  // Each element's driven value is bound to I1, so setting Values[1] alone moves all four
  // drawings.
  valve->Input = "I1", valve->DisplayMode = 1, valve->Orientation = 4;
  auto valve3 = std::make_unique<TValve3Graph>(p, p.Values);
  valve3->Input = "I1", valve3->DisplayMode = 1;
  auto tank = std::make_unique<TTankGraph>(p, p.Values);
  tank->FillHeight = "I1";
  auto cylinder = std::make_unique<THydCylGraph>(p, p.Values);
  cylinder->SliderPos = "I1";
  const struct {
    TGraph* Element;
    long double Full;  // the value at which the drawing is full
  } cases[] = {{valve.get(), 5}, {valve3.get(), 5}, {tank.get(), 100}, {cylinder.get(), 100}};
  // Sets the input, paints on a fresh recording canvas and returns its calls, so two values draw
  // alike exactly when their call lists are equal.
  auto drawn = [&](TGraph& e, long double v) {
    p.Values[1] = v;
    TRecordingCanvas canvas;
    e.Paint(canvas);
    return canvas.Lines();
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Element->Keyword);
    // 3e9 times Full already lies past the 32-bit int range, and 1e300 far past it; both signs are
    // tried.
    for (long double far : {3e9L, 1e300L}) {
      EXPECT_EQ(drawn(*c.Element, far * c.Full), drawn(*c.Element, c.Full)) << far;
      EXPECT_EQ(drawn(*c.Element, -far * c.Full), drawn(*c.Element, 0)) << far;
    }
    // Even at zero, empty, the element still draws, so equal empty lists could not pass the
    // far-value checks.
    EXPECT_FALSE(drawn(*c.Element, 0).empty());
  }
}

// A stroke colour that cannot be rounded ends the meter's drawing at its scale: the face drawn
// before it stays.
TEST(ProcessElements, MeterWithAnUnroundableStrokeKeepsItsFace) {
  TPicture p;
  TAnaDispGraph meter(p, p.Values);
  TRecordingCanvas good;
  // A default meter drawn once as the reference; the same element is then changed and drawn again.
  meter.Paint(good);
  // 1e20 is far too large to round to an integer colour. Paint must not throw, since a throw here
  // fails the test.
  meter.RGBStroke = "1e20";
  TRecordingCanvas bad;
  meter.Paint(bad);
  // The calls with their places; pen and brush as the base preparation leaves them.
  auto calls = [](const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    // Keeps each call up to its first closing parenthesis, e.g. "Rectangle(100,90,200,150)", and
    // drops whatever the line shows after it.
    for (const std::string& l : lines) out.push_back(l.substr(0, l.find(')') + 1));
    return out;
  };
  const auto all = calls(good.Lines()), kept = calls(bad.Lines());
  ASSERT_FALSE(kept.empty());
  // The bad drawing is non-empty, strictly shorter than the good one and a prefix of it: drawing
  // stops partway and never draws anything else.
  ASSERT_LT(kept.size(), all.size());
  EXPECT_EQ(kept, std::vector<std::string>(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(kept.size())));
  // The default meter has x 100, y 150, w 100 and h 60, so its face spans x to x + w and y - h to
  // y, which is 100..200 by 90..150.
  EXPECT_EQ(kept.front(), "Rectangle(100,90,200,150)");  // the face
}

}  // namespace
}  // namespace velix::anx
