// The oscilloscope's and the x-y plot's windows during a run: each stored sample draws only the
// newest segment onto the picture, which must equal a whole repaint of the data (across the
// oscilloscope's sweeps; with the x-y plot's scales of the last picture).
#include <gtest/gtest.h>

#include <cmath>

#include "blocks/display/ui/DisplayViews.h"
#include "blocks/display/ui/PlotBlockWindows.h"
#include "platform/ui/QtCanvas.h"
#include "tests/display/DisplayFixture.h"
#include "tests/platform/ui/QtTestApp.h"

namespace velix::display::test {
namespace {

TEST(ScopeSegments, StepsDrawWhatAWholeRepaintDraws) {
  velix::test::TestApp();
  TDisplayForm f;
  ui::InstallDisplayViews(f.Env);
  auto* a = Add(f.Form, new TSignal(&f.Form, [](long double) { return 0; }));
  auto* b = Add(f.Form, new TSignal(&f.Form, [](long double) { return 0; }));
  auto* scope = Add(f.Form, new TScope(&f.Form));
  Wire(f.Form, a, 1, scope, 1);
  Wire(f.Form, b, 1, scope, 2);
  constexpr long double h = 0.01L;
  f.Form.StepSize = h;
  scope->TimePerDiv = 0.5L;  // a sweep of 3 s: the run below wraps twice
  scope->Colored = 1;
  auto* w = dynamic_cast<ui::TPlotWindow*>(scope->View());
  ui::TPlotImageBox* box = w->Boxes.at(0);
  box->resize(400, 300);
  scope->Window.Minimized = false;
  scope->InitSimulation();
  box->Rebuild();
  auto whole = [&] {
    QImage img(box->Image().size(), QImage::Format_RGB32);
    velix::ui::TQtCanvas canvas(img);
    DrawScope(*scope, canvas, {0, 0, img.width(), img.height()}, false);
    return img;
  };
  const QImage empty = box->Image();
  for (int i = 1; i <= 750; ++i) {
    a->Outputs[1] = 2 * std::sin(i * 0.05);
    b->Outputs[1] = (i / 40) % 2 ? 1.0 : -1.0;
    scope->Simulate(i * h, h);
    if (i == 120 || i == 700) {  // within the first sweep, and after two new sweeps began
      EXPECT_NE(box->Image(), empty) << "step " << i << ": the segments were not drawn";
      EXPECT_EQ(box->Image(), whole()) << "step " << i;
    }
  }
}

TEST(XYSegments, StepsDrawWhatAWholeRepaintDraws) {
  velix::test::TestApp();
  TDisplayForm f;
  ui::InstallDisplayViews(f.Env);
  auto* a = Add(f.Form, new TSignal(&f.Form, [](long double) { return 0; }));
  auto* b = Add(f.Form, new TSignal(&f.Form, [](long double) { return 0; }));
  auto* xy = Add(f.Form, new TXYPlot(&f.Form));
  Wire(f.Form, a, 1, xy, 1);
  Wire(f.Form, b, 1, xy, 2);
  constexpr long double h = 0.01L;
  blocks::test::SetRun(f.Form, h, 600, 0);
  auto* w = dynamic_cast<ui::TPlotWindow*>(xy->View());
  ui::TPlotImageBox* box = w->Boxes.at(0);
  box->resize(400, 300);
  for (const uint8_t manual : {uint8_t{1}, uint8_t{0}}) {
    xy->ManualScale = manual;
    xy->XMin = -1.5, xy->XMax = 1.5, xy->YMin = -1, xy->YMax = 1;
    a->Outputs[1] = 0, b->Outputs[1] = 0;
    xy->InitSimulation();
    box->Rebuild();
    const QImage start = box->Image();
    for (int i = 1; i <= 400; ++i) {
      a->Outputs[1] = 1.2 * std::sin(i * 0.03);  // leaves an automatic range: clipped
      b->Outputs[1] = 0.8 * std::cos(i * 0.05);
      xy->Simulate(i * h, h);
    }
    EXPECT_NE(box->Image(), start) << "manual " << int(manual) << ": the segments were not drawn";
    QImage img(box->Image().size(), QImage::Format_RGB32);
    img.fill(Qt::white);  // the box's background
    {
      velix::ui::TQtCanvas canvas(img);
      DrawTrajectory(*xy, canvas, {0, 0, img.width(), img.height()}, TPlotTarget::Screen, false);
    }
    EXPECT_EQ(box->Image(), img) << "manual " << int(manual);
  }
}

}  // namespace
}  // namespace velix::display::test
