#pragma once
// Time for pacing runs and measuring durations: a tick counter with its frequency, in the
// manner of a performance counter, plus sleeping and busy waiting. TSteadyClock is the real one;
// TFakeClock is moved by hand in tests, and sleeping or spinning on it only moves its time, so
// paced runs test instantly.
#include <atomic>
#include <cstdint>
#include <functional>

namespace velix {

class TClock {
 public:
  virtual ~TClock() = default;
  // Ticks since an arbitrary fixed origin; never decreases.
  virtual std::int64_t Now() const = 0;
  // Ticks per second; constant for the clock's life.
  virtual std::int64_t Frequency() const = 0;
  // Blocks the calling thread for at least `ticks` ticks (nothing for ticks <= 0).
  virtual void SleepFor(std::int64_t ticks) = 0;
  // Blocks until Now() >= tick (returns at once when that time has passed).
  virtual void SleepUntil(std::int64_t tick) = 0;
  // One round of a busy wait that reads Now() until a time: keeps the thread running (no sleep)
  // but lets the processor know it is waiting.
  virtual void Spin() {}

  // Ticks as seconds.
  double Seconds(std::int64_t ticks) const { return static_cast<double>(ticks) / static_cast<double>(Frequency()); }
  // Milliseconds as ticks, rounded down.
  std::int64_t TicksFromMilliseconds(std::int64_t ms) const { return ms * Frequency() / 1000; }
  // Microseconds as ticks, rounded down.
  std::int64_t TicksFromMicroseconds(std::int64_t us) const { return us * Frequency() / 1'000'000; }
};

// std::chrono::steady_clock in nanoseconds.
class TSteadyClock : public TClock {
 public:
  std::int64_t Now() const override;
  std::int64_t Frequency() const override { return 1'000'000'000; }
  void SleepFor(std::int64_t ticks) override;
  void SleepUntil(std::int64_t tick) override;
  void Spin() override;
};

// A clock that stands still until told otherwise. Safe to read and advance from two threads.
class TFakeClock : public TClock {
 public:
  explicit TFakeClock(std::int64_t frequency = 10'000'000, std::int64_t start = 0)
      : frequency_(frequency), now_(start) {}
  std::int64_t Now() const override { return now_.load(); }
  std::int64_t Frequency() const override { return frequency_; }
  void SleepFor(std::int64_t ticks) override;
  void SleepUntil(std::int64_t tick) override;
  // Moves the time on by the spin step.
  void Spin() override;

  void Advance(std::int64_t ticks);
  // Number of SleepFor/SleepUntil calls so far, and the ticks they slept in total.
  int SleepCount() const { return sleeps_.load(); }
  std::int64_t SleptTicks() const { return slept_.load(); }
  // Number of Spin calls so far; the ticks each one moves the time (1 unless set).
  std::int64_t SpinCount() const { return spins_.load(); }
  void SetSpinStep(std::int64_t ticks) { spinStep_ = ticks > 0 ? ticks : 1; }

  // Called at every sleep with the time it sleeps until, before the time moves: a test acts
  // "while the thread sleeps" here. Set it before the clock is shared with another thread.
  std::function<void(std::int64_t until)> OnSleep;

 private:
  std::int64_t frequency_;
  std::atomic<std::int64_t> now_;
  std::atomic<int> sleeps_{0};
  std::atomic<std::int64_t> slept_{0};
  std::atomic<std::int64_t> spins_{0};
  std::atomic<std::int64_t> spinStep_{1};
};

}  // namespace velix
