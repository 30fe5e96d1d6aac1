/*
 * Measures program cycles against a budget in counter ticks derived from a millisecond limit. The
 * limit is the stored cycle time or the step-derived time, chosen by EqualToStep, and each setter
 * that changes either recomputes BudgetTicks. Start records a counter value, and Measure adds the
 * elapsed ticks minus Overhead to a running total until Reset clears it. Settings travel as a
 * [WATCHDOG] section.
 */
#include "plc/engine/Watchdog.h"

#include <chrono>
#include <cmath>
#include <cstdint>

#include "plc/engine/PlcTexts.h"
#include "plc/engine/PlcTypes.h"
#include "plc/engine/SectionStream.h"

namespace velix::plc {

namespace {
int64_t SteadyNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

TWatchDog::TWatchDog() : TWatchDog(SteadyNanoseconds, 1000000000) {}

TWatchDog::TWatchDog(TCounter counter, int64_t frequency) : Counter(std::move(counter)), Frequency(frequency) {
  UpdateBudget();
}

void TWatchDog::UpdateBudget() {
  // ceil(L * f / 1000) in 64 bits; L and f are positive in practice, a negative limit gives 0.
  const __int128 product = static_cast<__int128>(LimitMs()) * Frequency;
  // Adding 999 before dividing rounds up: L = 1 ms at f = 1500 gives (1500 + 999) / 1000 = 2
  // ticks; L = 1000 at 1e9 gives 1e9.
  BudgetTicks = product <= 0 ? 0 : static_cast<int64_t>((product + 999) / 1000);
}

void TWatchDog::ReadFromStream(TExtStringStream& s) {
  // Without the section nothing is changed, Modified included.
  if (!s.FindSection("[WATCHDOG]", true)) return;
  CycleTimeMs = s.ReadInteger();
  EqualToStep = s.ReadBoolean();
  UpdateBudget();
  const int64_t pos = s.Position();
  try {
    // The values are read in the order WriteToStream writes them.
    Supervision = s.ReadBoolean();
  } catch (const EConvertError&) {
    s.SetPosition(pos);  // a missing last value keeps the flag
  }
  Modified = false;
}

void TWatchDog::WriteToStream(TExtStringStream& s) {
  s.WriteLine("[WATCHDOG]");
  s.WriteInteger(CycleTimeMs);
  s.WriteBoolean(EqualToStep);
  s.WriteBoolean(Supervision);
  Modified = false;
}

std::string TWatchDog::GetExpiredMessage() const {
  return "Die AWL konnte nicht innerhalb von " + FormatG(LimitMs() / 1000.0L) +
         " s abgearbeitet werden. Möglicherweise liegt eine Endlosschleife vor.";
}

void TWatchDog::Start() {
  LastInterval = 0;
  StartCount = Counter();
}

void TWatchDog::Measure() {
  StopCount = Counter();
  const int64_t interval = StopCount - StartCount - Overhead;
  LastInterval = interval;
  Accumulated += interval;
  // Expired follows the running total, which grows across measures until Reset.
  Expired = Accumulated > BudgetTicks;
}

void TWatchDog::SetStepWidth(double stepWidth) {
  // The step-derived time is held in 32 bits: a step of 2147483.647 s or more (or no number)
  // gives the largest limit rather than an undefined conversion.
  const long double exact = std::ceil(static_cast<long double>(stepWidth) * 1000 - 1e-9L);
  int32_t ms = INT32_MAX;
  if (exact < INT32_MIN) ms = INT32_MIN;
  else if (exact < INT32_MAX) ms = static_cast<int32_t>(exact);
  if (ms == StepDerivedMs) return;
  // Modified is not set here, because the step-derived time is never written to the stream.
  StepDerivedMs = ms;
  UpdateBudget();
}

void TWatchDog::SetCycleTime(int32_t ms) {
  if (ms == CycleTimeMs) return;
  CycleTimeMs = ms;
  Modified = true;
  UpdateBudget();
}

void TWatchDog::SetEqualToStepWidth(bool flag) {
  if (flag == EqualToStep) return;
  EqualToStep = flag;
  Modified = true;
  UpdateBudget();
}

void TWatchDog::SetEnabled(bool flag) {
  // Unlike SetActive, this marks the settings modified; the budget stays, since the flag is not
  // part of the limit.
  if (flag == Supervision) return;
  Supervision = flag;
  Modified = true;
}

}  // namespace velix::plc
