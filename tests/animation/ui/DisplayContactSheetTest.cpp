// Every display element kind in one picture window after a short run: shapes, fill colour,
// texts, clock, number, LCD and seven-segment digits, LCD text, bitmaps, a metafile, a video
// frame, a grouped table, grouped message lists and grouped plots. Each element that shows
// itself at run time must have drawn inside its bounds or show its control; with
// VELIX_SCREENSHOT_DIR set the window is saved as display_contact_sheet.png (run under
// xvfb-run with QT_QPA_PLATFORM=xcb to see it as on a desktop).
#include "animation/ElementFactory.h"
#include "animation/Picture.h"
#include "animation/PictureText.h"
#include "animation/elements/display/WallClock.h"
#include "animation/elements/display/ui/DisplayScreens.h"
#include "animation/ui/PictureWindow.h"
#include "platform/BmpFile.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace velix::anx {
namespace {

// Returns the process's one QApplication, creating it only when none exists yet, so each test in
// the binary can call it. The function-local static makes that choice once. argc and argv are
// static because Qt requires them to stay valid for as long as the application object lives.
QApplication& App() {
  static int argc = 1;
  static char name[] = "test_animation_ui";
  static char* argv[] = {name, nullptr};
  static QApplication* app = QApplication::instance() != nullptr
                                 ? static_cast<QApplication*>(QApplication::instance())
                                 : new QApplication(argc, argv);
  return *app;
}

// Builds one tab-separated line per element, with the keyword first and the rest of the fields for
// that element's ReadLine. bitmap is the path of the BMP the test writes, and data is the
// directory holding the metafile and the video. A TABLE, MSGLIST or YTPLOT line with position and
// size 0 0 0 0 directly follows a line of the same kind.
std::vector<std::string> SheetLines(const std::string& bitmap, const std::string& data) {
  const std::string b = "\t-1\t0\t0\t";  // always shown
  return {
      "RECT\t0\t65535" "\t2" + b + "\t20\t70\t80\t50\t0",
      "RRECT\t255\t16777088\t2" + b + "\t110\t70\t80\t50\t3",
      "SHADRECT\t0\t12632256\t1" + b + "\t200\t70\t80\t50\t0",
      "ELLIPSE\t16711680\t8454143\t2" + b + "\t290\t70\t80\t50\t5",
      "PARALL\t0\t65280\t1" + b + "\t390\t65\t60\t30\tPI/6\tPI/2\t0",
      "TRIANG\t255\t16744576\t1" + b + "\t500\t70\t580\t70\t540\t20\t6",
      "POLYLINE\t8388608\t16777215\t3" + b + "\t600\t70\t650\t20\t700\t70\t0",
      "RECT\t0\t16777215\t1" + b + "\t730\t70\t80\t50\t0",
      "FILLCOLOR\t255\t65280\t1" + b + "\t760\t40\tI1+2\t0.5\t0\t1",
      "NUMBER\t0\t16777215\t1" + b + "\t20\t140\t12\tARIAL\t%6.2f bar\tI1*10\t2\t1\t0",
      "LABEL\t16711680\t12632256\t1" + b + "\t200\t140\t12\tARIAL\tKessel äöü\t4\t1",
      "MESSAGE\t0\t16777215\t1" + b + "\t360\t140\tI1\t12\tARIAL\tzu kalt\tok\tzu heiß\t-0.5\t0.5"
      "\t16711680\t32768\t255\t3\t1\t0",
      "TIME\t0\t-1\t1" + b + "\t520\t140\t12\tARIAL\thh:nn:ss",
      "DATE\t0\t-1\t1" + b + "\t640\t140\t12\tARIAL\tdd.mm.yyyy",
      "INFOTEXT\t0\t8454143\t1" + b + "\t780\t140\t10\tARIAL\tInfo\t*.*\tHinweis\t0\t1",
      "LCD\t16776960\t0\t1" + b + "\t20\t220\t6\t2\tI1*10\t2\t1\t1",
      "7SEG\t255\t0\t1" + b + "\t150\t220\t4\t1\tI1*10\t1\t1\t1",
      "LCDTEXT\t65280\t0\t1" + b + "\t260\t220\t%5.1f°C\tI1*20\t2\t1\t1",
      "SOUND\t0\t16777215\t1" + b + "\t600\t220\t*.WAV",
      "BMPSEQGENERATOR\t0\t16777215\t1" + b + "\t640\t220\t0\t*.bmp",
      "BITMAP\t0\t16777215\t0" + b + "\t20\t320\t48\t32\t0\t" + bitmap,
      "BITMAP\t0\t16777215\t1" + b + "\t80\t320\t96\t64\t0\t" + bitmap,
      "BITMAP\t0\t16777215\t0" + b + "\t190\t320\t48\t32\t0\t*.BMP",
      "WMF\t0\t16777215\t1" + b + "\t250\t320\t160\t80\t0\t" + data + "/wmf_shapes.wmf",
      "AVI\t0\t16777215\t1" + b + "\t430\t320\t1\t0\t" + data + "/clip_silent.avi\t101",
      "TABLE\t0\t16777215\t1" + b + "\t20\t490\t250\t150\tI1\t1\tsin\t80\t15\t%8.3f\tCOURIER NEW\t8\t1"
      "\t0.5\t60\t%6.2f",
      "TABLE\t0\t16777215\t1" + b + "\t0\t0\t0\t0\tI1*2\t1\t2 sin\t80\t15\t%8.3f\tCOURIER NEW\t8\t1"
      "\t0\t60\t%6.2f",
      "MSGLIST\t0\t15794175\t1" + b + "\t290\t490\t250\t150\tI1\t5\tCOURIER NEW\t8\t1\tsteigt %4.2f"
      "\t0.5\t0\t32768\t0\t0\t",
      "MSGLIST\t0\t16777215\t1" + b + "\t0\t0\t0\t0\tI1\t5\tCOURIER NEW\t8\t1\tfällt %4.2f\t-0.5\t1\t255"
      "\t0\t0\t",
      "YTPLOT\t255\t16777215\t1" + b + "\t20\t650\t420\t140\tI1\t2\t1\t1\t1\t0\t0\t10\t0\t1\t1\tt in s"
      "\ty\t1\t0\t0",
      "YTPLOT\t16711680\t16777215\t1" + b + "\t0\t0\t0\t0\tI1*I1\t2\t1\t1\t1\t0\t0\t10\t0\t1\t1\tt\ty"
      "\t1\t0\t0",
      "XYPLOT\t32768\t16777215\t1" + b + "\t560\t650\t200\t140\tI1\tSIN(2*I54)\t-1\t1\t1\t0\t1\t0\t1\t1"
      "\tx\ty\t1\t0",
  };
}

// True when some pixel inside r differs from the background.
bool DrewInside(const QImage& image, const TRect& r, QRgb background) {
  // Clamps r to the image, so only the part of the bounds that lies on the picture is scanned.
  // Bounds that lie wholly off the image, or whose Bottom is not below Top, scan nothing and give
  // false.
  for (int y = std::max(0, r.Top); y < std::min(image.height(), r.Bottom); ++y)
    for (int x = std::max(0, r.Left); x < std::min(image.width(), r.Right); ++x)
      if (image.pixel(x, y) != background) return true;
  return false;
}

TEST(DisplayContactSheet, EveryKindShowsAfterAShortRun) {
  App();
  InstallDisplayScreens();
  // A fixed wall clock makes TIME and DATE draw the same text on every run. It is cleared again
  // once the run has been painted.
  SetWallClock([] { return rtl::TDateTime(46000.0L + 14.5L / 24.0L); });
  namespace fs = std::filesystem;
  // A directory named after the process id, so that runs in parallel do not share the bitmap file.
  const fs::path dir = fs::temp_directory_path() / ("anx_sheet_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The disc has radius 10 around (16,16), covering every pixel whose squared distance is below
  // 100. The bar covers x 33..41 and y 5..31, and its blue rises from 170 at y = 5 to 222 at y =
  // 31.
  TBitmap picture(48, 32, clWhite);  // a red disc and a blue bar on white
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 48; ++x) {
      if ((x - 16) * (x - 16) + (y - 16) * (y - 16) < 100) picture.SetPixel(x, y, clRed);
      if (x > 32 && x < 42 && y > 4) picture.SetPixel(x, y, RGB(0, 0, 160 + y * 2));
    }
  const std::string bitmap = (dir / "bild.bmp").string();
  // The BITMAP lines name this file, so it must exist before they are read.
  ASSERT_TRUE(WriteBmp(bitmap, picture));

  // The lines are read under format number 439, and the caller's number is restored once reading
  // is done.
  const int saved = PictureFormatNumber();
  PictureFormatNumber() = 439;
  TPicture p;
  TPictureWindow w(p);
  std::set<std::string> kinds;
  for (const std::string& line : SheetLines(bitmap, std::string(VELIX_TEST_DATA) + "/animation")) {
    // The keyword is the text before the first tab. A copy of the rest is handed to ReadLine
    // because ReadLine takes a non-const string.
    const std::size_t tab = line.find('\t');
    auto e = CreateElement(p, line.substr(0, tab));
    ASSERT_NE(e, nullptr) << line;
    // Each keyword must yield a real element, not a placeholder.
    EXPECT_EQ(dynamic_cast<TPlaceholderGraph*>(e.get()), nullptr) << line;
    std::string rest = line.substr(tab + 1);
    e->ReadLine(rest);
    kinds.insert(e->Keyword);
    p.Add(std::move(e));
  }
  PictureFormatNumber() = saved;
  // The 32 lines repeat RECT, BITMAP, TABLE, MSGLIST and YTPLOT, which leaves 26 distinct
  // keywords.
  EXPECT_EQ(kinds.size(), 26u);
  w.resize(820, 660);
  w.show();
  p.UpdateOutputs();

  long double in[1] = {0};
  long double out[1] = {12};
  p.Settings.InCount = 1;
  p.Settings.OutCount = 1;
  p.StartRun(0.1L, in, out);
  // Sixty steps give t = 0.1 to 6.0. The input sin(t) therefore rises above 0.5 and falls below
  // -0.5, so plots, tables and message lists all have a history to show.
  for (int k = 1; k <= 60; ++k) {
    const long double t = 0.1L * k;
    in[0] = std::sin(t);
    out[0] = 12;
    p.StepRun(t, in, out);
    p.Values[kFirstOutput] = 12;  // the video shows frame 12
  }
  p.EndRun();
  // The repaint is followed by processing events so that the window has painted before it is
  // grabbed.
  w.Repaint();
  QApplication::processEvents();
  // Restores the real clock for any test that follows.
  SetWallClock(nullptr);

  // Converting to RGB32 lets the pixels compare exactly with the opaque white background.
  const QImage shot = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QRgb background = qRgb(255, 255, 255);
  for (auto& e : p.Elements) {
    if (e->Keyword == "SOUND" || e->Keyword == "BMPSEQGENERATOR") continue;  // nothing at run time
    const TRect r = e->GetBounds();
    // Group members report bounds -1, -1, 0, so there is no place of their own on the picture to
    // check.
    if (r.Left == -1 && r.Top == -1 && r.Right == 0) continue;  // group members
    EXPECT_TRUE(DrewInside(shot, r, background)) << e->Keyword << " at " << r.Left << "," << r.Top;
  }
  int visibleControls = 0;
  // Visible() counts as 0 or 1, so the sum is the number of shown child controls.
  for (TChildControl* c : p.ChildControls.Controls()) visibleControls += c->Visible();
  EXPECT_EQ(visibleControls, 3);  // the table, the message list and the video; members hidden
  if (const char* shots = std::getenv("VELIX_SCREENSHOT_DIR"))
    shot.save(QString::fromLocal8Bit(shots) + "/display_contact_sheet.png");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace velix::anx
