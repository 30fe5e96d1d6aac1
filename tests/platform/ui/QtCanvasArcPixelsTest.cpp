// The Qt canvas' thin arcs, chords and pies against the pixels the angles give them: on images it
// writes into straight (32-bit), on one it draws into through the painter (24-bit), and under a
// clip of two rectangles, where it must draw through the painter too.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <sstream>
#include <string>
#include <vector>

#include "platform/RasterGeometry.h"
#include "platform/ui/QtCanvas.h"
#include "tests/platform/ArcShapeCases.h"
#include "tests/platform/ui/QtTestApp.h"

namespace velix::ui {
namespace {

using test::kDeviceH;
using test::kDeviceW;
using test::TArcCase;

// The window the canvas passes for a device without transform: the device and two pixels more.
const TRect kWindow{-2, -2, kDeviceW + 2, kDeviceH + 2};

struct Tools {
  bool pen, brush;
};

void Draw(TCanvas& canvas, int kind, const TArcCase& c, const Tools& t) {
  canvas.Pen.Color = clRed;
  canvas.Pen.Style = t.pen ? psSolid : psClear;
  canvas.Brush.Color = clBlue;
  canvas.Brush.Style = t.brush ? bsSolid : bsClear;
  if (kind == 0) canvas.Arc(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4);
  if (kind == 1) canvas.Chord(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4);
  if (kind == 2) canvas.Pie(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4);
}

// The inside in the brush colour, the outline in the pen colour over it, where clip allows.
QImage Expected(int kind, const TArcCase& c, const Tools& t, const QRegion& clip) {
  QImage image(kDeviceW, kDeviceH, QImage::Format_RGB32);
  image.fill(Qt::white);
  auto paint = [&](const std::vector<TPoint>& pixels, QRgb colour) {
    for (const TPoint& p : pixels)
      if (clip.contains(QPoint(p.X, p.Y))) image.setPixel(p.X, p.Y, colour);
  };
  if (kind == 0) {
    if (t.pen) paint(raster::ArcPixelsByAngles(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4, kWindow), qRgb(255, 0, 0));
    return image;
  }
  const raster::ShapePixels shape =
      raster::ArcShapePixelsByAngles(kind, c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4, kWindow, kWindow);
  if (t.brush) paint(shape.Interior, qRgb(0, 0, 255));
  if (t.pen) paint(shape.Outline, qRgb(255, 0, 0));
  return image;
}

enum class Device { Rgb32, Premultiplied, Rgb888, ClippedRgb32 };

QImage Drawn(Device device, int kind, const TArcCase& c, const Tools& t, const QRegion& clip) {
  const QImage::Format format = device == Device::Premultiplied ? QImage::Format_ARGB32_Premultiplied
                                : device == Device::Rgb888      ? QImage::Format_RGB888
                                                                : QImage::Format_RGB32;
  QImage image(kDeviceW, kDeviceH, format);
  image.fill(Qt::white);
  if (device == Device::ClippedRgb32) {
    QPainter painter(&image);
    painter.setClipRegion(clip);
    TQtCanvas canvas(painter);
    Draw(canvas, kind, c, t);
  } else {
    TQtCanvas canvas(image);
    Draw(canvas, kind, c, t);
  }
  return image.convertToFormat(QImage::Format_RGB32);
}

std::string Describe(Device device, int kind, const TArcCase& c, const Tools& t) {
  std::ostringstream out;
  out << (device == Device::Rgb32 ? "rgb32 " : device == Device::Premultiplied ? "premultiplied " : device == Device::Rgb888 ? "rgb888 " : "clipped ")
      << (kind == 0 ? "arc" : kind == 1 ? "chord" : "pie") << " box (" << c.x1 << ", " << c.y1 << ", " << c.x2 << ", "
      << c.y2 << ") radials (" << c.x3 << ", " << c.y3 << ") (" << c.x4 << ", " << c.y4 << ")"
      << (t.pen ? " pen" : "") << (t.brush ? " brush" : "");
  return out.str();
}

std::vector<std::string> Mismatches(const std::vector<TArcCase>& cases, std::size_t every) {
  test::TestApp();
  const QRegion whole(0, 0, kDeviceW, kDeviceH);
  const QRegion twoParts = QRegion(0, 0, 24, kDeviceH) + QRegion(30, 10, kDeviceW - 30, 20);
  std::vector<std::string> misses;
  for (std::size_t i = 0; i < cases.size(); i += every) {
    const TArcCase& c = cases[i];
    for (Device device : {Device::Rgb32, Device::Premultiplied, Device::Rgb888, Device::ClippedRgb32}) {
      const QRegion& clip = device == Device::ClippedRgb32 ? twoParts : whole;
      for (int kind : {0, 1, 2}) {
        for (const Tools& t : {Tools{true, true}, Tools{true, false}, Tools{false, true}}) {
          if (kind == 0 && !t.brush) continue;  // an arc has no brush: one drawing is enough
          if (Drawn(device, kind, c, t, clip) != Expected(kind, c, t, clip)) misses.push_back(Describe(device, kind, c, t));
        }
      }
    }
  }
  return misses;
}

std::string FirstOf(const std::vector<std::string>& misses) {
  std::string out;
  for (std::size_t i = 0; i < misses.size() && i < 8; ++i) out += misses[i] + "\n";
  return out;
}

TEST(QtCanvasArcPixels, TakeThePixelsOfTheAnglesOnEveryDevice) {
  // Every fourth geometry of the table: each box with radials along its axes, through its
  // corners and centre, equal and opposite ones.
  const std::vector<std::string> misses = Mismatches(test::ArcCases(), 4);
  EXPECT_TRUE(misses.empty()) << misses.size() << " drawings differ, among them:\n" << FirstOf(misses);
}

TEST(QtCanvasArcPixels, TakeThePixelsOfTheAnglesForRandomArcs) {
  constexpr uint32_t kSeed = 1302;
  std::printf("qt arc pixels: seed %u\n", kSeed);
  const std::vector<std::string> misses = Mismatches(test::RandomArcCases(kSeed, 120), 1);
  EXPECT_TRUE(misses.empty()) << "seed " << kSeed << ": " << misses.size() << " drawings differ, among them:\n"
                              << FirstOf(misses);
}

TEST(QtCanvasArcPixels, ReadsPixelsAsGetPixelDoes) {
  // The rows read at once, across the device's edges, on an image read straight and one read
  // through QImage::pixel.
  test::TestApp();
  for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_RGB888}) {
    QImage image(9, 7, format);
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 9; ++x) image.setPixel(x, y, qRgb(x * 20, y * 30, 7));
    TQtCanvas canvas(image);
    const TRect r{-2, -1, 11, 9};
    std::vector<TColor> read(static_cast<std::size_t>(r.Width() * r.Height()), clFuchsia);
    canvas.GetPixels(r, read);
    std::size_t i = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x, ++i)
        ASSERT_EQ(read[i], canvas.GetPixel(x, y)) << "format " << format << " at (" << x << ", " << y << ")";
    EXPECT_EQ(read[static_cast<std::size_t>(1 * r.Width() + 3)], RGB(20, 0, 7));  // (1, 0)
  }
}

}  // namespace
}  // namespace velix::ui
