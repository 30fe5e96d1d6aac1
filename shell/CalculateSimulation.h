#pragma once
// The stepping of a prepared run: one step (DoStep), the pacing of steps to wall-clock time
// with absolute deadlines, and the pause / single-step / breakpoint state of a free run.
//
// Every operation marked "main" runs on the thread that owns the blocks. A pacing thread may
// wait for the step event or for a deadline and then hand the step to the main thread; the
// only state it reads is the atomic flags (Terminated, StopRequested, RealTimeViolated) and
// the step event. Without a pacing thread, TSimulationRun drives the same operations itself.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/Block.h"
#include "model/DynamicBlock.h"
#include "platform/Clock.h"
#include "platform/Priorities.h"
#include "shell/MainForm.h"
#include "shell/RunEnvironment.h"

namespace velix::shell {

// How the steps of a run are paced.
enum class TPacing {
  Free,          // as fast as possible, with pause, single step and breakpoint
  RealTimeFast,  // real time, steps below 0.1 s: the main thread waits for each deadline
  RealTimeSlow,  // real time, steps of 0.1 s and more: the pacing thread waits
};
TPacing PacingFor(bool realTime, long double stepSize);

// A real-time wait sleeps until this long before its deadline (at most half a step) and reads
// the clock in a tight loop for the rest: a sleeping thread wakes up as late as the system's
// timers and scheduler let it, a spinning one sees the deadline pass.
inline constexpr int64_t kSpinMarginMicroseconds = 2000;

// A block's Simulate failed; the run ends and the fault names the block.
class ESimulationFault : public std::runtime_error {
 public:
  ESimulationFault(const model::TBlock& block, const std::string& what);
};

// Number of steps of a run: EndTime / StepSize rounded to the nearest integer, halves to even.
enum class TStepTotalCheck { Ok, StepSizeNotPositive, OutOfRange };
TStepTotalCheck ComputeStepTotal(long double endTime, long double stepSize, int32_t& total);

class TCalculateSimulation {
 public:
  TCalculateSimulation(TMainForm& form, TClock& clock, TRunEnvironment& env);
  TCalculateSimulation(const TCalculateSimulation&) = delete;
  TCalculateSimulation& operator=(const TCalculateSimulation&) = delete;

  // Pacing state, in clock ticks.
  model::TBlock* CurrentBlock = nullptr;  // the block whose Simulate runs
  int64_t Deadline = 0;  // start of the next step; after a step, that step's lateness
  int64_t Now = 0;       // last clock reading of the pacing wait
  int64_t Ticks = 0;     // ticks per step
  int64_t StartCount = 0;
  int64_t EndCount = 0;
  bool FirstStep = true;

  TPacing Pacing() const { return pacing_; }
  // Pacing thread: the priority class the process runs in while real-time steps wait on the
  // main thread (high; real-time when the run asks for the real-time process).
  TPriorityClass RealTimeClass() const { return realTimeClass_; }
  // Pacing thread: its priority for the next wait of a free run: the run's thread priority, or
  // normal while the run is paused.
  int FreeRunThreadPriority() const { return freePriority_.load(); }

  // Before the first step (either thread): ticks per step; a free run starts its timing now.
  void Begin();
  // After the last step: LastRunStepTime (the lateness after a real-time violation, else the
  // mean wall-clock time per step; unchanged when no step ran).
  void End();

  bool Terminated() const { return terminated_.load(); }
  // Ends the stepping; a waiting pacing thread wakes up.
  void Terminate();
  // Whether the pacing thread's loop goes on (either thread).
  bool KeepRunning() const;

  // ---- free run ----
  // Pacing thread: waits for the step event at most `timeout`; true when it is set.
  bool WaitForStepEvent(std::chrono::milliseconds timeout);
  bool StepEventSet() const;
  // Main: one round of the free run after the wait: the step when the event was set, then the
  // breakpoint check; the event is left reset while paused, else set for the next step. True
  // when it is left set.
  bool FreeRound(bool eventWasSet);
  // Main: rounds one after the other, as the pacing thread would hand them over while its waits
  // find the event set: the first as after a wait that returned `eventWasSet`, each further one
  // while the round before left the event set (no pause, no breakpoint held the run), the run
  // goes on and `more()` holds (asked after each round). A run that steps freely so needs no
  // hand-over per step. Returns the number of rounds.
  template <class More>
  int FreeRounds(bool eventWasSet, More more) {
    int rounds = 1;
    for (bool set = FreeRound(eventWasSet); set && KeepRunning() && more(); ++rounds) set = FreeRound(true);
    return rounds;
  }
  // Main: lets one step run in pause mode.
  void ReleaseStep();

  // ---- real time ----
  // Main: waits for the next deadline, steps, and measures the lateness.
  void PaceFast();
  // Pacing thread: waits for the next deadline; false when the run ends meanwhile (no step).
  bool PaceSlowWait();
  // Main: the step after PaceSlowWait, then the lateness check.
  void PaceSlowStep();

  // Main: one simulation step (nothing but marking the end once the run is over); the step
  // that ends the run marks the end itself.
  void DoStep();

 private:
  void NextDeadline();
  // Ticks before a deadline where the wait stops sleeping and spins.
  int64_t SpinMargin() const;
  // Waits until Now >= Deadline, reading the clock at least once: sleeps until the spin margin
  // before the deadline, then spins. False when `stop` says so (asked before each sleep of at
  // most `slice` ticks; 0 = sleep to the margin at once).
  template <class Stop>
  bool WaitForDeadline(Stop stop, int64_t slice);
  void CheckLateness();
  bool RunOver() const;

  // A block of the step; Canonical is the same block when it steps as a dynamic block does
  // (StepsCanonically), which the step then calls without a virtual call.
  struct TStepEntry {
    model::TBlock* Block = nullptr;
    model::TDynamicBlock* Canonical = nullptr;
  };
  // The blocks a step visits, looked up once: every block in list order (for BeginStep) and the
  // blocks of the evaluation order, numbers outside the list left out. Whether a block is
  // passive is asked in every step.
  struct TStepPlan {
    std::vector<TStepEntry> ListOrder;
    std::vector<TStepEntry> EvalOrder;
    int32_t BlockCount = -1;           // the lists the plan was made from
    const int32_t* Order = nullptr;
    size_t OrderSize = 0;
  };
  const TStepPlan& Plan();
  // The blocks of one step in evaluation order, for the run's method and range check.
  template <bool RungeKutta, bool RangeCheck>
  void StepBlocks(const std::vector<TStepEntry>& order, bool refresh);

  TMainForm& form_;
  TClock& clock_;
  TRunEnvironment& env_;
  TPacing pacing_;
  TPriorityClass realTimeClass_;
  std::atomic<int> freePriority_;
  std::atomic<bool> terminated_{false};
  bool breakpointLatch_ = false;
  TStepPlan plan_;  // the breakpoint paused the run; cleared by the next step

  mutable std::mutex eventMutex_;
  std::condition_variable eventChanged_;
  bool stepEvent_ = true;  // manual reset, created set: the first step runs at once
};

}  // namespace velix::shell
