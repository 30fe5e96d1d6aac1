// 100 first-order lags in a chain fed by a constant, 100,000 steps through the real run
// (RunToEnd): once as plug-in blocks of the sample library (PT1LIM.so beside the program,
// limiter off) and once as built-in PT1 blocks with the matrix exponential. Both compute the
// exact zero-order-hold recurrence. Prints the seconds of each; the last line is
// "ratio: <plug-in / built-in>".
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>

#include "blocks/coupling/userdll/User1.h"
#include "blocks/sources_dynamic/Lag.h"
#include "model/Connection.h"
#include "model/DynamicIntegration.h"
#include "platform/Clock.h"
#include "platform/UiServices.h"
#include "shell/MainForm.h"
#include "shell/RunEnvironment.h"
#include "shell/SimulationRun.h"

using namespace velix;

namespace {

constexpr int kBlocks = 100;
constexpr int kSteps = 100000;
constexpr long double kH = 0.001L;
constexpr long double kT = 0.05L;

class TConstant : public model::TBlock {
 public:
  explicit TConstant(TMainForm* f) : TBlock(f, "CONST", 9001, 0, 1, 0, 0, 72, 52, false, -1) {}
  void Simulate(long double, long double) override { Outputs[1] = 1; }
};

void Wire(TMainForm& form, model::TBlock* src, model::TBlock* dst) {
  auto* c = new model::TConnection(&form, src, 1, RGB(0, 0, 255));
  c->DestBlock = dst;
  c->DestInput = 1;
  dst->Inputs[1] = {src, 1};
  form.ConnList.Add(c);
}

// Seconds of the run; the last block's output.
double Run(bool plugIn, const std::string& programDir, long double& last) {
  TMainForm form;
  form.StepSize = kH;
  form.EndTime = kH * kSteps;
  form.IntegrationMethod = model::imMatrixExp;
  form.ProgramDir = programDir;
  form.SearchPaths = {programDir};
  auto* src = new TConstant(&form);
  form.BlockList.Add(src);
  model::TBlock* prev = src;
  for (int i = 0; i < kBlocks; ++i) {
    model::TBlock* b = nullptr;
    if (plugIn) {
      auto* u = new coupling::TUser1(&form);
      form.BlockList.Add(u);
      u->BlockName = "L" + std::to_string(i);
      u->DllFileName = "PT1LIM.DLL";
      u->BindPlugInExports();
      if (!u->Bound()) {
        std::cerr << "PT1LIM.so not found in " << programDir << "\n";
        std::exit(1);
      }
      u->TakePortCounts();
      u->PlaceOnDiagram(false);
      u->Params.FloatValue[1] = kT;
      u->Params.SwitchValue[0] = 0;
      b = u;
    } else {
      auto* p = new blocks::TPT1(&form);
      p->T = kT;
      form.BlockList.Add(p);
      b = p;
    }
    Wire(form, prev, b);
    prev = b;
  }
  TUnattendedUiServices ui(std::cerr);
  TFakeClock clock;
  shell::TRunEnvironment env;
  shell::TSimulationRun run(form, ui, clock, env);
  const auto t0 = std::chrono::steady_clock::now();
  run.RunToEnd();
  const auto t1 = std::chrono::steady_clock::now();
  last = prev->Outputs[1];
  return std::chrono::duration<double>(t1 - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
  // The program folder: the argument, else the folder of this program's build tree.
  std::string dir = argc > 1 ? argv[1] : std::string(argv[0]);
  if (argc <= 1) dir = dir.substr(0, dir.find_last_of('/') + 1) + "../";
  long double yPlug = 0, yBuiltIn = 0;
  const double plug = Run(true, dir, yPlug);
  const double builtIn = Run(false, dir, yBuiltIn);
  std::printf("plug-in lags:  %.3f s  (%.1f ns per block-step), last output %.15Lg\n", plug,
              plug * 1e9 / (double(kBlocks) * kSteps), yPlug);
  std::printf("built-in PT1:  %.3f s  (%.1f ns per block-step), last output %.15Lg\n", builtIn,
              builtIn * 1e9 / (double(kBlocks) * kSteps), yBuiltIn);
  std::printf("ratio: %.3f\n", plug / builtIn);
  return 0;
}
