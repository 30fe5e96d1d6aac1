// How late real-time steps start: the program's pacing (its pacing thread handing every step to
// the main thread, as the program runs a system) beside a bare std::this_thread::sleep_until loop
// in the same process, each at steps of 1 ms and 10 ms. The lateness of step k is the time its
// first block starts minus the step's deadline (start + k steps). Late steps are tolerated, so
// every run goes to its end and all its steps count.
//
// The two take turns in rounds of half a second, so that both meet the same load. Prints
// p50 / p99 / max in milliseconds for each step size, the number of steps more than one
// step late (those would end a run that does not tolerate lateness), and as its last line
//   lateness p99 ratio: <program p99 / bare loop p99>
// taken at the step size where the program does worse.
//
// Usage: bench_ui_realtime_lateness [seconds per run, default 3]
#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "model/Block.h"
#include "platform/Clock.h"
#include "platform/Priorities.h"
#include "platform/UiServices.h"
#include "shell/MainForm.h"
#include "shell/RunEnvironment.h"
#include "shell/SimulationRun.h"
#include "shell/ui/PacingThread.h"

namespace {

using namespace velix;

struct TPercentiles {
  double P50 = 0, P99 = 0, Max = 0;  // milliseconds
  int Late = 0;                      // samples above one step
};

TPercentiles Summary(std::vector<double> lateMs, double stepMs) {
  TPercentiles p;
  if (lateMs.empty()) return p;
  std::sort(lateMs.begin(), lateMs.end());
  auto at = [&](double q) { return lateMs[static_cast<size_t>(q * static_cast<double>(lateMs.size() - 1) + 0.5)]; };
  p.P50 = at(0.50);
  p.P99 = at(0.99);
  p.Max = lateMs.back();
  p.Late = static_cast<int>(std::count_if(lateMs.begin(), lateMs.end(), [&](double x) { return x > stepMs; }));
  return p;
}

// The bare loop: absolute deadlines, sleep_until, nothing else.
std::vector<double> BareLoop(double stepSeconds, int steps) {
  using clock = std::chrono::steady_clock;
  const auto step = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(stepSeconds));
  std::vector<double> late;
  late.reserve(static_cast<size_t>(steps));
  const auto start = clock::now();
  for (int k = 1; k <= steps; ++k) {
    const auto deadline = start + k * step;
    std::this_thread::sleep_until(deadline);
    late.push_back(std::chrono::duration<double, std::milli>(clock::now() - deadline).count());
  }
  return late;
}

// A block that notes the clock when its step starts (not in its initialisation, at time 0).
class TStampBlock : public model::TBlock {
 public:
  TStampBlock(TMainForm* form, TClock& clock) : TBlock(form, "Stamp", 500, 0, 1, 0, 0, 72, 52, false, -1), clock_(clock) {
    BlockName = "Stamp";
  }
  void Simulate(long double time, long double) override {
    if (time > 0) Stamps.push_back(clock_.Now());
  }
  std::vector<int64_t> Stamps;

 private:
  TClock& clock_;
};

// The run loop's event handling, as the program's main window does it.
class TBenchEnvironment : public shell::TRunEnvironment {
 public:
  TBenchEnvironment(ui::TStepHandOver& handOver, const TMainForm& form) : handOver_(handOver), form_(form) {}
  void ProcessMessages() override { ui::ProcessRunEvents(handOver_, form_, Run ? Run->Stepper() : nullptr); }
  shell::TSimulationRun* Run = nullptr;

 private:
  ui::TStepHandOver& handOver_;
  const TMainForm& form_;
};

std::vector<double> ProgramRun(double stepSeconds, int steps) {
  TSteadyClock clock;
  TMainForm form;
  TScriptedUiServices boxes;
  ui::TStepHandOver handOver;
  TBenchEnvironment env(handOver, form);
  auto* stamp = new TStampBlock(&form, clock);
  form.BlockList.Add(stamp);
  form.StepSize = static_cast<long double>(stepSeconds);
  form.EndTime = static_cast<long double>(stepSeconds) * steps;
  form.RealTime = true;
  form.TolerateLateness = true;
  form.ProgressDisplay = 0;
  form.MsgOnlineSave = false;
  shell::TSimulationRun run(form, boxes, clock, env);
  env.Run = &run;
  stamp->Stamps.reserve(static_cast<size_t>(steps));
  ui::RunWithPacingThread(run, handOver, SystemPriorities());

  std::vector<double> late;
  const shell::TCalculateSimulation* steps_ = run.Stepper();
  if (!steps_) return late;
  for (size_t k = 0; k < stamp->Stamps.size(); ++k) {
    const int64_t deadline = steps_->StartCount + static_cast<int64_t>(k + 1) * steps_->Ticks;
    late.push_back(clock.Seconds(stamp->Stamps[k] - deadline) * 1000.0);
  }
  return late;
}

void Print(const char* what, const TPercentiles& p) {
  std::printf("  %-12s p50 %8.3f ms   p99 %8.3f ms   max %8.3f ms   more than one step late: %d\n", what, p.P50,
              p.P99, p.Max, p.Late);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const double seconds = argc > 1 ? std::max(0.5, std::atof(argv[1])) : 3.0;
  // The two take turns in rounds of half a second, so both meet the same load of the machine.
  const int rounds = std::max(1, static_cast<int>(seconds / 0.5 + 0.5));
  double worstRatio = 0;
  for (double stepMs : {1.0, 10.0}) {
    const int steps = std::max(1, static_cast<int>(seconds * 1000.0 / stepMs / rounds + 0.5));
    std::vector<double> bareLate, programLate;
    for (int r = 0; r < rounds; ++r) {
      const std::vector<double> b = BareLoop(stepMs / 1000.0, steps);
      const std::vector<double> p = ProgramRun(stepMs / 1000.0, steps);
      bareLate.insert(bareLate.end(), b.begin(), b.end());
      programLate.insert(programLate.end(), p.begin(), p.end());
    }
    const TPercentiles bare = Summary(bareLate, stepMs);
    const TPercentiles program = Summary(programLate, stepMs);
    std::printf("h = %g ms, %d rounds of %d steps each\n", stepMs, rounds, steps);
    Print("bare loop", bare);
    Print("program", program);
    const double ratio = bare.P99 > 0 ? program.P99 / bare.P99 : 0;
    std::printf("  p99 ratio at h = %g ms: %.3f\n", stepMs, ratio);
    worstRatio = std::max(worstRatio, ratio);
  }
  std::printf("lateness p99 ratio: %.3f\n", worstRatio);
  return 0;
}
