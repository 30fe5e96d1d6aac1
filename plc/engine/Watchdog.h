#pragma once
// Cycle-time supervision on a high-resolution tick counter. All tick arithmetic is 64-bit, so
// budgets and intervals of any length hold on a nanosecond clock.
#include <cstdint>
#include <functional>
#include <string>

namespace velix::plc {

class TExtStringStream;

class TWatchDog {
 public:
  using TCounter = std::function<int64_t()>;
  // The default counter is the steady clock in nanoseconds.
  TWatchDog();
  TWatchDog(TCounter counter, int64_t frequency);

  void ReadFromStream(TExtStringStream& stream);
  void WriteToStream(TExtStringStream& stream);
  std::string GetExpiredMessage() const;
  void Start();
  void Measure();
  void Reset() {
    Accumulated = 0;
    Expired = false;
  }
  void SetStepWidth(double stepWidth);
  void SetCycleTime(int32_t ms);
  void SetEqualToStepWidth(bool flag);
  void SetEnabled(bool flag);
  void SetActive(bool flag) { Supervision = flag; }
  int64_t GetLastInterval() const { return LastInterval; }
  void SetOverhead(int64_t ticks) { Overhead = ticks; }

  bool IsActive() const { return Supervision; }
  bool HasExpired() const { return Expired; }
  bool IsModified() const { return Modified; }
  int32_t CycleTime() const { return CycleTimeMs; }
  bool EqualToStepWidth() const { return EqualToStep; }
  int32_t LimitMs() const { return EqualToStep ? StepDerivedMs : CycleTimeMs; }
  int64_t Budget() const { return BudgetTicks; }
  int64_t Overheadticks() const { return Overhead; }
  int64_t AccumulatedTicks() const { return Accumulated; }

 private:
  void UpdateBudget();

  TCounter Counter;
  int64_t BudgetTicks = 0;
  int32_t CycleTimeMs = 1000;
  int64_t Frequency;
  int64_t StartCount = 0;
  int64_t Accumulated = 0;
  bool Expired = false;
  int64_t LastInterval = 0;
  bool EqualToStep = true;
  int32_t StepDerivedMs = 0;
  bool Supervision = true;
  int64_t StopCount = 0;
  int64_t Overhead = 0;
  bool Modified = false;
};

}  // namespace velix::plc
