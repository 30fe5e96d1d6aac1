// Elements far from the picture's origin and elements whose values cannot be used. Positions and
// sizes are drawn wherever they round into 32 bits, however far out; only a value or an edge
// that leaves 32 bits ends the drawing, without any integer overflow on the way. An input or a
// colour that cannot be evaluated ends an element's drawing at the place where it is needed,
// while the windowed controls take such a value as 0. Counts and font sizes are drawn up to
// where the drawing really breaks.
#include "GeometryCases.h"
#include "animation/ElementFactory.h"
#include "animation/Picture.h"
#include "animation/PictureText.h"
#include "animation/elements/display/DigitDisplayGraph.h"
#include "animation/elements/instruments/InstrumentElements.h"
#include "animation/elements/operator/EditGraphs.h"
#include "animation/elements/operator/SliderGraphs.h"
#include "animation/elements/process/Valves.h"
#include "platform/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace velix::anx {
namespace {

struct TFormatScope {
  int Saved = PictureFormatNumber();
  explicit TFormatScope(int format) { PictureFormatNumber() = format; }
  ~TFormatScope() { PictureFormatNumber() = Saved; }
};

// The element of `keyword` with its defaults, then the given fields of its picture line (0 is
// the keyword, 8 the first own field) replaced.
std::unique_ptr<TGraph> WithFields(TPicture& p, const std::string& keyword,
                                   const std::vector<std::pair<std::size_t, std::string>>& changes) {
  auto element = CreateElement(p, keyword);
  std::string line;
  element->WriteLine(line);
  std::vector<std::string> fields = SplitTabs(line);
  for (const auto& [index, text] : changes) fields.at(index) = text;
  std::string rest;
  for (std::size_t k = 1; k < fields.size(); ++k) rest += (k > 1 ? "\t" : "") + fields[k];
  auto back = CreateElement(p, keyword);
  back->ReadLine(rest);
  return back;
}

std::vector<std::string> PaintCalls(TGraph& e) {
  TRecordingCanvas canvas;
  e.Paint(canvas);
  return canvas.Lines();
}

std::size_t CountCalls(const std::vector<std::string>& calls, const std::string& start) {
  return static_cast<std::size_t>(std::count_if(calls.begin(), calls.end(), [&](const std::string& c) {
    return c.rfind(start, 0) == 0;
  }));
}

TEST(ElementRange, GeometryFarOutThatFits32BitsIsDrawn) {
  TFormatScope format(439);
  InitElementUnit();
  const struct {
    const char* Keyword;
    std::vector<std::pair<std::size_t, std::string>> Fields;
  } cases[] = {
      {"RECT", {{10, "2000000"}}},
      {"RECT", {{8, "2147483000"}, {10, "600"}}},
      {"SHADRECT", {{8, "2147483000"}, {10, "600"}}},
      {"ELLIPSE", {{8, "-1500000"}, {10, "3000000"}}},
      {"PARALL", {{8, "2000000"}}},
      {"HEATING", {{10, "2000000"}}},
      {"VMEASURE", {{8, "1000001"}}},
      {"HMEASURE", {{10, "1500000"}}},
      {"ARC", {{11, "2000000"}}},
      {"ARC", {{8, "1500000"}}},
      {"PUMP", {{8, "1000001"}}},
      {"MOTOR", {{10, "2000000"}}},
      {"VALVE", {{10, "1000001"}}},
      {"ANADISP", {{10, "1000001"}}},
      {"BELT", {{8, "2000000"}}},
      {"TANK", {{8, "2000000"}}},
      {"TANK", {{10, "1000001"}}},
      {"HYDCYL", {{16, "-2000000"}}},
      {"HYDCYL", {{16, "1000001"}}},
      {"HPIPE", {{10, "2000000"}}},
      {"LABEL", {{8, "2000000"}}},
      {"MESSAGE", {{8, "2000000"}}},
      {"TIME", {{8, "1000001"}}},
      {"NUMBER", {{8, "-1000100"}}},
      {"HBAR", {{8, "-1000100"}, {10, "1000300"}}},
      {"HSCALE", {{8, "-1000500"}, {10, "2000000"}}},
      {"VBARGRAPH", {{9, "2000000"}}},
      {"THMETER", {{8, "2000000"}}},
      {"LED", {{8, "2000000"}}},
      {"LCD", {{8, "2000000"}}},
      {"HROLLBELT", {{8, "2000000"}}},
      {"BITMAP", {{8, "2000000"}}},  // no such file: the placeholder
  };
  for (const auto& c : cases) {
    TPicture p;
    auto e = WithFields(p, c.Keyword, c.Fields);
    SCOPED_TRACE(std::string(c.Keyword) + " field " + std::to_string(c.Fields[0].first) + " = " +
                 c.Fields[0].second);
    EXPECT_FALSE(PaintCalls(*e).empty());
    EXPECT_NE(e->GetBounds(), (TRect{-1, -1, 0, 0}));
  }
}

// A position right at the 32-bit limit with a size that carries an edge beyond it: nothing is
// drawn and nothing overflows; the same element one pixel further in is drawn.
TEST(ElementRange, AnEdgeBeyond32BitsEndsTheDrawing) {
  TFormatScope format(439);
  InitElementUnit();
  const struct {
    const char* Keyword;
    std::size_t Field;  // the position moved to the limit
    const char* Beyond;
    const char* Inside;
  } cases[] = {
      {"RECT", 8, "2147483600", "2147483500"},       // w 50: the right edge
      {"PARALL", 8, "2147483600", "2147483500"},     // w 50
      {"HPIPE", 8, "2147483600", "2147483500"},      // w 100, the wall one pixel beyond
      {"TANK", 8, "2147483600", "2147483500"},       // w 50
      {"HEATING", 8, "2147483630", "2147483500"},    // w 30
      {"HBAR", 8, "2147483600", "2147483500"},       // w 100
      {"THMETER", 9, "-2147483600", "-2147483500"},  // h 100 above y
      {"LCD", 8, "2147483600", "2147483500"},        // four cells of 16
      // the bevelled face reaches one pixel left of x (its bottom stroke ends at L - 1)
      {"BUTTON", 9, "-2147483648", "-2147483000"},
      {"SWITCH", 9, "-2147483648", "-2147483000"},
      {"DLGBUTTON", 9, "-2147483648", "-2147483000"},
      {"YTANALYZE", 9, "-2147483648", "-2147483000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Keyword);
    TPicture p;
    auto beyond = WithFields(p, c.Keyword, {{c.Field, c.Beyond}});
    std::vector<std::string> calls;
    EXPECT_NO_THROW(calls = PaintCalls(*beyond));
    auto inside = WithFields(p, c.Keyword, {{c.Field, c.Inside}});
    EXPECT_LT(calls.size(), PaintCalls(*inside).size());
  }
}

// Dragging with the mouse in design mode: an element whose bounds would take an edge beyond 32
// bits stays where it is; one within them follows the mouse.
TEST(ElementRange, ADragThatWouldTakeAnEdgeBeyond32BitsLeavesTheElementInPlace) {
  TFormatScope format(439);
  InitElementUnit();
  const struct {
    const char* X;
    const char* W;
    int Dx;
    const char* MovedX;
  } cases[] = {
      {"2147483647", "0", 1, "2147483647"},  {"2147483640", "7", 1, "2147483640"},
      {"2147483640", "7", -5, "2147483635"}, {"-2147483648", "30", -1, "-2147483648"},
      {"-2147483647", "30", -1, "-2147483648"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.X) + " by " + std::to_string(c.Dx));
    TPicture p;
    p.DesignMode = true;
    p.ElementHoldsMouse = true;
    auto element = WithFields(p, "HEATING", {{8, c.X}, {10, c.W}});
    element->Selected = true;
    element->LastMouseX = 50;
    element->LastMouseY = 50;
    element->MouseMove(50 + c.Dx, 50);
    std::string line;
    element->WriteLine(line);
    EXPECT_EQ(SplitTabs(line).at(8), c.MovedX);
  }
}

TEST(ElementRange, RollBeltBoundsBeyond32BitsRaiseInsteadOfWrapping) {
  TFormatScope format(439);
  TPicture p;
  auto belt = WithFields(p, "HROLLBELT", {{12, "143165576"}});  // w 10: the right edge past 2^31
  EXPECT_THROW(belt->GetBounds(), EElementError);
  auto upright = WithFields(p, "VROLLBELT", {{9, "-1000000"}, {12, "143165576"}});
  EXPECT_THROW(upright->GetBounds(), EElementError);
  auto fitting = WithFields(p, "HROLLBELT", {{12, "1000"}});
  EXPECT_EQ(fitting->GetBounds(), (TRect{40, 20, 40 + 10 + 15 * 999, 60}));
}

// The roll count as read from a picture line reaches both ends of the 32-bit range; the belt's
// length is formed from Rolls - 1 without wrapping, so a tiny width gives an edge a few pixels to
// the left (or below) instead of one to the right (or above).
TEST(ElementRange, RollBeltLengthAtTheLimitsOfTheRollCount) {
  TFormatScope format(439);
  struct TCase {
    const char* Keyword;
    const char* Width;  // field 10; the height (field 11) is the same text
    const char* Rolls;  // field 12
    bool Fits;
    TRect Box;  // when it fits
  };
  const TCase cases[] = {
      {"HROLLBELT", "0.000000001", "-2147483648", true, {40, 20, 40 - 3, 20}},
      {"VROLLBELT", "0.000000001", "-2147483648", true, {40, 20 + 3, 40, 20}},
      {"HROLLBELT", "0.000000001", "2147483647", true, {40, 20, 40 + 3, 20}},
      {"VROLLBELT", "0.000000001", "2147483647", true, {40, 20 - 3, 40, 20}},
      {"HROLLBELT", "10", "-2147483648", false, {}},
      {"VROLLBELT", "10", "-2147483648", false, {}},
      {"HROLLBELT", "10", "0", true, {40, 10, 40 + 10 - 15, 20}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Keyword) + " w " + c.Width + " rolls " + c.Rolls);
    TPicture p;
    auto belt = WithFields(p, c.Keyword, {{8, "40"}, {9, "20"}, {10, c.Width}, {11, c.Width}, {12, c.Rolls}});
    if (c.Fits)
      EXPECT_EQ(belt->GetBounds(), c.Box);
    else
      EXPECT_THROW(belt->GetBounds(), EElementError);
  }
}

// A turned roller's corners are formed from its position and its turned width and length; one
// beyond 32 bits ends the drawing and raises from the bounds instead of wrapping around.
TEST(ElementRange, RollCornersBeyond32BitsRaiseInsteadOfWrapping) {
  TFormatScope format(439);
  const struct {
    std::vector<std::pair<std::size_t, std::string>> Fields;  // 8 x, 9 y, 10 w, 11 h, 12 Alpha, 16 AxisWidth
    bool Fits;
    TRect Box;  // when it fits
  } cases[] = {
      {{{8, "2147483640"}}, false, {}},                             // P1 = X + 10
      {{{8, "2147483640"}, {16, "2"}}, false, {}},                  // with the axis
      {{{8, "-2147483640"}, {12, "3.14159265"}}, false, {}},        // turned: P1 = X - 10
      {{{9, "-2147483640"}, {12, "1.57079633"}}, false, {}},        // upright: P1 = Y - 10
      {{{9, "2147483600"}}, true, {40, 10000, 50, 2147483600}},  // every corner fits
      {{{8, "2147483000"}, {16, "2"}}, true, {10000, 20, 2147483010, 60}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Fields[0].second);
    TPicture p;
    auto roll = WithFields(p, "ROLL", c.Fields);
    std::vector<std::string> calls;
    EXPECT_NO_THROW(calls = PaintCalls(*roll));
    if (c.Fits) {
      EXPECT_EQ(roll->GetBounds(), c.Box);
      EXPECT_EQ(CountCalls(calls, "Polygon("), 2u);
    } else {
      EXPECT_THROW(roll->GetBounds(), EElementError);
      EXPECT_EQ(calls, std::vector<std::string>{});
    }
  }
}

TEST(ElementRange, AProgressBarFarOutIsPlacedAndShownAndOneBeyondKeepsItsPlace) {
  TFormatScope format(439);
  TPicture p;
  auto far = WithFields(p, "PROGRESSBAR", {{8, "2000000"}});
  auto& bar = static_cast<TProgressBarGraph&>(*far);
  TRecordingCanvas canvas;
  bar.Paint(canvas);
  EXPECT_EQ(bar.Bar->Bounds(), (TRect{2000000, 64, 2000150, 80}));
  EXPECT_TRUE(bar.Bar->Visible());
  bar.x = "1E12";  // cannot be converted: the painting raises, the control stays as it was
  EXPECT_THROW(bar.Paint(canvas), EElementError);
  EXPECT_EQ(bar.Bar->Bounds(), (TRect{2000000, 64, 2000150, 80}));
  EXPECT_TRUE(bar.Bar->Visible());
  bar.x = "2147483600";  // the right edge beyond 32 bits: the same
  EXPECT_THROW(bar.Paint(canvas), EElementError);
  EXPECT_TRUE(bar.Bar->Visible());
  // Grown by 5 beyond the limit: empty bounds instead of a wrapped rectangle.
  bar.x = "2147483646";
  bar.w = "0";
  EXPECT_EQ(bar.GetBounds(), (TRect{-1, -1, 0, 0}));
  bar.x = "-2147483648";
  EXPECT_EQ(bar.GetBounds(), (TRect{-1, -1, 0, 0}));
}

TEST(ElementRange, CountsAndWidthsBeyondTheOldCapsAreDrawn) {
  TFormatScope format(439);
  InitElementUnit();
  TPicture p;
  // a scale of 11 x 1001 ticks: spine, 11 ticks and 10 x 1000 minor ticks, each a line
  auto scale = WithFields(p, "VSCALE", {{14, "11"}, {15, "1000"}});
  EXPECT_EQ(CountCalls(PaintCalls(*scale), "LineTo"), 1u + 11u + 10u * 1000u);
  // a count beyond what an element may draw: the spine stays, no tick is drawn
  auto endless = WithFields(p, "VSCALE", {{14, "2000000000"}});
  EXPECT_EQ(CountCalls(PaintCalls(*endless), "LineTo"), 1u);
  // a bar graph of 10001 ticks: the ticks, the frame and the bar
  auto graph = WithFields(p, "VBARGRAPH", {{20, "10001"}});
  EXPECT_GE(CountCalls(PaintCalls(*graph), "LineTo"), 10001u);
  // 5000 display cells: frame and every cell, the number right-aligned in the last ones
  auto lcd = WithFields(p, "LCD", {{10, "5000"}, {11, "1"}, {12, "1.5"}});
  auto& display = static_cast<TDigitDisplayGraph&>(*lcd);
  const std::string text = display.DisplayText();
  EXPECT_EQ(text.size(), 5000u);
  EXPECT_EQ(text.substr(4997), "1.5");
  EXPECT_EQ(CountCalls(PaintCalls(*lcd), "Draw("), 5000u);
}

// Each label is a number formatted, measured and drawn: more labelled ticks than an element may
// label end its drawing where the labels begin, after its ticks (and caption); as many as it may
// label are all drawn.
TEST(ElementRange, LabelledTicksBeyondTheirBoundEndTheDrawingWhereTheLabelsBegin) {
  TFormatScope format(439);
  InitElementUnit();
  const struct {
    const char* Keyword;
    std::size_t TicksField;
    std::size_t Captions;  // texts drawn before the labels
  } cases[] = {{"VSCALE", 14, 0}, {"HSCALE", 14, 0}, {"VBARGRAPH", 20, 1}, {"HBARGRAPH", 20, 1}, {"THMETER", 16, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Keyword);
    TPicture p;
    const std::size_t most = kMaxElementLabels;
    auto all = WithFields(p, c.Keyword, {{c.TicksField, std::to_string(most)}});
    const std::vector<std::string> full = PaintCalls(*all);
    EXPECT_EQ(CountCalls(full, "TextOut"), c.Captions + most);
    auto beyond = WithFields(p, c.Keyword, {{c.TicksField, std::to_string(most + 1)}});
    const std::vector<std::string> cut = PaintCalls(*beyond);
    EXPECT_EQ(CountCalls(cut, "TextOut"), c.Captions);
    EXPECT_GE(CountCalls(cut, "LineTo"), most + 1);  // every tick
    ASSERT_FALSE(cut.empty());
    EXPECT_EQ(cut.back().rfind(c.Captions > 0 ? "TextOut" : "LineTo", 0), 0u) << cut.back();
  }
}

// A spring is one line of as many joined pieces as it has sections, a roller conveyor's rollers
// and a belt's wheels are figures of several shapes each (with a bound of their own). As many as
// an element may draw are drawn; more end the drawing where they would be drawn.
TEST(ElementRange, CostlyPartsBeyondTheirBoundEndTheDrawingWhereTheyBegin) {
  TFormatScope format(439);
  InitElementUnit();
  const struct {
    const char* Keyword;
    std::vector<std::pair<std::size_t, std::string>> Fields;
    std::size_t CountField;
    int32_t Most;
    const char* Call;       // the call each part makes
    std::size_t PerPart;    // how often
    std::size_t Besides;    // how often the element makes it besides its parts
  } cases[] = {
      {"SPRING", {{12, "0"}}, 13, kMaxElementParts, "Polyline(", 0, 1},
      {"SPRING", {{12, "1"}}, 13, kMaxElementParts, "Polyline(", 0, 1},
      {"HROLLBELT", {}, 12, kMaxElementFigures, "Polygon(", 2, 0},
      {"VROLLBELT", {}, 12, kMaxElementFigures, "Polygon(", 2, 0},
      {"BELT", {}, 16, kMaxElementFigures, "Ellipse(", 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Keyword);
    TPicture p;
    auto fields = c.Fields;
    fields.push_back({c.CountField, std::to_string(c.Most)});
    const std::vector<std::string> full = PaintCalls(*WithFields(p, c.Keyword, fields));
    ASSERT_EQ(CountCalls(full, c.Call), c.Besides + c.PerPart * static_cast<std::size_t>(c.Most));
    if (c.PerPart == 0) {
      // the spring's line: two pin points at each end, a point per section and one more
      const std::string& line = *std::find_if(full.begin(), full.end(), [&](const std::string& l) { return l.rfind(c.Call, 0) == 0; });
      EXPECT_EQ(static_cast<std::size_t>(std::count(line.begin(), line.end(), '(')), 1u + c.Most + 5u);
    }
    fields.back().second = std::to_string(c.Most + 1);
    EXPECT_EQ(CountCalls(PaintCalls(*WithFields(p, c.Keyword, fields)), c.Call), 0u);
  }
}

TEST(ElementRange, FontSizesAndFormatWidthsUpToWhereTheyFault) {
  TFormatScope format(439);
  TPicture p;
  auto label = WithFields(p, "LABEL", {{10, "2000"}});
  const std::vector<std::string> calls = PaintCalls(*label);
  ASSERT_EQ(CountCalls(calls, "TextOut"), 1u);
  EXPECT_NE(calls.back().find("font=ARIAL/2000/"), std::string::npos) << calls.back();
  auto giant = WithFields(p, "LABEL", {{10, "20000"}});
  EXPECT_EQ(PaintCalls(*giant), std::vector<std::string>{});
  EXPECT_EQ(giant->GetBounds(), (TRect{-1, -1, 0, 0}));
  const struct {
    const char* Format;
    std::size_t Length;
  } formats[] = {{"%999.1f", 999}, {"%1000.1f", 1000}, {"%4000.2f", 4000}};
  for (const auto& f : formats) {
    auto number = WithFields(p, "NUMBER", {{12, f.Format}, {13, "2.5"}});
    const std::vector<std::string> drawn = PaintCalls(*number);
    ASSERT_EQ(CountCalls(drawn, "TextOut"), 1u) << f.Format;
    const std::string& out = drawn.back();
    const std::size_t open = out.find('"'), close = out.find('"', open + 1);
    EXPECT_EQ(close - open - 1, f.Length) << f.Format;
  }
}

// The element drawn with an input (or colour) that cannot be evaluated is the beginning of what
// it draws with a usable one, and shorter: the drawing ends where the value is needed.
TEST(ElementRange, AnInputOrColourThatCannotBeEvaluatedEndsTheDrawing) {
  TFormatScope format(439);
  InitElementUnit();
  const struct {
    const char* Keyword;
    std::size_t Field;
    const char* Usable;
  } cases[] = {
      {"NUMBER", 13, "0.0"},       {"LCD", 12, "0.0"},          {"7SEG", 12, "0.0"},
      {"LCDTEXT", 11, "0.0"},      {"LED", 11, "0.0"},          {"RECTLED", 11, "0.0"},
      {"PHOTOSENSOR", 13, "0.0"},  {"HBAR", 14, "0.5"},         {"VBAR", 14, "0.5"},
      {"HBARGRAPH", 15, "0.5"},    {"VBARGRAPH", 15, "0.5"},    {"THMETER", 14, "50.0"},
      {"ROLL", 13, "0.0"},         {"HROLLBELT", 13, "0.0"},    {"MESSAGE", 10, "0.0"},
      {"DYNBMP", 2, "255"},        {"ROTKNOB", 1, "255"},       {"ROTKNOB", 2, "255"},
      // the bevelled face: fill and caption colour
      {"BUTTON", 1, "255"},        {"BUTTON", 2, "255"},        {"SWITCH", 2, "255"},
      {"DLGBUTTON", 1, "255"},     {"YTANALYZE", 2, "255"},
      // threshold elements: OnValue (12) and Input (13)
      {"STATEBMP", 12, "5.0"},     {"STATEBMP", 13, "1"},       {"3/2-VALVE", 12, "5.0"},
      {"5/2-VALVE", 13, "1"},
      {"BMPSEQ", 27, "0"},  // Delay
  };
  for (const auto& c : cases) {
    for (const char* unusable : {"100/I1", "ZZ"}) {  // I1 = 0: a division by zero; no such name
      SCOPED_TRACE(std::string(c.Keyword) + " field " + std::to_string(c.Field) + " = " + unusable);
      TPicture p;
      p.Values[1] = 0;
      auto good = WithFields(p, c.Keyword, {{c.Field, c.Usable}});
      auto bad = WithFields(p, c.Keyword, {{c.Field, unusable}});
      const std::vector<std::string> full = PaintCalls(*good), cut = PaintCalls(*bad);
      EXPECT_LT(cut.size(), full.size());
      EXPECT_TRUE(cut.size() <= full.size() && std::equal(cut.begin(), cut.end(), full.begin()));
    }
  }
}

TEST(ElementRange, AProgressBarInputThatCannotBeEvaluatedKeepsThePosition) {
  TFormatScope format(439);
  TPicture p;
  p.Values[1] = 0.5L;
  TProgressBarGraph bar(p, p.Values);
  TRecordingCanvas canvas;
  bar.Paint(canvas);
  const auto position = bar.Bar->ContentAs<TProgressContent>().Position();
  bar.Input = "100/I2";  // I2 = 0
  EXPECT_THROW(bar.Paint(canvas), EElementError);
  EXPECT_EQ(bar.Bar->ContentAs<TProgressContent>().Position(), position);
}

TEST(ElementRange, AThermometerFarBeyondItsRangeFillsTheColumnAndWritesItsLabels) {
  TFormatScope format(439);
  TPicture p;
  const struct {
    const char* Input;
    const char* Liquid;
  } cases[] = {{"500.0", "Rectangle(47,140,54,51)"},
               {"5E9", "Rectangle(47,140,54,51)"},
               {"-5E9", "Rectangle(47,140,54,130)"}};
  for (const auto& c : cases) {
    auto t = WithFields(p, "THMETER", {{14, c.Input}});
    const std::vector<std::string> calls = PaintCalls(*t);
    EXPECT_EQ(CountCalls(calls, c.Liquid), 1u) << c.Input;
    EXPECT_EQ(CountCalls(calls, "TextOut"), 7u) << c.Input;  // caption and six labels
  }
}

TEST(ElementRange, WindowedControlsTakeAValueThatCannotBeEvaluatedAsZero) {
  TPicture p;
  p.Values[3] = 0;
  auto& edit = static_cast<TEditGraph&>(p.Add(std::make_unique<TEditGraph>(p, p.Values)));
  edit.X = "40";
  edit.Y = "40";
  edit.W = "60";
  edit.H = "21";
  p.UpdateOutputs();
  EXPECT_EQ(edit.Box->Bounds(), (TRect{40, 19, 100, 40}));
  edit.X = "1000001";  // far out, but a place like any other
  p.UpdateOutputs();
  EXPECT_EQ(edit.Box->Bounds(), (TRect{1000001, 19, 1000061, 40}));
  edit.X = "100/I3";  // I3 = 0: evaluates to 0
  p.UpdateOutputs();
  EXPECT_EQ(edit.Box->Bounds(), (TRect{0, 19, 60, 40}));
  edit.RGBFill = "FOO(";
  edit.RGBStroke = "1/I3";
  p.UpdateOutputs();
  EXPECT_EQ(edit.Box->Color(), TColor{0});
  EXPECT_EQ(edit.Box->Font().Color, TColor{0});

  auto& updown = static_cast<TUpDownGraph&>(p.Add(std::make_unique<TUpDownGraph>(p, p.Values)));
  const struct {
    const char* Min;
    const char* Max;
    const char* Increment;
    int Low, High;
  } ranges[] = {{"1/I3", "1", "0.1", 0, 10},    // a Min that fails evaluates to 0
                {"-1", "LN(I3)", "0.1", -10, 0},  // so does a Max
                {"-1", "1", "0", 1, 1},         // only the quotient's failure gives 1
                {"-1E10", "1", "1", 1, 1}};
  for (const auto& r : ranges) {
    updown.Min = r.Min;
    updown.Max = r.Max;
    updown.Increment = r.Increment;
    p.UpdateOutputs();
    EXPECT_EQ(updown.Arrows().Min(), r.Low) << r.Min << " " << r.Max;
    EXPECT_EQ(updown.Arrows().Max(), r.High) << r.Min << " " << r.Max;
  }
}

TEST(ElementRange, AnOldValveLineWithAnOrientationAtTheLimitStaysOneThatDrawsNothing) {
  TFormatScope format(350);
  TPicture p;
  auto valve = CreateElement(p, "VALVE");
  std::string line = "0\t12632256\t1\t-1\t0\t0\t\t40\t60\t50\t25\t-1\t5\t0\t16777215\t2147483647";
  valve->ReadLine(line);
  EXPECT_EQ(static_cast<TValveGraph&>(*valve).Orientation, INT32_MAX);
  EXPECT_EQ(PaintCalls(*valve), std::vector<std::string>{});
  std::string young = "0\t12632256\t1\t-1\t0\t0\t\t40\t60\t50\t25\t-1\t5\t0\t16777215\t2";
  auto stem = CreateElement(p, "VALVE");
  stem->ReadLine(young);
  EXPECT_EQ(static_cast<TValveGraph&>(*stem).Orientation, 6);
}

}  // namespace
}  // namespace velix::anx
