// The measuring point's label fill against a surface fill of the test's own, on the Qt canvas (an
// offscreen image) and on the headless raster canvas.
//
// The element draws its outline, fills the label from its seed and draws the divider, captions,
// lead and dot over it. The expectation is built from the element's own drawing with the fill
// taken out: a canvas that reads as having no pixels keeps a copy of its picture at the first
// pixel the element reads (the fill's seed, with only the outline drawn), wipes the picture to
// a colour nothing draws, and fills nothing. What the element draws afterwards stands out on
// that colour. The test fills the outline copy with a plain 4-connected search from the seed,
// kept to the label's box on the picture, and lays the later drawing over it. Neither the
// element's copy of pixels, its run search, nor a canvas' flood fill takes part in the
// expectation, which is then compared pixel for pixel with the element drawn on a plain canvas.
#include "animation/Picture.h"
#include "animation/elements/process/Measure.h"
#include "platform/RasterCanvas.h"
#include "platform/ui/QtCanvas.h"
#include "tests/platform/ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include <algorithm>
#include <functional>
#include <queue>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace velix::anx {
namespace {

using velix::ui::TQtCanvas;

constexpr int kWidth = 120, kHeight = 100;
constexpr TColor kFill = clLime;
constexpr TColor kWiped = RGB(255, 0, 255);  // no element in these scenes draws it

QApplication& App() { return velix::test::TestApp(); }

struct TGrid {
  std::vector<TColor> Pixels = std::vector<TColor>(kWidth * kHeight, clWhite);
  TColor& At(int x, int y) { return Pixels[static_cast<std::size_t>(y) * kWidth + x]; }
  TColor At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * kWidth + x]; }
};

TGrid Read(const QImage& image) {
  TGrid g;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const QRgb v = image.pixel(x, y);
      g.At(x, y) = RGB(qRed(v), qGreen(v), qBlue(v));
    }
  return g;
}

TGrid Read(const TBitmap& bitmap) {
  TGrid g;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) g.At(x, y) = bitmap.Pixel(x, y);
  return g;
}

// The element's drawing split at its fill: the picture when the fill began, and what was drawn
// after it (kWiped where nothing was).
struct TSplit {
  bool Began = false;
  TPoint Seed{};  // the first pixel read
  TGrid Outline, After;
};

class TQtWithoutFill : public TQtCanvas {
 public:
  TQtWithoutFill(QImage& image, TSplit& split) : TQtCanvas(image), image_(image), split_(split) {}
  TColor GetPixel(int x, int y) override {
    if (!split_.Began) {
      split_.Began = true;
      split_.Seed = {x, y};
      split_.Outline = Read(image_);
      image_.fill(QColor(255, 0, 255));
    }
    return CLR_INVALID;
  }
  void GetPixels(const TRect&, std::span<TColor> out) override { std::fill(out.begin(), out.end(), CLR_INVALID); }
  void FloodFill(int, int, TColor, TFillStyle) override {}

 private:
  QImage& image_;
  TSplit& split_;
};

class TRasterWithoutFill : public TRasterCanvas {
 public:
  TRasterWithoutFill(TBitmap& bitmap, TSplit& split) : TRasterCanvas(bitmap), split_(split) {}
  TColor GetPixel(int x, int y) override {
    if (!split_.Began) {
      split_.Began = true;
      split_.Seed = {x, y};
      split_.Outline = Read(Bitmap());
      Bitmap().SetSize(kWidth, kHeight, kWiped);
    }
    return CLR_INVALID;
  }
  void GetPixels(const TRect&, std::span<TColor> out) override { std::fill(out.begin(), out.end(), CLR_INVALID); }
  void FloodFill(int, int, TColor, TFillStyle) override {}

 private:
  TSplit& split_;
};

using TPaint = std::function<void(TCanvas&)>;

struct TDevice {
  const char* Name;
  std::function<TGrid(const TPaint&)> Plain;
  std::function<TSplit(const TPaint&)> WithoutFill;
};

const TDevice kDevices[] = {
    {"Qt canvas",
     [](const TPaint& paint) {
       App();
       QImage image(kWidth, kHeight, QImage::Format_RGB32);
       image.fill(Qt::white);
       {
         TQtCanvas c(image);
         paint(c);
       }
       return Read(image);
     },
     [](const TPaint& paint) {
       App();
       QImage image(kWidth, kHeight, QImage::Format_RGB32);
       image.fill(Qt::white);
       TSplit split;
       {
         TQtWithoutFill c(image, split);
         paint(c);
       }
       split.After = Read(image);
       return split;
     }},
    {"headless canvas",
     [](const TPaint& paint) {
       TBitmap bitmap(kWidth, kHeight, clWhite);
       TRasterCanvas c(bitmap);
       paint(c);
       return Read(bitmap);
     },
     [](const TPaint& paint) {
       TBitmap bitmap(kWidth, kHeight, clWhite);
       TSplit split;
       TRasterWithoutFill c(bitmap, split);
       paint(c);
       split.After = Read(bitmap);
       return split;
     }},
};

// The surface fill: from the seed, every pixel of the seed's colour reached through the four
// neighbours, kept to `keep` on the picture.
std::vector<bool> SurfaceFill(const TGrid& g, TPoint seed, TRect keep) {
  keep = IntersectRect(keep, {0, 0, kWidth, kHeight});
  std::vector<bool> in(kWidth * kHeight, false);
  if (!keep.Contains(seed.X, seed.Y)) return in;
  const TColor ground = g.At(seed.X, seed.Y);
  std::queue<TPoint> todo;
  todo.push(seed);
  in[static_cast<std::size_t>(seed.Y) * kWidth + seed.X] = true;
  while (!todo.empty()) {
    const TPoint p = todo.front();
    todo.pop();
    for (const TPoint q : {TPoint{p.X - 1, p.Y}, TPoint{p.X + 1, p.Y}, TPoint{p.X, p.Y - 1}, TPoint{p.X, p.Y + 1}}) {
      if (!keep.Contains(q.X, q.Y)) continue;
      const std::size_t i = static_cast<std::size_t>(q.Y) * kWidth + q.X;
      if (in[i] || g.At(q.X, q.Y) != ground) continue;
      in[i] = true;
      todo.push(q);
    }
  }
  return in;
}

std::string Hex(TColor c) {
  std::ostringstream s;
  s << std::hex << c;
  return s.str();
}

struct TSize {
  bool Vertical;
  int W, H, Label;
};
enum class TPlace { Inside, CutLeft, CutRight, CutTop, CutBottom, TopLeftCorner, BottomRightCorner };
enum class TSide { None, Above, Below, Left, Right };
struct TOutline {
  const char* Name;
  int16_t LType;
  TColor Stroke;
  TSide Open = TSide::None;  // when set, the picture has a black frame round the label, open on that side
};

// A frame of the picture, drawn before the element, one pixel out from the label's box on every
// side but `open`: a fill that leaves the box can only do so there.
void DrawFrame(TCanvas& c, const TRect& b, TSide open) {
  c.Brush.Color = clBlack;
  c.Brush.Style = bsSolid;
  if (open != TSide::Above) c.FillRect({b.Left - 1, b.Top - 1, b.Right + 1, b.Top});
  if (open != TSide::Below) c.FillRect({b.Left - 1, b.Bottom, b.Right + 1, b.Bottom + 1});
  if (open != TSide::Left) c.FillRect({b.Left - 1, b.Top - 1, b.Left, b.Bottom + 1});
  if (open != TSide::Right) c.FillRect({b.Right, b.Top - 1, b.Right + 1, b.Bottom + 1});
}

const char* Name(TPlace p) {
  switch (p) {
    case TPlace::Inside: return "inside";
    case TPlace::CutLeft: return "cut at the left edge";
    case TPlace::CutRight: return "cut at the right edge";
    case TPlace::CutTop: return "cut at the top edge";
    case TPlace::CutBottom: return "cut at the bottom edge";
    case TPlace::TopLeftCorner: return "cut at the top left corner";
    case TPlace::BottomRightCorner: return "cut at the bottom right corner";
  }
  return "";
}

// Where the label's box lies: beyond the named edges by half its reach from that side to the
// seed (the seed stays on the picture); centred along an edge that is not cut.
TPoint LabelCorner(TPlace place, const TMeasureLayout& at0) {
  const TRect& b = at0.Label;
  const TPoint s = at0.Seed;
  const int left = (kWidth - b.Width()) / 2, top = (kHeight - b.Height()) / 2;
  const int beyondLeft = -(s.X - b.Left + 1) / 2, beyondRight = kWidth - b.Width() + (b.Right - s.X) / 2;
  const int beyondTop = -(s.Y - b.Top + 1) / 2, beyondBottom = kHeight - b.Height() + (b.Bottom - s.Y) / 2;
  switch (place) {
    case TPlace::Inside: return {left, top};
    case TPlace::CutLeft: return {beyondLeft, top};
    case TPlace::CutRight: return {beyondRight, top};
    case TPlace::CutTop: return {left, beyondTop};
    case TPlace::CutBottom: return {left, beyondBottom};
    case TPlace::TopLeftCorner: return {beyondLeft, beyondTop};
    case TPlace::BottomRightCorner: return {beyondRight, beyondBottom};
  }
  return {};
}

TEST(MeasureLabelFill, FillsWhatASurfaceFillOfItsOutlineCovers) {
  TPicture picture;
  // Labels with and without straight edges, of even and odd sizes, long and short.
  const TSize sizes[] = {{true, 25, 50, 25}, {true, 40, 60, 24}, {true, 40, 60, 25}, {true, 60, 50, 9},
                         {false, 50, 25, 25}, {false, 80, 24, 41}, {false, 90, 25, 40}, {false, 60, 11, 50}};
  // Label at the top / right end with divider and dot, alone; at the bottom / left end with the
  // divider, with the dot.
  const int32_t modes[] = {0, 3, 5, 6};
  const TPlace places[] = {TPlace::Inside,  TPlace::CutLeft,       TPlace::CutRight,         TPlace::CutTop,
                           TPlace::CutBottom, TPlace::TopLeftCorner, TPlace::BottomRightCorner};
  // A thin and a wide pen, a dashed one (its gaps in the brush colour), and an outline in the
  // picture's own colour, which closes nothing: then the fill keeps to the label's box, also
  // where a frame round it leaves the fill just one side to get out by.
  const TOutline outlines[] = {{"thin", 1, clBlack},
                               {"wide", 2, clBlack},
                               {"dashed", -1, clBlack},
                               {"unseen", 1, clWhite},
                               {"unseen, in a frame open above", 1, clWhite, TSide::Above},
                               {"unseen, in a frame open below", 1, clWhite, TSide::Below},
                               {"unseen, in a frame open to the left", 1, clWhite, TSide::Left},
                               {"unseen, in a frame open to the right", 1, clWhite, TSide::Right}};
  for (const TDevice& device : kDevices)
    for (const TSize& size : sizes)
      for (const int32_t mode : modes)
        for (const TPlace place : places)
          for (const TOutline& outline : outlines) {
            const TMeasureLayout at0 = MeasureLayout(size.Vertical, 0, 0, size.W, size.H, size.Label, mode);
            const TPoint corner = LabelCorner(place, at0);
            const int x = corner.X - at0.Label.Left, y = corner.Y - at0.Label.Top;
            const TMeasureLayout l = MeasureLayout(size.Vertical, x, y, size.W, size.H, size.Label, mode);
            SCOPED_TRACE(std::string(device.Name) + ", " + (size.Vertical ? "VMEASURE " : "HMEASURE ") +
                         std::to_string(size.W) + "x" + std::to_string(size.H) + " label " + std::to_string(size.Label) +
                         ", mode " + std::to_string(mode) + ", " + Name(place) + " (x " + std::to_string(x) + ", y " +
                         std::to_string(y) + "), " + outline.Name + " outline");
            const TPaint paint = [&](TCanvas& canvas) {
              TMeasureGraph m(picture, picture.Values, size.Vertical);
              m.x = std::to_string(x);
              m.y = std::to_string(y);
              m.w = std::to_string(size.W);
              m.h = std::to_string(size.H);
              m.LabelSize = std::to_string(size.Label);
              m.Mode = mode;
              m.LType = outline.LType;
              m.RGBStroke = std::to_string(outline.Stroke);
              m.RGBFill = std::to_string(kFill);
              m.TopCaption = "TI";
              m.BottomCaption = "7";
              if (outline.Open != TSide::None) DrawFrame(canvas, l.Label, outline.Open);
              m.Paint(canvas);
            };
            const TSplit split = device.WithoutFill(paint);
            ASSERT_TRUE(split.Began);
            ASSERT_EQ(split.Seed.X, l.Seed.X);
            ASSERT_EQ(split.Seed.Y, l.Seed.Y);
            const std::vector<bool> filled = SurfaceFill(split.Outline, l.Seed, l.Label);
            const int count = static_cast<int>(std::count(filled.begin(), filled.end(), true));
            EXPECT_GE(count, 20) << "the seed's region is hardly there: the scene shows nothing";
            const TGrid drawn = device.Plain(paint);
            int differing = 0;
            std::ostringstream where;
            for (int py = 0; py < kHeight; ++py)
              for (int px = 0; px < kWidth; ++px) {
                const TColor after = split.After.At(px, py);
                const TColor expected = after != kWiped ? after
                                        : filled[static_cast<std::size_t>(py) * kWidth + px] ? kFill
                                                                                              : split.Outline.At(px, py);
                if (drawn.At(px, py) == expected) continue;
                if (++differing <= 6)
                  where << " (" << px << "," << py << ") drawn " << Hex(drawn.At(px, py)) << ", expected " << Hex(expected);
              }
            EXPECT_EQ(differing, 0) << where.str();
          }
}

}  // namespace
}  // namespace velix::anx
