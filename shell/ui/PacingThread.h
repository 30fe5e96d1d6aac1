#pragma once
// The pacing thread of a run. The worker only paces: it waits for the step event or for the
// step's deadline and hands every step to the main thread, where all blocks and windows live,
// and waits until the main thread has run it. The main thread meanwhile stays in the run loop,
// handling its events; the hand-over arrives there as one of them.
#include <QObject>
#include <QThread>

#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <mutex>

#include "platform/Priorities.h"
#include "shell/CalculateSimulation.h"
#include "shell/SimulationRun.h"

namespace velix::ui {

// Calls the pacing thread hands to the main thread.
class TStepHandOver : public QObject {
 public:
  // Pacing thread: runs `call` on the main thread and waits until it has run or was dropped.
  void Synchronize(std::function<void()> call);
  // Main thread: runs the waiting calls. A call that arrives while one runs (a block's modal box
  // handles events inside its step) waits for the next round, so steps never nest.
  void RunPending();
  // Main thread: lets every waiting call return without running it (the run is over).
  void DropPending();
  // Main thread: the fault a step raised since the last call, if any.
  std::exception_ptr TakeFault();
  bool InCall() const { return inCall_; }
  // Any thread: a call waits to be run.
  bool Pending() const;

 private:
  struct TCall {
    std::function<void()> Call;
    std::promise<void> Done;
  };
  mutable std::mutex mutex_;
  std::deque<TCall> calls_;
  bool inCall_ = false;
  std::exception_ptr fault_;
};

// Priorities: the thread runs time-critical; a free run's waits take the run's thread priority
// (normal while paused); while real-time steps below 0.1 s wait on the main thread, the process
// runs in the high or real-time class, and afterwards in its normal class again.
class TPacingThread : public QThread {
 public:
  TPacingThread(shell::TCalculateSimulation& steps, TStepHandOver& main, TPriorities& priorities);

 protected:
  void run() override;

 private:
  void FreeRun();
  void RealTimeFastRun();

  shell::TCalculateSimulation& steps_;
  TStepHandOver& main_;
  TPriorities& priorities_;
};

// The whole run command with a pacing thread: checks and preparation, the thread, the run loop
// of the main thread (the environment's ProcessMessages must handle the hand-overs), the end of
// the thread without waiting on a hand-over nobody takes any more, and the end of the run.
// False when the run was refused before its first step.
bool RunWithPacingThread(shell::TSimulationRun& run, TStepHandOver& main, TPriorities& priorities);

}  // namespace velix::ui
