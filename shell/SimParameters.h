#pragma once
// The rules of the simulation-parameter dialog, the breakpoint and the last-run figures, kept
// apart from their widgets so they can be checked headless: the step limits that follow the
// real-time switch, the step count shown beside the step, which switches may be set, what OK
// stores, and whom "&Parameter..." tells about a change afterwards.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace velix {
class TMainForm;
}

namespace velix::shell {

// Shown for a step count (or a last-run figure) that cannot be formed.
inline constexpr const char* kNoFigure = "*****";

// The step field's limits: in real time one tick of the counter the run paces with (of
// `counterFrequency` ticks a second) rounded to one significant digit up to the longest step
// whose tick count fits into 31 bits, cut to three significant digits; otherwise 1e-15 .. 1e30.
struct TStepLimits {
  long double Min = 0;
  long double Max = 0;
};
TStepLimits StepLimits(bool realTime, int64_t counterFrequency);

// Round(endTime / step); nothing when that fails (step 0, a ratio beyond 64 bits, no number).
std::optional<int64_t> StepCountOf(long double endTime, long double step);
// The count as text, or "*****".
std::string StepCountText(std::optional<long double> endTime, std::optional<long double> step);

// The real-time process switch may be set only for a step below 0.1 s in real time (the platform
// counts as one that allows it).
bool RealTimeProcessAllowed(std::optional<long double> step, bool realTime);

// What the dialog edits, as it was loaded or is to be stored.
struct TSimParameters {
  long double EndTime = 0, StepSize = 0;
  bool RealTime = false, RealTimeProcess = false;
  bool AbortOnLateness = false;  // the dialog's box: not TolerateLateness
  uint8_t ProgressDisplay = 0;  // 0 none, 1 numeric, 2 graphic
  bool RangeCheck = false, ShowValueInTitle = false, BeepAtEnd = false, ToolTipOutput = false;
  uint8_t IntegrationMethod = 0;  // 0 Euler, 1 Runge-Kutta, 2 matrix exponential
  uint8_t ThreadPriority = 0;     // 0..6
};
// The form's values; the real-time process switch only when real time is set with it.
TSimParameters SimParametersOf(const TMainForm& form);
// Stores the values; the real-time process switch holds only together with real time.
void StoreSimParameters(TMainForm& form, const TSimParameters& p);
// The check of OK: the message to show when the step count cannot be formed, else nothing.
std::optional<std::string> CheckSimParameters(const TSimParameters& p);
inline constexpr const char* kStepCountFault = "Schrittweite zu klein oder Endzeit zu groß!";

// "&Breakpoint setzen...": `dialog` edits the time (true on OK); 0 means no breakpoint.
void Breakpointsetzen1Click(TMainForm& form, const std::function<bool(long double& time)>& dialog);

// The three figures of the last run: steps, total seconds, seconds per step ("*****" each
// before the first run and after a run that was aborted).
std::array<std::string, 3> LastRunFigures(const TMainForm& form);

}  // namespace velix::shell
