// The shape elements (rectangles, rounded and sunken rectangles, ellipses, parallelograms,
// triangles, polylines): defaults and property rows, picture lines read and written back byte
// for byte with their format gate, damaged lines, and what they paint in each state.
#include "animation/ElementFactory.h"
#include "animation/PictureText.h"
#include "animation/elements/display/DisplayElements.h"
#include "foundation/RunTimeErrors.h"
#include "platform/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace velix::anx {
namespace {

// Sets the global format number for its lifetime. Saved is initialised before the constructor body
// runs, and the destructor restores it even when an ASSERT returns from the test early.
struct TFormatScope {  // element readers ask the format of the picture being read
  int Saved = PictureFormatNumber();
  explicit TFormatScope(int format) { PictureFormatNumber() = format; }
  ~TFormatScope() { PictureFormatNumber() = Saved; }
};

// fields is taken by value because ReadLine takes its fields out of the string.
std::unique_ptr<TGraph> FromLine(TPicture& p, const std::string& keyword, std::string fields) {
  auto e = CreateElement(p, keyword);
  e->ReadLine(fields);
  return e;
}

std::string LineOf(TGraph& e) {
  std::string line;
  e.WriteLine(line);
  return line;
}

// The six fields between the keyword and the comment. They are stroke colour, fill colour (-1 is
// clear), line type (0 clear, -2 dotted, above 0 the width) and three gate fields, where 1, 0, 1
// with I1 = 5 hides the element. The trailing tab plus the "\t" added by each case gives an empty
// comment.
const std::string kBase = "0\t16777215\t1\t-1\t0\t0\t";

TEST(DisplayShapes, GridRowsDefaultsAndTakeOver) {
  struct TCase {
    const char* Keyword;
    int Rows;
    std::vector<std::string> Labels;  // rows 7 on
    std::string DefaultFields;        // after the comment
  };
  const std::vector<std::string> rect = {"x", "y", "w", "h", "FillPattern (0=none)"};
  const std::vector<std::string> tri = {"x1", "y1", "x2", "y2", "x3", "y3",
                                        "FillPattern (0=none)"};
  // Four-field shapes have 12 property rows; the three-point shapes and PARALL have 14.
  const TCase cases[] = {
      {"RECT", 12, rect, "40\t60\t50\t30\t0"},
      {"RRECT", 12, rect, "40\t60\t50\t30\t0"},
      {"SHADRECT", 12, rect, "40\t60\t50\t30\t0"},
      {"ELLIPSE", 12, rect, "40\t60\t50\t30\t0"},
      {"PARALL", 14, {"x", "y", "w", "h", "Alpha", "Beta", "FillPattern (0=none)"},
       "40\t60\t50\t30\t0\tPi/2\t0"},
      {"TRIANG", 14, tri, "30\t30\t40\t30\t35\t40\t0"},
      {"POLYLINE", 14, tri, "30\t30\t40\t30\t35\t40\t0"},
  };
  TPicture p;
  for (const TCase& c : cases) {
    auto e = CreateElement(p, c.Keyword);
    // The constructor defaults already give the grid defaults' line ("Pi/2" as typed).
    EXPECT_EQ(LineOf(*e), std::string(c.Keyword) + "\t" + kBase + "\t" + c.DefaultFields)
        << c.Keyword;
    TStringGrid elements, props;
    e->InitPropertyGrid(elements, props, 3, true);
    EXPECT_EQ(props.RowCount, c.Rows) << c.Keyword;
    EXPECT_EQ(elements.Cell(0, 3), c.Keyword);
    for (std::size_t k = 0; k < c.Labels.size(); ++k)
      EXPECT_EQ(props.Cell(0, 7 + static_cast<int>(k)), c.Labels[k]) << c.Keyword << k;
    // Taken over, the grid gives upper-cased texts; the designer's preview does this at once.
    e->TakeProperties(elements, props, 3);
    std::string expected = std::string(c.Keyword) + "\t" + kBase + "\t" + c.DefaultFields;
    // Taking over upper-cases PARALL's "Pi/2". The replacement has the same length, so the suffix
    // below still lines up with DefaultFields.
    if (std::string(c.Keyword) == "PARALL") expected.replace(expected.find("Pi/2"), 4, "PI/2");
    EXPECT_EQ(LineOf(*e), expected) << c.Keyword;
    // Shown again, the rows hold the stored texts.
    TStringGrid shownElements, shown;
    e->ShowProperties(shownElements, shown, 3);
    // The coordinate fields are the tail of the line. NextTabField below takes one of them for
    // each row from 7 on, in order.
    std::string fields = expected.substr(expected.size() - c.DefaultFields.size());
    for (int r = 7; r < 7 + static_cast<int>(c.Labels.size()); ++r)
      EXPECT_EQ(shown.Cell(1, r), NextTabField(fields)) << c.Keyword << r;
  }
}

TEST(DisplayShapes, ARefusedCellEndsTheTakeOverAfterTheEarlierRows) {
  TPicture p;
  for (const char* keyword : {"RECT", "PARALL", "TRIANG"}) {
    auto e = CreateElement(p, keyword);
    TStringGrid elements, props;
    e->InitPropertyGrid(elements, props, 1, true);
    // Row 7 is taken, row 9 is refused, and row 10 comes after the refusal.
    props.SetCell(1, 7, "i1*10");
    props.SetCell(1, 9, "3+(");
    props.SetCell(1, 10, "77");
    EXPECT_THROW(e->TakeProperties(elements, props, 1), EConvertError) << keyword;
    TStringGrid shownElements, shown;
    e->ShowProperties(shownElements, shown, 1);
    EXPECT_EQ(shown.Cell(1, 7), "I1*10") << keyword;
    EXPECT_NE(shown.Cell(1, 10), "77") << keyword;
    // Row 7 was taken as the expression "I1*10", so x is no longer a plain number.
    EXPECT_FALSE(e->PositionIsConstant()) << keyword;  // an expression cannot be dragged
  }
}

TEST(DisplayShapes, PictureWithEveryShapeReadsAndWritesBackByteForByte) {
  const TFormatScope scope(439);
  const std::vector<std::string> lines = {
      "RECT\t255\t-1\t-2\tI1\t0\t5\tKessel äöü °C\tI1*10\t70\t-5\t30+I2\t3",
      "RRECT\t65280\t12632256\t3\t-1\t0\t0\t\t1\t2\t3\t4\t6",
      "SHADRECT\t0\t12632256\t1\t2\t-1\t1\tSchacht\t10\t100\t80\t40\t0",
      "ELLIPSE\t16711680\tI3*255\t0\t-1\t0\t0\tÖl\t5\t6\t7\t8\tI4",
      "PARALL\t0\t16777215\t1\t-1\t0\t0\tZeiger\t100\t100\t40\t20\tPI/4+I1\tPI/2\t2",
      "TRIANG\t255\t16777215\t1\t-1\t0\t0\t\t-3\t-4\t-5\tI1\t-7\t-8\t5",
      "POLYLINE\t0\t0\t-4\t-1\t0\t0\tLinie\t1\t2\t3\t4\t5\t6\t0",
  };
  TPicture p;
  for (const std::string& line : lines) {
    const std::size_t tab = line.find('\t');
    auto e = FromLine(p, line.substr(0, tab), line.substr(tab + 1));
    EXPECT_EQ(LineOf(*e), line);
    p.Add(std::move(e));
  }
  const std::string bytes = WritePictureFile(p);
  // The literal is split so "C" is not read as part of the \xB0 hex escape.
  EXPECT_NE(bytes.find("Kessel \xE4\xF6\xFC \xB0" "C"), std::string::npos);  // Windows-1252
  TPicture q;
  ASSERT_TRUE(ReadPictureFile(q, bytes));
  ASSERT_EQ(q.Elements.size(), lines.size());
  // Each element comes back as its own class, not just as a line of text.
  EXPECT_NE(dynamic_cast<TShadowRectGraph*>(q.Elements[2].get()), nullptr);
  EXPECT_NE(dynamic_cast<TPolyLineGraph*>(q.Elements[6].get()), nullptr);
  // The constant comments read back with their separating blank (shown by the picture file's
  // own test); the element lines and the other settings come back byte for byte.
  q.Settings.ConstComments = p.Settings.ConstComments;
  EXPECT_EQ(WritePictureFile(q), bytes);

  // A line whose LType is no integer refuses the file; the read ends at that line.
  std::string damaged = bytes;
  // Only the RECT line has "\t-2\tI1\t". Its line type "-2" becomes "zz" with the same length.
  const std::size_t at = damaged.find("\t-2\tI1\t");
  damaged.replace(at, 4, "\tzz\t");
  EXPECT_FALSE(ReadPictureFile(q, damaged));
  EXPECT_EQ(q.Elements.size(), static_cast<std::size_t>(std::count(bytes.begin(), bytes.begin() + at, '\n') - 2));
}

// The last field, 5, is the fill pattern. At format 308 it is not read, so the line writes the
// default 0; at 309 it reads 5.
TEST(DisplayShapes, FillPatternIsReadOnlyAboveFormat308) {
  const struct {
    const char* Keyword;
    std::string Fields;
  } cases[] = {{"RECT", kBase + "\t1\t2\t3\t4\t5"},
               {"SHADRECT", kBase + "\t1\t2\t3\t4\t5"},
               {"PARALL", kBase + "\t1\t2\t3\t4\t0\t1\t5"},
               {"TRIANG", kBase + "\t1\t2\t3\t4\t5\t6\t5"},
               {"POLYLINE", kBase + "\t1\t2\t3\t4\t5\t6\t5"}};
  for (int format : {308, 309}) {
    const TFormatScope scope(format);
    TPicture p;
    for (const auto& c : cases) {
      auto e = FromLine(p, c.Keyword, c.Fields);
      const std::string line = LineOf(*e);
      EXPECT_EQ(line.substr(line.rfind('\t') + 1), format > 308 ? "5" : "0")
          << c.Keyword << " " << format;
    }
  }
}

TEST(DisplayShapes, BadLineTypeRaisesTheConversionError) {
  TPicture p;
  for (const char* keyword : {"RECT", "ELLIPSE", "PARALL", "TRIANG"}) {
    auto e = CreateElement(p, keyword);
    // The line-type field is "1.5", which is not an integer, so ReadLine raises.
    std::string line = "0\t0\t1.5\t-1\t0\t0\tc\t1\t2\t3\t4\t5";
    EXPECT_THROW(e->ReadLine(line), EConvertError) << keyword;
  }
}


// The default pen and brush in the recording canvas's text form.
const std::string kPen = " pen=#000000/1/solid/copy";
const std::string kWhite = " brush=#FFFFFF/solid";

// The shape lines of one paint (selection dots counted apart).
struct TPainted {
  std::vector<std::string> Shapes;
  int Dots = 0;
  TPoint Origin;
};

// The brush origin is preset to (-99, -99), so a case shows whether the paint moved it. Lines
// starting with "SetPixel" (a prefix test with rfind at 0) count as selection dots.
TPainted PaintOf(TGraph& e) {
  TRecordingCanvas canvas;
  canvas.BrushOrigin = {-99, -99};
  e.Paint(canvas);
  TPainted out;
  for (const std::string& l : canvas.Lines()) {
    if (l.rfind("SetPixel", 0) == 0)
      ++out.Dots;
    else
      out.Shapes.push_back(l);
  }
  out.Origin = canvas.BrushOrigin;
  return out;
}

// y is the bottom edge, so x 40, y 60, w 50, h 30 gives Rectangle(40, 30, 90, 60). A hatch pattern
// adds a second pass with a hatch brush in the stroke colour and sets the brush origin to (x, y).
// Pattern 7 adds no second pass.
TEST(DisplayShapes, PaintTableOfKindsAndStates) {
  const TFormatScope scope(439);
  struct TCase {
    const char* What;
    const char* Keyword;
    std::string Fields;  // after the keyword
    bool Hidden;         // i1 = 5 outside CInMin..CInMax of the line
    bool Selected;       // design mode, selected
    std::vector<std::string> Shapes;
    bool Dots;
    TPoint Origin{-99, -99};
  };
  const std::string rectPen = " pen=#FF0000/1/solid/copy";
  const std::string grey = " pen=#808080/2/solid/copy";
  // PARALL worked example: from (100, 100), a 40 side at PI/4 ends at about (128.3, 71.7), which
  // rounds to (128, 72). The 20 side at alpha + beta adds about (-14.1, -14.1), giving (114, 58)
  // and (86, 86). With beta 0 both sides lie flat along y = 60.
  const TCase cases[] = {
      {"defaults", "RECT", kBase + "\t40\t60\t50\t30\t0", false, false,
       {"Rectangle(40,30,90,60)" + kPen + kWhite}, false},
      {"outline only, cross hatch", "RECT", "255\t-1\t1\t-1\t0\t0\t\t40\t60\t50\t30\t3", false,
       false,
       {"Rectangle(40,30,90,60)" + rectPen + " brush=#FFFFFF/clear",
        "Rectangle(40,30,90,60)" + rectPen + " brush=#FF0000/cross"},
       false, {40, 60}},
      {"no outline, horizontal", "RECT", "0\t65280\t0\t-1\t0\t0\t\t40\t60\t50\t30\t5", false,
       false,
       {"Rectangle(40,30,90,60) pen=#000000/1/clear/copy brush=#00FF00/solid",
        "Rectangle(40,30,90,60) pen=#000000/1/clear/copy brush=#000000/horizontal"},
       false, {40, 60}},
      {"dotted", "RECT", "0\t16777215\t-2\t-1\t0\t0\t\t40\t60\t50\t30\t7", false, false,
       {"Rectangle(40,30,90,60) pen=#000000/1/dot/copy" + kWhite}, false},
      {"width 3", "RECT", "0\t16777215\t3\t-1\t0\t0\t\t40\t60\t50\t30\t0", false, false,
       {"Rectangle(40,30,90,60) pen=#000000/3/solid/copy" + kWhite}, false},
      {"moved by i1", "RECT", kBase + "\tI1*10+0.5\t60\t50\t30\t0", false, false,
       {"Rectangle(20,30,70,60)" + kPen + kWhite}, false},  // 20.5 halves to even
      {"no signal", "RECT", kBase + "\tQ9\t60\t50\t30\t0", false, false, {}, false},
      {"hidden keeps the frame", "RECT", "0\t16777215\t1\t1\t0\t1\t\t40\t60\t50\t30\t0", true,
       true, {}, true},
      {"selected", "RECT", kBase + "\t40\t60\t50\t30\t0", false, true,
       {"Rectangle(40,30,90,60)" + kPen + kWhite}, true},
      {"rounded", "RRECT", kBase + "\t40\t60\t50\t30\t0", false, false,
       {"RoundRect(40,30,90,60,20,20)" + kPen + kWhite}, false},
      {"rounded hidden", "RRECT", "0\t16777215\t1\t1\t0\t1\t\t40\t60\t50\t30\t0", true, true, {},
       false},
      {"ellipse hatched", "ELLIPSE", kBase + "\t40\t60\t50\t30\t1", false, false,
       {"Ellipse(40,30,90,60)" + kPen + kWhite,
        "Ellipse(40,30,90,60)" + kPen + " brush=#000000/bdiagonal"},
       false, {40, 60}},
      {"ellipse hidden", "ELLIPSE", "0\t16777215\t1\t1\t0\t1\t\t40\t60\t50\t30\t0", true, true,
       {}, false},
      {"sunken on silver", "SHADRECT", "0\t12632256\t1\t-1\t0\t0\t\t40\t60\t50\t30\t0", false,
       false,
       {"Rectangle(40,30,90,60)" + kPen + " brush=#C0C0C0/solid", "MoveTo(42,58)",
        "LineTo(88,58) pen=#FFFFFF/2/solid/copy", "LineTo(88,32) pen=#FFFFFF/2/solid/copy",
        "MoveTo(88,32)", "LineTo(42,32)" + grey, "LineTo(42,58)" + grey},
       false},
      {"sunken on white", "SHADRECT", "0\t16777215\t0\t-1\t0\t0\t\t10\t100\t80\t40\t0", false,
       false,
       {"Rectangle(10,60,90,100) pen=#000000/1/clear/copy" + kWhite, "MoveTo(12,98)",
        "LineTo(88,98) pen=#C0C0C0/2/solid/copy", "LineTo(88,62) pen=#C0C0C0/2/solid/copy",
        "MoveTo(88,62)", "LineTo(12,62)" + grey, "LineTo(12,98)" + grey},
       false},
      {"sunken hidden", "SHADRECT", "0\t16777215\t1\t1\t0\t1\t\t40\t60\t50\t30\t0", true, true,
       {}, false},
      {"parallelogram defaults", "PARALL", kBase + "\t40\t60\t50\t30\t0\tPI/2\t0", false,
       false, {"Polygon((40,60),(90,60),(90,30),(40,30))" + kPen + kWhite}, false},
      {"turned by 45 degrees", "PARALL", kBase + "\t100\t100\t40\t20\tPI/4\tPI/2\t0", false,
       false, {"Polygon((100,100),(128,72),(114,58),(86,86))" + kPen + kWhite}, false},
      {"flat parallelogram, hatched", "PARALL", kBase + "\t40\t60\t50\t30\t0\t0\t6", false,
       false,
       {"Polygon((40,60),(90,60),(120,60),(70,60))" + kPen + kWhite,
        "Polygon((40,60),(90,60),(120,60),(70,60))" + kPen + " brush=#000000/vertical"},
       false, {40, 60}},
      {"parallelogram hidden", "PARALL", "0\t16777215\t1\t1\t0\t1\t\t40\t60\t50\t30\t0\t0\t0",
       true, true, {}, true},
      {"triangle cross", "TRIANG", "255\t16777215\t1\t-1\t0\t0\t\t30\t30\t40\t30\t35\t40\t3",
       false, false,
       {"Polygon((30,30),(40,30),(35,40))" + rectPen + kWhite,
        "Polygon((30,30),(40,30),(35,40))" + rectPen + " brush=#FF0000/cross"},
       false, {30, 30}},
      {"triangle pattern 7", "TRIANG", kBase + "\t30\t30\t40\t30\t35\t40\t7", false, false,
       {"Polygon((30,30),(40,30),(35,40))" + kPen + kWhite}, false},
      {"triangle hidden", "TRIANG", "0\t16777215\t1\t1\t0\t1\t\t30\t30\t40\t30\t35\t40\t0", true,
       true, {}, true},
      {"polyline ignores the hatch", "POLYLINE", kBase + "\t30\t30\t40\t30\t35\t40\t3", false,
       false, {"Polyline((30,30),(40,30),(35,40))" + kPen}, false},
      {"polyline hidden", "POLYLINE", "0\t16777215\t1\t1\t0\t1\t\t30\t30\t40\t30\t35\t40\t0",
       true, true, {}, false},
  };
  for (const TCase& c : cases) {
    TPicture p;
    p.DesignMode = c.Selected;
    // I1 = 5 lies outside the 0..1 gate of the hidden lines; 2 is used otherwise, so "I1*10+0.5"
    // gives 20.5.
    p.Values[1] = c.Hidden ? 5 : 2;
    auto e = FromLine(p, c.Keyword, c.Fields);
    e->Selected = c.Selected;
    const TPainted out = PaintOf(*e);
    EXPECT_EQ(out.Shapes, c.Shapes) << c.What;
    EXPECT_EQ(out.Dots > 0, c.Dots) << c.What;
    EXPECT_EQ(out.Origin, c.Origin) << c.What;
  }
}

// A move by (+5, -7) rewrites the plain numbers. RECT goes from 40, 60 to 45, 53; TRIANG and
// POLYLINE move each point; PARALL moves only its start point.
TEST(DisplayShapes, BoundsAndDragging) {
  const TFormatScope scope(439);
  TPicture p;
  struct TCase {
    const char* Keyword;
    std::string Fields;
    TRect Bounds;
    std::string Moved;  // the line's fields after a move by (+5, -7)
  };
  const TCase cases[] = {
      {"RECT", kBase + "\t40\t60\t50\t30\t0", {40, 30, 90, 60}, "45\t53\t50\t30\t0"},
      {"ELLIPSE", kBase + "\t40\t60.4\t50.5\t30\t0", {40, 30, 90, 60}, "45\t60.4\t50.5\t30\t0"},
      {"PARALL", kBase + "\t100\t100\t40\t20\tPI/4\tPI/2\t0", {86, 58, 128, 100},
       "105\t93\t40\t20\tPI/4\tPI/2\t0"},
      {"TRIANG", kBase + "\t30\t30\t40\t30\t35\t40\t0", {30, 30, 40, 40},
       "35\t23\t45\t23\t40\t33\t0"},
      {"POLYLINE", kBase + "\t-30\t-30\t-40\t-30\t-35\t-40\t0", {-40, -40, 0, 0},
       "-25\t-37\t-35\t-37\t-30\t-47\t0"},
  };
  for (const TCase& c : cases) {
    auto e = FromLine(p, c.Keyword, c.Fields);
    const TRect b = e->GetBounds();
    EXPECT_EQ(b, c.Bounds) << c.Keyword;
    // An ellipse with a fractional y still reports whole-pixel bounds but cannot be dragged.
    const bool movable = std::string(c.Keyword) != "ELLIPSE";  // y "60.4" is no integer
    EXPECT_EQ(e->PositionIsConstant(), movable) << c.Keyword;
    if (!movable) continue;
    e->SetBounds({b.Left + 5, b.Top - 7, b.Right + 5, b.Bottom - 7});
    const std::string line = LineOf(*e);
    EXPECT_EQ(line.substr(line.size() - c.Moved.size()), c.Moved) << c.Keyword;
  }
  // A coordinate that cannot be evaluated gives the empty bounds.
  for (const char* keyword : {"RECT", "PARALL", "TRIANG"}) {
    // x "NOPE" cannot be evaluated.
    auto e = FromLine(p, keyword, kBase + "\tNOPE\t1\t2\t3\t4\t5\t6");
    EXPECT_EQ(e->GetBounds(), (TRect{-1, -1, 0, 0})) << keyword;
  }
}

TEST(DisplayShapes, ParallelogramCornersFollowTheIndependentModel) {
  // Each row holds x, y, w, h, alpha and beta, then the four expected corners as eight integers.
  std::ifstream in((std::string(VELIX_TEST_DATA) + "/animation/parall_corners.txt"));
  ASSERT_TRUE(in);
  TPicture p;
  TParallGraph g(p, p.Values);
  int rows = 0;
  for (std::string row; std::getline(in, row); ++rows) {
    std::istringstream s(row);
    int v[4], c[8];
    // Alpha and Beta are read straight as numbers, while the four coordinates are set as text, the
    // way the element stores them.
    s >> v[0] >> v[1] >> v[2] >> v[3] >> g.Alpha >> g.Beta;
    for (int& k : c) s >> k;
    g.X = std::to_string(v[0]);
    g.Y = std::to_string(v[1]);
    g.W = std::to_string(v[2]);
    g.H = std::to_string(v[3]);
    const auto corners = g.Corners();
    for (int k = 0; k < 4; ++k)
      EXPECT_EQ(corners[k], (TPoint{c[2 * k], c[2 * k + 1]})) << row << " corner " << k;
  }
  // All 300 rows must have been checked.
  EXPECT_EQ(rows, 300);
}

}  // namespace
}  // namespace velix::anx
