/*
 * Shared helpers: integer minimum and maximum, a busy wait counted in clock ticks that can poll a
 * callback, the version text and its last number, and skipping lines in a text reader.
 */
#include "foundation/Utilities.h"

#include "foundation/RunTimeErrors.h"
#include "platform/Clock.h"
#include "platform/rtl/RealText.h"
#include "platform/rtl/TextFile.h"

#include <algorithm>
#include <cmath>

namespace velix {

int32_t IntMin(int32_t a, int32_t b) { return a < b ? a : b; }
int32_t IntMax(int32_t a, int32_t b) { return a > b ? a : b; }

void WaitMilliseconds(double ms) {
    TSteadyClock clock;
    WaitMilliseconds(ms, clock);
}

void WaitMilliseconds(double ms, TClock& clock) { WaitMilliseconds(ms, clock, {}); }

bool WaitMilliseconds(double ms, TClock& clock, const std::function<bool()>& goOn) {
    // Milliseconds become ticks rounded up, so the wait is never shorter than asked: 2.5 ms at
    // 1000 ticks per second gives 3 ticks.
    const auto ticks = static_cast<std::int64_t>(std::ceil(ms * static_cast<double>(clock.Frequency()) / 1000.0));
    const std::int64_t end = clock.Now() + ticks;
    // goOn is asked once per hundredth of the clock's frequency and at least one tick apart: at
    // 1000 ticks per second, that is every 10 ticks.
    const std::int64_t every = std::max<std::int64_t>(1, clock.Frequency() / 100);
    std::int64_t ask = clock.Now() + every;
    for (std::int64_t now = clock.Now(); now < end; now = clock.Now()) {
        if (goOn && now >= ask) {
            if (!goOn()) return false;
            ask = clock.Now() + every;
        }
        clock.Spin();
    }
    return true;
}

std::string GetProgramFileVersion() { return kProgramFileVersion; }

int32_t VersionToBuildNumber(std::string_view versionText) {
    const size_t dot = versionText.rfind('.');
    const std::string_view last = dot == std::string_view::npos ? versionText : versionText.substr(dot + 1);
    long long value = 0;
    // Parse failures and values outside the int32 range raise the same error.
    if (!rtl::ParseInteger(last, value) || value < INT32_MIN || value > INT32_MAX)
        throw EConvertError("'" + std::string(last) + "' ist kein gültiger Integerwert");
    return static_cast<int32_t>(value);
}

bool SkipToLineContaining(rtl::TTextReader& file, std::string_view marker) {
    while (!file.Eof())
        if (file.ReadLn().find(marker) != std::string::npos) return true;
    return false;
}

}  // namespace velix
