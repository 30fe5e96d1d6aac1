// A chain of N first-order lags fed by a constant (Runge-Kutta, h = 0.001), run in process
// through the run command (TSimulationRun::RunToEnd) and as the program, "RTVelix FILE /S /C"
// on the offscreen platform. Each figure is the wall time of the run minus that of a one-step run
// of the same system, so the start-up, the preparation and the end of a run drop out and what
// remains is the stepping: in the program, the pacing thread handing every step to the main
// thread. Every time is the best of some repetitions (the machine may be busy), the full and the
// one-step runs taken in turns.
//
// Prints block-steps per second of both for N = 1, 10 (100,000 steps) and 1000 (5,000 steps),
// the ratio of the times, and as its last line
//   ratio program/engine N=1: <program time / in-process time at N = 1>
//
// Usage: bench_program_run <RTVelix> [repetitions, default 5; the program runs three times as often]
//        bench_program_run --engine <N> <steps>
// The second form makes one in-process run only, for counting its instructions (callgrind): the
// difference between <steps> and 1 step divided by the steps gives the engine's instructions per
// step, to set beside the program's (RTVelix on the bench's files, kept with
// VELIX_KEEP_BENCH_FILES=1, under the same counter).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <string>
#include <unistd.h>

#include "blocks/sources_dynamic/ConstTimeClock.h"
#include "blocks/sources_dynamic/Lag.h"
#include "model/Connection.h"
#include "platform/Clock.h"
#include "platform/UiServices.h"
#include "shell/MainForm.h"
#include "shell/RunEnvironment.h"
#include "shell/SimulationRun.h"

using namespace velix;
namespace fs = std::filesystem;

namespace {

constexpr long double kH = 0.001L;

template <class T>
T* Add(TMainForm& f, int32_t typeId, int i) {
  auto* b = dynamic_cast<T*>(f.CreateBlock(typeId, false, true, true, -1, false));
  if (!b) throw std::runtime_error("block type " + std::to_string(typeId) + " is not built");
  b->BlockName = "B" + std::to_string(i);
  b->xPos = 30 + (i % 50) * 90;
  b->yPos = 30 + (i / 50) * 70;
  return b;
}

// The constant and N lags in a chain, `steps` steps long, free (not paced to real time).
void Build(TMainForm& f, int n, int steps) {
  f.SetDefaults();
  f.CurrentDayNumber = [] { return 46000; };
  f.FileAccessMode = 100;
  f.StepSize = kH;
  f.EndTime = kH * steps;
  f.IntegrationMethod = 1;
  f.RealTime = false;
  model::TBlock* prev = Add<blocks::TConst>(f, blocks::TConst::kTypeId, 0);
  for (int i = 1; i <= n; ++i) {
    auto* lag = Add<blocks::TPT1>(f, blocks::TPT1::kTypeId, i);
    lag->T = 0.05L;
    auto* c = new model::TConnection(&f, prev, 1, RGB(0, 0, 255));
    c->DestBlock = lag;
    c->DestInput = 1;
    lag->Inputs[1] = {prev, 1};
    f.ConnList.Add(c);
    lag->ConnectionChanged();
    prev = lag;
  }
}

double Seconds(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double EngineRun(int n, int steps) {
  TMainForm form;
  Build(form, n, steps);
  TUnattendedUiServices ui(std::cerr);
  TFakeClock clock;
  shell::TRunEnvironment env;
  shell::TSimulationRun run(form, ui, clock, env);
  const auto t0 = std::chrono::steady_clock::now();
  if (!run.RunToEnd() || form.StepCount != steps) std::cerr << "in-process run of N = " << n << " failed\n";
  return Seconds(t0);
}

struct TProgram {
  fs::path Work;
  std::string Binary;

  std::string Write(int n, int steps) const {
    TMainForm form;
    Build(form, n, steps);
    const fs::path file = Work / ("chain" + std::to_string(n) + "_" + std::to_string(steps) + ".bsy");
    if (!form.SaveAs(file.string())) throw std::runtime_error("cannot write " + file.string());
    return file.string();
  }
  double Run(const std::string& file) const {
    const std::string command = "cd '" + Work.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen" +
                                " XDG_CONFIG_HOME='" + (Work / "config").string() + "' VELIX_CONTROL_SOCKET='" +
                                (Work / "control.sock").string() + "' '" + Binary + "' '" + file +
                                "' /S /C >/dev/null 2>&1";
    const auto t0 = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) std::cerr << "program run of " << file << " failed\n";
    return Seconds(t0);
  }
};

// The stepping time: the best run of `steps` minus the best one-step run, the two taken in turns
// so that a slow spell of the machine weighs on both alike.
template <class F>
double Stepping(int repetitions, F runFull, F runOne) {
  double full = std::numeric_limits<double>::infinity(), one = full;
  for (int r = 0; r < repetitions; ++r) {
    one = std::min(one, runOne());
    full = std::min(full, runFull());
  }
  return std::max(1e-9, full - one);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: bench_program_run <RTVelix> [repetitions] | --engine <N> <steps>\n";
    return 2;
  }
  if (std::string(argv[1]) == "--engine") {
    if (argc < 4) return 2;
    EngineRun(std::atoi(argv[2]), std::atoi(argv[3]));
    return 0;
  }
  const int repetitions = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  TProgram program;
  program.Binary = fs::absolute(argv[1]).string();
  program.Work = fs::temp_directory_path() / ("velix_program_run_" + std::to_string(getpid()));
  fs::remove_all(program.Work);
  fs::create_directories(program.Work / "config");

  double ratioAtOne = 0;
  struct TCase {
    int N, Steps;
  };
  for (const TCase c : {TCase{1, 100000}, TCase{10, 100000}, TCase{1000, 5000}}) {
    const double engine = Stepping(
        repetitions, std::function<double()>([&] { return EngineRun(c.N, c.Steps); }),
        std::function<double()>([&] { return EngineRun(c.N, 1); }));
    const std::string full = program.Write(c.N, c.Steps), one = program.Write(c.N, 1);
    // The program's start-up varies by tens of milliseconds from run to run, as much as its
    // stepping at N = 1 takes: more runs than for the engine.
    const double run = Stepping(3 * repetitions, std::function<double()>([&] { return program.Run(full); }),
                                std::function<double()>([&] { return program.Run(one); }));
    const double blockSteps = static_cast<double>(c.N) * (c.Steps - 1);
    std::printf("N = %4d, %6d steps: in process %8.3f M block-steps/s, program %8.3f M block-steps/s, ratio %.2f\n",
                c.N, c.Steps, blockSteps / engine / 1e6, blockSteps / run / 1e6, run / engine);
    if (c.N == 1) ratioAtOne = run / engine;
  }
  if (!std::getenv("VELIX_KEEP_BENCH_FILES")) fs::remove_all(program.Work);
  std::printf("ratio program/engine N=1: %.2f\n", ratioAtOne);
  return 0;
}
