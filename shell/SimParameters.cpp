/*
 * Holds the arithmetic and copying behind the simulation-parameter dialog. StepLimits derives the
 * allowed step range, for a real-time run from the counter frequency. StepCountOf turns end time
 * and step size into a step count, which StepCountText and CheckSimParameters rely on.
 * SimParametersOf and StoreSimParameters copy the dialog record from and to the form, inverting
 * lateness tolerance and keeping RealTimeProcess only together with RealTime. LastRunFigures
 * formats the last run's figures.
 */
#include "shell/SimParameters.h"

#include <cmath>

#include "platform/rtl/Format.h"
#include "platform/rtl/Rounding.h"
#include "shell/MainForm.h"

namespace velix::shell {

namespace {

// n * 10^k, formed so that the result is the long double nearest to the decimal value.
long double Decimal(int64_t n, int k) {
  // The power is formed for |k| and divided by for negative k: 10^|k| is exact for small
  // exponents, while a negative power of ten is not.
  const long double p = std::pow(10.0L, static_cast<long double>(k < 0 ? -k : k));
  return k < 0 ? static_cast<long double>(n) / p : static_cast<long double>(n) * p;
}

}  // namespace

TStepLimits StepLimits(bool realTime, int64_t counterFrequency) {
  // Without real time, or without a usable counter frequency, the range is fixed.
  if (!realTime || counterFrequency <= 0) return {1e-15L, 1e30L};
  const long double a = 1.0L / static_cast<long double>(counterFrequency);  // seconds per tick
  // At 10,000,000 ticks per second, a is 1e-7 and kMin is -8, so the minimum is round(10) * 1e-8 =
  // 1e-7. The longest step is about 214.75 s, kMax is 0, so the maximum is 214.
  const int kMin = static_cast<int>(std::ceil(std::log10(a))) - 1;
  const long double longest = a * 2147483647.0L;
  const int kMax = static_cast<int>(std::floor(std::log10(longest))) - 2;
  return {Decimal(rtl::Round(a / Decimal(1, kMin)), kMin),
          Decimal(static_cast<int64_t>(std::floor(longest / Decimal(1, kMax))), kMax)};
}

std::optional<int64_t> StepCountOf(long double endTime, long double step) {
  int64_t n = 0;
  // End time 10 and step 0.001 give 10000; a quotient that TryRound cannot fit into int64 gives
  // nullopt.
  if (!rtl::TryRound(endTime / step, n)) return std::nullopt;
  return n;
}

std::string StepCountText(std::optional<long double> endTime, std::optional<long double> step) {
  if (!endTime || !step) return kNoFigure;
  const auto n = StepCountOf(*endTime, *step);
  return n ? std::to_string(*n) : kNoFigure;
}

bool RealTimeProcessAllowed(std::optional<long double> step, bool realTime) {
  // Allowed only in real time with a known step below 0.1 s.
  return realTime && step && *step < 0.1L;
}

TSimParameters SimParametersOf(const TMainForm& f) {
  TSimParameters p;
  p.EndTime = f.EndTime;
  p.StepSize = f.StepSize;
  p.RealTime = f.RealTime;
  p.RealTimeProcess = f.RealTime && f.RealTimeProcess;
  p.AbortOnLateness = !f.TolerateLateness;
  p.ProgressDisplay = f.ProgressDisplay;
  p.RangeCheck = f.RangeCheck;
  p.ShowValueInTitle = f.ShowValueInTitle;
  p.BeepAtEnd = f.BeepAtEnd;
  p.ToolTipOutput = f.ToolTipOutput;
  p.IntegrationMethod = f.IntegrationMethod;
  p.ThreadPriority = f.ThreadPriority;
  return p;
}

void StoreSimParameters(TMainForm& f, const TSimParameters& p) {
  f.EndTime = p.EndTime;
  f.StepSize = p.StepSize;
  f.RangeCheck = p.RangeCheck;
  f.RealTime = p.RealTime;
  f.ProgressDisplay = p.ProgressDisplay;
  f.TolerateLateness = !p.AbortOnLateness;
  f.ShowValueInTitle = p.ShowValueInTitle;
  f.ToolTipOutput = p.ToolTipOutput;
  f.BeepAtEnd = p.BeepAtEnd;
  f.RealTimeProcess = p.RealTimeProcess && p.RealTime;
  f.IntegrationMethod = p.IntegrationMethod;
  f.ThreadPriority = p.ThreadPriority;
}

std::optional<std::string> CheckSimParameters(const TSimParameters& p) {
  if (!StepCountOf(p.EndTime, p.StepSize)) return std::string(kStepCountFault);
  return std::nullopt;
}

void Breakpointsetzen1Click(TMainForm& form, const std::function<bool(long double&)>& dialog) {
  long double t = form.BreakpointTime;
  // Cancel or a missing dialog leaves both the breakpoint and the controls as they were.
  if (!dialog || !dialog(t)) return;
  form.BreakpointTime = t;
  form.UpdateControls();
}

std::array<std::string, 3> LastRunFigures(const TMainForm& f) {
  // A negative step count, or a run ended by an abort request, gives all three placeholders.
  if (f.StepCount < 0 || f.AbortRequested) return {kNoFigure, kNoFigure, kNoFigure};
  // The total is the step count times the step time, so 1000 steps of 0.002 s give 2 s. "%10.6g"
  // pads each number to ten characters.
  const long double total = static_cast<long double>(f.StepCount) * f.LastRunStepTime;
  return {std::to_string(f.StepCount), rtl::Format("%10.6g", {total}), rtl::Format("%10.6g", {f.LastRunStepTime})};
}

}  // namespace velix::shell
