// The Qt canvas' kept figures (ellipses, wide arcs, chords and pies, polygons, wide lines and
// rounded rectangles drawn from the pixels Qt set for them once) against Qt drawing each of them
// afresh: every figure is drawn five times, as a picture repaints it, in new colours each time,
// on images of three formats with a background of noise, and after every drawing the image is
// the one the canvas leaves with keeping turned off. Where keeping must not be used (pen modes,
// clips, patterned brushes, dashed pens, transforms, opacity) it is not, and the image is again
// Qt's.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ui/QtCanvas.h"
#include "platform/ui/QtFigureCache.h"
#include "tests/platform/ui/QtTestApp.h"

namespace velix::ui {
namespace {

struct TFigure {
  std::string Name;
  std::function<void(TCanvas&)> Draw;
};

struct TTools {
  int Width;
  bool Pen, Brush;
};

TFigure EllipseIn(int x1, int y1, int x2, int y2) {
  std::ostringstream n;
  n << "ellipse " << x1 << "," << y1 << " " << x2 << "," << y2;
  return {n.str(), [=](TCanvas& c) { c.Ellipse(x1, y1, x2, y2); }};
}

TFigure ArcIn(int kind, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  std::ostringstream n;
  n << (kind == 0 ? "arc " : kind == 1 ? "chord " : "pie ") << x1 << "," << y1 << " " << x2 << "," << y2 << " from "
    << x3 << "," << y3 << " to " << x4 << "," << y4;
  return {n.str(), [=](TCanvas& c) {
            if (kind == 0) c.Arc(x1, y1, x2, y2, x3, y3, x4, y4);
            if (kind == 1) c.Chord(x1, y1, x2, y2, x3, y3, x4, y4);
            if (kind == 2) c.Pie(x1, y1, x2, y2, x3, y3, x4, y4);
          }};
}

TFigure PolygonOf(std::string name, std::vector<TPoint> points) {
  return {"polygon " + name, [points](TCanvas& c) { c.Polygon(points); }};
}

TFigure LinesOf(std::string name, std::vector<TPoint> points) {
  return {"lines " + name, [points](TCanvas& c) {
            c.MoveTo(points[0].X, points[0].Y);
            for (std::size_t k = 1; k < points.size(); ++k) c.LineTo(points[k].X, points[k].Y);
          }};
}

TFigure PolylineOf(std::string name, std::vector<TPoint> points) {
  return {"polyline " + name, [points](TCanvas& c) { c.Polyline(points); }};
}

TFigure RectangleIn(int x1, int y1, int x2, int y2) {
  std::ostringstream n;
  n << "rectangle " << x1 << "," << y1 << " " << x2 << "," << y2;
  return {n.str(), [=](TCanvas& c) { c.Rectangle(x1, y1, x2, y2); }};
}

TFigure RoundRectIn(int x1, int y1, int x2, int y2, int w, int h) {
  std::ostringstream n;
  n << "round rect " << x1 << "," << y1 << " " << x2 << "," << y2 << " corners " << w << "x" << h;
  return {n.str(), [=](TCanvas& c) { c.RoundRect(x1, y1, x2, y2, w, h); }};
}

// A ring sector as the process picture's sector element gives it: two arcs of 101 points.
std::vector<TPoint> RingSector(int x, int y, int r1, int r2, double a, double b) {
  std::vector<TPoint> pts;
  auto at = [&](double angle, int r) { pts.push_back({x + static_cast<int>(std::lround(std::cos(angle) * r)),
                                                      y - static_cast<int>(std::lround(std::sin(angle) * r))}); };
  for (int i = 0; i <= 100; ++i) at(a + i * (b - a) / 100, r1);
  for (int i = 0; i <= 100; ++i) at(b - i * (b - a) / 100, r2);
  return pts;
}

const std::vector<TFigure>& Figures() {
  static const std::vector<TFigure> figures = {
      EllipseIn(10, 10, 13, 13), EllipseIn(10, 10, 14, 15), EllipseIn(20, 15, 61, 40), EllipseIn(5, 5, 150, 110),
      EllipseIn(-20, 30, 25, 70), EllipseIn(140, -15, 175, 20), EllipseIn(60, 100, 110, 140),
      EllipseIn(-30000, -30000, 30, 30), EllipseIn(70, 70, 50, 40),  // corners given the other way round
      ArcIn(0, 20, 20, 80, 70, 80, 45, 20, 45), ArcIn(0, 20, 20, 81, 71, 20, 20, 80, 70),
      ArcIn(0, -10, 60, 40, 130, 15, 60, 15, 60),  // equal radials: the whole turn, cut at the edge
      ArcIn(1, 30, 30, 91, 76, 30, 52, 91, 52), ArcIn(1, 100, 10, 150, 60, 150, 10, 100, 60),
      ArcIn(2, 40, 40, 120, 100, 120, 40, 40, 70), ArcIn(2, 150, 90, 190, 130, 150, 110, 170, 90),
      PolygonOf("triangle", {{20, 20}, {80, 30}, {40, 90}}),
      PolygonOf("concave", {{10, 10}, {90, 10}, {50, 50}, {90, 90}, {10, 90}}),
      PolygonOf("star", {{100, 10}, {120, 80}, {60, 35}, {140, 35}, {80, 80}}),
      PolygonOf("sector", RingSector(90, 70, 8, 18, 0, 2.2)), PolygonOf("sector far", RingSector(150, 60, 30, 60, 1, 4)),
      PolygonOf("beyond the edges", {{-50, -40}, {260, 20}, {120, 200}}),
      PolygonOf("one point", {{50, 50}}),
      LinesOf("spike", {{20, 100}, {60, 20}, {64, 100}}), LinesOf("zigzag", {{10, 10}, {50, 12}, {12, 40}, {70, 60}}),
      LinesOf("far", {{-100000, 50}, {100000, 60}}), LinesOf("short", {{100, 100}, {101, 101}}),
      PolylineOf("closed", {{30, 30}, {90, 30}, {90, 90}, {30, 90}, {30, 30}}),
      PolylineOf("edge", {{0, 0}, {199, 0}, {199, 139}}),
      RoundRectIn(20, 20, 100, 80, 20, 20), RoundRectIn(120, 40, 190, 130, 40, 10),
      RectangleIn(20, 20, 100, 80), RectangleIn(150, 100, 60, 30), RectangleIn(10, 10, 13, 40),
      RectangleIn(-40, 120, 230, 200), RectangleIn(30, 30, 34, 34),
  };
  return figures;
}

const std::vector<TTools>& ToolSets() {
  static const std::vector<TTools> tools = {
      {1, true, true}, {2, true, true}, {3, true, false}, {5, true, true}, {8, true, true}, {1, false, true},
  };
  return tools;
}

// A background no figure leaves alone by chance.
QImage Noise(int w, int h, QImage::Format format, uint32_t seed) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < w; ++x) {
      seed = seed * 1664525u + 1013904223u;
      row[x] = 0xFF000000u | (seed >> 8);
    }
  }
  return image.convertToFormat(format);
}

// The colours of one drawing: each round gives pen and brush others.
void Colour(TCanvas& c, const TTools& t, int round) {
  static const TColor pens[] = {clRed, clBlack, RGB(1, 2, 3), clNavy, RGB(200, 100, 50)};
  static const TColor brushes[] = {clBlue, clYellow, RGB(3, 2, 1), clLime, RGB(10, 250, 90)};
  c.Pen.Color = pens[round % 5];
  c.Pen.Width = t.Width;
  c.Pen.Style = t.Pen ? psSolid : psClear;
  c.Brush.Color = brushes[round % 5];
  c.Brush.Style = t.Brush ? bsSolid : bsClear;
}

std::string FirstDifference(const QImage& got, const QImage& want) {
  for (int y = 0; y < want.height(); ++y)
    for (int x = 0; x < want.width(); ++x)
      if (got.pixel(x, y) != want.pixel(x, y)) {
        std::ostringstream s;
        s << "first difference at " << x << "," << y << ": " << std::hex << got.pixel(x, y) << " instead of "
          << want.pixel(x, y);
        return s.str();
      }
  return "";
}

struct TPair {
  QImage Kept, Fresh;
};

// Draws on both images, with keeping on for the first and off for the second.
void DrawBoth(TPair& images, const std::function<void(TCanvas&)>& draw) {
  SetFigureKeeping(true);
  {
    TQtCanvas canvas(images.Kept);
    draw(canvas);
  }
  SetFigureKeeping(false);
  {
    TQtCanvas canvas(images.Fresh);
    draw(canvas);
  }
  SetFigureKeeping(true);
}

TEST(QtCanvasKeptFigures, DrawWhatQtDrawsInEveryRoundAndFormat) {
  test::TestApp();
  int rows = 0;
  for (const QImage::Format format :
       {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied}) {
    for (const TFigure& figure : Figures()) {
      for (const TTools& tools : ToolSets()) {
        SCOPED_TRACE(figure.Name + " format " + std::to_string(format) + " pen " + std::to_string(tools.Width) +
                     (tools.Pen ? "" : " clear") + (tools.Brush ? " brush" : " no brush"));
        TPair images{Noise(200, 140, format, 7), Noise(200, 140, format, 7)};
        const long long before = KeptFiguresHanded();
        for (int round = 0; round < 5; ++round) {
          DrawBoth(images, [&](TCanvas& c) {
            Colour(c, tools, round);
            figure.Draw(c);
          });
          ASSERT_EQ(FirstDifference(images.Kept, images.Fresh), "") << "round " << round;
        }
        // Thin solid arcs, chords and pies and huge covering ellipses take other exact paths.
        if (KeptFiguresHanded() > before) ++rows;
      }
    }
  }
  // Most rows are drawn from kept pixels at least in their last rounds.
  EXPECT_GT(rows, 3 * static_cast<int>(Figures().size() * ToolSets().size()) / 2);
}

// A figure kept, then figures that differ from it in one thing each: each must be drawn as Qt
// draws it, not from the first figure's pixels.
TEST(QtCanvasKeptFigures, FiguresThatDifferInOneThingAreNotTakenForEachOther) {
  test::TestApp();
  struct TVariant {
    std::string Name;
    int W = 140, H = 100, Width = 3;
    bool Brush = true;
    int X2 = 90;
    std::function<void(TCanvas&, int)> Shape;
  };
  auto ellipse = [](TCanvas& c, int x2) { c.Ellipse(20, 20, x2, 70); };
  auto pie = [](TCanvas& c, int x2) { c.Pie(20, 20, x2, 70, 90, 20, 20, 20); };
  const std::vector<TVariant> variants = {
      {"the same", 140, 100, 3, true, 90, ellipse},   {"a coordinate", 140, 100, 3, true, 91, ellipse},
      {"the pen's width", 140, 100, 4, true, 90, ellipse}, {"no brush", 140, 100, 3, false, 90, ellipse},
      {"the device's width", 141, 100, 3, true, 90, ellipse}, {"the device's height", 140, 99, 3, true, 90, ellipse},
      {"the kind of figure", 140, 100, 3, true, 90, pie},
  };
  for (const TVariant& v : variants) {
    SCOPED_TRACE(v.Name);
    TPair images{Noise(v.W, v.H, QImage::Format_RGB32, 3), Noise(v.W, v.H, QImage::Format_RGB32, 3)};
    for (int round = 0; round < 5; ++round) {
      DrawBoth(images, [&](TCanvas& c) {
        Colour(c, {v.Width, true, v.Brush}, round);
        v.Shape(c, v.X2);
      });
      ASSERT_EQ(FirstDifference(images.Kept, images.Fresh), "") << "round " << round;
    }
  }
}

// Where the pixels may not simply be set, keeping is not used and Qt draws as always.
TEST(QtCanvasKeptFigures, AreNotUsedWherePixelsCombineOrAreClippedOrMoved) {
  test::TestApp();
  struct TCase {
    std::string Name;
    std::function<void(TCanvas&)> Tools;
    std::function<void(QPainter&)> Painter;
  };
  const std::vector<TCase> cases = {
      {"pen mode xor", [](TCanvas& c) { c.Pen.Mode = pmXor; }, nullptr},
      {"pen mode merge", [](TCanvas& c) { c.Pen.Mode = pmMerge; }, nullptr},
      {"hatched brush", [](TCanvas& c) { c.Brush.Style = bsDiagCross; }, nullptr},
      {"bitmap brush",
       [](TCanvas& c) {
         auto b = std::make_shared<TBitmap>(8, 8);
         b->SetPixel(3, 3, clRed);
         c.Brush.Bitmap = b;
       },
       nullptr},
      {"dashed pen", [](TCanvas& c) { c.Pen.Width = 1, c.Pen.Style = psDash; }, nullptr},
      {"clip", nullptr, [](QPainter& p) { p.setClipRect(QRect(30, 25, 50, 40)); }},
      {"translated", nullptr, [](QPainter& p) { p.translate(7, -3); }},
      {"viewport", nullptr, [](QPainter& p) { p.setViewport(5, 5, 200, 140); }},
      {"opacity", nullptr, [](QPainter& p) { p.setOpacity(0.5); }},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.Name);
    TPair images{Noise(200, 140, QImage::Format_RGB32, 11), Noise(200, 140, QImage::Format_RGB32, 11)};
    const long long before = KeptFiguresHanded();
    for (int round = 0; round < 5; ++round) {
      for (int which = 0; which < 2; ++which) {
        SetFigureKeeping(which == 0);
        QImage& image = which == 0 ? images.Kept : images.Fresh;
        QPainter painter(&image);
        if (k.Painter) k.Painter(painter);
        TQtCanvas canvas(painter);
        Colour(canvas, {3, true, true}, round);
        if (k.Tools) k.Tools(canvas);
        canvas.Ellipse(20, 20, 90, 70);
        canvas.Polygon(std::vector<TPoint>{{100, 20}, {180, 40}, {120, 120}});
        canvas.Rectangle(30, 80, 90, 130);
        // A line has no brush: with a patterned brush it may be kept.
        if (canvas.Brush.Style == bsSolid && !canvas.Brush.Bitmap) {
          canvas.MoveTo(10, 130);
          canvas.LineTo(190, 100);
        }
      }
      SetFigureKeeping(true);
      ASSERT_EQ(FirstDifference(images.Kept, images.Fresh), "") << "round " << round;
    }
    EXPECT_EQ(KeptFiguresHanded(), before);
  }
}

// The same figures drawn on two devices of different sizes by turns (two windows of a picture):
// each keeps its own pixels, and the scratch image follows the device.
TEST(QtCanvasKeptFigures, TwoDevicesByTurnsKeepTheirOwnPixels) {
  test::TestApp();
  TPair small{Noise(120, 90, QImage::Format_RGB32, 5), Noise(120, 90, QImage::Format_RGB32, 5)};
  TPair large{Noise(260, 180, QImage::Format_RGB32, 6), Noise(260, 180, QImage::Format_RGB32, 6)};
  const long long before = KeptFiguresHanded();
  for (int round = 0; round < 6; ++round) {
    for (TPair* images : {&small, &large}) {
      DrawBoth(*images, [&](TCanvas& c) {
        Colour(c, {2, true, true}, round);
        c.Ellipse(10, 10, 150, 100);  // beyond the small device's edges
        c.Polygon(std::vector<TPoint>{{5, 80}, {240, 60}, {100, 170}});
      });
      ASSERT_EQ(FirstDifference(images->Kept, images->Fresh), "") << "round " << round;
    }
  }
  EXPECT_GE(KeptFiguresHanded() - before, 2 * 2 * 4);
}

}  // namespace
}  // namespace velix::ui
