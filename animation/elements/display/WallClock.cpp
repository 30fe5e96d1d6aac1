/*
 * A replaceable clock: while no function is set, WallClockNow returns rtl::Now().
 */
#include "animation/elements/display/WallClock.h"

namespace velix::anx {

namespace {
std::function<rtl::TDateTime()>& Clock() {
  static std::function<rtl::TDateTime()> clock;
  return clock;
}
}  // namespace

rtl::TDateTime WallClockNow() { return Clock() ? Clock()() : rtl::Now(); }

void SetWallClock(std::function<rtl::TDateTime()> clock) { Clock() = std::move(clock); }

}  // namespace velix::anx
