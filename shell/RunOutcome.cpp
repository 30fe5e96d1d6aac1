#include "shell/RunOutcome.h"

namespace velix::shell {

TRunEnd ClassifyRunEnd(const TMainForm& form, bool started, bool faulted) {
  // A fault is an error end also when it came before the first step: the run did not refuse.
  if (faulted) return TRunEnd::Failed;
  if (!started) return TRunEnd::Refused;
  // A block that ended the run through its abort request (a failing formula answered Yes)
  // ended it as a fault, like a file that could not be written, the range check and real time
  // lost without tolerance.
  if (form.AbortRequested || form.RunFault || form.RangeExceeded || (form.RealTimeViolated && !form.TolerateLateness))
    return TRunEnd::Failed;
  return TRunEnd::Completed;
}

int ExitStatusOf(TRunEnd end) {
  switch (end) {
    case TRunEnd::Completed: return 0;
    case TRunEnd::Refused: return 1;
    case TRunEnd::Failed: return 2;
  }
  return 2;
}

}  // namespace velix::shell
