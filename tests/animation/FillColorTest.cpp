// The fill-colour element: the colour rule and the flood fill against PIL's floodfill on a
// scene made by tools/make_anx_fill_cases.py, the property rows, and its picture line with the
// format gate for the fill point.
#include "animation/ElementFactory.h"
#include "animation/PictureText.h"
#include "animation/elements/display/FillColorGraph.h"
#include "foundation/RunTimeErrors.h"
#include "platform/RasterCanvas.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace velix::anx {
namespace {

TBitmap ReadPpm(const std::string& name) {
  std::ifstream in(std::string((std::string(VELIX_TEST_DATA) + "/animation/")) + name, std::ios::binary);
  std::string magic;
  int w = 0, h = 0, max = 0;
  in >> magic >> w >> h >> max;
  in.get();
  TBitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int r = in.get(), g = in.get(), bl = in.get();
      b.SetPixel(x, y, RGB(r, g, bl));
    }
  return b;
}

TEST(FillColor, FillsExactlyWhatTheReferenceFloodFillFills) {
  std::ifstream cases((std::string(VELIX_TEST_DATA) + "/animation/fill_cases.txt"));
  ASSERT_TRUE(cases);
  int count = 0;
  for (std::string row; std::getline(cases, row); ++count) {
    std::istringstream s(row);
    std::string x, y, on, off, file;
    int mode = 0;
    long double onValue = 0, offValue = 0, input = 0;
    int32_t colour = 0;
    s >> x >> y >> mode >> on >> off >> onValue >> offValue >> input >> colour >> file;
    TPicture p;
    TFillColorGraph g(p, p.Values);
    g.X = x;
    g.Y = y;
    g.Mode = mode;
    g.RGBStroke = on;
    g.RGBFill = off;
    g.OnValue = onValue;
    g.OffValue = offValue;
    g.Input = "I2+0";  // an expression of the second input
    p.Values[2] = input;
    EXPECT_EQ(g.FillColour(), colour) << row;
    TBitmap picture = ReadPpm("fill_scene.ppm");
    ASSERT_EQ(picture.Width(), 40);
    TRasterCanvas canvas(picture);
    g.Paint(canvas);
    EXPECT_TRUE(picture == ReadPpm(file)) << row;
  }
  EXPECT_EQ(count, 8);
}

TEST(FillColor, NoInputGivesTheOffColourAndAHiddenElementFillsNothing) {
  TPicture p;
  TFillColorGraph g(p, p.Values);
  g.Input = "-1";
  g.Mode = 1;
  p.Values[1] = 1e6;
  EXPECT_EQ(g.FillColour(), 128);
  g.Input = "1";  // signal 1: the first input
  EXPECT_EQ(g.FillColour(), 32768);
  g.CIn = "1";
  g.CInMin = "0";
  g.CInMax = "1";  // i1 far above: hidden
  TBitmap picture(10, 10);
  TRasterCanvas canvas(picture);
  g.X = "5";
  g.Y = "5";
  g.Paint(canvas);
  EXPECT_EQ(picture, TBitmap(10, 10));
}

TEST(FillColor, BlendWhoseDivisionFailsGivesTheOffColour) {
  // Mode 1 from black (off) to red (on): f is the quotient limited to 0..1, and 0 when the
  // division fails - also when it overflows the range of the reals.
  struct TCase {
    long double OnValue, OffValue, Input;
    int32_t Colour;
  };
  const TCase cases[] = {
      {10, 0, 5, 128},             // 127.5 rounds to the even 128
      {10, 0, 20, 255},            // limited to 1
      {10, 0, -3, 0},              // limited to 0
      {4, 4, 9, 0},                // equal values: no quotient
      {1e-4000L, 0, 1e4000L, 0},   // the quotient overflows upwards
      {-1e-4000L, 0, 1e4000L, 0},  // and downwards
  };
  for (const TCase& c : cases) {
    TPicture p;
    TFillColorGraph g(p, p.Values);
    g.Input = "1";
    g.Mode = 1;
    g.RGBStroke = "255";
    g.RGBFill = "0";
    g.OnValue = c.OnValue;
    g.OffValue = c.OffValue;
    p.Values[1] = c.Input;
    EXPECT_EQ(g.FillColour(), c.Colour) << static_cast<double>(c.Input);
  }
}

TEST(FillColor, NegativeColourNumbersFillWithTheirSystemColour) {
  // RGBOn and RGBOff as they are name a system colour when negative; a blend splits the number
  // into bytes and so uses its low bytes.
  struct TCase {
    const char* Input;
    int Mode;
    const char* On;
    const char* Off;
    long double Signal;
    TColor Filled;
  };
  const TCase cases[] = {
      {"-1", 0, "255", "-2147483633", 0, clBtnFace},  // no input: the button face
      {"-1", 1, "255", "-2147483633", 0, clBtnFace},
      {"1", 0, "-2147483643", "255", 6, clWhite},     // on: the window colour
      {"1", 0, "255", "-2147483632", 4, clGray},      // off: the button shadow
      {"1", 0, "65280", "-2147483633", 6, RGB(0, 255, 0)},
      {"1", 1, "255", "-2147483633", 0, RGB(15, 0, 0)},  // the blend's bytes of the off colour
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Input) + " mode " + std::to_string(c.Mode) + " " + c.On + "/" + c.Off);
    TPicture p;
    TFillColorGraph g(p, p.Values);
    g.Input = c.Input;
    g.Mode = c.Mode;
    g.RGBStroke = c.On;
    g.RGBFill = c.Off;
    g.OnValue = 5;
    g.OffValue = 0;
    g.X = "4";
    g.Y = "4";
    p.Values[1] = c.Signal;
    TBitmap picture(10, 10, clRed);
    TRasterCanvas canvas(picture);
    g.Paint(canvas);
    EXPECT_EQ(picture.Pixel(4, 4), c.Filled);
    EXPECT_EQ(picture.Pixel(9, 0), c.Filled);  // the whole connected area
  }
}

TEST(FillColor, DesignModeShowsTheMarkerAboveTheFillPoint) {
  TPicture p;
  p.DesignMode = true;
  TFillColorGraph g(p, p.Values);
  g.Input = "-1";
  g.RGBFill = "16777215";  // the fill keeps the white background white
  g.X = "10";
  g.Y = "30";
  TBitmap picture(40, 40);
  TRasterCanvas canvas(picture);
  g.Paint(canvas);
  const TBitmap& m = FillColorMarker();
  for (int y = 0; y < m.Height(); ++y)
    for (int x = 0; x < m.Width(); ++x) {
      const TColor want = m.Pixel(x, y) == m.TransparentColor ? clWhite : m.Pixel(x, y);
      ASSERT_EQ(picture.Pixel(10 + x, 16 + y), want) << x << "," << y;
    }
  EXPECT_EQ(g.GetBounds(), (TRect{10, 16, 26, 30}));
}

TEST(FillColor, GridLineAndFormatGate) {
  TPicture p;
  auto e = CreateElement(p, "FILLCOLOR");
  ASSERT_NE(dynamic_cast<TFillColorGraph*>(e.get()), nullptr);
  TStringGrid elements, props;
  e->InitPropertyGrid(elements, props, 2, true);
  EXPECT_EQ(props.RowCount, 13);
  EXPECT_EQ(props.Cell(0, 1), "RGBOn");
  EXPECT_EQ(props.Cell(0, 2), "RGBOff");
  EXPECT_EQ(props.Cell(0, 12), "Mode (0/1)");
  e->TakeProperties(elements, props, 2);
  std::string line;
  e->WriteLine(line);
  EXPECT_EQ(line, "FILLCOLOR\t32768\t255\t1\t-1\t0\t0\t\t40\t40\t-1\t5\t0\t0");
  props.SetCell(1, 10, "2*3");  // a valid expression, but the value must be a plain number
  EXPECT_THROW(e->TakeProperties(elements, props, 2), std::exception);

  const int saved = PictureFormatNumber();
  for (int format : {365, 366}) {
    PictureFormatNumber() = format;
    TFillColorGraph g(p, p.Values);
    std::string fields = "255\t0\t1\t-1\t0\t0\tTank\t" +
                         std::string(format > 365 ? "12\tI1*2\t" : "") + "3\t7.5\t-2.25\t1";
    g.ReadLine(fields);
    EXPECT_EQ(g.X, format > 365 ? "12" : "40") << format;
    EXPECT_EQ(g.Y, format > 365 ? "I1*2" : "40") << format;
    EXPECT_EQ(g.Input, "3") << format;
    EXPECT_EQ(g.OnValue, 7.5L) << format;
    EXPECT_EQ(g.OffValue, -2.25L) << format;
    EXPECT_EQ(g.Mode, 1) << format;
    std::string out;
    g.WriteLine(out);
    EXPECT_EQ(out, "FILLCOLOR\t255\t0\t1\t-1\t0\t0\tTank\t" +
                       std::string(format > 365 ? "12\tI1*2" : "40\t40") +
                       "\t3\t7.5\t-2.25\t1");
    std::string bad = "255\t0\t1\t-1\t0\t0\tTank\t1\t2\t3\tnan?\t0\t1";
    EXPECT_THROW(g.ReadLine(bad), std::exception) << format;
  }
  PictureFormatNumber() = saved;
}

}  // namespace
}  // namespace velix::anx
