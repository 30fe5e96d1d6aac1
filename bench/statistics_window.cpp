// The moving RMS of the statistics block over windows of 10, 1,000 and 100,000 samples, 10^6
// steps through the real run (RunToEnd), beside a hand-written ring-buffer loop doing the same
// arithmetic. Prints nanoseconds per step for both and the ratios: a step with a window of
// 100,000 should cost about what one with 10 does, since the sums are updated in O(1).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "blocks/static_logic/Statistics.h"
#include "model/Connection.h"
#include "platform/Clock.h"
#include "platform/UiServices.h"
#include "shell/MainForm.h"
#include "shell/RunEnvironment.h"
#include "shell/SimulationRun.h"

using namespace velix;

namespace {

constexpr long double kH = 0.001L;

// The engine's source block and the hand loop both call this function, so they see the same
// samples.
long double Signal(long double t) { return std::sin(37 * t) + 0.5L; }

class TSine : public model::TBlock {
 public:
  explicit TSine(TMainForm* f) : TBlock(f, "SINE", 9001, 0, 1, 0, 0, 72, 52, false, -1) {}
  void Simulate(long double t, long double) override { Outputs[1] = Signal(t); }
};

// The window is given in samples and turned into time by multiplying by kH, so 1,000 samples
// become a TimeWindow of 1.0. Only RunToEnd is timed. The last RMS output comes back through
// `last`.
double EngineRun(int window, int steps, long double& last) {
  TMainForm form;
  form.StepSize = kH;
  form.EndTime = kH * steps;
  auto* src = new TSine(&form);
  form.BlockList.Add(src);
  auto* st = new blocks::TStatistics(&form);
  st->Mode = blocks::TStatistics::kMovingRms;
  st->TimeWindow = window * kH;
  form.BlockList.Add(st);
  // The wiring is recorded on both sides: the connection in ConnList and the source pair in
  // st->Inputs[1].
  auto* c = new model::TConnection(&form, src, 1, RGB(0, 0, 255));
  c->DestBlock = st;
  c->DestInput = 1;
  st->Inputs[1] = {src, 1};
  form.ConnList.Add(c);
  TUnattendedUiServices ui(std::cerr);
  TFakeClock clock;
  shell::TRunEnvironment env;
  shell::TSimulationRun run(form, ui, clock, env);
  const auto t0 = std::chrono::steady_clock::now();
  run.RunToEnd();
  const auto t1 = std::chrono::steady_clock::now();
  last = st->Outputs[1];
  return std::chrono::duration<double>(t1 - t0).count();
}

double HandRun(int window, int steps, long double& last) {
  std::vector<long double> ring;
  // The loop takes steps + 1 samples, so the buffer never holds more than the smaller of that
  // count and the window. For example, window 100,000 with 10 steps reserves 11.
  ring.reserve(static_cast<size_t>(std::min(window, steps + 1)));
  long double sumSq = 0, y = 0;
  int next = 0;
  const auto t0 = std::chrono::steady_clock::now();
  for (int k = 0; k <= steps; ++k) {
    const long double x = Signal(k * kH);
    // While the buffer is filling, nothing leaves the sum. Once it is full, the oldest sample at
    // `next` is subtracted and overwritten, and `next` wraps at the window. With window 10, the
    // 11th sample replaces ring[0] and `next` becomes 1.
    if (static_cast<int>(ring.size()) < window) {
      ring.push_back(x);
    } else {
      sumSq -= ring[next] * ring[next];
      ring[next] = x;
      next = next + 1 == window ? 0 : next + 1;
    }
    sumSq += x * x;
    // The mean divides by the current fill, so the first RMS values cover fewer samples. If the
    // running subtraction leaves r negative, y keeps its previous value instead of taking a square
    // root of a negative number.
    const long double r = sumSq / static_cast<long double>(ring.size());
    if (r >= 0) y = std::sqrt(r);
    // Keeps the compiler from dropping the loop, since y is otherwise only read after it.
    benchmark::DoNotOptimize(y);
  }
  const auto t1 = std::chrono::steady_clock::now();
  last = y;
  return std::chrono::duration<double>(t1 - t0).count();
}

}  // namespace

// An optional argument divides the step count.
int main(int argc, char** argv) {
  // The divisor is clamped to at least 1. A divisor of 100 gives 10,000 steps, so the 100,000
  // window never fills.
  const int divisor = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
  const int steps = 1000000 / divisor;
  double at10 = 0, at100k = 0, hand100k = 0;
  for (int window : {10, 1000, 100000}) {
    long double engineLast = 0, handLast = 0;
    const double te = EngineRun(window, steps, engineLast);
    const double th = HandRun(window, steps, handLast);
    std::printf("window=%-7d engine %8.1f ns/step   hand %8.1f ns/step   ratio %.2f   last %.15Lg / %.15Lg\n",
                window, te / steps * 1e9, th / steps * 1e9, te / th, engineLast, handLast);
    if (window == 10) at10 = te;
    // The comma operator records both the engine and hand times for the largest window.
    if (window == 100000) at100k = te, hand100k = th;
  }
  // The first ratio compares the engine at window 100,000 with window 10. The second compares the
  // engine with the hand loop at window 100,000.
  std::printf("window 100000 against 10: %.2f   against the hand loop: %.2f\n", at100k / at10,
              at100k / hand100k);
  return 0;
}
