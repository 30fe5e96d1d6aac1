// What the hidden diagram canvas costs, each time against a peer in the same run:
//   open   the 10,000-block system with the canvas (a scroll box never shown) vs. without;
//   paint  a 1000 x 800 viewport of it vs. a system holding only that viewport's blocks;
//   run    the 1000-PT1 chain with ShowValueInTitle on, with the canvas vs. without.
// Each figure is the best of five rounds (seven for the runs, with and without alternating).
// The last line gives the three ratios.
//
// Figures on the shared 8-core build machine (load about 20), best runs of several:
//   open 10000 blocks   without canvas 51-65 ms, with hidden canvas 52-64 ms   ratio 0.9-1.16
//   paint 1000 x 800    10000-block system 8.1-9.3 ms, its 121 blocks alone 4.2-4.5 ms   ratio 1.8-2.1
//   run 1000-PT1 chain  2000 steps: 93-118 ms either way   ratio 0.9-1.15 (1.05-1.06 alternating)
// The paint of the large system still walks all 10,000 blocks and 9,999 wires to find the few
// on show (bounds tests, no spatial index); the run ratio is within the machine's noise, the
// hidden canvas itself does nothing after a step.
#include <QApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <unistd.h>

#include "LargeSystem.h"
#include "blocks/sources_dynamic/Lag.h"
#include "model/Block.h"
#include "model/Connection.h"
#include "model/PaintWindow.h"
#include "platform/Clock.h"
#include "platform/UiServices.h"
#include "shell/MainForm.h"
#include "shell/RunEnvironment.h"
#include "shell/SimulationRun.h"
#include "shell/ui/DiagramView.h"

using namespace velix;

namespace {

double Best(int rounds, const std::function<void()>& f) {
  double best = 1e300;
  for (int r = 0; r < rounds; ++r) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  return best;
}

// A form with the canvas of the main window: its scroll box exists but is never shown.
struct TCanvasForm {
  TMainForm form;
  model::TPaintWindow canvas{form};
  ui::TVeScrollBox box{form, canvas};
  TCanvasForm() {
    form.PaintWindow = &canvas;
    box.resize(1000, 800);
  }
  ~TCanvasForm() { form.PaintWindow = nullptr; }
};

double PaintViewport(TCanvasForm& f) {
  QImage image(1000, 800, QImage::Format_RGB32);
  return Best(5, [&] {
    QPainter painter(&image);
    f.box.View()->PaintDiagram(painter, QRect(0, 0, 1000, 800));
  });
}

// Keeps the blocks whose faces meet the viewport (and the wires among them).
void KeepViewport(TMainForm& form) {
  for (int c = form.ConnList.Count() - 1; c >= 0; --c) {
    const model::TConnection* w = form.ConnList.Get(c);
    if (w->SourceBlock->xPos >= 1000 || w->SourceBlock->yPos >= 800 || w->DestBlock->xPos >= 1000 ||
        w->DestBlock->yPos >= 800) {
      w->DestBlock->Inputs[w->DestInput] = {};
      form.ConnList.DeleteAndFree(c);
    }
  }
  for (int b = form.BlockList.Count() - 1; b >= 0; --b)
    if (model::TBlock* block = form.BlockList.Get(b); block->xPos >= 1000 || block->yPos >= 800)
      form.BlockList.DeleteAndFree(b);
}

// The header value and the value tip after each step, as the program's run environment does.
class TCanvasEnvironment : public shell::TRunEnvironment {
 public:
  explicit TCanvasEnvironment(model::TPaintWindow& canvas) : canvas_(canvas) {}
  void RefreshAfterStep(model::TBlock& block) override { canvas_.RefreshAfterStep(block); }

 private:
  model::TPaintWindow& canvas_;
};

void RunChainOnce(bool withCanvas) {
  {
    TCanvasForm f;
    TMainForm& form = f.form;
    if (!withCanvas) form.PaintWindow = nullptr;
    form.ShowValueInTitle = true;
    form.StepSize = 0.001L;
    form.EndTime = 2;
    form.IntegrationMethod = 1;
    model::TBlock* prev = nullptr;
    for (int i = 0; i < 1000; ++i) {
      auto* b = new blocks::TPT1(&form);
      b->T = 0.05L;
      b->xPos = 30 + (i % 100) * 90;
      b->yPos = 30 + (i / 100) * 70;
      form.BlockList.Add(b);
      if (prev != nullptr) {
        auto* c = new model::TConnection(&form, prev, 1, RGB(0, 0, 255));
        c->DestBlock = b;
        c->DestInput = 1;
        b->Inputs[1] = {prev, 1};
        form.ConnList.Add(c);
      }
      prev = b;
    }
    TUnattendedUiServices ui(std::cerr);
    TFakeClock clock;
    TCanvasEnvironment canvasEnv(f.canvas);
    shell::TRunEnvironment plainEnv;
    shell::TSimulationRun run(form, ui, clock, withCanvas ? static_cast<shell::TRunEnvironment&>(canvasEnv) : plainEnv);
    run.RunToEnd();
    QCoreApplication::processEvents();  // the repaints the run asked for
  }
}

// Rounds with and without the canvas alternate, so a busy machine weighs on both alike.
void RunChains(double& plain, double& canvas) {
  plain = canvas = 1e300;
  for (int r = 0; r < 7; ++r)
    for (const bool with : {r % 2 == 0, r % 2 != 0}) {
      const double t = Best(1, [with] { RunChainOnce(with); });
      (with ? canvas : plain) = std::min(with ? canvas : plain, t);
    }
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("velix_bench_canvas_" + std::to_string(::getpid()) + ".bsy")).string();
  std::ofstream(path, std::ios::binary) << bench::MakeSystem(bench::TMix::Vco);
  TUnattendedUiServices ui(std::cerr);

  const double openPlain = Best(5, [&] {
    TMainForm form;
    form.Ui = &ui;
    form.OpenSystemFile(path, false, true);
  });
  const double openCanvas = Best(5, [&] {
    TCanvasForm f;
    f.form.Ui = &ui;
    f.form.OpenSystemFile(path, false, true);
  });
  std::printf("open 10000 blocks: without canvas %8.1f ms   with hidden canvas %8.1f ms   ratio %.2f\n",
              openPlain * 1e3, openCanvas * 1e3, openCanvas / openPlain);

  TCanvasForm large;
  large.form.Ui = &ui;
  large.form.OpenSystemFile(path, false, true);
  const double paintLarge = PaintViewport(large);
  TCanvasForm small;
  small.form.Ui = &ui;
  small.form.OpenSystemFile(path, false, true);
  KeepViewport(small.form);
  const double paintSmall = PaintViewport(small);
  std::printf("paint 1000 x 800: 10000-block system %8.2f ms   its %d viewport blocks alone %8.2f ms   ratio %.2f\n",
              paintLarge * 1e3, small.form.BlockList.Count(), paintSmall * 1e3, paintLarge / paintSmall);

  double runPlain = 0, runCanvas = 0;
  RunChains(runPlain, runCanvas);
  std::printf("run 1000-PT1 chain, 2000 steps, value in title: without canvas %8.1f ms   with %8.1f ms   ratio %.2f\n",
              runPlain * 1e3, runCanvas * 1e3, runCanvas / runPlain);
  std::filesystem::remove(path);
  std::printf("ratios open %.2f (<= 1.3) paint %.2f (<= 2) run %.2f (<= 1.1)\n", openCanvas / openPlain,
              paintLarge / paintSmall, runCanvas / runPlain);
  return 0;
}
