// The variable dead time on a constant delay of 10,000 steps for 10^5 steps through the real run
// (RunToEnd), beside the dead-time block on the same delay in the same kind of diagram. Prints
// the seconds of both and their ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <iostream>

#include "blocks/sources_dynamic/Delay.h"
#include "blocks/static_logic/VarDelay.h"
#include "model/Connection.h"
#include "platform/Clock.h"
#include "platform/UiServices.h"
#include "shell/MainForm.h"
#include "shell/RunEnvironment.h"
#include "shell/SimulationRun.h"

using namespace velix;

namespace {

// A block with no inputs and one output. A negative value makes it put out the step time t, a
// rising ramp; any other value is put out as a constant. It serves as the signal (-1) and as the
// delay input (kDelay).
class TSource : public model::TBlock {
 public:
  TSource(TMainForm* f, long double value) : TBlock(f, "SRC", 9001, 0, 1, 0, 0, 72, 52, false, -1), value_(value) {}
  void Simulate(long double t, long double) override { Outputs[1] = value_ < 0 ? t : value_; }

 private:
  long double value_;
};

// The link from src's output 1 is kept both as a connection in the form's list and in dst->Inputs,
// so the run sees the wire either way.
void Wire(TMainForm& form, model::TBlock* src, model::TBlock* dst, int input) {
  auto* c = new model::TConnection(&form, src, 1, RGB(0, 0, 255));
  c->DestBlock = dst;
  c->DestInput = input;
  dst->Inputs[input] = {src, 1};
  form.ConnList.Add(c);
}

constexpr long double kH = 0.001L;
constexpr int kSteps = 100000;
constexpr long double kDelay = 10.0L;  // 10,000 steps

// Each call builds a fresh form: step kH and end time kH * kSteps = 100 s, the ramp source, then
// the block that `build` adds. Only RunToEnd is timed, on the steady clock, so building the
// diagram is not counted.
template <class Build>
double Run(Build build, long double& last) {
  TMainForm form;
  form.StepSize = kH;
  form.EndTime = kH * kSteps;
  auto* signal = new TSource(&form, -1);
  form.BlockList.Add(signal);
  model::TBlock* block = build(form, signal);
  TUnattendedUiServices ui(std::cerr);
  TFakeClock clock;
  shell::TRunEnvironment env;
  shell::TSimulationRun run(form, ui, clock, env);
  const auto t0 = std::chrono::steady_clock::now();
  run.RunToEnd();
  const auto t1 = std::chrono::steady_clock::now();
  // The block's final output is handed back so the printed line can show that both blocks delayed
  // the ramp alike.
  last = block->Outputs[1];
  return std::chrono::duration<double>(t1 - t0).count();
}

}  // namespace

int main() {
  long double lastVar = 0, lastDead = 0;
  const double tv = Run(
      [](TMainForm& form, model::TBlock* signal) {
        auto* delay = new TSource(&form, kDelay);
        form.BlockList.Add(delay);
        auto* vd = new blocks::TVarDelay(&form);
        form.BlockList.Add(vd);
        Wire(form, signal, vd, 1);
        // The variable dead time takes the signal on input 1 and its delay, here a constant, on
        // input 2.
        Wire(form, delay, vd, 2);
        return vd;
      },
      lastVar);
  const double td = Run(
      [](TMainForm& form, model::TBlock* signal) {
        auto* dt = new blocks::TDeadTime(&form);
        // The dead-time block has its delay as the parameter Tt instead of as an input.
        dt->Tt = kDelay;
        form.BlockList.Add(dt);
        Wire(form, signal, dt, 1);
        return dt;
      },
      lastDead);
  // A ratio above 1 means the variable dead time took longer than the dead-time block.
  std::printf("variable dead time %.4f s, dead time %.4f s, ratio %.2f (last outputs %.6Lg, %.6Lg)\n", tv, td,
              tv / td, lastVar, lastDead);
  return 0;
}
