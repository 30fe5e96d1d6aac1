// The plot elements in the picture window: a run rendered into the window's buffer through the
// Qt canvas with curves where the plot area puts them, and a group printed to a PDF file whose
// text pdftotext reads back. With VELIX_SCREENSHOT_DIR set the window is saved as
// plot_window.png (run under xvfb-run with QT_QPA_PLATFORM=xcb to see it as on a desktop).
#include "animation/ElementFactory.h"
#include "animation/Picture.h"
#include "animation/PictureText.h"
#include "animation/elements/display/DisplayElements.h"
#include "animation/ui/PictureWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>

#include <array>
#include <cmath>
#include <cstdlib>

namespace velix::anx {
namespace {

QApplication& App() {
  static int argc = 1;
  static char name[] = "test_animation_ui";
  static char* argv[] = {name, nullptr};
  static QApplication* app = QApplication::instance() != nullptr
                                 ? static_cast<QApplication*>(QApplication::instance())
                                 : new QApplication(argc, argv);
  return *app;
}

// A y(t) group (sine in red, cosine in blue) with fixed axes 0..4 and -1..1 at the left, an
// XY plot of the two (a circle) with a grid at the right.
const char* const kLines[] = {
    "YTPLOT\t255\t16777215\t2\t-1\t0\t0\tsinus\t10\t230\t300\t210\t1\t1\t1\t0\t0\t0\t0\t4\t-1\t1"
    "\t1\tZeit\tDrehzahl\t1\t0\t0",
    "YTPLOT\t16711680\t16777215\t1\t-1\t0\t0\tcosinus\t500\t500\t10\t10\t2\t1\t1\t0\t0\t0\t0\t4"
    "\t-1\t1\t1\tt\ty\t0\t0\t0",
    "XYPLOT\t32768\t16777215\t2\t-1\t0\t0\tkreis\t330\t230\t230\t210\t1\t2\t-1\t1\t0\t-1.2\t1.2"
    "\t-1.2\t1.2\t1\tsin\tcos\t1\t0.0",
};

struct TPlotPicture {
  TPicture P;
  TPlotPicture() {
    const int saved = PictureFormatNumber();
    PictureFormatNumber() = 439;
    P.Settings.InCount = 2;
    for (std::string line : kLines) {
      const std::string keyword = NextTabField(line);
      auto e = CreateElement(P, keyword);
      e->ReadLine(line);
      P.Add(std::move(e));
    }
    PictureFormatNumber() = saved;
  }
  void Run(int steps) {
    std::array<long double, kMaxPorts> in{}, out{};
    for (int k = 0; k <= steps; ++k) {
      const long double t = k * 0.01L;
      in[0] = std::sin(2 * M_PI * 0.5 * static_cast<double>(t));
      in[1] = std::cos(2 * M_PI * 0.5 * static_cast<double>(t));
      if (k == 0)
        P.StartRun(0.01L, in.data(), out.data());
      else
        P.StepRun(t, in.data(), out.data());
    }
    P.EndRun();
  }
};

// Whether a pixel of that colour lies within 1 pixel of (x, y).
bool HasColourNear(const QImage& image, int x, int y, QRgb colour) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if ((image.pixel(x + dx, y + dy) & 0xFFFFFF) == (colour & 0xFFFFFF)) return true;
  return false;
}

TEST(PlotWindow, RunDrawsTheCurvesIntoTheBuffer) {
  App();
  TPlotPicture scene;
  TPictureWindow w(scene.P);
  w.setGeometry(40, 60, 580, 260);
  w.show();
  scene.Run(400);
  w.Repaint();
  const QImage& image = w.Buffer();
  // y(t): plot area from x 10 + 45 = 55, 240 wide, bottom 230 - 42 = 188, 168 high.
  for (double t : {0.25, 1.0, 1.6, 3.3}) {
    const int x = static_cast<int>(std::lround(55 + t / 4 * 240));
    const int ySin = static_cast<int>(std::lround(188 - (std::sin(M_PI * t) + 1) / 2 * 168));
    const int yCos = static_cast<int>(std::lround(188 - (std::cos(M_PI * t) + 1) / 2 * 168));
    EXPECT_TRUE(HasColourNear(image, x, ySin, qRgb(255, 0, 0))) << t;
    EXPECT_TRUE(HasColourNear(image, x, yCos, qRgb(0, 0, 255))) << t;
  }
  // XY: the circle of radius 1 in axes -1.2..1.2; plot area from x 330 + 34.5, 184 wide.
  for (double t : {0.25, 1.0, 1.6}) {
    const double u = (std::sin(M_PI * t) + 1.2) / 2.4, v = (std::cos(M_PI * t) + 1.2) / 2.4;
    const int x = static_cast<int>(std::lround(364.5 + u * 184));
    const int y = static_cast<int>(std::lround(188 - v * 168));
    EXPECT_TRUE(HasColourNear(image, x, y, qRgb(0, 128, 0))) << t;
  }
  if (const char* dir = std::getenv("VELIX_SCREENSHOT_DIR")) {
    QApplication::processEvents();
    w.grab().save(QString::fromLocal8Bit(dir) + "/plot_window.png");
    if (QScreen* screen = QGuiApplication::primaryScreen())
      screen->grabWindow(0).save(QString::fromLocal8Bit(dir) + "/plot_screen.png");
  }
}

TEST(PlotWindow, PrintedGroupGoesToAPdfWithItsTitles) {
  App();
  QProcess probe;
  probe.start(QStringLiteral("pdftotext"), {QStringLiteral("-v")});
  if (!probe.waitForFinished(20000)) GTEST_SKIP() << "pdftotext is not installed";
  TPlotPicture scene;
  TPictureWindow w(scene.P);
  scene.Run(200);
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("plot.pdf"));
  w.PicturePrinter().SetPdfOutput(pdf);
  dynamic_cast<TYTPlotGraph&>(*scene.P.Elements[0]).Print(nullptr);
  dynamic_cast<TXYPlotGraph&>(*scene.P.Elements[2]).Print(nullptr);  // a second document
  QProcess text;
  text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  ASSERT_TRUE(text.waitForFinished(20000));
  const QString words = QString::fromUtf8(text.readAllStandardOutput());
  // The second print replaced the file: the XY plot's titles, not the y(t) plot's.
  EXPECT_TRUE(words.contains(QStringLiteral("sin"))) << words.toStdString();
  EXPECT_TRUE(words.contains(QStringLiteral("cos"))) << words.toStdString();
  EXPECT_FALSE(words.contains(QStringLiteral("Drehzahl"))) << words.toStdString();
  w.PicturePrinter().SetPdfOutput(dir.filePath(QStringLiteral("yt.pdf")));
  dynamic_cast<TYTPlotGraph&>(*scene.P.Elements[0]).Print(nullptr);
  text.start(QStringLiteral("pdftotext"), {dir.filePath(QStringLiteral("yt.pdf")), QStringLiteral("-")});
  ASSERT_TRUE(text.waitForFinished(20000));
  const QString yt = QString::fromUtf8(text.readAllStandardOutput());
  EXPECT_TRUE(yt.contains(QStringLiteral("Zeit"))) << yt.toStdString();
  EXPECT_TRUE(yt.contains(QStringLiteral("Drehzahl"))) << yt.toStdString();
}

}  // namespace
}  // namespace velix::anx
