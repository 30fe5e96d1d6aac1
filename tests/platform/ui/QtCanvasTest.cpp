// TQtCanvas against the headless TRasterCanvas: the same scene drawn on both must leave the
// same pixels wherever the classic rules fix them (edges, lines, pen modes, hatches, fills).
#include "platform/ui/QtCanvas.h"
#include "platform/ui/TextMeasures.h"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFontMetrics>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>
#include <QSvgGenerator>
#include <functional>
#include <sstream>

#include "platform/RasterCanvas.h"
#include "tests/platform/ui/QtTestApp.h"

namespace velix::ui {
namespace {

constexpr int kW = 48, kH = 40;
using Scene = std::function<void(TCanvas&)>;

struct Result {
  TBitmap raster;
  QImage qt;
  int changed = 0;  // pixels the scene changed on the raster canvas
};

Result DrawBoth(const Scene& scene, TColor ground = clWhite) {
  test::TestApp();
  Result r{TBitmap(kW, kH, ground), QImage(kW, kH, QImage::Format_RGB32)};
  r.qt.fill(TQtCanvas::ToQColor(ground));
  {
    TRasterCanvas rc(r.raster);
    scene(rc);
  }
  {
    TQtCanvas qc(r.qt);
    scene(qc);
  }
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) r.changed += r.raster.Pixel(x, y) != ground;
  }
  return r;
}

// Lists the pixels where the two canvases differ (empty when they agree everywhere).
std::string Differences(const Result& r) {
  std::ostringstream out;
  int n = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const TColor a = r.raster.Pixel(x, y), b = TQtCanvas::FromQRgb(r.qt.pixel(x, y));
      if (a != b && n++ < 12) out << "(" << x << "," << y << ") raster " << std::hex << a << " qt " << b << std::dec << "; ";
    }
  }
  if (n) out << n << " pixels differ";
  return out.str();
}

struct Case {
  const char* name;
  Scene scene;
};

TEST(QtCanvas, AgreesWithRasterCanvasPixelForPixel) {
  const Case cases[] = {
      {"rectangle excludes right and bottom",
       [](TCanvas& c) {
         c.Brush.Color = clRed;
         c.Rectangle(0, 0, 10, 10);
         c.Rectangle(20, 5, 21, 6);  // one pixel
       }},
      {"pen widths 2 and 3",
       [](TCanvas& c) {
         c.Pen.Width = 3;
         c.Brush.Color = clYellow;
         c.Rectangle(5, 5, 20, 18);
         c.Pen.Width = 2;
         c.Rectangle(25, 5, 40, 18);
       }},
      {"clear pen leaves out the last column and row",
       [](TCanvas& c) {
         c.Pen.Style = psClear;
         c.Brush.Color = clBlue;
         c.Rectangle(3, 3, 9, 7);
       }},
      {"lines leave out their end pixel",
       [](TCanvas& c) {
         c.Pen.Color = clNavy;
         c.MoveTo(2, 2);
         c.LineTo(30, 2);
         c.LineTo(30, 25);
         c.LineTo(10, 5);   // 45 degrees
         c.LineTo(10, 30);
         c.MoveTo(40, 30);
         c.LineTo(33, 37);
       }},
      {"fill and frame",
       [](TCanvas& c) {
         c.Brush.Color = clGreen;
         c.FillRect({1, 1, 15, 9});
         c.Brush.Color = clMaroon;
         c.FrameRect({20, 10, 30, 20});
         c.FrameRect({35, 10, 36, 20});
       }},
      {"hatches start at the brush origin",
       [](TCanvas& c) {
         c.BrushOrigin = {3, 5};
         c.Brush.Color = clPurple;
         c.Brush.Style = bsCross;
         c.FillRect({0, 0, 20, 20});
         c.Brush.Style = bsFDiagonal;
         c.FillRect({22, 0, 46, 20});
         c.Brush.Style = bsDiagCross;
         c.Pen.Style = psClear;
         c.Rectangle(0, 22, 30, 38);
       }},
      {"dashed pen fills its gaps with a solid brush",
       [](TCanvas& c) {
         c.Pen.Style = psDash;
         c.Brush.Color = clAqua;
         c.MoveTo(0, 3);
         c.LineTo(47, 3);
         c.Pen.Style = psDot;
         c.Brush.Style = bsClear;
         c.MoveTo(0, 8);
         c.LineTo(47, 8);
       }},
      {"xor rectangle and xor lines",
       [](TCanvas& c) {
         c.Brush.Color = clRed;
         c.FillRect({0, 0, 24, 40});
         c.Pen.Mode = pmXor;
         c.Pen.Color = clWhite;
         c.Brush.Color = clYellow;
         c.Rectangle(10, 10, 40, 30);
         c.MoveTo(0, 35);
         c.LineTo(47, 35);
       }},
      {"not, merge and mask pen modes",
       [](TCanvas& c) {
         c.Brush.Color = RGB(0x30, 0x60, 0x90);
         c.FillRect({0, 0, 48, 40});
         c.Pen.Color = RGB(0x0F, 0xF0, 0x55);
         const TPenMode modes[] = {pmNot, pmMerge, pmMask, pmNotXor, pmMergePenNot, pmBlack, pmWhite, pmNotCopy};
         int y = 2;
         for (TPenMode m : modes) {
           c.Pen.Mode = m;
           c.MoveTo(2, y);
           c.LineTo(45, y);
           y += 4;
         }
       }},
      {"focus rectangle, inverting and pattern xor",
       [](TCanvas& c) {
         c.Brush.Color = clTeal;
         c.FillRect({0, 0, 20, 20});
         c.DrawFocusRect({2, 2, 30, 25});
         c.InvertRect({10, 10, 40, 15});
         c.Brush.Color = clFuchsia;
         c.Brush.Style = bsBDiagonal;
         c.BrushOrigin = {1, 2};
         c.PatInvert({5, 20, 45, 38});
       }},
      {"flood fill of a surface and up to a border",
       [](TCanvas& c) {
         c.Brush.Color = clWhite;
         c.Rectangle(5, 5, 25, 25);
         c.Rectangle(30, 5, 45, 20);
         c.Brush.Color = clLime;
         c.FloodFill(10, 10, clWhite, fsSurface);
         c.Brush.Color = clOlive;
         c.FloodFill(35, 10, clBlack, fsBorder);
       }},
      {"pixels and bitmaps",
       [](TCanvas& c) {
         c.SetPixel(3, 4, clRed);
         c.SetPixel(47, 39, clBlue);
         TBitmap b(4, 3, clGreen);
         b.SetPixel(1, 1, clSilver);
         b.Transparent = true;
         c.Draw(10, 10, b);
         c.StretchDraw({20, 20, 28, 26}, b);
       }},
  };
  const std::string qtLeavesUndrawn[] = {"ellipse", "round rectangle", "polygon", "pie"};
  for (const Case& k : cases) {
    const Result r = DrawBoth(k.scene);
    EXPECT_GT(r.changed, 0) << k.name;
    if (std::find(std::begin(qtLeavesUndrawn), std::end(qtLeavesUndrawn), k.name) == std::end(qtLeavesUndrawn)) {
      EXPECT_EQ(Differences(r), "") << k.name;
    }
  }
}

// Without a pen a rectangle is filled one pixel narrower and lower than with one: the column and
// row where the pen's outline would end are left out, on both canvases, whichever corner comes first.
TEST(QtCanvas, PenlessRectangleLeavesOutItsLastColumnAndRow) {
  const Result r = DrawBoth([](TCanvas& c) {
    c.Pen.Style = psClear;
    c.Brush.Color = clBlue;
    c.Rectangle(3, 3, 9, 7);      // 3 ... 7 by 3 ... 5
    c.Rectangle(25, 12, 20, 8);   // corners swapped: 20 ... 23 by 8 ... 10
    c.Rectangle(30, 3, 31, 20);   // one column wide: nothing
    c.Rectangle(35, 3, 37, 5);    // one pixel: (35, 3)
  });
  EXPECT_EQ(Differences(r), "");
  std::ostringstream wrong;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const bool inside = (x >= 3 && x <= 7 && y >= 3 && y <= 5) || (x >= 20 && x <= 23 && y >= 8 && y <= 10) ||
                          (x == 35 && y == 3);
      if ((r.raster.Pixel(x, y) == clBlue) != inside) wrong << "(" << x << "," << y << ") ";
    }
  EXPECT_EQ(wrong.str(), "");
}

TEST(QtCanvas, XorTwiceRestoresTheImage) {
  test::TestApp();
  QImage img(kW, kH, QImage::Format_RGB32);
  img.fill(QColor(10, 200, 77));
  for (int x = 0; x < kW; ++x) img.setPixel(x, x % kH, qRgb(x * 5, 255 - x, 30));
  const QImage before = img.copy();
  {
    TQtCanvas c(img);
    ASSERT_TRUE(c.HasRasterOps());
    c.Pen.Mode = pmXor;
    c.Pen.Color = RGB(0x55, 0xAA, 0xFF);
    c.Brush.Color = RGB(1, 2, 3);
    c.Brush.Style = bsCross;
    for (int pass = 0; pass < 2; ++pass) {
      c.Rectangle(3, 4, 40, 33);
      c.MoveTo(0, 0);
      c.LineTo(47, 39);
      c.Polyline(std::vector<TPoint>{{1, 30}, {20, 2}, {46, 30}});
      c.DrawFocusRect({5, 5, 44, 36});
      c.InvertRect({0, 10, 48, 20});
      c.PatInvert({2, 2, 30, 30});
    }
    // Pixels read through the canvas see the drawing.
    EXPECT_EQ(c.GetPixel(0, 0), TQtCanvas::FromQRgb(before.pixel(0, 0)));
    EXPECT_EQ(c.GetPixel(kW, 0), CLR_INVALID);
  }
  EXPECT_EQ(img, before);
}

TEST(QtCanvas, ShapesStayInsideTheirBoxAndTouchItsEdges) {
  const struct {
    const char* name;
    Scene scene;
  } shapes[] = {
      {"ellipse", [](TCanvas& c) { c.Ellipse(4, 6, 30, 26); }},
      {"round rect", [](TCanvas& c) { c.RoundRect(4, 6, 30, 26, 8, 8); }},
      {"pie", [](TCanvas& c) { c.Pie(4, 6, 30, 26, 30, 16, 4, 16); }},  // upper half
  };
  for (const auto& s : shapes) {
    const Result r = DrawBoth(s.scene);
    int minX = kW, maxX = -1, minY = kH, maxY = -1;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        if (r.qt.pixel(x, y) == qRgb(255, 255, 255)) continue;
        minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
    }
    const bool pie = std::string(s.name) == "pie";
    EXPECT_EQ(minX, 4) << s.name;
    EXPECT_EQ(minY, 6) << s.name;
    // The radials of the pie end on the ellipse within a pixel of the box's middle line.
    EXPECT_GE(maxX, pie ? 28 : 29) << s.name;
    EXPECT_LE(maxX, 29) << s.name;
    EXPECT_GE(maxY, pie ? 15 : 25) << s.name;
    EXPECT_LE(maxY, pie ? 16 : 25) << s.name;
  }
}

// An arc lies on its box's ellipse, so it reaches the box's last column and row exactly where the
// ellipse does, for boxes of even and odd size, on both canvases and with the same pixels: an
// outline closed by arcs and straight lines has no gap there.
TEST(QtCanvas, ArcsReachTheLastColumnAndRowOfTheirBox) {
  const struct {
    int x1, y1, x2, y2;
  } boxes[] = {{4, 6, 28, 30}, {4, 6, 29, 31}, {10, 5, 20, 15}, {3, 3, 44, 24}, {5, 5, 45, 35}, {20, 2, 27, 38}};
  for (const auto& b : boxes) {
    const int cx = (b.x1 + b.x2) / 2, cy = (b.y1 + b.y2) / 2;
    const struct {
      const char* name;
      Scene scene;
      int minX, maxX, minY, maxY;  // the drawn pixels' extent
    } arcs[] = {
        {"lower half", [&](TCanvas& c) { c.Arc(b.x1, b.y1, b.x2, b.y2, b.x1, cy, b.x2, cy); }, b.x1, b.x2 - 1, cy,
         b.y2 - 1},
        {"right half", [&](TCanvas& c) { c.Arc(b.x1, b.y1, b.x2, b.y2, cx, b.y2, cx, b.y1); }, cx, b.x2 - 1, b.y1,
         b.y2 - 1},
        {"whole turn", [&](TCanvas& c) { c.Arc(b.x1, b.y1, b.x2, b.y2, b.x2, cy, b.x2, cy); }, b.x1, b.x2 - 1, b.y1,
         b.y2 - 1},
        {"corners given the other way round", [&](TCanvas& c) { c.Arc(b.x2, b.y2, b.x1, b.y1, b.x2, cy, b.x2, cy); },
         b.x1, b.x2 - 1, b.y1, b.y2 - 1},
        // A filled chord or pie (a tank's liquid) lies on the same ellipse as the arcs around it.
        {"lower chord, filled",
         [&](TCanvas& c) {
           c.Brush.Color = clBlue;
           c.Chord(b.x1, b.y1, b.x2, b.y2, b.x1, cy, b.x2, cy);
         },
         b.x1, b.x2 - 1, cy, b.y2 - 1},
        {"lower chord, filled without a pen",
         [&](TCanvas& c) {
           c.Pen.Style = psClear;
           c.Brush.Color = clBlue;
           c.Chord(b.x1, b.y1, b.x2, b.y2, b.x1, cy, b.x2, cy);
         },
         b.x1, b.x2 - 1, cy, b.y2 - 1},
        {"right pie, filled",
         [&](TCanvas& c) {
           c.Brush.Color = clBlue;
           c.Pie(b.x1, b.y1, b.x2, b.y2, cx, b.y2, cx, b.y1);
         },
         cx, b.x2 - 1, b.y1, b.y2 - 1},
    };
    for (const auto& a : arcs) {
      SCOPED_TRACE(std::string(a.name) + " in (" + std::to_string(b.x1) + "," + std::to_string(b.y1) + ")-(" +
                   std::to_string(b.x2) + "," + std::to_string(b.y2) + ")");
      const Result r = DrawBoth(a.scene);
      EXPECT_EQ(Differences(r), "");
      int minX = kW, maxX = -1, minY = kH, maxY = -1;
      for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
          if (r.qt.pixel(x, y) == qRgb(255, 255, 255)) continue;
          minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
      }
      // The half arcs end within a pixel of the box's middle line.
      EXPECT_LE(std::abs(minX - a.minX), a.minX == cx ? 1 : 0);
      EXPECT_EQ(maxX, a.maxX);
      EXPECT_LE(std::abs(minY - a.minY), a.minY == cy ? 1 : 0);
      EXPECT_EQ(maxY, a.maxY);
    }
  }
}

TEST(QtCanvas, RotatedTextRunsUpwards) {
  test::TestApp();
  QImage img(120, 120, QImage::Format_RGB32);
  img.fill(Qt::white);
  TQtCanvas c(img);
  c.Brush.Style = bsClear;
  c.Font.Size = 12;
  const int w = c.TextWidth("Signal");
  ASSERT_GT(w, 20);
  EXPECT_GT(c.TextHeight("Signal"), 10);
  c.Font.Orientation = 900;
  c.TextOut(50, 110, "Signal");
  int minY = 120, maxX = 0, minX = 120;
  for (int y = 0; y < 120; ++y) {
    for (int x = 0; x < 120; ++x) {
      if (img.pixel(x, y) != qRgb(255, 255, 255)) {
        minY = std::min(minY, y), minX = std::min(minX, x), maxX = std::max(maxX, x);
      }
    }
  }
  // The text runs from the reference point upwards and extends to the right of it (its top).
  EXPECT_LE(minY, 110 - w + 4);
  EXPECT_GE(minX, 50);
  EXPECT_LE(maxX - minX, c.TextHeight("Signal"));
  // Antialiasing is off: every pixel is the font colour or the ground.
  for (int y = 0; y < 120; ++y) {
    for (int x = 0; x < 120; ++x) {
      const QRgb p = img.pixel(x, y);
      ASSERT_TRUE(p == qRgb(255, 255, 255) || p == qRgb(0, 0, 0)) << x << "," << y;
    }
  }
}

TEST(QtCanvas, TextRectStaysInsideItsRectangle) {
  test::TestApp();
  QImage img(120, 60, QImage::Format_RGB32);
  img.fill(Qt::white);
  {
    TQtCanvas c(img);
    c.Brush.Color = clYellow;
    c.Font.Size = 14;
    c.TextRect({10, 10, 50, 30}, 12, 8, "Abschnitt mit langem Text");
    c.Brush.Style = bsClear;
    TRect r{60, 5, 118, 55};
    c.DrawText("zwei Zeilen Text", r, DT_WORDBREAK | DT_CENTER);
  }
  bool yellowInside = false;
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 60; ++x) {
      const bool inside = x >= 10 && x < 50 && y >= 10 && y < 30;
      const QRgb p = img.pixel(x, y);
      if (!inside) {
        ASSERT_EQ(p, qRgb(255, 255, 255)) << x << "," << y;
      } else {
        yellowInside |= p == qRgb(255, 255, 0);
      }
    }
  }
  EXPECT_TRUE(yellowInside);
  int dark = 0;
  for (int y = 5; y < 55; ++y) {
    for (int x = 60; x < 118; ++x) dark += img.pixel(x, y) == qRgb(0, 0, 0);
  }
  EXPECT_GT(dark, 20);  // the wrapped text was drawn in its rectangle
}

TEST(QtCanvas, ToolsAreConvertedOnlyWhenTheyChange) {
  test::TestApp();
  QImage img(kW, kH, QImage::Format_RGB32);
  TQtCanvas c(img);
  for (int i = 0; i < 100; ++i) {
    c.MoveTo(0, i % kH);
    c.LineTo(40, i % kH);
    c.Rectangle(1, 1, 9, 9);
  }
  EXPECT_EQ(c.ToolConversions(), 2);  // one pen, one brush
  c.Pen.Color = clRed;
  c.LineTo(3, 3);
  EXPECT_EQ(c.ToolConversions(), 3);
}

TEST(QtCanvas, PrinterAndSvgHaveNoRasterOps) {
  test::TestApp();
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString(VELIX_BINARY_DIR) + "/qtcanvas-test.pdf");
  {
    QPainter painter(&printer);
    TQtCanvas c(painter);
    EXPECT_TRUE(c.IsPrinter());
    EXPECT_FALSE(c.HasRasterOps());
    EXPECT_GT(c.PixelsPerInch().X, 96);
    EXPECT_EQ(c.GetPixel(1, 1), CLR_INVALID);
    c.Pen.Mode = pmXor;
    c.Rectangle(100, 100, 1000, 800);  // drawn as copy
    c.DrawFocusRect({0, 0, 50, 50});   // screen feedback: nothing
    c.FloodFill(5, 5, clWhite, fsSurface);
    c.TextOut(200, 200, "Drucker");
  }
  QBuffer svgData;
  QSvgGenerator svg;
  svg.setOutputDevice(&svgData);
  svg.setSize(QSize(100, 100));
  {
    QPainter painter(&svg);
    TQtCanvas c(painter);
    EXPECT_FALSE(c.IsPrinter());
    EXPECT_FALSE(c.HasRasterOps());
    c.Brush.Color = clRed;
    c.Rectangle(10, 10, 50, 40);
  }
  EXPECT_TRUE(svgData.data().contains("<svg"));
}


// A text cell as wide as the coordinates reach (a huge font's measures are held at the largest
// int) clips the text to what shows, not to nothing.
TEST(QtCanvas, TextRectSpanningTheCoordinateRangeDrawsItsText) {
  test::TestApp();
  QImage img(60, 30, QImage::Format_RGB32);
  img.fill(Qt::white);
  {
    TQtCanvas c(img);
    c.Font.Size = 14;
    c.Brush.Style = bsClear;
    c.TextRect({INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 4, 4, "WWW");
  }
  int dark = 0;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 60; ++x) dark += qGray(img.pixel(x, y)) < 128;
  }
  EXPECT_GT(dark, 20);
}

// A bitmap of four coloured quarters, so a stretch that takes the wrong part of it shows.
TBitmap Quarters() {
  TBitmap b(4, 4, clRed);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) b.SetPixel(x, y, x < 2 ? (y < 2 ? clRed : clBlue) : (y < 2 ? clLime : clYellow));
  return b;
}

// Damaged pictures carry coordinates near the ends of the int range: both canvases must come
// back promptly (a hang is caught by the test timeout) and still agree where the shape shows.
// Curved shapes and polygons that far out Qt leaves undrawn (their coordinates overflow its
// fixed-point range): for them only the prompt return and the raster canvas are checked.
TEST(QtCanvas, HugeCoordinatesReturnPromptlyAndAgree) {
  constexpr int kBig = 2000000000;
  const Case cases[] = {
      {"line", [](TCanvas& c) { c.MoveTo(-kBig, 5); c.LineTo(kBig, 5); }},
      {"dashed line", [](TCanvas& c) { c.Pen.Style = psDash; c.MoveTo(7, kBig); c.LineTo(7, -kBig); }},
      {"polyline", [](TCanvas& c) {
         const std::vector<TPoint> p = {{INT_MIN, 2}, {INT_MAX, 2}, {8, INT_MIN}, {8, INT_MAX}};
         c.Polyline(p);
       }},
      {"rectangle", [](TCanvas& c) { c.Brush.Color = clRed; c.Rectangle(3, -kBig, kBig, kBig); }},
      {"ellipse", [](TCanvas& c) { c.Brush.Color = clRed; c.Ellipse(-kBig, -kBig, kBig, kBig); }},
      {"round rectangle", [](TCanvas& c) { c.Brush.Color = clRed; c.RoundRect(-kBig, -kBig, kBig, kBig, 9, 9); }},
      {"polygon", [](TCanvas& c) {
         c.Brush.Color = clRed;
         const std::vector<TPoint> p = {{-kBig, -kBig}, {kBig, -kBig}, {0, kBig}};
         c.Polygon(p);
       }},
      {"pie", [](TCanvas& c) { c.Brush.Color = clRed; c.Pie(-kBig, -kBig, kBig, kBig, 0, kBig, kBig, 0); }},
      {"fill", [](TCanvas& c) { c.Brush.Color = clRed; c.FillRect({INT_MIN, INT_MIN, INT_MAX, INT_MAX}); }},
      {"frame", [](TCanvas& c) { c.Brush.Color = clRed; c.FrameRect({INT_MIN, 4, 20, INT_MAX}); }},
      {"invert", [](TCanvas& c) { c.InvertRect({INT_MIN, INT_MIN, INT_MAX, 20}); }},
      {"pattern invert", [](TCanvas& c) {
         c.Brush.Color = RGB(0x30, 0x60, 0x90);
         c.PatInvert({5, INT_MIN, INT_MAX, INT_MAX});
       }},
      {"focus frame", [](TCanvas& c) { c.DrawFocusRect({INT_MIN, 3, INT_MAX, 30}); }},
      // Stretched over more than the int range: the part on the image shows the bitmap's pixels
      // the whole stretch puts there.
      {"stretched bitmap", [](TCanvas& c) { c.StretchDraw({INT_MIN, INT_MIN, INT_MAX, INT_MAX}, Quarters()); }},
      {"stretched far left", [](TCanvas& c) { c.StretchDraw({-kBig, 0, 30, kH}, Quarters()); }},
      {"stretched far down", [](TCanvas& c) { c.StretchDraw({8, 10, 40, kBig}, Quarters()); }},
  };
  const std::string qtLeavesUndrawn[] = {"ellipse", "round rectangle", "polygon", "pie"};
  for (const Case& k : cases) {
    const Result r = DrawBoth(k.scene);
    EXPECT_GT(r.changed, 0) << k.name;
    if (std::find(std::begin(qtLeavesUndrawn), std::end(qtLeavesUndrawn), k.name) == std::end(qtLeavesUndrawn)) {
      EXPECT_EQ(Differences(r), "") << k.name;
    }
  }
}

// A bitmap whose far edge lies beyond the int range lies beyond every image: neither canvas
// draws anything of it (nor forms that edge in int); one just inside it is drawn by both.
TEST(QtCanvas, BitmapsEndingBeyondTheIntRangeDrawNothing) {
  const TBitmap tile = Quarters();
  const struct {
    int x, y;
  } beyond[] = {{INT_MAX - 1, 0}, {0, INT_MAX - 3}, {INT_MAX, INT_MAX}, {INT_MAX - 2, -2}};
  for (const auto& at : beyond) {
    const Result r = DrawBoth([&](TCanvas& c) { c.Draw(at.x, at.y, tile); });
    EXPECT_EQ(r.changed, 0) << at.x << " " << at.y;
    EXPECT_EQ(Differences(r), "") << at.x << " " << at.y;
  }
  const Result inside = DrawBoth([&](TCanvas& c) {
    c.Draw(INT_MAX - 4, 0, tile);  // ends at the last int: off the image, but a valid place
    c.Draw(-2, -2, tile);
  });
  EXPECT_EQ(inside.changed, 4);
  EXPECT_EQ(Differences(inside), "");
}

// Polylines of thousands of pieces under pens wider than a pixel (a spring of many sections, a
// walk that stops on the same point again and again, a star whose pieces reverse and reach far
// beyond the image), in the modes where a pixel drawn twice stays as drawn once: the pixels are
// those Qt draws for the whole line in one path.
TEST(QtCanvas, LongPolylinesUnderWidePensLeaveThePixelsOfTheWholeLine) {
  test::TestApp();
  std::vector<TPoint> spring, walk, star;
  for (int k = 0; k < 6000; ++k) spring.push_back({-20 + k * 90 / 6000, k % 2 == 0 ? 30 : 5 + k % 11});
  unsigned seed = 12345;
  TPoint at{20, 20};
  for (int k = 0; k < 5000; ++k) {
    seed = seed * 1103515245u + 12345u;
    const int step = static_cast<int>(seed >> 16) % 9;
    if (step < 7) at = {at.X + step % 3 - 1, at.Y + step / 3 - 1};  // else the same point again
    walk.push_back(at);
  }
  std::vector<TPoint> jitter;  // a walk within a few pixels: pieces reverse and repeat
  for (int k = 0; k < 20000; ++k) {
    seed = seed * 1103515245u + 12345u;
    jitter.push_back({20 + static_cast<int>(seed >> 16) % 3, 15 + static_cast<int>(seed >> 20) % 3});
  }
  for (int k = 0; k < 3000; ++k)
    star.push_back(k % 2 == 0 ? TPoint{kW / 2, kH / 2} : TPoint{(k * 7919) % 40000 - 20000, (k * 104729) % 30000 - 15000});
  // A sharp corner in the image at every 512th point, far pieces between: the corners' joins
  // show. Then a turn whose corner point comes twice, there.
  std::vector<TPoint> corners, repeated;
  for (int k = 0; k < 2100; ++k) {
    const int i = k % 512;
    corners.push_back(i == 511 ? TPoint{5, 35} : i == 0 && k > 0 ? TPoint{24, 5} : i == 1 && k > 1 ? TPoint{43, 35}
                                                                  : TPoint{-3000 + k % 2, -3000 + k / 512});
  }
  for (int k = 0; k < 1100; ++k) repeated.push_back({-3000 + k % 2, -3000});
  const TPoint turn[] = {{20, 19}, {28, 19}, {20, 15}, {28, 19}, {28, 19}, {28, 15}};
  std::copy(std::begin(turn), std::end(turn), repeated.begin() + 509);  // the repeated point at 512
  const struct {
    const char* Name;
    const std::vector<TPoint>* Points;
    int PenWidth;
    TPenMode Mode;
  } cases[] = {
      {"sharp corners", &corners, 9, pmCopy},
      {"a turn through a repeated point", &repeated, 4, pmCopy},
      {"spring, narrow pen", &spring, 2, pmCopy},
      {"spring, wide pen, merge", &spring, 9, pmMerge},
      {"walk with repeated points", &walk, 3, pmCopy},
      {"walk, mask", &walk, 6, pmMask},
      {"jitter", &jitter, 6, pmCopy},
      {"star crossing the image", &star, 4, pmCopy},
      {"star under a pen wider than the image", &star, 300, pmCopy},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Name);
    QImage drawn(kW, kH, QImage::Format_RGB32), whole(kW, kH, QImage::Format_RGB32);
    const auto ground = [](QImage& img) {
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) img.setPixel(x, y, (x + y) % 3 == 0 ? qRgb(0, 200, 90) : qRgb(255, 255, 255));
    };
    ground(drawn);
    ground(whole);
    {
      TQtCanvas c(drawn);
      c.Pen.Width = k.PenWidth;
      c.Pen.Color = clRed;
      c.Pen.Mode = k.Mode;
      c.Polyline(*k.Points);
    }
    {
      QPainter p(&whole);
      if (k.Mode == pmMerge) p.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
      if (k.Mode == pmMask) p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
      p.setPen(QPen(QBrush(Qt::red), k.PenWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
      QPolygon poly;
      for (const TPoint& q : *k.Points) poly << QPoint(q.X, q.Y);
      p.drawPolyline(poly);
    }
    int differ = 0, changed = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        differ += drawn.pixel(x, y) != whole.pixel(x, y);
        changed += whole.pixel(x, y) != ((x + y) % 3 == 0 ? qRgb(0, 200, 90) : qRgb(255, 255, 255));
      }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(changed, 0);
  }
}

// Ellipses far larger than the image, crossing it, covering it or lying beside it (also where
// their box meets it): the pixels are those Qt draws for the whole shape.
TEST(QtCanvas, HugeEllipsesLeaveThePixelsQtDrawsForTheWholeShape) {
  test::TestApp();
  constexpr int R = 60000, cx = kW / 2, cy = kH / 2;
  const struct {
    const char* Name;
    int X, Y, Radius, RadiusY;  // centre and half axes
    int PenWidth;
    TPenStyle PenStyle;
    TBrushStyle BrushStyle;
    TPenMode Mode;
  } cases[] = {
      {"covering, filled", cx, cy, R, R, 1, psSolid, bsSolid, pmCopy},
      {"covering, hollow", cx, cy, R, R, 1, psSolid, bsClear, pmCopy},
      {"covering, xor", cx, cy, R, R, 3, psSolid, bsSolid, pmXor},
      {"covering, no pen", cx, cy, 38607, 38607, 1, psClear, bsSolid, pmCopy},
      {"covering, wider than Qt draws exactly", cx, cy, 70000, 70000, 1, psSolid, bsSolid, pmCopy},
      {"edge through the middle from the left", cx - R, cy, R, R, 1, psSolid, bsSolid, pmCopy},
      {"edge through the middle from below", cx, cy + R, R, R, 5, psSolid, bsSolid, pmCopy},
      {"edge on the image's side, wide pen", -R + 1, cy, R, R, 7, psSolid, bsClear, pmCopy},
      {"edge just outside, wide pen reaching in", -R - 1, cy, R, R, 7, psSolid, bsClear, pmCopy},
      {"edge beside the image", -R - 20, cy, R, R, 7, psSolid, bsSolid, pmCopy},
      {"box over the image, outline beside it", -R * 3 / 4, -R * 3 / 4, R, R, 9, psSolid, bsSolid, pmCopy},
      {"outline across a corner", -42420, -42420, R, R, 1, psSolid, bsSolid, pmCopy},
      {"thin, across the image", cx, cy, R, 5, 1, psSolid, bsSolid, pmCopy},
      {"small, wide pen reaching in", -10, cy, 9, 9, 6, psSolid, bsSolid, pmCopy},
      {"small, inside", cx, cy, 10, 8, 2, psSolid, bsSolid, pmCopy},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Name);
    const int x1 = k.X - k.Radius, y1 = k.Y - k.RadiusY, x2 = k.X + k.Radius, y2 = k.Y + k.RadiusY;
    QImage drawn(kW, kH, QImage::Format_RGB32), whole(kW, kH, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    whole.fill(Qt::white);
    {
      TQtCanvas c(drawn);
      c.Pen.Width = k.PenWidth;
      c.Pen.Style = k.PenStyle;
      c.Pen.Color = clBlue;
      c.Pen.Mode = k.Mode;
      c.Brush.Style = k.BrushStyle;
      c.Brush.Color = clRed;
      c.Ellipse(x1, y1, x2, y2);
    }
    {
      QPainter p(&whole);
      if (k.Mode == pmXor) p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      if (k.PenStyle == psClear)
        p.setPen(Qt::NoPen);
      else
        p.setPen(QPen(QBrush(Qt::blue), k.PenWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
      p.setBrush(k.BrushStyle == bsSolid ? QBrush(Qt::red) : QBrush(Qt::NoBrush));
      p.drawEllipse(QRectF(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
    }
    int differ = 0, shown = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        differ += drawn.pixel(x, y) != whole.pixel(x, y);
        shown += whole.pixel(x, y) != qRgb(255, 255, 255);
      }
    EXPECT_EQ(differ, 0) << shown << " pixels shown";
  }
}

// A device whose engine only counts the shapes that reach it.
class TCountingEngine : public QPaintEngine {
 public:
  TCountingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
  int Shapes = 0;
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawEllipse(const QRectF&) override { ++Shapes; }
  void drawEllipse(const QRect&) override { ++Shapes; }
  void drawPath(const QPainterPath&) override { ++Shapes; }
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override { ++Shapes; }
  void drawPolygon(const QPoint*, int, PolygonDrawMode) override { ++Shapes; }
  Type type() const override { return QPaintEngine::User; }
};

class TCountingDevice : public QPaintDevice {
 public:
  mutable TCountingEngine Engine;
  QPaintEngine* paintEngine() const override { return &Engine; }

 protected:
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth: return kW;
      case PdmHeight: return kH;
      case PdmDepth: return 32;
      case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
      default: return QPaintDevice::metric(m);
    }
  }
};

// An ellipse that cannot reach the device is not handed to its engine at all (walking the
// outline of a huge one costs Qt time growing with its size); one that reaches it is.
TEST(QtCanvas, EllipsesBesideTheDeviceReachNoEngine) {
  test::TestApp();
  constexpr int R = 60000;
  const struct {
    const char* Name;
    int X1, Y1, X2, Y2;
    int Shapes;
  } cases[] = {
      {"beside on the left", -2 * R - 20, 0, -20, 2 * R, 0},
      {"below", 0, kH + 20, 2 * R, kH + 2 * R + 20, 0},
      {"box over the device, outline beside it", -R * 7 / 4, -R * 7 / 4, R / 4, R / 4, 0},
      {"small, beside", kW + 10, 5, kW + 30, 25, 0},
      {"crossing", kW / 2 - 2 * R, kH / 2 - R, kW / 2, kH / 2 + R, 1},
      {"small, inside", 5, 5, 30, 25, 1},
  };
  for (const auto& k : cases) {
    TCountingDevice device;
    {
      QPainter painter(&device);
      TQtCanvas c(painter);
      c.Pen.Width = 3;
      c.Ellipse(k.X1, k.Y1, k.X2, k.Y2);
    }
    EXPECT_EQ(device.Engine.Shapes, k.Shapes) << k.Name;
  }
}

}  // namespace
}  // namespace velix::ui

namespace velix::ui {
namespace {

// Polygons whose point lists repeat points (curves rounded to pixels): the canvas hands Qt each
// point once, and the pixels are those Qt draws for the whole list, filled and outlined, in a
// combining mode too.
TEST(QtCanvas, PolygonsWithRepeatedPointsLeaveThePixelsOfTheWholeList) {
  test::TestApp();
  std::vector<TPoint> sector, square, there_and_back, crossing;
  for (int i = 0; i <= 100; ++i) {
    const double a = 0.3 + i * 0.022;
    sector.push_back({24 + static_cast<int>(std::lround(std::cos(a) * 18)), 30 - static_cast<int>(std::lround(std::sin(a) * 18))});
  }
  for (int i = 100; i >= 0; --i) {
    const double a = 0.3 + i * 0.022;
    sector.push_back({24 + static_cast<int>(std::lround(std::cos(a) * 8)), 30 - static_cast<int>(std::lround(std::sin(a) * 8))});
  }
  square = {{5, 5}, {5, 5}, {30, 5}, {30, 5}, {30, 30}, {5, 30}, {5, 30}, {5, 5}};  // closed by a repeat too
  there_and_back = {{5, 20}, {5, 20}, {40, 20}, {40, 20}, {5, 20}};  // no inside: the outline alone
  unsigned seed = 777;
  for (int k = 0; k < 60; ++k) {
    seed = seed * 1103515245u + 12345u;
    const TPoint p{static_cast<int>(seed >> 16) % kW, static_cast<int>(seed >> 8) % kH};
    crossing.push_back(p);
    if (k % 3 == 0) crossing.push_back(p);
  }
  const struct {
    const char* Name;
    const std::vector<TPoint>* Points;
  } shapes[] = {{"ring sector", &sector}, {"square", &square}, {"there and back", &there_and_back}, {"crossing", &crossing}};
  for (const auto& shape : shapes) {
    for (const int width : {1, 3}) {
      for (const TPenMode mode : {pmCopy, pmXor}) {
        for (const bool filled : {true, false}) {
          SCOPED_TRACE(std::string(shape.Name) + " pen " + std::to_string(width) + (mode == pmXor ? " xor" : "") +
                       (filled ? " filled" : ""));
          QImage drawn(kW, kH, QImage::Format_RGB32), whole(kW, kH, QImage::Format_RGB32);
          drawn.fill(Qt::white);
          whole.fill(Qt::white);
          {
            TQtCanvas c(drawn);
            c.Pen.Width = width;
            c.Pen.Color = clRed;
            c.Pen.Mode = mode;
            c.Brush.Style = filled ? bsSolid : bsClear;
            c.Brush.Color = clBlue;
            c.Polygon(*shape.Points);
          }
          {
            QPainter p(&whole);
            if (mode == pmXor) p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            p.setPen(QPen(QBrush(Qt::red), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
            p.setBrush(filled ? QBrush(Qt::blue) : QBrush(Qt::NoBrush));
            QPolygon poly;
            for (const TPoint& q : *shape.Points) poly << QPoint(q.X, q.Y);
            p.drawPolygon(poly, Qt::OddEvenFill);
          }
          QImage blank(kW, kH, QImage::Format_RGB32);
          blank.fill(Qt::white);
          EXPECT_TRUE(whole != blank);
          EXPECT_TRUE(drawn == whole);
        }
      }
    }
  }
}

// Labels are shaped once per font and text and drawn from the kept glyphs: the pixels are those
// QPainter::drawText leaves at the same baseline, for faces, sizes, styles (underline and
// strike-out included) and texts with letters beyond ASCII, ligatures and blanks.
TEST(QtCanvas, LabelsLeaveThePixelsOfDrawText) {
  test::TestApp();
  const char* faces[] = {"Arial", "Courier New", "Times New Roman", "MS Sans Serif"};
  const char* texts[] = {"TI", "-0.25", "Zähler €", "fi ffl", "AV Wa To", "a b  c ", "Pause, t = 1.5 s", "ÄÖÜ äöüß"};
  int compared = 0;
  for (const char* face : faces) {
    for (const int height : {-7, -11, -16, -27}) {
      for (const TFontStyles style : {TFontStyles(0), TFontStyles(fsBold), TFontStyles(fsItalic | fsUnderline),
                                      TFontStyles(fsBold | fsStrikeOut)}) {
        for (const char* text : texts) {
          SCOPED_TRACE(std::string(face) + " " + std::to_string(height) + " style " + std::to_string(style) + " '" + text + "'");
          constexpr int W = 260, H = 50;
          QImage drawn(W, H, QImage::Format_RGB32), reference(W, H, QImage::Format_RGB32);
          drawn.fill(Qt::white);
          reference.fill(Qt::white);
          TFont font;
          font.Name = face;
          font.SetHeight(height);
          font.Style = style;
          font.Color = RGB(20, 30, 200);
          for (int round = 0; round < 2; ++round) {  // the second time from the kept glyphs
            drawn.fill(Qt::white);
            TQtCanvas c(drawn);
            c.Font = font;
            c.Brush.Style = bsClear;
            c.TextOut(3 + compared % 4, 6, text);
          }
          {
            QPainter p(&reference);
            p.setRenderHint(QPainter::TextAntialiasing, false);
            const QFont qf = TTextMeasures::Font(font, &reference).Font;
            p.setFont(qf);
            p.setPen(QColor(20, 30, 200));
            p.drawText(QPoint(3 + compared % 4, 6 + QFontMetrics(qf, &reference).ascent()), QString::fromUtf8(text));
          }
          QImage blank(W, H, QImage::Format_RGB32);
          blank.fill(Qt::white);
          EXPECT_TRUE(reference != blank);
          EXPECT_TRUE(drawn == reference);
          ++compared;
        }
      }
    }
  }
}

}  // namespace
}  // namespace velix::ui
