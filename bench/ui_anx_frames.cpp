// Frames per second of a picture of 300 process elements whose properties follow an input and
// the time, stepped and repainted every step through the Qt canvas into an 800 x 600 image,
// beside a plain QPainter routine drawing the same kinds of shapes at the same places.
// Prints both rates and last "ratio: <picture time / plain time>".
#include "animation/ElementFactory.h"
#include "animation/Picture.h"
#include "animation/PicturePaint.h"
#include "animation/PictureText.h"
#include "platform/ui/QtCanvas.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace velix;
using namespace velix::anx;

// One line per class with %X and %Y for the place; properties use i1 (a sine) and i2 (time).
const std::vector<std::string> kKinds = {
    "LINE\t0\t255\t2\t-1\t0\t0\t\t%X\t%Y\t40\tI2\t1\t1",
    "LINE2\t0\t0\t1\t-1\t0\t0\t\t%X\t%Y\t%X+40\t%Y+10*I1\t1\t1",
    "DYNLINE\t255\t8421504\t6\t-1\t0\t0\t\t%X\t%Y\t%X+40\t%Y\tI1*10\t0\t4\t1",
    "CIRCLE\t0\t65535\t1\t-1\t0\t0\t\t%X+20\t%Y\t10+5*I1\t3",
    "SPRING\t0\t16777215\t1\t-1\t0\t0\t\t%X\t%Y+20\t20\t30+10*I1\t0\t7\t3",
    "HEATING\t200\t5263440\t3\t-1\t0\t0\t\t%X\t%Y+20\t20\t40\tI1*10\t0\t0",
    "VMEASURE\t0\t12648447\t1\t-1\t0\t0\t\t%X\t%Y+30\t25\t45\tTI\t1\t6\t25\t0",
    "HMEASURE\t0\t12648447\t1\t-1\t0\t0\t\t%X\t%Y+20\t45\t20\tPI\t2\t6\t25\t0",
    "ARC\t0\t65280\t1\t-1\t0\t0\t\t%X+20\t%Y+20\t8\t18\t0\t1.5+I1\t2",
    "ANADISP\t5242880\t12648447\t2\t-1\t0\t0\t\t%X\t%Y+30\t50\t35\tI1\t-1\t1\t0.5\tP\tbar\t2\t1\t60\t1",
    "VALVE\t0\t12632256\t1\t-1\t0\t0\t\t%X\t%Y+20\t40\t20\tI1*5+5\t5\t65280\t255\t8\t1",
    "VALVE3\t0\t12632256\t1\t-1\t0\t0\t\t%X\t%Y+30\t36\t30\tI1*5+5\t5\t65280\t255\t0\t1\t1",
    "PUMP\t0\t12632256\t2\t-1\t0\t0\t\t%X\t%Y+35\t35\tI1*10\t0\t65280\t255\t0",
    "MOTOR\t0\t12632256\t2\t-1\t0\t0\t\t%X\t%Y+35\t35\tI1\t65280\t255\t1\t0",
    "BELT\t0\t12632256\t1\t-1\t0\t0\t\t%X+8\t%Y+20\t30\t14\tI1\t1\t0\t0\t3\t0\t1\t1",
    "BELT2\t0\t12632256\t1\t-1\t0\t0\t\t%X\t%Y+30\t40\t25\tI1*10\t0\t0",
    "TANK\t0\t16760445\t2\t-1\t0\t0\t\t%X\t%Y+40\t30\t40\t50+40*I1\t2\t0\t3\t16777215\t1\t1",
    "HYDCYL\t0\t8421376\t1\t-1\t0\t0\t\t%X\t%Y+40\t16\t40\t50+50*I1\t8421504\t0\t0\t9",
    "HPIPE\t0\t16760445\t1\t-1\t0\t0\t\t%X\t%Y+20\t45\t7\tI1\t0\t2\t1\t1\t0\t255",
    "VPIPE\t0\t16760445\t1\t-1\t0\t0\t\t%X\t%Y+40\t7\t40\tI1\t0\t3\t1\t1\t0\t255",
};

std::string Place(std::string line, int x, int y) {
  for (auto [key, value] : {std::pair{"%X", x}, std::pair{"%Y", y}}) {
    for (std::size_t at; (at = line.find(key)) != std::string::npos;) line.replace(at, 2, std::to_string(value));
  }
  return line;
}

// The plain routine: a rectangle, an ellipse and two lines per element at its place.
void PlainFrame(QImage& image, const std::vector<QPoint>& places, double s) {
  QPainter painter(&image);
  painter.fillRect(image.rect(), QColor(224, 224, 224));
  for (const QPoint& q : places) {
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(QColor(125, 190, 255));
    painter.drawRect(q.x(), q.y() + 10, 30, int(20 + 10 * s));
    painter.drawEllipse(q.x() + 10, q.y(), 20, 20);
    painter.drawLine(q.x(), q.y(), q.x() + 40, q.y() + int(10 * s));
    painter.drawLine(q.x(), q.y() + 40, q.x() + 40, q.y() + 40);
  }
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  PictureFormatNumber() = 439;
  TPicture picture;
  picture.Running = true;
  std::vector<QPoint> places;
  for (int k = 0; k < 300; ++k) {
    const int x = 10 + (k % 15) * 52, y = 5 + (k / 15) * 29;
    places.push_back({x, y});
    const std::string full = Place(kKinds[static_cast<std::size_t>(k) % kKinds.size()], x, y);
    const std::size_t tab = full.find('\t');
    auto e = CreateElement(picture, full.substr(0, tab));
    std::string rest = full.substr(tab + 1);
    e->ReadLine(rest);
    picture.Add(std::move(e));
  }
  QImage image(800, 600, QImage::Format_RGB32);
  const int frames = 200;
  auto pictureFrame = [&](int f) {
    picture.Values[1] = std::sin(f * 0.05);
    picture.Values[2] = f * 0.01;
    ui::TQtCanvas canvas(image);
    PaintPicture(picture, canvas, 800, 600);
  };
  // One frame of each before the clock runs: the first label loads the font database (a scan of
  // every installed font where the system's font cache is stale), a cost of the process' start
  // and not of a repaint.
  pictureFrame(0);
  PlainFrame(image, places, 0);
  using Clock = std::chrono::steady_clock;
  const auto t0 = Clock::now();
  for (int f = 0; f < frames; ++f) pictureFrame(f);
  const double pictureSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
  const auto t1 = Clock::now();
  for (int f = 0; f < frames; ++f) PlainFrame(image, places, std::sin(f * 0.05));
  const double plainSeconds = std::chrono::duration<double>(Clock::now() - t1).count();
  std::printf("picture: %.1f frames/s\n", frames / pictureSeconds);
  std::printf("plain:   %.1f frames/s\n", frames / plainSeconds);
  std::printf("ratio: %.2f\n", pictureSeconds / plainSeconds);
  return 0;
}
