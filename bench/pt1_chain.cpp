// A chain of N PT1 blocks fed by a constant, Runge-Kutta, through the real run (RunToEnd),
// beside a hand-written loop that computes the same chain with the same arithmetic. Prints
// block-steps per second for both; the last line is the ratio of the times at N = 1000.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <vector>

#include "blocks/sources_dynamic/Lag.h"
#include "model/Connection.h"
#include "platform/Clock.h"
#include "platform/UiServices.h"
#include "shell/MainForm.h"
#include "shell/RunEnvironment.h"
#include "shell/SimulationRun.h"

using namespace velix;

namespace {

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

constexpr long double kH = 0.001L;
constexpr long double kT = 0.05L;

// Seconds for the whole run through the run command; the last block's output.
double EngineRun(int n, int steps, long double& last) {
  TMainForm form;
  form.StepSize = kH;
  form.EndTime = kH * steps;
  form.IntegrationMethod = 1;
  auto* src = new TConstant(&form);
  form.BlockList.Add(src);
  model::TBlock* prev = src;
  for (int i = 0; i < n; ++i) {
    auto* b = new blocks::TPT1(&form);
    b->T = kT;
    form.BlockList.Add(b);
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

// The same chain by hand: K = 1, T = kT, x' = u - x/T, y = x/T, the input of a block the
// output of its predecessor after the previous step, extrapolated as the run does.
double HandRun(int n, int steps, long double& last) {
  std::vector<long double> x(n, 0), y(n, 0), u(n, 0), uPrev(n, 0);
  const long double a0 = 1 / kT, b0 = 1 / kT, h = kH, sixth = 1.0L / 6.0L;
  const auto t0 = std::chrono::steady_clock::now();
  for (int k = 1; k <= steps; ++k) {
    for (int i = 0; i < n; ++i) u[i] = i == 0 ? 1.0L : y[i - 1];
    for (int i = 0; i < n; ++i) {
      const long double up = k == 1 ? u[i] : uPrev[i];
      const long double u1 = u[i], u2 = u1 + (u1 - up) * 0.5L, u4 = u1 + (u1 - up);
      const long double k1 = u1 - a0 * x[i];
      const long double k2 = u2 - a0 * (x[i] + h * 0.5L * k1);
      const long double k3 = u2 - a0 * (x[i] + h * 0.5L * k2);
      const long double k4 = u4 - a0 * (x[i] + h * k3);
      x[i] = x[i] + h * (k2 * 2 + k1 + k3 * 2 + k4) * sixth;
      uPrev[i] = u1;
      y[i] = b0 * x[i];
    }
    benchmark::ClobberMemory();
  }
  const auto t1 = std::chrono::steady_clock::now();
  last = y[n - 1];
  return std::chrono::duration<double>(t1 - t0).count();
}

}  // namespace

// An optional argument divides the step counts (for instruction counting under valgrind); a
// second one runs that chain length only, so that a profile holds one engine run and one hand loop.
int main(int argc, char** argv) {
  const int divisor = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
  const int only = argc > 2 ? std::atoi(argv[2]) : 0;
  double ratio1000 = 0;
  for (int n : {1, 10, 100, 1000}) {
    if (only > 0 && n != only) continue;
    const int steps = (n >= 1000 ? 20000 : 100000) / divisor;
    long double engineLast = 0, handLast = 0;
    const double te = EngineRun(n, steps, engineLast);
    const double th = HandRun(n, steps, handLast);
    const double blockSteps = static_cast<double>(n) * steps;
    std::printf("N=%-5d steps=%-7d engine %12.0f block-steps/s   hand %12.0f block-steps/s   "
                "ratio %.2f   last output engine %.15Lg hand %.15Lg\n",
                n, steps, blockSteps / te, blockSteps / th, te / th, engineLast, handLast);
    if (n == 1000) ratio1000 = te / th;
  }
  std::printf("ratio N=1000: %.2f\n", ratio1000);
  return 0;
}
