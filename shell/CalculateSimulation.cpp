#include "shell/CalculateSimulation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "blocks/coupling/CouplingState.h"
#include "model/DynamicBlockStep.h"
#include "model/DynamicIntegration.h"
#include "platform/rtl/Rounding.h"

namespace velix::shell {

namespace {

// a + b - c in the counter's 64 bits, held at the range's ends: a deadline beyond the range is one
// that never comes (a step of centuries, or a tick count that does not fit at all).
int64_t CounterSum(int64_t a, int64_t b, int64_t c) {
  const __int128 sum = static_cast<__int128>(a) + b - c;
  if (sum > std::numeric_limits<int64_t>::max()) return std::numeric_limits<int64_t>::max();
  if (sum < std::numeric_limits<int64_t>::min()) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(sum);
}

}  // namespace

TPacing PacingFor(bool realTime, long double stepSize) {
  if (!realTime) return TPacing::Free;
  return stepSize < 0.1L ? TPacing::RealTimeFast : TPacing::RealTimeSlow;
}

ESimulationFault::ESimulationFault(const model::TBlock& block, const std::string& what)
    : std::runtime_error(block.BlockName + " (" + block.TypeName + "): " + what) {}

TStepTotalCheck ComputeStepTotal(long double endTime, long double stepSize, int32_t& total) {
  // Written so that not-a-number fails as well.
  if (!(stepSize > 0)) return TStepTotalCheck::StepSizeNotPositive;
  int64_t steps = 0;
  if (!rtl::TryRound(endTime / stepSize, steps) || steps < 0 ||
      steps > std::numeric_limits<int32_t>::max())
    return TStepTotalCheck::OutOfRange;
  total = static_cast<int32_t>(steps);
  return TStepTotalCheck::Ok;
}

TCalculateSimulation::TCalculateSimulation(TMainForm& form, TClock& clock, TRunEnvironment& env)
    : form_(form),
      clock_(clock),
      env_(env),
      pacing_(PacingFor(form.RealTime, form.StepSize)),
      realTimeClass_(form.RealTimeProcess ? TPriorityClass::RealTime : TPriorityClass::High),
      freePriority_(form.ThreadPriority) {}

void TCalculateSimulation::Begin() {
  Ticks = rtl::Round(form_.StepSize * static_cast<long double>(clock_.Frequency()));
  FirstStep = true;
  Deadline = 0;
  if (pacing_ == TPacing::Free) StartCount = clock_.Now();
}

void TCalculateSimulation::End() {
  EndCount = clock_.Now();
  const auto frequency = static_cast<long double>(clock_.Frequency());
  if (form_.RealTimeViolated)
    form_.LastRunStepTime = static_cast<long double>(Deadline) / frequency;
  else if (form_.StepCount > 0)
    form_.LastRunStepTime =
        static_cast<long double>(EndCount - StartCount) / (static_cast<long double>(form_.StepCount) * frequency);
}

void TCalculateSimulation::Terminate() {
  terminated_ = true;
  std::lock_guard lock(eventMutex_);
  eventChanged_.notify_all();
}

bool TCalculateSimulation::KeepRunning() const {
  if (terminated_ || form_.StopRequested) return false;
  return pacing_ == TPacing::Free || !form_.RealTimeViolated;
}

// ---- free run ------------------------------------------------------------------------------

bool TCalculateSimulation::WaitForStepEvent(std::chrono::milliseconds timeout) {
  std::unique_lock lock(eventMutex_);
  return eventChanged_.wait_for(lock, timeout, [this] { return stepEvent_ || terminated_; }) && stepEvent_;
}

bool TCalculateSimulation::StepEventSet() const {
  std::lock_guard lock(eventMutex_);
  return stepEvent_;
}

void TCalculateSimulation::ReleaseStep() {
  std::lock_guard lock(eventMutex_);
  stepEvent_ = true;
  eventChanged_.notify_all();
}

bool TCalculateSimulation::FreeRound(bool eventWasSet) {
  if (eventWasSet) {
    DoStep();
    std::lock_guard lock(eventMutex_);
    stepEvent_ = false;
    breakpointLatch_ = false;
  }
  // One breakpoint time pauses the run once: the latch holds until the next step.
  if (form_.BreakpointTime > 0 && std::fabs(form_.CurrentTime - form_.BreakpointTime) < form_.StepSize / 2 &&
      !breakpointLatch_) {
    form_.Paused = true;
    breakpointLatch_ = true;
  }
  freePriority_ = form_.Paused ? kThreadPriorityNormal : form_.ThreadPriority;
  if (form_.Paused) return false;
  ReleaseStep();
  return true;
}

// ---- real time -----------------------------------------------------------------------------

void TCalculateSimulation::NextDeadline() {
  if (FirstStep) {
    Now = clock_.Now();
    StartCount = Now;
    FirstStep = false;
  }
  // The last wake-up plus one step minus its lateness: the last deadline plus one step, so
  // deadline k is StartCount + k * Ticks and the pacing does not drift.
  Deadline = CounterSum(Now, Ticks, Deadline);
}

int64_t TCalculateSimulation::SpinMargin() const {
  // At most half a step: a thread that spins through whole steps never sleeps, and the system
  // then treats it as a processor hog (and stops a real-time one for a while every second).
  return std::min(clock_.TicksFromMicroseconds(kSpinMarginMicroseconds), Ticks / 2);
}

template <class Stop>
bool TCalculateSimulation::WaitForDeadline(Stop stop, int64_t slice) {
  const int64_t wake = Deadline - SpinMargin();
  Now = clock_.Now();
  while (Now < wake) {
    if (stop()) return false;
    clock_.SleepUntil(slice > 0 ? std::min(wake, Now + slice) : wake);
    Now = clock_.Now();
  }
  while (Now < Deadline) {
    clock_.Spin();
    Now = clock_.Now();
  }
  return true;
}

void TCalculateSimulation::CheckLateness() {
  // The lateness of this step's start; the step's own duration shows in the next one.
  Deadline = CounterSum(Now, 0, Deadline);
  if (!form_.TolerateLateness && Deadline > Ticks) {
    form_.RealTimeViolated = true;
    form_.AbortRequested = true;
  }
}

void TCalculateSimulation::PaceFast() {
  NextDeadline();
  WaitForDeadline([] { return false; }, 0);
  DoStep();
  CheckLateness();
}

bool TCalculateSimulation::PaceSlowWait() {
  NextDeadline();
  // Sleeps in slices of 20 ms, so that a stop ends a long step's wait soon.
  return WaitForDeadline([this] { return terminated_ || form_.StopRequested; }, clock_.TicksFromMilliseconds(20));
}

void TCalculateSimulation::PaceSlowStep() {
  DoStep();
  CheckLateness();
}

// ---- the step ------------------------------------------------------------------------------

bool TCalculateSimulation::RunOver() const {
  return (form_.StepCount == form_.StepTotal && !form_.Endless) || form_.StopRequested || form_.RangeExceeded ||
         form_.AbortRequested;
}

const TCalculateSimulation::TStepPlan& TCalculateSimulation::Plan() {
  const auto& list = form_.BlockList;
  const auto& order = form_.EvalOrder;
  TStepPlan& p = plan_;
  // The lists do not change while a run is on (editing waits for its end); should one change
  // anyway, the plan follows it rather than step stale blocks.
  if (p.BlockCount == list.Count() && p.Order == order.data() && p.OrderSize == order.size()) return p;
  p.BlockCount = list.Count();
  p.Order = order.data();
  p.OrderSize = order.size();
  // A block's class does not change, so neither does its entry.
  const auto entry = [](model::TBlock* b) {
    auto* d = dynamic_cast<model::TDynamicBlock*>(b);
    return TStepEntry{b, d != nullptr && d->StepsCanonically() ? d : nullptr};
  };
  p.ListOrder.clear();
  for (int32_t i = 0; i < list.Count(); ++i) p.ListOrder.push_back(entry(list.Get(i)));
  p.EvalOrder.clear();
  for (int32_t number : order)
    if (number >= 1 && number <= list.Count()) p.EvalOrder.push_back(entry(list.Get(number - 1)));
  return p;
}

template <bool RungeKutta, bool RangeCheck>
void TCalculateSimulation::StepBlocks(const std::vector<TStepEntry>& order, bool refresh) {
  TMainForm& f = form_;
  for (const TStepEntry& e : order) {
    model::TBlock* b = e.Block;
    if (b->Passive) continue;
    if (f.StopRequested) break;
    CurrentBlock = b;
    // A single output the step returned is checked as it came, without reading it back.
    bool outputChecked = false, outputInRange = true;
    try {
      if (RungeKutta && e.Canonical != nullptr) {
        const long double y = e.Canonical->StepRungeKuttaHere(f.StepSize);
        if (RangeCheck && b->NumOutputs == 1) {
          outputChecked = true;
          outputInRange = model::TBlock::OutputInRange(y);
        }
      } else if (e.Canonical != nullptr) {
        e.Canonical->StepCanonically(f.StepSize);
      } else {
        b->Simulate(f.CurrentTime, f.StepSize);
      }
    } catch (const ESimulationFault&) {
      throw;
    } catch (const std::exception& e) {
      throw ESimulationFault(*b, e.what());
    }
    if (refresh && b->ParentIndex < 0) env_.RefreshAfterStep(*b);
    if (f.AbortRequested) break;
    // The flag is clear while a step runs (the run is over otherwise), so only a fault sets it.
    if (RangeCheck && !(outputChecked ? outputInRange : b->OutputsInRange())) {
      f.RangeExceeded = true;
      f.RangeFaultBlock = b->BlockName + " (" + b->TypeName + ")";
      break;
    }
  }
}

void TCalculateSimulation::DoStep() {
  if (RunOver()) {
    terminated_ = true;
    return;
  }
  TMainForm& f = form_;
  ++f.StepCount;
  // From the step number, so that no rounding error accumulates.
  f.CurrentTime = static_cast<long double>(f.StepCount) * f.StepSize;

  // Socket events that came since the last step (servers answer between steps).
  coupling::ProcessSocketEvents(&f);

  const TStepPlan& plan = Plan();
  for (const TStepEntry& e : plan.ListOrder) {
    if (e.Block->Passive) continue;
    if (e.Canonical != nullptr)
      e.Canonical->LatchInput();
    else
      e.Block->BeginStep();
  }

  // Asked once per step: no block's step changes the method or the range check (a BeginStep
  // may, and has run by now), and the environment learns once that it shows nothing.
  const bool refresh = env_.RefreshesBlocks();
  const bool rungeKutta = f.IntegrationMethod == model::imRungeKutta;
  if (f.RangeCheck)
    rungeKutta ? StepBlocks<true, true>(plan.EvalOrder, refresh) : StepBlocks<false, true>(plan.EvalOrder, refresh);
  else
    rungeKutta ? StepBlocks<true, false>(plan.EvalOrder, refresh) : StepBlocks<false, false>(plan.EvalOrder, refresh);
  // Marked now, so that the pacing ends without waiting for a step that will not come.
  if (RunOver()) terminated_ = true;
}

}  // namespace velix::shell
