#pragma once
// The auto-repeat of the designer's move buttons: a held button moves once after 500 ms, then
// after 400, 300 and 200 ms more, then every 100 ms. The time comes from an injected clock; the
// window polls (from a timer) and moves once per due repeat.
#include "platform/Clock.h"

#include <cstdint>

namespace velix::anx {

class TMoveRepeat {
 public:
  explicit TMoveRepeat(const TClock& clock) : Clock(clock) {}
  // A move button (tag 1 up, 2 right, 3 down, 4 left) is pressed.
  void Press(int tag);
  void Release() { Running = false; }
  // The number of repeats due since the last poll (0 when none or not running).
  int Poll();
  bool IsRunning() const { return Running; }
  int Tag() const { return Tag_; }
  // The interval (ms) before the next repeat.
  int IntervalMs() const { return Interval; }
  // Milliseconds until the next repeat is due (0 when it is due now).
  int64_t MsUntilDue() const;

 private:
  int64_t NowMs() const { return Clock.Now() * 1000 / Clock.Frequency(); }
  const TClock& Clock;
  bool Running = false;
  int Tag_ = 0;
  int Interval = 500;
  int64_t Due = 0;
};

}  // namespace velix::anx
