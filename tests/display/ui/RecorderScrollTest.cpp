// The recorder's window during a run: each stored sample moves the white interior of its image
// right and draws only the strip it uncovered, so the traces must still lie where the samples'
// ages and values put them, with no stale pieces; a printout between steps changes nothing.
#include <gtest/gtest.h>

#include <QPrinterInfo>
#include <QToolButton>
#include <cmath>

#include "blocks/display/ui/DisplayViews.h"
#include "blocks/display/ui/PlotBlockWindows.h"
#include "platform/ui/QtCanvas.h"
#include "tests/display/DisplayFixture.h"
#include "tests/display/ui/PrintFolder.h"
#include "tests/platform/ui/QtTestApp.h"

namespace velix::display::test {
namespace {

constexpr QRgb kMaroon = qRgb(128, 0, 0);
constexpr long double kStep = 0.01L;

long double Ramp(long double t) { return -4 + 0.8L * t; }

struct TRecorderRun {
  TDisplayForm F;
  TSignal* Source;
  TRecorder* Rec;
  ui::TPlotWindow* Win;
  ui::TPlotImageBox* Box;
  TRecorderRun() {
    ui::InstallDisplayViews(F.Env);
    Source = Add(F.Form, new TSignal(&F.Form, Ramp));
    Rec = Add(F.Form, new TRecorder(&F.Form));
    Wire(F.Form, Source, 1, Rec, 1);
    F.Form.StepSize = kStep;
    Rec->TimePerDiv = 1;  // every step stored, ten seconds across
    Win = dynamic_cast<ui::TPlotWindow*>(Rec->View());
    Box = Win->Boxes.at(0);
    Win->resize(700, 420);
    Box->resize(600, 300);
    Rec->Window.Minimized = false;
    Source->Outputs[1] = Ramp(0);
    Rec->InitSimulation();
    Box->Rebuild();  // the picture the steps move
  }
  void Steps(int from, int to) {
    for (int i = from; i <= to; ++i) {
      Source->Outputs[1] = Ramp(i * kStep);
      Rec->Simulate(i * kStep, kStep);
    }
  }
  bool Maroon(int x, int y) const { return (Box->Image().pixel(x, y) | 0xFF000000u) == kMaroon; }
};

TEST(RecorderScroll, StepsMoveTheTracesToWhereTheSamplesLie) {
  velix::test::TestApp();
  TRecorderRun r;
  const QImage first = r.Box->Image();
  constexpr int kSteps = 600;
  r.Steps(1, kSteps);
  const QImage& img = r.Box->Image();
  ASSERT_NE(img, first) << "the steps changed nothing in the picture";
  // The interior as the painter lays it out for this size.
  TRecorderPainter painter;
  {
    QImage fresh(img.size(), QImage::Format_RGB32);
    velix::ui::TQtCanvas canvas(fresh);
    painter.Draw(*r.Rec, canvas, {0, 0, img.width(), img.height()}, false);
  }
  const TRect p = painter.PlotRect;
  const double pps = (p.Right - p.Left) / 10.0;  // ten seconds across the interior
  // Level +5 lies on the interior's top row, -5 two rows above its bottom (the frame's lower
  // border is two pixels deeper than the others).
  auto rowOf = [&](long double v) { return p.Top + (5 - static_cast<double>(v)) / 10 * (p.Bottom - 2 - p.Top); };
  const long double now = kSteps * kStep;
  // Every sample's pixel, within one pixel either way.
  for (int i = 0; i <= kSteps; i += 7) {
    const long double age = i * kStep;
    const int x = static_cast<int>(std::lround(p.Left + static_cast<double>(age) * pps));
    const int y = static_cast<int>(std::lround(rowOf(Ramp(now - age))));
    bool found = false;
    for (int dx = -1; dx <= 1 && !found; ++dx)
      for (int dy = -1; dy <= 1 && !found; ++dy) found = r.Maroon(x + dx, y + dy);
    EXPECT_TRUE(found) << "sample " << i << " at (" << x << ", " << y << ")";
  }
  // And nothing left over where no sample lies: each trace pixel near the ramp's line.
  int stray = 0;
  for (int x = p.Left; x < p.Right; ++x)
    for (int y = p.Top; y < p.Bottom; ++y) {
      if (!r.Maroon(x, y)) continue;
      const double age = (x - p.Left) / pps;
      const bool onLine = age <= static_cast<double>(now) + 2 / pps &&
                          std::abs(y - rowOf(Ramp(now - age))) <= 2 + 0.8 * (p.Bottom - p.Top) / 10 / pps;
      stray += !onLine;
    }
  EXPECT_EQ(stray, 0);
}

// A square wave: every jump keeps its whole vertical line, though each step redraws only a
// column or two; for samples more and less than a pixel apart.
TEST(RecorderScroll, JumpsKeepTheirWholeVerticalLine) {
  velix::test::TestApp();
  for (const long double timePerDiv : {0.5L, 0.6L, 0.8L, 1.3L}) {  // 1.08 .. 0.42 pixels per sample
    TRecorderRun r;
    auto level = [](int i) { return (i / 50) % 2 ? 2.0L : -2.0L; };
    r.Rec->TimePerDiv = timePerDiv;
    r.Rec->InitSimulation();
    r.Box->Rebuild();
    constexpr int kSteps = 420;
    for (int i = 1; i <= kSteps; ++i) {
      r.Source->Outputs[1] = level(i);
      r.Rec->Simulate(i * kStep, kStep);
    }
    TRecorderPainter painter;
    {
      QImage fresh(r.Box->Image().size(), QImage::Format_RGB32);
      velix::ui::TQtCanvas canvas(fresh);
      painter.Draw(*r.Rec, canvas, {0, 0, fresh.width(), fresh.height()}, false);
    }
    const TRect p = painter.PlotRect;
    const double pps = (p.Right - p.Left) / static_cast<double>(10 * timePerDiv);
    auto rowOf = [&](long double v) { return p.Top + (5 - static_cast<double>(v)) / 10 * (p.Bottom - 2 - p.Top); };
    const int hi = static_cast<int>(std::lround(rowOf(2))), lo = static_cast<int>(std::lround(rowOf(-2)));
    for (int i = 50; i < kSteps; i += 50) {
      const int x = static_cast<int>(std::lround(p.Left + (kSteps - i) * static_cast<double>(kStep) * pps));
      int missing = 0;
      for (int y = hi + 2; y <= lo - 2; ++y) missing += !(r.Maroon(x - 1, y) || r.Maroon(x, y) || r.Maroon(x + 1, y));
      EXPECT_EQ(missing, 0) << "time base " << static_cast<double>(timePerDiv) << ", jump at sample " << i << ", column " << x;
    }
  }
}

TEST(RecorderScroll, PrintingDuringARunLeavesTheScrollingAsWithoutIt) {
  velix::test::TestApp();
  if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "a printer is installed: the page would go there";
  TRecorderRun plain, printed;
  plain.Steps(1, 500);
  printed.Steps(1, 250);
  TScriptedUiServices boxes;  // the printout goes to a file there, which a box names
  PrintIn(printed.F.Dir, boxes, [&] { printed.Win->Tools().FindByTag(1004)->click(); });
  EXPECT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(printed.F.Dir / "plot1.pdf"));
  printed.Steps(251, 500);
  EXPECT_EQ(plain.Box->Image(), printed.Box->Image());
}

TEST(RecorderScroll, MinimisedWindowRecordsAndRestoringShowsTheHistory) {
  velix::test::TestApp();
  TRecorderRun r;
  r.Steps(1, 100);
  r.Rec->Window.Minimized = true;
  const QImage before = r.Box->Image();
  r.Steps(101, 300);
  EXPECT_EQ(r.Box->Image(), before);  // nothing drawn while minimised
  EXPECT_EQ(r.Rec->SampleCount(), 301);
  r.Win->showMinimized();
  r.Win->showNormal();
  EXPECT_TRUE(r.Box->Dirty());  // the next paint draws the whole recent history
}

}  // namespace
}  // namespace velix::display::test
