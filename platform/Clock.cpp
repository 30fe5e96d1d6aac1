/*
 * Implements the clocks: TSteadyClock reads and sleeps on steady_clock in nanoseconds, while
 * TFakeClock sleeps and spins by moving its atomic time and counting the calls.
 */
#include "platform/Clock.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace velix {

std::int64_t TSteadyClock::Now() const {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void TSteadyClock::SleepFor(std::int64_t ticks) {
  if (ticks > 0) std::this_thread::sleep_for(std::chrono::nanoseconds(ticks));
}

void TSteadyClock::SleepUntil(std::int64_t tick) {
  std::this_thread::sleep_until(std::chrono::steady_clock::time_point(std::chrono::nanoseconds(tick)));
}

void TSteadyClock::Spin() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

void TFakeClock::Advance(std::int64_t ticks) {
  if (ticks > 0) now_ += ticks;
}

void TFakeClock::SleepFor(std::int64_t ticks) {
  // The hook sees the target before the time moves; a negative tick count reports the current time
  // as the target.
  if (OnSleep) OnSleep(now_.load() + std::max<std::int64_t>(ticks, 0));
  ++sleeps_;
  if (ticks <= 0) return;
  now_ += ticks;
  slept_ += ticks;
}

void TFakeClock::SleepUntil(std::int64_t tick) {
  if (OnSleep) OnSleep(tick);
  ++sleeps_;
  std::int64_t current = now_.load();
  // The loop only raises now_: if another thread has already moved past tick, the time stays and
  // current keeps that later value.
  while (current < tick && !now_.compare_exchange_weak(current, tick)) {
  }
  // Counts only the ticks this call added: with now at 100 and tick 150, it adds 50.
  if (current < tick) slept_ += tick - current;
}

void TFakeClock::Spin() {
  ++spins_;
  now_ += spinStep_.load();
}

}  // namespace velix
