#pragma once
// The pacing thread of a run. The worker only paces: it waits for the step event or for the
// step's deadline and hands every step to the main thread, where all blocks and windows live,
// and waits until the main thread has run it. The main thread meanwhile stays in the run loop:
// it polls for the hand-overs while the run steps freely and handles its events between them.
#include <QEventLoop>
#include <QObject>
#include <QThread>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>

#include "platform/Priorities.h"
#include "shell/CalculateSimulation.h"
#include "shell/SimulationRun.h"

namespace velix::ui {

// Calls the pacing thread hands to the main thread. A call waiting while the main thread polls
// (the run loop of a run that steps freely) is taken up without a system call on either side in
// the common case: the caller notes it in a counter and spins on the count of completed calls for
// a short while before it blocks; the main thread spins on the counter. Only when the main thread is not
// polling does the caller post it an event, which runs the call from the event loop.
//
// The main thread runs the calls in slices of its time, between which it handles its events (a
// poll of the run loop, or one round of the calls posted as an event). A call may go on with
// further steps of its own while the slice that runs it has time left, so that a run that steps
// freely hands over one call per slice instead of one per step.
class TStepHandOver : public QObject {
 public:
  using TTime = std::chrono::steady_clock::time_point;
  // Pacing thread: runs `call` on the main thread and waits until it has run or was dropped.
  void Synchronize(const std::function<void()>& call);
  // Main thread: runs the waiting calls for one slice. A call that arrives while one runs (a
  // block's modal box handles events inside its step) waits for the next round, so steps never nest.
  void RunPending();
  // Main thread: takes up the calls as they come, for at most `slice` and while `goOn` holds
  // (asked before each call), waiting for each at most a short spin. True when it ended because
  // no call came within the spin. Nothing inside a call.
  bool Poll(const std::function<bool()>& goOn, std::chrono::nanoseconds slice);
  // Main thread: the run loop's round of events. Calls posted meanwhile are left to the loop
  // itself, so that no second slice of steps runs before the other events of the round: they
  // run after the events, or in the loop's next poll when `polls` then holds. In an event loop
  // that an event opens (a dialog), they run there.
  void ProcessRunLoopEvents(QEventLoop::ProcessEventsFlags flags, const std::function<bool()>& polls);
  // Main thread: lets every waiting call return without running it (the run is over).
  void DropPending();
  // Main thread, inside a call: whether the slice that runs it has time left.
  bool SliceLeft() const { return SliceNow(true) < sliceEnd_; }
  // Tests: the time the slices are measured in; else the system's monotonic clock.
  void SetSliceClock(std::function<TTime()> now) { sliceClock_ = std::move(now); }
  // Main thread: the fault a step raised since the last call, if any.
  std::exception_ptr TakeFault();
  bool InCall() const { return inCall_; }
  // Any thread: a call waits to be run.
  bool Pending() const;

 private:
  struct TCall {
    const std::function<void()>* Call = nullptr;
    uint32_t Ticket = 0;
    TCall* Next = nullptr;
  };
  // Main thread: the oldest waiting call out of the queue, or null.
  TCall* Take();
  // Main thread: runs a taken call and lets its caller go.
  void Run(TCall* call);
  void Complete(uint32_t ticket);
  // Main thread: waits a short while for a call (spinning, then sleeping, never past `until`);
  // false when none came.
  bool WaitForCall(TTime until);
  void PostRunPending();
  // The time of the slices. A cheap reading (a few nanoseconds, where a precise one costs tens,
  // which a step of a small system would feel) may be up to a timer tick behind, never ahead: it
  // is taken after every step, a precise one where a slice starts.
  TTime SliceNow(bool cheap) const;
  void StartSlice(std::chrono::nanoseconds slice) { sliceEnd_ = SliceNow(false) + slice; }

  mutable std::mutex mutex_;  // guards the queue
  TCall* head_ = nullptr;
  TCall* tail_ = nullptr;
  // Tickets: a caller draws the next number; completed_ is the last one run or dropped. Calls are
  // run in the order of their tickets, so a caller is done once completed_ has reached its own.
  std::atomic<uint32_t> posted_{0};
  std::atomic<uint32_t> completed_{0};
  std::atomic<uint32_t> taken_{0};     // the last ticket taken from the queue (by the main thread)
  std::atomic<bool> polling_{false};     // the main thread polls posted_: no event needed
  std::atomic<bool> mainSleeps_{false};  // ... and sleeps on it: wake it there
  std::atomic<int> callersSleep_{0};     // callers that sleep on completed_
  std::atomic<bool> runPendingPosted_{false};  // an event to run the calls is on its way
  bool inCall_ = false;
  int runLoopLevel_ = -1;       // the event-loop level of the run loop's round of events, -1: none
  bool leftToRunLoop_ = false;  // a round of calls was left to the run loop
  std::exception_ptr fault_;
  TTime sliceEnd_{};  // main thread: end of the slice that runs the calls
  std::function<TTime()> sliceClock_;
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

// The main thread's share of the run loop of a run with a pacing thread. While the run steps
// freely (`steps` goes on and the run is not paused) it polls: it takes up the steps as they
// are handed over for a slice of kRunLoopSlice (up to a timer tick more, or one step, when steps
// are longer), then handles the waiting events once, so controls, plots and outside programs are
// served at least that often. Otherwise (paused, ending, or no step came within a short spin) it blocks until an
// event comes. A fault a step raised is thrown here.
inline constexpr std::chrono::milliseconds kRunLoopSlice{5};
void ProcessRunEvents(TStepHandOver& main, const TMainForm& form, const shell::TCalculateSimulation* steps);

// The whole run command with a pacing thread: checks and preparation, the thread, the run loop
// of the main thread (the environment's ProcessMessages must handle the hand-overs), the end of
// the thread without waiting on a hand-over nobody takes any more, and the end of the run.
// False when the run was refused before its first step.
bool RunWithPacingThread(shell::TSimulationRun& run, TStepHandOver& main, TPriorities& priorities);

}  // namespace velix::ui
