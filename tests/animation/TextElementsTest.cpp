// The one-value formatter the display elements share, the number and the label element: value texts,
// framed boxes painted on the recording canvas (text metrics of the headless canvas: Size 10
// gives 8 x 15 pixels a character), the property rows and the picture line with its gates.
#include "animation/ElementFactory.h"
#include "animation/PictureText.h"
#include "animation/elements/display/LabelGraph.h"
#include "animation/elements/display/MessageGraph.h"
#include "animation/elements/display/NumberGraph.h"
#include "animation/elements/display/ValueFormat.h"
#include "animation/elements/display/WallClock.h"
#include "foundation/RunTimeErrors.h"
#include "platform/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace velix::anx {
namespace {

// Each case formats one value with either the integer or the real formatter. An empty optional
// means the formatter refuses the format and returns no text. The cases show what is accepted:
// exactly one conversion whose kind matches the value (d or x for integers, f or e for reals),
// only the '-' flag, no '*' width, the text around the conversion kept, and "%%" giving a literal
// percent sign.
TEST(ValueFormat, OneConversionOfTheRightKindOrNoText) {
  const std::optional<std::string> none;
  struct TCase {
    const char* Format;
    bool Integer;
    long double Value;
    std::optional<std::string> Expected;
  };
  const TCase cases[] = {
      {"%4.1f", false, 3.14159L, " 3.1"},
      {"%5d", true, 2, "    2"},
      {"%.3d", true, -7, "-007"},
      {"%x", true, 255, "FF"},
      {"%8.3e", false, 1234.5L, "1.23E+003"},  // the precision counts all digits
      {"Speed %5.1f km/h", false, 12.34L, "Speed  12.3 km/h"},
      {"%5.1fdeg", false, 2.5L, "  2.5deg"},
      {"%5.1fdeg", true, 2, none},  // an integer to a real conversion
      {"%5d", false, 2.5L, none},   // a real to an integer conversion
      {"%s", false, 1, none},
      {"%*d", true, 1, none},
      {"%d and %d", true, 1, none},
      {"%5q", false, 1, none},
      {"%-5d", true, 1, "1    "},  // left-justified: padded on the right
      {"%+5d", true, 1, none},    // no other flag
      {"%", false, 1, none},
      {"no conversion", false, 1, "no conversion"},
      {"100%%", true, 1, "100%"},
      {"%5.1f%%", false, 99.5L, " 99.5%"},
  };
  for (const TCase& c : cases) {
    // Integer cases hold whole numbers in the long double, so the cast to int32_t passes them
    // unchanged; for example 255 stays 255 and prints as the upper-case "FF" the table expects.
    const auto text = c.Integer ? FormatInteger(c.Format, static_cast<int32_t>(c.Value))
                                : FormatReal(c.Format, c.Value);
    EXPECT_EQ(text, c.Expected) << c.Format;
  }
  // ConversionPart cuts the conversion out of a format. Letters directly after it stay attached,
  // so "%5.1fdeg" is kept whole, and a text without '%' yields its first word.
  EXPECT_EQ(ConversionPart("Speed %5.1f km/h"), "%5.1f");
  EXPECT_EQ(ConversionPart("%5.1fdeg"), "%5.1fdeg");
  EXPECT_EQ(ConversionPart("plain text"), "plain");
}

// ValueText reads the signal named by Input from the picture's values and formats it. Integer
// formats round the real value halves to even, so 2.5 gives 2 and 3.5 gives 4. A refused format
// gives "***".
TEST(NumberElement, ValueTexts) {
  TPicture p;
  TNumberGraph g(p, p.Values);
  g.Input = "I1";
  const struct {
    const char* Format;
    long double Value;
    std::string Expected;
  } cases[] = {
      {"%4.1f", 3.14159L, " 3.1"},   {"%5d", 2.5L, "    2"},  // halves to even
      {"%5d", 3.5L, "    4"},       {"%5.1fdeg", 2.5L, "***"},
      {"Speed %5.1f km/h", 12.34L, "Speed  12.3 km/h"},
      {"Speed %4d km/h", 7, "Speed    7 km/h"},
      {"Anzeige", 7, "Anzeige"},   {"%4.1f", -99999, "***"},  // the no-signal value
      // integers beyond 32 bits are rounded (halves to even) and shown in full
      {"%d", 3e9L, "3000000000"},   {"%d", -3000000000.5L, "-3000000000"},
      {"%d", 3000000001.5L, "3000000002"},
      {"%d", 1e30L, "***"},  // beyond 64 bits: cannot be formatted as an integer
  };
  for (const auto& c : cases) {
    g.Format = c.Format;
    // Input is "I1", so slot 1 of the values array is the value that ValueText formats.
    p.Values[1] = c.Value;
    EXPECT_EQ(g.ValueText(), c.Expected) << c.Format << " " << static_cast<double>(c.Value);
  }
  g.Input = "77";  // no signal of that number
  g.Format = "%5d";
  // The format alone is valid; the "***" comes from the missing signal.
  EXPECT_EQ(g.ValueText(), "***");
}

// Each case reads one element line after its keyword and compares every recorded drawing call.
// Field 0 is the text colour as a BGR integer (255 paints #FF0000) and field 1 the fill (65280
// paints #00FF00). Fields 7 and 8 are X and Y, followed by size, font, format and input; the last
// three are frame kind, frame width and fixed width. Y is the bottom of the text box: 40 minus 15
// pixels puts the text top at 25.
TEST(NumberElement, PaintTableOfFramesAndStates) {
  const std::string text = "TextOut(40,25,\" 3.1\") font=ARIAL/10/#000000/-/0";
  struct TCase {
    const char* What;
    std::string Fields;  // after the keyword
    long double I1;
    std::vector<std::string> Lines;
  };
  const std::string base = "0\t16777215\t1\t-1\t0\t0\t\t40\t40\t10\tARIAL\t%4.1f\t1\t";
  const std::string grey = " pen=#808080/2/solid/copy";
  // " 3.1" is 4 x 8 = 32 pixels, so with automatic width the box runs from 40 to 72 and the
  // outline row's rectangle lies 4 pixels outside it. In a fixed 100 pixel box the text is centred
  // at 40 + (100 - 32) / 2 = 74. Thirteen digits of 1e12 are 104 pixels, so the box grows to 144
  // and its rectangle to 148.
  const TCase cases[] = {
      {"defaults", base + "0\t1\t0", 3.14159L,
       {text + " brush=#FFFFFF/clear align=left/top"}},
      {"outline", base + "1\t1\t0", 3.14159L,
       {"Rectangle(36,21,76,44) pen=#000000/1/solid/copy brush=#FFFFFF/clear",
        text + " brush=#FFFFFF/clear align=left/top"}},
      {"filled, no pen", "0\t65280\t0\t-1\t0\t0\t\t40\t40\t10\tARIAL\t%4.1f\t1\t2\t1\t0",
       3.14159L,
       {"Rectangle(36,21,76,44) pen=#000000/1/clear/copy brush=#00FF00/solid",
        text + " brush=#00FF00/clear align=left/top"}},
      {"sunken, red text", "255\t16777215\t1\t-1\t0\t0\t\t40\t40\t10\tARIAL\t%4.1f\t1\t3\t1\t0",
       3.14159L,
       {"Rectangle(34,19,78,46) pen=#000000/1/solid/copy brush=#FFFFFF/clear", "MoveTo(36,44)",
        "LineTo(76,44) pen=#C0C0C0/2/solid/copy", "LineTo(76,21) pen=#C0C0C0/2/solid/copy",
        "MoveTo(76,21)", "LineTo(36,21)" + grey, "LineTo(36,44)" + grey,
        "TextOut(40,25,\" 3.1\") font=ARIAL/10/#FF0000/-/0 brush=#FFFFFF/clear align=left/top"}},
      {"sunken filled silver, fixed width",
       "0\t12632256\t1\t-1\t0\t0\t\t40\t40\t10\tARIAL\t%4.1f\t1\t4\t2\t100", 3.14159L,
       {"Rectangle(32,17,148,48) pen=#000000/2/solid/copy brush=#C0C0C0/solid", "MoveTo(34,46)",
        "LineTo(146,46) pen=#FFFFFF/2/solid/copy", "LineTo(146,19) pen=#FFFFFF/2/solid/copy",
        "MoveTo(146,19)", "LineTo(34,19)" + grey, "LineTo(34,46)" + grey,
        "TextOut(74,25,\" 3.1\") font=ARIAL/10/#000000/-/0 brush=#C0C0C0/clear align=left/top"}},
      {"refused format", "0\t16777215\t1\t-1\t0\t0\t\t40\t40\t10\tARIAL\t%5.1fdeg\t1\t0\t1\t0",
       3, {"TextOut(40,25,\"***\") font=ARIAL/10/#000000/-/0 brush=#FFFFFF/clear align=left/top"}},
      {"integer beyond 32 bits", "0\t16777215\t1\t-1\t0\t0\t\t40\t40\t10\tARIAL\t%5d\t1\t1\t1\t0",
       1e12L,
       {"Rectangle(36,21,148,44) pen=#000000/1/solid/copy brush=#FFFFFF/clear",
        "TextOut(40,25,\"1000000000000\") font=ARIAL/10/#000000/-/0 brush=#FFFFFF/clear align=left/top"}},
      {"integer beyond 64 bits", "0\t16777215\t1\t-1\t0\t0\t\t40\t40\t10\tARIAL\t%5d\t1\t1\t1\t0",
       1e30L,
       {"Rectangle(36,21,68,44) pen=#000000/1/solid/copy brush=#FFFFFF/clear",
        "TextOut(40,25,\"***\") font=ARIAL/10/#000000/-/0 brush=#FFFFFF/clear align=left/top"}},
      {"hidden", "0\t16777215\t1\t1\t0\t1\t\t40\t40\t10\tARIAL\t%4.1f\t1\t1\t1\t0", 3.14159L,
       {}},
      {"bad size", base + "1\t1\t0", 3.14159L, {}},
  };
  // PictureFormatNumber is shared state that decides which trailing fields ReadLine takes. 439
  // reads all three frame fields, and the saved number is put back afterwards so later tests read
  // lines as before.
  const int saved = PictureFormatNumber();
  PictureFormatNumber() = 439;
  for (const TCase& c : cases) {
    TPicture p;
    TNumberGraph g(p, p.Values);
    std::string fields = c.Fields;
    g.ReadLine(fields);
    // After the line is read, the size becomes a text that cannot be evaluated, and the element
    // then draws nothing.
    if (std::string(c.What) == "bad size") g.Size = "S?";
    p.Values[1] = c.I1;
    TRecordingCanvas canvas;
    g.Paint(canvas);
    EXPECT_EQ(canvas.Lines(), c.Lines) << c.What;
  }
  PictureFormatNumber() = saved;
}

// A new NUMBER element has X and Y 40, so its text box holds " 3.1" from 40 to 72 across and from
// 25 to 40 down.
TEST(NumberElement, BoundsGridAndLine) {
  TPicture p;
  p.Values[1] = 3.14159L;
  auto e = CreateElement(p, "NUMBER");
  auto& g = dynamic_cast<TNumberGraph&>(*e);
  EXPECT_EQ(g.GetBounds(), (TRect{40, 25, 72, 40}));  // BorderWidth 1: the text box itself
  g.BorderType = 3;
  g.BorderWidth = 2;
  // Frame kind 3 with width 2 widens the bounds by 6 pixels on each side. Frame kind 1 below
  // widens them only by the width, 2 pixels.
  EXPECT_EQ(g.GetBounds(), (TRect{34, 19, 78, 46}));
  g.BorderType = 1;
  EXPECT_EQ(g.GetBounds(), (TRect{38, 23, 74, 42}));
  // SetBounds undoes that widening: X = 48 + 2 = 50, and Y, the text bottom, = 39 - 2 = 37.
  g.SetBounds({48, 20, 84, 39});
  EXPECT_EQ(g.X, "50");
  EXPECT_EQ(g.Y, "37");

  TStringGrid elements, props;
  // Each property row matches the field of the same index in the written line, so rows 11 and 12
  // are format and input. The input comes back upper-cased.
  e->InitPropertyGrid(elements, props, 1, true);
  EXPECT_EQ(props.RowCount, 16);
  EXPECT_EQ(props.Cell(0, 15), "Width (0=auto)");
  props.SetCell(1, 11, "Wert %5.2f bar");
  props.SetCell(1, 12, "i2*2");
  e->TakeProperties(elements, props, 1);
  std::string line;
  e->WriteLine(line);
  EXPECT_EQ(line,
            "NUMBER\t0\t16777215\t1\t-1\t0\t0\t\t40\t40\t10\tARIAL\tWert %5.2f bar\tI2*2\t0\t1\t0");
  // Row 9 is the size, whose check takes integers only, so a signal name there is refused.
  props.SetCell(1, 9, "I1");  // Size takes no expression
  EXPECT_THROW(e->TakeProperties(elements, props, 1), EConvertError);

  // Older format numbers take fewer trailing fields. 201 reads none and writes the defaults 0, 1
  // and 0; 202 and 381 read frame kind and width; from 382 on the fixed width is read too. The
  // write always emits all three fields, so older lines come back in the current layout.
  const int saved = PictureFormatNumber();
  const std::string head = "0\t0\t1\t-1\t0\t0\tc\t1\t2\t12\tCOURIER\t%3d\t5";
  for (const auto& [format, tail, expected] :
       std::vector<std::tuple<int, std::string, std::string>>{
           {201, "", "0\t1\t0"},
           {202, "\t4\t3", "4\t3\t0"},
           {381, "\t4\t3", "4\t3\t0"},
           {382, "\t4\t3\t90", "4\t3\t90"}}) {
    PictureFormatNumber() = format;
    TNumberGraph n(p, p.Values);
    std::string fields = head + tail;
    n.ReadLine(fields);
    std::string out;
    n.WriteLine(out);
    EXPECT_EQ(out, "NUMBER\t" + head + "\t" + expected) << format;
  }
  PictureFormatNumber() = 439;
  TNumberGraph n(p, p.Values);
  // When every field is read, a frame width that is not an integer makes ReadLine throw.
  std::string bad = head + "\t4\tthree\t90";
  EXPECT_THROW(n.ReadLine(bad), EConvertError);
  PictureFormatNumber() = saved;
}


TEST(TextElements, TheFillColourIsAskedOnlyForTheFilledBevelFrame) {
  // The base preparation passes over a fill colour it cannot use; the text elements look at
  // RGBFill themselves only for frame kind 4 (white light edges on silver), after its outline.
  // A fill that cannot be evaluated ("I1/0") or held in 32 bits ("1E12") ends the drawing there
  // and nowhere else.
  struct TCase {
    const char* Keyword;
    int32_t BorderType;
    const char* Fill;
    int Rectangles, Lines;
    bool Text;
  };
  const TCase cases[] = {
      {"LABEL", 0, "1E12", 0, 0, true},      {"LABEL", 2, "I1/0", 1, 0, true},
      {"NUMBER", 0, "I1/0", 0, 0, true},     {"NUMBER", 1, "1E12", 1, 0, true},
      {"MESSAGE", 3, "1E12", 1, 4, true},    {"MESSAGE", 0, "I1/0", 0, 0, true},
      {"TIME", 0, "I1/0", 0, 0, true},       {"DATE", 0, "1E12", 0, 0, true},
      {"LABEL", 4, "I1/0", 1, 0, false},     {"NUMBER", 4, "1E12", 1, 0, false},
      {"MESSAGE", 4, "12632256", 1, 4, true},
  };
  // TIME and DATE draw the clock's reading, so a fixed time gives them the same text on every run.
  // The empty function given at the end replaces it again.
  SetWallClock([] { return rtl::EncodeDate(2004, 3, 3) + rtl::EncodeTime(14, 5, 9, 0); });
  for (const TCase& c : cases) {
    TPicture p;
    p.Values[1] = 3;
    auto e = CreateElement(p, c.Keyword);
    e->RGBFill = c.Fill;
    // BorderType belongs to each concrete element class, so it is set through whichever cast
    // succeeds. TIME and DATE match none and are left as created.
    if (auto* g = dynamic_cast<TLabelGraph*>(e.get())) g->BorderType = c.BorderType;
    if (auto* g = dynamic_cast<TNumberGraph*>(e.get())) g->BorderType = c.BorderType;
    if (auto* g = dynamic_cast<TMessageGraph*>(e.get())) g->BorderType = c.BorderType;
    TRecordingCanvas canvas;
    e->Paint(canvas);
    int rectangles = 0, lines = 0, texts = 0;
    for (const std::string& l : canvas.Lines()) {
      // rfind from position 0 only tests for the prefix, and each match adds one to the count.
      rectangles += l.rfind("Rectangle(", 0) == 0;
      lines += l.rfind("LineTo(", 0) == 0;
      texts += l.rfind("TextOut(", 0) == 0;
    }
    const std::string what = std::string(c.Keyword) + " " + std::to_string(c.BorderType) + " " + c.Fill;
    EXPECT_EQ(rectangles, c.Rectangles) << what;
    EXPECT_EQ(lines, c.Lines) << what;
    EXPECT_EQ(texts, c.Text ? 1 : 0) << what;
  }
  SetWallClock({});
}

// A label line has fourteen fields: the first eleven of a number line, then caption, frame kind
// and frame width, with no format or input.
TEST(LabelElement, PaintBoundsLineAndGate) {
  const int saved = PictureFormatNumber();
  PictureFormatNumber() = 439;
  TPicture p;
  auto e = CreateElement(p, "LABEL");
  auto& g = dynamic_cast<TLabelGraph&>(*e);
  struct TCase {
    const char* What;
    std::string Fields;
    std::vector<std::string> Lines;
    TRect Bounds;
  };
  // In the umlaut row, size 8 gives 6 x 12 pixels a character. "Größe" is five characters but
  // seven UTF-8 bytes, and its box runs from 10 to 40, so the width counts characters, not bytes.
  const TCase cases[] = {
      {"defaults", "0\t16777215\t1\t-1\t0\t0\t\t40\t40\t10\tARIAL\tCaption\t0\t1",
       {"TextOut(40,25,\"Caption\") font=ARIAL/10/#000000/-/0 brush=#FFFFFF/clear align=left/top"},
       {40, 25, 96, 40}},
      {"framed umlauts, size 8", "255\t65280\t1\t-1\t0\t0\tÜ\t10\t50\t8\tTIMES\tGröße\t2\t2",
       {"Rectangle(4,32,46,56) pen=#FF0000/2/solid/copy brush=#00FF00/solid",
        "TextOut(10,38,\"Größe\") font=TIMES/8/#FF0000/-/0 brush=#00FF00/clear align=left/top"},
       {8, 36, 42, 52}},
      {"placed by an expression", "0\t-1\t1\t-1\t0\t0\t\tI1*2\t40\t10\tARIAL\tAb\t0\t1",
       {"TextOut(6,25,\"Ab\") font=ARIAL/10/#000000/-/0 brush=#FFFFFF/clear align=left/top"},
       {6, 25, 22, 40}},
      {"no such variable", "0\t16777215\t1\t-1\t0\t0\t\tQ7\t40\t10\tARIAL\tAb\t1\t1", {},
       {-1, -1, 0, 0}},
  };
  // I1 is 3, so the X expression "I1*2" places the text at 6. The unknown variable Q7 draws
  // nothing and reports bounds {-1,-1,0,0}.
  p.Values[1] = 3;
  for (const TCase& c : cases) {
    std::string fields = c.Fields;
    g.ReadLine(fields);
    std::string line;
    g.WriteLine(line);
    EXPECT_EQ(line, "LABEL\t" + c.Fields) << c.What;  // written back as read
    TRecordingCanvas canvas;
    g.Paint(canvas);
    EXPECT_EQ(canvas.Lines(), c.Lines) << c.What;
    EXPECT_EQ(g.GetBounds(), c.Bounds) << c.What;
  }
  // The last line read had the expression "Q7" as X, so the position is not constant. Row 7 set to
  // "10" below makes it constant.
  EXPECT_FALSE(g.PositionIsConstant());

  TStringGrid elements, props;
  g.InitPropertyGrid(elements, props, 1, true);
  EXPECT_EQ(props.RowCount, 14);
  EXPECT_EQ(props.Cell(0, 13), "BorderWidth");
  props.SetCell(1, 11, "Füllstand");
  props.SetCell(1, 7, "10");
  g.TakeProperties(elements, props, 1);
  EXPECT_TRUE(g.PositionIsConstant());
  std::string line;
  g.WriteLine(line);
  EXPECT_EQ(line, "LABEL\t0\t16777215\t1\t-1\t0\t0\t\t10\t40\t10\tARIAL\tFüllstand\t0\t1");
  // Row 12 is the frame kind, so "x" is refused.
  props.SetCell(1, 12, "x");
  EXPECT_THROW(g.TakeProperties(elements, props, 1), EConvertError);

  // Format 201 leaves the two frame fields unread, so the defaults 0 and 1 stay. 202 reads them as
  // 4 and 5.
  PictureFormatNumber() = 201;
  TLabelGraph old(p, p.Values);
  std::string fields = "0\t0\t1\t-1\t0\t0\t\t1\t2\t3\tF\tC\t4\t5";
  old.ReadLine(fields);
  EXPECT_EQ(old.BorderType, 0);
  EXPECT_EQ(old.BorderWidth, 1);
  PictureFormatNumber() = 202;
  fields = "0\t0\t1\t-1\t0\t0\t\t1\t2\t3\tF\tC\t4\t5";
  old.ReadLine(fields);
  EXPECT_EQ(old.BorderType, 4);
  EXPECT_EQ(old.BorderWidth, 5);
  PictureFormatNumber() = saved;
}


// The value picks a band: below 0 is Low in yellow, 0 to 1 inclusive is Normal in green, and above
// 1 is High in red. The box is as wide as the widest band text, and Centered 1 centres the chosen
// text in it: "Low" is 24 pixels, so it starts at 40 + (48 - 24) / 2 = 52. Centered 2 keeps the
// text at the left edge.
TEST(MessageElement, BandsBoxesAndFrames) {
  TPicture p;
  auto e = CreateElement(p, "MESSAGE");
  auto& g = dynamic_cast<TMessageGraph&>(*e);
  g.Input = "I1";
  const std::string font = " font=ARIAL/10/";
  const std::string brush = "/-/0 brush=#FFFFFF/clear align=left/top";
  struct TCase {
    long double Value;
    const char* Input;
    int32_t Centered;
    std::string Line;
  };
  // Box width 48 (the widest text, "Normal"); 8 pixels a character at size 10.
  const TCase cases[] = {
      {-0.001L, "I1", 1, "TextOut(52,25,\"Low\")" + font + "#FFFF00" + brush},
      {0, "I1", 1, "TextOut(40,25,\"Normal\")" + font + "#008000" + brush},
      {1, "I1", 1, "TextOut(40,25,\"Normal\")" + font + "#008000" + brush},
      {1.0001L, "I1", 1, "TextOut(48,25,\"High\")" + font + "#FF0000" + brush},
      {1.0001L, "I1", 2, "TextOut(40,25,\"High\")" + font + "#FF0000" + brush},
      {5, "0", 1, "TextOut(52,25,\"***\")" + font + "#000000" + brush},  // no signal 0
  };
  for (const TCase& c : cases) {
    g.Input = c.Input;
    g.Centered = c.Centered;
    p.Values[1] = c.Value;
    TRecordingCanvas canvas;
    g.Paint(canvas);
    EXPECT_EQ(canvas.Lines(), std::vector<std::string>{c.Line}) << c.Line;
    EXPECT_EQ(g.GetBounds(), (TRect{40, 25, 88, 40})) << c.Line;  // whichever band shows
  }
  // Size 9: 7 pixels a character; (42 - 21) div 2 = 10 truncates.
  g.Input = "I1";
  g.Centered = 1;
  g.Size = "9";
  g.BorderType = 3;
  p.Values[1] = -1;
  TRecordingCanvas canvas;
  g.Paint(canvas);
  // One rectangle, six bevel calls and the text make the eight calls. The rectangle lies 6 pixels
  // outside the text box, which runs from 40 to 82 across and 26 to 40 down; the bounds lie 4
  // pixels outside it.
  ASSERT_EQ(canvas.Lines().size(), 8u);
  EXPECT_EQ(canvas.Lines()[0], "Rectangle(34,20,88,46) pen=#000000/1/solid/copy brush=#FFFFFF/clear");
  EXPECT_EQ(canvas.Lines()[7].substr(0, 20), "TextOut(50,26,\"Low\")");
  EXPECT_EQ(g.GetBounds(), (TRect{36, 22, 86, 44}));
  // Low threshold above the high one: the normal band never shows.
  g.LowThreshold = 2;
  g.HighThreshold = 1;
  for (long double v : {0.0L, 1.5L, 3.0L}) {
    p.Values[1] = v;
    std::string text;
    int32_t colour = 0;
    g.Band(text, colour);
    EXPECT_EQ(text, v < 2 ? "Low" : "High") << static_cast<double>(v);
  }
  // Three empty texts: a box of no width, also around the "***" of a missing signal, which is
  // centred on x.
  g.LowText = g.MidText = g.HighText = "";
  g.Size = "10";
  g.BorderType = 1;
  g.Input = "0";
  TRecordingCanvas empty;
  g.Paint(empty);
  EXPECT_EQ(empty.Lines(),
            (std::vector<std::string>{
                "Rectangle(36,21,44,44) pen=#000000/1/solid/copy brush=#FFFFFF/clear",
                "TextOut(28,25,\"***\")" + font + "#000000" + brush}));
  // The empty text box at X 40 is zero pixels wide, and the rectangle adds 4 pixels around it.
  // "***" starts at 40 + (0 - 24) / 2 = 28.
  EXPECT_EQ(g.GetBounds(), (TRect{40, 25, 40, 40}));
}

// "***" is wider than the three band texts, so centring moves it left of its box: at the left
// int edge that place lies beyond 32 bits and the text is not drawn (it never wraps to the far
// right); one pixel further in it is drawn at the very edge.
TEST(MessageElement, MissingSignalCentredAtTheIntEdges) {
  // Centring the 24 pixel "***" in the 8 pixel box gives x + (8 - 24) / 2 = x - 8. From
  // -2147483640 that is exactly the smallest int; from -2147483641 it is one less, so nothing is
  // drawn.
  TPicture p;
  auto e = CreateElement(p, "MESSAGE");
  auto& g = dynamic_cast<TMessageGraph&>(*e);
  g.LowText = "a", g.MidText = "b", g.HighText = "c";  // W 8, "***" 24: 8 pixels left of x
  g.Input = "0";
  g.BorderType = 0;
  g.BorderWidth = -1;
  g.Centered = 1;
  const struct {
    const char* X;
    const char* Line;  // the text drawn, or nothing
  } cases[] = {
      {"-2147483648", nullptr},
      {"-2147483641", nullptr},
      {"-2147483640", "TextOut(-2147483648,25,\"***\")"},
      {"2147483600", "TextOut(2147483592,25,\"***\")"},
      {"40", "TextOut(32,25,\"***\")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.X);
    g.X = c.X;
    TRecordingCanvas canvas;
    g.Paint(canvas);
    std::vector<std::string> texts;
    for (const std::string& l : canvas.Lines())
      if (l.rfind("TextOut(", 0) == 0) texts.push_back(l.substr(0, l.find(')') + 1));
    EXPECT_EQ(texts, c.Line ? std::vector<std::string>{c.Line} : std::vector<std::string>{});
  }
}

// Rows 13, 15 and 16 are the middle text and the low and high thresholds, matching the fields of
// the same index in the written line. The colours 65535, 32768 and 255 are yellow, green and red
// in BGR order.
TEST(MessageElement, GridAndLine) {
  TPicture p;
  auto e = CreateElement(p, "MESSAGE");
  TStringGrid elements, props;
  e->InitPropertyGrid(elements, props, 1, true);
  EXPECT_EQ(props.RowCount, 23);
  EXPECT_EQ(props.Cell(0, 22), "Centered (0/1)");
  props.SetCell(1, 13, "Füllstand ok");
  props.SetCell(1, 15, "-0.5");
  props.SetCell(1, 16, "2,5");  // a decimal comma is read as a point
  e->TakeProperties(elements, props, 1);
  std::string line;
  e->WriteLine(line);
  const std::string expected =
      "MESSAGE\t0\t16777215\t1\t-1\t0\t0\t\t40\t40\t1\t10\tARIAL\tLow\tFüllstand ok\tHigh\t-0.5\t2.5"
      "\t65535\t32768\t255\t0\t1\t1";
  EXPECT_EQ(line, expected);
  TMessageGraph copy(p, p.Values);
  // substr(8) drops "MESSAGE" and its TAB, so ReadLine gets the fields alone. Writing them again
  // must reproduce the same line.
  std::string fields = expected.substr(8);
  copy.ReadLine(fields);
  std::string again;
  copy.WriteLine(again);
  EXPECT_EQ(again, expected);
  props.SetCell(1, 16, "C1*2");  // an expression passes the check, not the conversion
  // Any exception type satisfies this check.
  EXPECT_THROW(e->TakeProperties(elements, props, 1), std::exception);
  std::string bad = expected.substr(8);
  // Replacing the middle colour 32768 (seven characters with both TABs) by a word makes ReadLine
  // refuse the line.
  bad.replace(bad.find("\t32768\t"), 7, "\tgreen\t");
  EXPECT_THROW(copy.ReadLine(bad), EConvertError);
}

}  // namespace
}  // namespace velix::anx
