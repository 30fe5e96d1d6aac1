#pragma once
// The example systems, built in code and written with the program's own system-file writer.
// examples/*.BSY are their committed output; VELIX_WRITE_EXAMPLES=1 rewrites them.
#include <functional>
#include <string>
#include <vector>

#include "shell/MainForm.h"

namespace velix::frontend::test {

struct TExampleSystem {
  std::string FileName;    // "PT2.BSY"
  std::string OutputFile;  // the file its file output writes, relative to the start-up folder
  std::function<void(TMainForm&)> Build;
};

// PT2 step response, PID loop with set-point step and disturbance, generator driving a
// transfer function.
std::vector<TExampleSystem> ExampleSystems();
// Two gains fed back on each other without delay: a run is refused for the algebraic loop.
TExampleSystem AlgebraicLoopSystem();
// A step of 1e21: the range check ends the run at its first step.
TExampleSystem OutOfRangeSystem();

// Builds the system into a fresh form and writes it to `path`; false when writing failed.
bool WriteExample(const TExampleSystem& example, const std::string& path);

}  // namespace velix::frontend::test
