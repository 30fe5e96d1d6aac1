#pragma once
// One parameter optimisation on the open diagram: the checks before it starts, the protocol
// file, the parameter values held before it, the strategy's run through whole simulation runs
// and the end (optimum taken over, or the earlier values back with all their bits).
#include <functional>
#include <memory>
#include <string>

#include "studies/EvolutionStrategy.h"

namespace velix {
class TMainForm;
}

namespace velix::studies {

inline constexpr const char* kNoQualityBlockText = "System enthält keinen Güteindex-Block (QUALITY)!";
inline constexpr const char* kNoOptParametersText = "System enthält keine Optimierungsparameter!";
inline constexpr const char* kTooManyOptParametersText = "System enthält zu viele Optimierungsparameter!";

// Refused: a check before the start, a protocol that cannot be created, or every run refused by
// its own checks. Failed: the protocol could not be written on the way, or no run gave a goal
// index. Neither leaves a result: the blocks keep their values and no optimum is kept.
enum class TOptOutcome { Refused, Failed, Stopped, Finished };

class TOptimisation {
 public:
  // `start` is the shell's start operation; `display` sees the status texts and generations
  // (the progress window), and its StopRequested is the optimisation stop flag.
  TOptimisation(TMainForm& form, std::function<bool()> start, TOptObserver& display);

  // The checks of the menu command: a goal-index block and 1..50 active rows; false after the
  // box that tells why.
  static bool CanStart(TMainForm& form);

  // The whole optimisation with the form's control parameters and rows. While it runs the
  // form's StudyRunning flag is set; it is cleared on every path.
  TOptOutcome Run();

  // Best parameters and steps of the last finished run.
  TParArray<float> OptX{}, OptS{};
  int32_t n = 0;
  // The final state (for the display after the end).
  const TOptState& State() const { return state_; }

 private:
  TMainForm& form_;
  std::function<bool()> start_;
  TOptObserver& display_;
  TOptState state_;
};

}  // namespace velix::studies
