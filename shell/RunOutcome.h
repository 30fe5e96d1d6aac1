#pragma once
// How a run ended, and the exit status that a program which ends after its run gives for it
// (unattended, or told to with /C): 0 for a run that ended normally or was stopped, 1 for a
// run that was refused or had nothing to run, 2 for a run that ended on an error.
#include "shell/MainForm.h"

namespace velix::shell {

enum class TRunEnd {
  Completed,  // ran to its end time, or was stopped (menu, panel, socket command)
  Refused,    // refused by the run checks or a block's CanSimulate, or its step count cannot be run
  Failed,     // ended on an error: a block's own fault or abort (in the start pass too), the range
              // check, real time lost
};

// started: the runner's result (the run got past its checks and preparation); faulted: a
// fault came out of the run (a block's own fault, a failed write), whenever it came.
TRunEnd ClassifyRunEnd(const TMainForm& form, bool started, bool faulted);

// 0, 1 or 2 as above.
int ExitStatusOf(TRunEnd end);

}  // namespace velix::shell
