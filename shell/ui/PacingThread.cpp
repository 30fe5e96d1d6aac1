#include "shell/ui/PacingThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

#include "platform/ui/UserWait.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <memory>

namespace velix::ui {

using shell::TPacing;

namespace {

using TWallClock = std::chrono::steady_clock;

// How each side waits for the other: a few microseconds of busy waiting, which in the common case
// (a processor for each thread) sees the other side's answer without any system call; then it
// sleeps until the other side wakes it. (Giving the processor away between looks costs whole
// time slices on a busy machine.) The caller's spin covers short steps; the main thread's covers
// the pacing thread's turn between two steps of a run that does not wait. The main thread sleeps
// at most kMainSleep at a time, and only within the run loop's slice. Wall time throughout: the
// run's own clock may be a test's, which stands still.
constexpr auto kCallerSpin = std::chrono::microseconds(20);
constexpr auto kMainSpin = std::chrono::microseconds(5);
constexpr auto kMainSleep = std::chrono::microseconds(1000);

inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// Spinning pays only while the other side runs on a processor of its own. After a spin that came
// to nothing, a thread's next waits go to sleep at once (a busy machine, or both threads on one
// processor, where spinning only keeps the other side from running); then it tries again.
constexpr int kSpinBackOff = 64;

// Busy waits until `ready()` holds or `bound` has passed; false when it did not come.
template <class Ready>
bool SpinFor(Ready ready, std::chrono::microseconds bound) {
  thread_local int skip = 0;  // each thread waits in one role only
  if (ready()) return true;
  if (skip > 0) {
    --skip;
    return false;
  }
  const auto start = TWallClock::now();
  for (int round = 1;; ++round) {
    if (ready()) return true;
    CpuRelax();
    if (round % 16 == 0 && TWallClock::now() - start >= bound) break;
  }
  if (ready()) return true;
  skip = kSpinBackOff;
  return false;
}

// Sleeps while *word == expected, at most `timeout`, unless woken through FutexWake.
void FutexWait(std::atomic<uint32_t>& word, uint32_t expected, std::chrono::nanoseconds timeout) {
  const auto ns = timeout.count();
  timespec t{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
  syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAIT_PRIVATE, expected, &t, nullptr, 0);
}

void FutexWake(std::atomic<uint32_t>& word) {
  syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

// The monotonic clock as of the last timer tick: steady_clock's time, at most a tick behind.
TStepHandOver::TTime CoarseNow() {
#ifdef CLOCK_MONOTONIC_COARSE
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
  return TStepHandOver::TTime(std::chrono::duration_cast<TWallClock::duration>(std::chrono::seconds(t.tv_sec) +
                                                                              std::chrono::nanoseconds(t.tv_nsec)));
#else
  return TWallClock::now();
#endif
}

void FutexWakeAll(std::atomic<uint32_t>& word) {
  syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAKE_PRIVATE, INT32_MAX, nullptr, nullptr, 0);
}

// Whether `ticket` has been reached by `count` (both run round).
inline bool Reached(uint32_t count, uint32_t ticket) { return static_cast<int32_t>(count - ticket) >= 0; }

}  // namespace

void TStepHandOver::Synchronize(const std::function<void()>& call) {
  TCall node;
  node.Call = &call;
  {
    std::lock_guard lock(mutex_);
    node.Ticket = posted_.load() + 1;
    (tail_ ? tail_->Next : head_) = &node;
    tail_ = &node;
    posted_.store(node.Ticket);  // last, so that a main thread that sees it rarely finds the lock taken
  }
  // A main thread that sleeps or does not poll must be woken. The counter is raised before the
  // flags are read, and the main thread sets or clears a flag before it reads the counter a
  // last time, so one of the two sees the other.
  if (mainSleeps_.load())
    FutexWake(posted_);
  else if (!polling_.load())
    PostRunPending();
  const uint32_t ticket = node.Ticket;
  uint32_t done = 0;
  auto finished = [&] {
    done = completed_.load();
    return Reached(done, ticket);
  };
  if (SpinFor(finished, kCallerSpin)) return;
  // Counted before the last look, and the main thread raises the count before it looks whether
  // to wake: one of the two sees the other. The sleep is bounded all the same.
  callersSleep_.fetch_add(1);
  while (!finished()) FutexWait(completed_, done, std::chrono::milliseconds(20));
  callersSleep_.fetch_sub(1);
}

void TStepHandOver::PostRunPending() {
  // One such event at a time: two in the queue would run two slices with no other event between.
  if (runPendingPosted_.exchange(true)) return;
  QMetaObject::invokeMethod(
      this,
      [this] {
        runPendingPosted_.store(false);
        RunPending();
      },
      Qt::QueuedConnection);
}

TStepHandOver::TCall* TStepHandOver::Take() {
  std::lock_guard lock(mutex_);
  TCall* call = head_;
  if (!call) return nullptr;
  head_ = call->Next;
  if (!head_) tail_ = nullptr;
  taken_.store(call->Ticket);
  return call;
}

void TStepHandOver::Complete(uint32_t ticket) {
  completed_.store(ticket);
  if (callersSleep_.load() > 0) FutexWakeAll(completed_);
}

void TStepHandOver::Run(TCall* call) {
  // The node lives on the caller's stack: nothing of it is touched once the caller may return.
  const uint32_t ticket = call->Ticket;
  inCall_ = true;
  try {
    (*call->Call)();
  } catch (...) {
    if (!fault_) fault_ = std::current_exception();
  }
  inCall_ = false;
  Complete(ticket);
}

void TStepHandOver::RunPending() {
  if (inCall_) {
    QTimer::singleShot(5, this, [this] { RunPending(); });
    return;
  }
  if (runLoopLevel_ >= 0 && QThread::currentThread()->loopLevel() == runLoopLevel_) {
    leftToRunLoop_ = true;  // the run loop takes the calls after its events
    return;
  }
  // One slice: calls that keep coming after it wait for the next round, after the events.
  StartSlice(kRunLoopSlice);
  for (TCall* call = Take(); call; call = SliceLeft() ? Take() : nullptr) Run(call);
  if (Pending()) PostRunPending();
}

TStepHandOver::TTime TStepHandOver::SliceNow(bool cheap) const {
  if (sliceClock_) return sliceClock_();
  return cheap ? CoarseNow() : TWallClock::now();
}

bool TStepHandOver::WaitForCall(TTime until) {
  if (SpinFor([this] { return Pending(); }, kMainSpin)) return true;
  const uint32_t seen = posted_.load();
  mainSleeps_.store(true);
  if (seen == taken_.load()) {
    const auto left = std::min<std::chrono::nanoseconds>(until - SliceNow(false), kMainSleep);
    if (left.count() > 0) FutexWait(posted_, seen, left);
  }
  mainSleeps_.store(false);
  return Pending();
}

bool TStepHandOver::Poll(const std::function<bool()>& goOn, std::chrono::nanoseconds slice) {
  if (inCall_) return true;  // inside a step nothing else runs: wait for events
  StartSlice(slice);
  bool dry = false;
  polling_.store(true);
  while (!fault_ && goOn()) {
    if (!WaitForCall(sliceEnd_)) {
      dry = true;
      break;
    }
    if (TCall* call = Take()) Run(call);
    if (!SliceLeft()) break;
  }
  polling_.store(false);
  // A call that came while the flag was still set has posted no event: the loop's next wait
  // must not miss it.
  if (Pending()) PostRunPending();
  return dry;
}

void TStepHandOver::ProcessRunLoopEvents(QEventLoop::ProcessEventsFlags flags, const std::function<bool()>& polls) {
  {
    struct TLevel {
      int& Level;
      ~TLevel() { Level = -1; }
    } level{runLoopLevel_ = QThread::currentThread()->loopLevel()};
    QCoreApplication::processEvents(flags);
  }
  if (!leftToRunLoop_) return;
  leftToRunLoop_ = false;
  if (!polls()) RunPending();
}

void TStepHandOver::DropPending() {
  uint32_t last = 0;
  bool any = false;
  {
    std::lock_guard lock(mutex_);
    for (TCall* call = head_; call; call = call->Next) last = call->Ticket, any = true;
    head_ = tail_ = nullptr;
    if (any) taken_.store(last);
  }
  if (any) Complete(last);
}

bool TStepHandOver::Pending() const { return posted_.load() != taken_.load(); }

std::exception_ptr TStepHandOver::TakeFault() {
  std::exception_ptr fault;
  fault.swap(fault_);
  return fault;
}

TPacingThread::TPacingThread(shell::TCalculateSimulation& steps, TStepHandOver& main, TPriorities& priorities)
    : steps_(steps), main_(main), priorities_(priorities) {}

void TPacingThread::run() {
  priorities_.SetThreadPriority(kThreadPriorityTimeCritical);
  steps_.Begin();
  switch (steps_.Pacing()) {
    case TPacing::Free:
      FreeRun();
      break;
    case TPacing::RealTimeFast:
      RealTimeFastRun();
      break;
    case TPacing::RealTimeSlow:
      while (steps_.KeepRunning())
        if (steps_.PaceSlowWait()) main_.Synchronize([this] { steps_.PaceSlowStep(); });
      break;
  }
}

void TPacingThread::FreeRun() {
  int priority = -1;
  while (steps_.KeepRunning()) {
    if (steps_.FreeRunThreadPriority() != priority) {
      priority = steps_.FreeRunThreadPriority();
      priorities_.SetThreadPriority(priority);
    }
    const bool set = steps_.WaitForStepEvent(std::chrono::milliseconds(500));
    if (!steps_.KeepRunning()) return;
    // The main thread goes on by itself while it would find the event set here at once: the
    // events between the steps are handled after the slice, as they are between hand-overs.
    main_.Synchronize([this, set] { steps_.FreeRounds(set, [this] { return main_.SliceLeft(); }); });
  }
}

void TPacingThread::RealTimeFastRun() {
  // The steps wait for their deadlines on the main thread, in the raised class; the class goes
  // back also when a step's fault ends the loop.
  struct TRestore {
    TPriorities& Priorities;
    ~TRestore() {
      Priorities.SetThreadPriority(kThreadPriorityNormal);
      Priorities.SetPriorityClass(TPriorityClass::Normal);
    }
  } restore{priorities_};
  priorities_.SetPriorityClass(steps_.RealTimeClass());
  while (steps_.KeepRunning()) main_.Synchronize([this] { steps_.PaceFast(); });
}

void ProcessRunEvents(TStepHandOver& main, const TMainForm& form, const shell::TCalculateSimulation* steps) {
  // Real-time steps wait for their deadlines anyway: they keep the plain hand-over through events,
  // which leaves the processor to the pacing thread's wait.
  auto stepping = [&form, steps] {
    return steps && steps->Pacing() == TPacing::Free && !form.Paused && steps->KeepRunning();
  };
  // Without a step to take (paused, ending, or the pacing thread waits for a deadline), the loop
  // sleeps until an event comes; a hand-over then posts one.
  const bool wait = !stepping() || main.Poll(stepping, kRunLoopSlice);
  main.ProcessRunLoopEvents(wait ? QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents,
                            stepping);
  if (std::exception_ptr fault = main.TakeFault()) std::rethrow_exception(fault);
}

bool RunWithPacingThread(shell::TSimulationRun& run, TStepHandOver& main, TPriorities& priorities) {
  if (!run.Prepare()) return false;
  std::unique_ptr<TPacingThread> thread;
  auto endThread = [&] {
    if (!thread) return;
    run.Stepper()->Terminate();
    while (!thread->wait(2)) main.DropPending();
    main.DropPending();
    run.Stepper()->End();
    thread.reset();
  };
  bool started = false;
  try {
    started = run.PreparationPasses();
    // A stop that came while the run was prepared (a signal during a peer's answer, the stop
    // command during a block's pause) is served before the first step: none is taken then.
    if (started) ServePendingEvents();
    if (started) {
      thread = std::make_unique<TPacingThread>(*run.Stepper(), main, priorities);
      // The run loop sleeps until an event comes; the thread's end is one, and a slow beat
      // keeps the loop looking at the run's flags whatever happens.
      QObject::connect(thread.get(), &QThread::finished, &main, [] {}, Qt::QueuedConnection);
      QTimer beat;
      QObject::connect(&beat, &QTimer::timeout, &main, [] {});
      beat.start(100);
      thread->start();
      run.RunLoop(false);
    } else {
      run.RunLoop(true);  // ends at once; the run's timing and end still follow
    }
  } catch (...) {
    endThread();
    run.Finish();
    throw;
  }
  endThread();
  run.Finish();
  return started;
}

}  // namespace velix::ui
