#include "shell/ui/PacingThread.h"

#include <QMetaObject>
#include <QTimer>

#include <memory>

namespace velix::ui {

using shell::TPacing;

void TStepHandOver::Synchronize(std::function<void()> call) {
  std::future<void> done;
  {
    std::lock_guard lock(mutex_);
    calls_.push_back(TCall{std::move(call), {}});
    done = calls_.back().Done.get_future();
  }
  QMetaObject::invokeMethod(this, [this] { RunPending(); }, Qt::QueuedConnection);
  done.wait();
}

void TStepHandOver::RunPending() {
  if (inCall_) {
    QTimer::singleShot(5, this, [this] { RunPending(); });
    return;
  }
  for (;;) {
    TCall call;
    {
      std::lock_guard lock(mutex_);
      if (calls_.empty()) return;
      call = std::move(calls_.front());
      calls_.pop_front();
    }
    inCall_ = true;
    try {
      call.Call();
    } catch (...) {
      if (!fault_) fault_ = std::current_exception();
    }
    inCall_ = false;
    call.Done.set_value();
  }
}

void TStepHandOver::DropPending() {
  std::deque<TCall> calls;
  {
    std::lock_guard lock(mutex_);
    calls.swap(calls_);
  }
  for (TCall& call : calls) call.Done.set_value();
}

bool TStepHandOver::Pending() const {
  std::lock_guard lock(mutex_);
  return !calls_.empty();
}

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
    main_.Synchronize([this, set] { steps_.FreeRound(set); });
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
