/*
 * Turns a held move button into timed repeats. Press arms a 500 ms deadline, and each deadline
 * Poll counts shortens the next interval by 100 ms, down to 100.
 */
#include "animation/designer/MoveRepeat.h"

#include <algorithm>

namespace velix::anx {

void TMoveRepeat::Press(int tag) {
  Tag_ = tag;
  Interval = 500;
  Due = NowMs() + Interval;
  Running = true;
}

int TMoveRepeat::Poll() {
  if (!Running) return 0;
  int due = 0;
  const int64_t now = NowMs();
  while (now >= Due) {
    ++due;
    if (Interval > 100) Interval -= 100;
    Due += Interval;
  }
  return due;
}

int64_t TMoveRepeat::MsUntilDue() const { return Running ? std::max<int64_t>(0, Due - NowMs()) : 0; }

}  // namespace velix::anx
