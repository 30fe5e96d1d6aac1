// Runs per second of the study machinery on the PT1 fit system (8 blocks with a file output,
// 500 steps): the batch core over a 10 x 10 grid, EvaluateIndividual, a hand-written loop of
// SetExportPar and RunToEnd, and 100 starts of "RTVelix <file> /S /C" offscreen on the same
// points. Usage: bench_study_throughput <pt1_fit.bsy> <RTVelix>. The last two lines give
// the ratios "study/hand" (time per run; target <= 1.1) and "in-process/process-starts"
// (runs per second; target >= 20).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "model/ExportPar.h"
#include "platform/Clock.h"
#include "platform/UiServices.h"
#include "shell/SimulationRun.h"
#include "studies/BatchPar.h"
#include "studies/BatchRun.h"
#include "studies/Evaluation.h"

using namespace velix;
namespace fs = std::filesystem;

namespace {

// Steady clock, so a change of the system time during a measurement cannot bend the rates computed
// from these seconds.
double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// One opened copy of the fit system with an unattended UI and a fake clock; each measurement in
// main builds its own, so bounds, export parameters or run state set by one leave the next
// untouched.
struct TBench {
  TMainForm Form;
  TUnattendedUiServices Ui{std::cerr};
  TFakeClock Clock;
  shell::TRunEnvironment Env;
  std::unique_ptr<shell::TSimulationRun> Run;
  explicit TBench(const std::string& file) {
    Form.SetDefaults();
    Form.Ui = &Ui;
    // The UI services are attached before the file is opened; a failed open throws here, before
    // any run object exists.
    if (!Form.OpenSystemFile(file, false, true)) throw std::runtime_error("cannot open " + file);
    // Made only after the file opened, over the loaded form, hence held by pointer rather than
    // built with the members.
    Run = std::make_unique<shell::TSimulationRun>(Form, Ui, Clock, Env);
  }
  // Linear search by BlockName; the first block with that name wins, nullptr when none has it.
  model::TBlock* Block(const std::string& name) {
    for (int32_t i = 0; i < Form.BlockList.Count(); ++i)
      if (Form.BlockList.Get(i)->BlockName == name) return Form.BlockList.Get(i);
    return nullptr;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: bench_study_throughput <pt1_fit.bsy> <RTVelix>\n";
    return 2;
  }
  // One folder per process id, with its own copy of the system and as current path, so any
  // relative path the system writes to resolves inside it and is removed at the end.
  const fs::path work = fs::temp_directory_path() / ("velix_bench_study_" + std::to_string(::getpid()));
  fs::create_directories(work);
  fs::copy_file(argv[1], work / "fit.bsy", fs::copy_options::overwrite_existing);
  const std::string file = (work / "fit.bsy").string();
  const std::string program = fs::absolute(argv[2]).string();
  fs::current_path(work);
  // Matches the batch grid below: 10 x 10 points.
  const int points = 100;

  double batchRate = 0, studyRate = 0, handRate = 0, processRate = 0;
  {
    TBench b(file);
    b.Form.RebuildBatchParList();
    for (int32_t i = 0; i < b.Form.BatchParList.Count(); ++i) {
      studies::TBatchPar& row = *b.Form.BatchParList.Get(i);
      row.Active = 1;
      // Row 0 runs 1..10 in steps of 1 and every other row 0.1..1 in steps of 0.1, ten values
      // each; two rows give the 10 x 10 grid.
      row.LowerBound = i == 0 ? 1 : 0.1L;
      row.UpperBound = i == 0 ? 10 : 1;
      row.Step = i == 0 ? 1 : 0.1L;
    }
    b.Form.BatchRunActive = true;
    studies::TBatchRun batch(b.Form, [&b] { return b.Run->RunToEnd(); });
    const auto t0 = std::chrono::steady_clock::now();
    batch.RunAll();
    // The rate counts the runs the plan holds, not the fixed number of points.
    batchRate = static_cast<double>(batch.Plan.Total) / Seconds(t0);
  }
  {
    TBench b(file);
    b.Form.StudyRunning = true;
    studies::TStudyEvaluation eval(b.Form, [&b] { return b.Run->RunToEnd(); });
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < points; ++i) {
      studies::TParArray<float> x{};
      // The same grid as the batch: i = 37 gives x[1] = 1 + 7 = 8 and x[2] = 0.1 * (1 + 3) = 0.4.
      x[1] = 1.0f + static_cast<float>(i % 10), x[2] = 0.1f * static_cast<float>(1 + i / 10);
      eval.EvaluateIndividual(x);
    }
    studyRate = points / Seconds(t0);
  }
  {
    TBench b(file);
    model::TBlock* fit = b.Block("Modell");
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < points; ++i) {
      for (int j = 1; j <= 2; ++j) {
        // Each parameter is read, its value changed and written back, giving parameters 1 and 2
        // the same values as the study loop.
        std::unique_ptr<model::TExportPar> par = fit->GetExportPar(j);
        par->FloatValue = j == 1 ? 1.0L + i % 10 : 0.1L * (1 + i / 10);
        fit->SetExportPar(j, *par);
      }
      b.Run->RunToEnd();
    }
    handRate = points / Seconds(t0);
  }
  {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < points; ++i) {
      // The variable assignments prefix the command for the shell; program and file are quoted so
      // spaces in the paths survive.
      const std::string command = "QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME='" + (work / "cfg").string() + "' '" +
                                  program + "' '" + file + "' /S /C >/dev/null 2>&1";
      if (std::system(command.c_str()) != 0) std::cerr << "process start " << i << " failed\n";
    }
    processRate = points / Seconds(t0);
  }
  // Leaves the folder before it is removed.
  fs::current_path(fs::temp_directory_path());
  fs::remove_all(work);
  const unsigned cores = std::thread::hardware_concurrency();
  std::printf("nproc %u\n", cores);
  std::printf("batch core (10 x 10 grid)     %10.1f runs/s\n", batchRate);
  std::printf("EvaluateIndividual            %10.1f runs/s\n", studyRate);
  std::printf("SetExportPar + RunToEnd       %10.1f runs/s\n", handRate);
  std::printf("RTVelix /S /C process starts  %10.1f runs/s\n", processRate);
  // Runs per second inverted give time per run: hand 50 runs/s and study 45 runs/s yield 50 / 45 =
  // 1.111.
  std::printf("ratio study/hand %.3f\n", handRate / studyRate);
  std::printf("ratio in-process/process-starts %.1f\n", studyRate / processRate);
  return 0;
}
