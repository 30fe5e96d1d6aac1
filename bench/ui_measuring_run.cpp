// A 32,000-step run of constant -> PT1 -> time plot with the plot window shown (offscreen) and
// Qt's events processed after every step, as the interactive run does: once with measuring
// off, once with measuring on (cursors drawn, the measuring dialog refreshed by every recorded
// step). Off and on alternate over four rounds (each the better of two runs); prints the median
// times in ms and, last, "ratio: <on / off>".
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "blocks/display/SinkEnvironment.h"
#include "blocks/display/TimePlot.h"
#include "blocks/display/ui/DisplayViews.h"
#include "blocks/display/ui/TimePlotWindow.h"
#include "blocks/sources_dynamic/ConstTimeClock.h"
#include "blocks/sources_dynamic/Lag.h"
#include "model/Connection.h"
#include "platform/Clock.h"
#include "platform/UiServices.h"
#include "shell/MainForm.h"
#include "shell/SimulationRun.h"

using namespace velix;
using namespace velix::display;

namespace {

class TEventEnvironment : public shell::TRunEnvironment {
 public:
  void ProcessMessages() override { QCoreApplication::processEvents(); }
};

void Wire(TMainForm& form, model::TBlock* src, model::TBlock* dst) {
  auto* c = new model::TConnection(&form, src, 1, RGB(0, 0, 255));
  c->DestBlock = dst;
  c->DestInput = 1;
  dst->Inputs[1] = {src, 1};
  form.ConnList.Add(c);
}

double RunMs(bool measuring) {
  TMainForm form;
  TSinkEnvironment env;
  SetSinkEnvironment(&form, &env);
  display::ui::InstallDisplayViews(env);
  auto* src = new blocks::TConst(&form, 0, 0, false, -1);
  auto* lag = new blocks::TPT1(&form);
  auto* plot = new TZeitverlauf(&form);
  for (model::TBlock* b : std::initializer_list<model::TBlock*>{src, lag, plot}) form.BlockList.Add(b);
  src->C = 1;
  lag->T = 2;
  Wire(form, src, lag);
  Wire(form, lag, plot);
  form.StepSize = 0.001L;
  form.EndTime = 32;
  form.IntegrationMethod = 2;
  plot->PlaceOnDiagram(false);
  plot->ShowDisplayWindow();
  auto* window = dynamic_cast<display::ui::TZeitverlaufWindow*>(plot->View());
  window->showNormal();
  window->resize(600, 400);
  QCoreApplication::processEvents();
  if (measuring) window->ToggleMeasuring();
  std::vector<double> t;
  for (int r = 0; r < 2; ++r) {
    TScriptedUiServices ui;
    TFakeClock clock;
    TEventEnvironment loop;
    shell::TSimulationRun run(form, ui, clock, loop);
    const auto a = std::chrono::steady_clock::now();
    run.RunToEnd();
    t.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count());
  }
  if (measuring) window->ToggleMeasuring();
  SetSinkEnvironment(&form, nullptr);
  std::sort(t.begin(), t.end());
  return t[0];
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Alternating, and in turn which comes first, so that a busy machine and a warm heap weigh on
  // both alike; the median of four rounds.
  std::vector<double> offs, ons;
  for (int r = 0; r < 4; ++r) {
    if (r % 2 == 0) offs.push_back(RunMs(false));
    ons.push_back(RunMs(true));
    if (r % 2 == 1) offs.push_back(RunMs(false));
  }
  std::sort(offs.begin(), offs.end());
  std::sort(ons.begin(), ons.end());
  const double off = (offs[1] + offs[2]) / 2, on = (ons[1] + ons[2]) / 2;
  std::printf("32,000 steps, measuring off: %9.1f ms\n", off);
  std::printf("32,000 steps, measuring on:  %9.1f ms\n", on);
  std::printf("ratio: %.2f\n", on / off);
  return 0;
}
