#pragma once
// The computer's clock as the display elements read it (local date and time as a run-time
// library date value); tests put a fixed time in its place.
#include "platform/rtl/DateTime.h"

#include <functional>

namespace velix::anx {

rtl::TDateTime WallClockNow();
// An empty function restores the real clock.
void SetWallClock(std::function<rtl::TDateTime()> clock);

}  // namespace velix::anx
