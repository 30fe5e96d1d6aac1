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

std::exception_ptr TStepHandOver::TakeFault() {
  std::exception_ptr fault;
  fault.swap(fault_);
  return fault;
}

TPacingThread::TPacingThread(shell::TCalculateSimulation& steps, TStepHandOver& main, uint8_t priority)
    : steps_(steps), main_(main), priority_(priority) {}

void TPacingThread::run() {
  // Priorities as numbered by the run parameters: 0 idle .. 6 time-critical (best effort).
  static constexpr QThread::Priority kPriorities[] = {
      IdlePriority, LowestPriority, LowPriority, NormalPriority, HighPriority, HighestPriority, TimeCriticalPriority};
  setPriority(kPriorities[priority_ < 7 ? priority_ : 3]);
  steps_.Begin();
  while (steps_.KeepRunning()) {
    switch (steps_.Pacing()) {
      case TPacing::Free: {
        const bool set = steps_.WaitForStepEvent(std::chrono::milliseconds(500));
        if (!steps_.KeepRunning()) return;
        main_.Synchronize([this, set] { steps_.FreeRound(set); });
        break;
      }
      case TPacing::RealTimeFast:
        main_.Synchronize([this] { steps_.PaceFast(); });
        break;
      case TPacing::RealTimeSlow:
        if (steps_.PaceSlowWait()) main_.Synchronize([this] { steps_.PaceSlowStep(); });
        break;
    }
  }
}

bool RunWithPacingThread(shell::TSimulationRun& run, TStepHandOver& main, uint8_t priority) {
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
      thread = std::make_unique<TPacingThread>(*run.Stepper(), main, priority);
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
