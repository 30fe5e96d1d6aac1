// The Qt canvas' flood fill against a plain pixel-by-pixel reference (breadth-first search over
// the 4-connected region, painted pixel by pixel with FillRect): both fill modes, several
// shapes and the measuring point's label must leave identical images.
#include "animation/Picture.h"
#include "animation/elements/process/Measure.h"
#include "platform/ui/QtCanvas.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace velix::anx {
namespace {

using velix::ui::TQtCanvas;

// Same drawing as TQtCanvas, but its flood fill is the straightforward reference.
class TReferenceFillCanvas : public TQtCanvas {
 public:
  explicit TReferenceFillCanvas(QImage& image) : TQtCanvas(image), w_(image.width()), h_(image.height()) {}

  void FloodFill(int x, int y, TColor c, TFillStyle style) override {
    c &= 0xFFFFFF;
    auto belongs = [&](int px, int py) {
      const TColor v = GetPixel(px, py);
      return v != CLR_INVALID && (style == fsSurface ? v == c : v != c);
    };
    if (!belongs(x, y)) return;
    std::vector<bool> in(static_cast<std::size_t>(w_) * h_, false);
    std::vector<TPoint> region;
    std::deque<TPoint> todo{{x, y}};
    in[static_cast<std::size_t>(y) * w_ + x] = true;
    while (!todo.empty()) {
      const TPoint p = todo.front();
      todo.pop_front();
      region.push_back(p);
      for (const TPoint q : {TPoint{p.X + 1, p.Y}, TPoint{p.X - 1, p.Y}, TPoint{p.X, p.Y + 1}, TPoint{p.X, p.Y - 1}}) {
        if (q.X < 0 || q.Y < 0 || q.X >= w_ || q.Y >= h_) continue;
        const std::size_t i = static_cast<std::size_t>(q.Y) * w_ + q.X;
        if (in[i] || !belongs(q.X, q.Y)) continue;
        in[i] = true;
        todo.push_back(q);
      }
    }
    for (const TPoint& p : region) FillRect({p.X, p.Y, p.X + 1, p.Y + 1});  // read all first, then paint
  }

 private:
  int w_, h_;
};

QApplication& App() {
  static int argc = 1;
  static char name[] = "test";
  static char* argv[] = {name, nullptr};
  if (QApplication::instance() == nullptr) new QApplication(argc, argv);
  return *qApp;
}

using Scene = std::function<void(TCanvas&)>;

// Draws the scene on two images, one with the canvas' fill and one with the reference fill;
// gives the number of differing pixels, how many pixels the fill changed and how many of these
// lie outside the rectangle bounds.
struct Outcome {
  int differing = 0, filled = 0, outside = 0;
  QImage image;  // the picture with the canvas' fill
};

Outcome Compare(const Scene& scene, int w, int h, const TRect& bounds = {0, 0, 1 << 20, 1 << 20}) {
  App();
  QImage fast(w, h, QImage::Format_RGB32), reference(w, h, QImage::Format_RGB32);
  fast.fill(Qt::white);
  reference.fill(Qt::white);
  {
    TQtCanvas c(fast);
    scene(c);
  }
  {
    TReferenceFillCanvas c(reference);
    scene(c);
  }
  Outcome o;
  o.image = fast;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      o.differing += fast.pixel(x, y) != reference.pixel(x, y);
      const bool lime = (fast.pixel(x, y) & 0xFFFFFF) == 0x00FF00;  // every scene fills in lime
      o.filled += lime;
      o.outside += lime && !bounds.Contains(x, y);
    }
  }
  return o;
}

TEST(QtFloodFill, FillsTheSamePixelsAsThePixelByPixelReference) {
  const struct {
    const char* name;
    Scene scene;
  } cases[] = {
      {"surface inside a rectangle",
       [](TCanvas& c) {
         c.Rectangle(5, 5, 40, 30);
         c.Brush.Color = clLime;
         c.FloodFill(10, 10, clWhite, fsSurface);
       }},
      {"surface around shapes, touching every image edge",
       [](TCanvas& c) {
         c.Ellipse(10, 10, 50, 40);
         c.Rectangle(60, 0, 70, 60);  // a wall with a way round below
         c.Brush.Color = clLime;
         c.FloodFill(0, 0, clWhite, fsSurface);
       }},
      {"up to a border, through other colours",
       [](TCanvas& c) {
         c.Brush.Color = clRed;
         c.Rectangle(20, 10, 30, 20);  // red inside, black outline: crossed by the fill
         c.Brush.Color = clWhite;
         c.Pen.Color = clBlue;
         c.Ellipse(3, 3, 70, 55);
         c.Brush.Color = clLime;
         c.FloodFill(35, 30, clBlue, fsBorder);
       }},
      {"concave region: a comb and a spiral-like maze",
       [](TCanvas& c) {
         for (int x = 5; x < 75; x += 6) {
           c.MoveTo(x, (x / 6) % 2 ? 2 : 10);
           c.LineTo(x, (x / 6) % 2 ? 50 : 58);
         }
         const TPoint maze[] = {{40, 30}, {40, 20}, {55, 20}, {55, 45}, {25, 45}, {25, 12}, {68, 12}};
         c.Polyline(maze);
         c.Brush.Color = clLime;
         c.FloodFill(42, 28, clWhite, fsSurface);
       }},
      {"diagonal line: 4-connected fill passes no gap between its pixels",
       [](TCanvas& c) {
         c.MoveTo(0, 0);
         c.LineTo(60, 60);
         c.Brush.Color = clLime;
         c.FloodFill(50, 5, clWhite, fsSurface);
       }},
      {"single pixel pocket and a seed on the wrong colour",
       [](TCanvas& c) {
         c.SetPixel(10, 9, clBlack);
         c.SetPixel(9, 10, clBlack);
         c.SetPixel(11, 10, clBlack);
         c.SetPixel(10, 11, clBlack);
         c.Brush.Color = clLime;
         c.FloodFill(10, 10, clWhite, fsSurface);
         c.FloodFill(10, 9, clWhite, fsSurface);  // black seed: nothing
         c.FloodFill(-1, 3, clWhite, fsSurface);  // outside: nothing
       }},
      {"hatched brush with an origin",
       [](TCanvas& c) {
         c.Rectangle(5, 5, 60, 50);
         c.Brush.Color = clLime;
         c.Brush.Style = bsDiagCross;
         c.BrushOrigin = {3, 5};
         c.FloodFill(20, 20, clWhite, fsSurface);
       }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    const Outcome o = Compare(k.scene, 80, 60);
    EXPECT_EQ(o.differing, 0);
  }
  // The fills really filled something (guards against both sides doing nothing).
  EXPECT_GT(Compare(cases[0].scene, 80, 60).filled, 500);
  EXPECT_GT(Compare(cases[1].scene, 80, 60).filled, 2000);
  EXPECT_GT(Compare(cases[2].scene, 80, 60).filled, 1500);
}

TEST(QtFloodFill, MeasuringPointLabelsMatchTheReference) {
  TPicture p;
  const struct {
    bool vertical;
    const char* w;
    const char* h;
    const char* label;
    int32_t mode;
    int16_t ltype;
    const char* top;
    const char* bottom;
  } cases[] = {
      {true, "25", "50", "25", 0, 1, "TIC", "101"},   {true, "40", "60", "24", 5, 1, "PI", "7"},
      {false, "50", "25", "25", 0, 1, "FIC", "12"},   {false, "80", "24", "41", 6, 1, "LIC", "3"},
      {true, "30", "80", "30", 0, 2, "TIC", "101"},   {false, "90", "25", "40", 4, 1, "PI", "7"},
      {true, "40", "60", "24", 7, 0, "TI", "1"},      {true, "40", "60", "24", 1, -1, "TIC", "101"},
      {false, "80", "24", "41", 4, -2, "PI", "7"},
      // Labels at the bottom, longer than high, of even and odd heights: the outline's arcs
      // must meet the straight edge at the element's bottom, or the fill leaks out of it.
      {true, "40", "60", "24", 8, 1, "", ""},         {true, "40", "60", "25", 4, 1, "TI", "1"},
      {true, "40", "60", "26", 5, 1, "TI", "1"},      {true, "50", "60", "25", 6, 1, "TI", "1"},
      {true, "30", "60", "21", 6, 1, "TI", "1"},      {true, "60", "50", "20", 7, 1, "FI", "22"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.vertical ? "V " : "H ") + c.w + "x" + c.h + " mode " + std::to_string(c.mode) +
                 " LType " + std::to_string(c.ltype));
    const Scene scene = [&](TCanvas& canvas) {
      TMeasureGraph m(p, p.Values, c.vertical);
      m.x = "50";
      m.y = "120";
      m.w = c.w;
      m.h = c.h;
      m.LabelSize = c.label;
      m.Mode = c.mode;
      m.LType = c.ltype;
      m.TopCaption = c.top;
      m.BottomCaption = c.bottom;
      m.RGBFill = std::to_string(clLime);
      m.Paint(canvas);
    };
    // The element's rectangle: x 50, y 120 with w and h; the label lies inside it.
    const TRect element{50, 120 - std::stoi(c.h), 50 + std::stoi(c.w), 120};
    const Outcome o = Compare(scene, 200, 200, element);
    EXPECT_EQ(o.differing, 0);
    EXPECT_GT(o.filled, 50);
    EXPECT_EQ(o.outside, 0);
    // The pill's round ends leave the corners of its box unfilled.
    const TMeasureLayout l = MeasureLayout(c.vertical, 50, 120, std::stoi(c.w), std::stoi(c.h), std::stoi(c.label), c.mode);
    for (const TPoint corner : {TPoint{l.Label.Left, l.Label.Top}, TPoint{l.Label.Right - 1, l.Label.Top},
                                TPoint{l.Label.Left, l.Label.Bottom - 1}, TPoint{l.Label.Right - 1, l.Label.Bottom - 1}})
      EXPECT_NE(o.image.pixel(corner.X, corner.Y) & 0xFFFFFF, 0x00FF00u) << corner.X << "," << corner.Y;
  }
}

// A label drawn in the picture's own colour leaves no outline to stop the fill: the fill still
// keeps to the label's box instead of running over the whole picture.
TEST(QtFloodFill, MeasuringPointFillKeepsToItsLabelBoxWithoutAVisibleOutline) {
  TPicture p;
  const struct {
    bool vertical;
    const char* w;
    const char* h;
    const char* label;
    int32_t mode;
  } cases[] = {{true, "25", "50", "25", 0}, {true, "40", "60", "24", 8}, {false, "50", "25", "25", 1}, {false, "80", "24", "41", 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.vertical ? "V " : "H ") + c.w + "x" + c.h + " mode " + std::to_string(c.mode));
    const Scene scene = [&](TCanvas& canvas) {
      TMeasureGraph m(p, p.Values, c.vertical);
      m.x = "50";
      m.y = "120";
      m.w = c.w;
      m.h = c.h;
      m.LabelSize = c.label;
      m.Mode = c.mode;
      m.RGBStroke = std::to_string(clWhite);
      m.RGBFill = std::to_string(clLime);
      m.Paint(canvas);
    };
    const TMeasureLayout l = MeasureLayout(c.vertical, 50, 120, std::stoi(c.w), std::stoi(c.h), std::stoi(c.label), c.mode);
    const Outcome o = Compare(scene, 200, 200, l.Label);
    EXPECT_EQ(o.differing, 0);
    EXPECT_GT(o.filled, 50);
    EXPECT_EQ(o.outside, 0);
  }
}

}  // namespace
}  // namespace velix::anx
